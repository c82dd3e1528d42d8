// The context stack of the script-object model: the objects that code running
// for another object (a method, a with block over a struct) came from. Only
// used while the script-object model is on; the collector treats it as a root.
#pragma once
#include <cstdint>

struct ZoObjectBase;

void ContextStack_Push(ZoObjectBase* object);
void ContextStack_Pop();
ZoObjectBase* ContextStack_Top();
int32_t ContextStack_Count();
