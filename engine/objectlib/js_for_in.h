// Enumeration of property names for for-in loops and own-property walks:
// an object's own named properties in slot-map order, then its elements,
// then (when following) those of its prototypes that nearer levels do not shadow.
#pragma once
#include <cstdint>

#include "script/value/script_object.h"

struct ForInIterator {
    ZoObjectBase* object = nullptr;
    int32_t state = 2;  // 0 named properties, 1 elements, 2 done
    int32_t index = 0;
    uint32_t mask = 1;  // 1: enumerable only
    uint8_t follow = 0;
    uint8_t internal = 0;
    ZoObjectBase* receiver = nullptr;
    ForInIterator* child = nullptr;
};

void JS_ForInIterator_Init(ForInIterator* it, ZoObjectBase* object, uint32_t mask);
bool JS_ForInIterator_Step(ForInIterator* it, RValue* name, RValue* value);
// name receives a new string (the caller releases it) while names remain.
bool JS_ForInIterator_Next(ForInIterator* it, RValue* name);
// Frees the child levels (not the iterator itself).
void JS_ForInIterator_Free(ForInIterator* it);

void F_JS_ForInIterator(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ForInIteratorGetNext(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JS_ForInIteratorDelete(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
