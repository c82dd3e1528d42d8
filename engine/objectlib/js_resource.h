// The global "resource" object: each resource of the game by name, holding
// its index. The resource tables belong to higher layers, which describe
// them to this one as plain lists.
#pragma once
#include <cstdint>

// One resource table: its slot count, whether a slot holds a resource, and the resource's name.
struct JSResourceTable {
    int32_t (*count)();
    bool (*exists)(int32_t index);
    const char* (*name)(int32_t index);
};

// Builds "resource" on the global object from the tables in order: a name in
// several tables holds the index of the last. Nothing without a global object.
void JS_CreateResourceObject(const JSResourceTable* tables, int32_t tableCount);
