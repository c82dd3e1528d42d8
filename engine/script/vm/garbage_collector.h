// The mark-and-sweep collector of script objects. Script objects are not
// reference-counted; while the script-object model is on, a collection at the
// start of each game step (and once when the game ends) frees every object of
// the object table that the roots cannot reach.
//
// Roots: the global-variables object; the current room's active, then
// deactivated instances; every other game instance still in the object table
// (hidden script instances, instances of persistent rooms, instances waiting
// in the id map); every value of every data structure (under "DsMutex"); the
// context stack. Marking follows prototypes, scope links, slot arrays, slot
// maps, function objects' scope and bound self, and the elements of arrays.
#pragma once
#include <cstdint>

struct RValue;
struct ZoObjectBase;

// Roots kept by layers above the collector (data structures, the context
// stack): a provider calls `mark` with every value or object it holds. Each
// layer adds its provider once, before it holds anything; adding the same
// provider again does nothing.
typedef void (*TGCMarkValue)(void* marker, const RValue* value);
typedef void (*TGCMarkObject)(void* marker, ZoObjectBase* object);
typedef void (*TGCRootProvider)(void* marker, TGCMarkValue markValue, TGCMarkObject markObject);
void ObjectGC_AddRootProvider(TGCRootProvider provider);

// Null: one full collection, answers false. An object: marks as a collection
// would but frees nothing, and answers whether that object was left unmarked.
// Does nothing (answers false) while the script-object model is off.
bool ObjectGC_Collect(ZoObjectBase* object = nullptr);

// Shutdown: releases every object of the table without running "dispose"
// methods, then forgets the global-variables object.
void ObjectGC_FreeAll();
