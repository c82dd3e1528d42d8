// for-in enumeration and its operator built-ins.
#include "objectlib/js_for_in.h"

#include <cstdio>
#include <cstring>

#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_object.h"
#include "script/vm/runtime_error.h"

namespace js_for_in_detail {

bool IsIterator(const RValue* v) { return v->Kind() == VALUE_ITERATOR && v->ptr != nullptr; }

// The index-th occupied entry of the slot map in table order.
const SlotMapEntry* MapEntry(const SlotMap* map, int32_t index) {
    // The count restarts from the first cell on each call, so a full walk rescans the table once
    // per name. With occupied cells 1, 4 and 6, index 1 gives cell 4 and index 3 gives null.
    int32_t seen = 0;
    for (uint32_t i = 0; i < map->m_capacity; ++i) {
        const SlotMapEntry& e = map->m_entries[i];
        if (e.m_hash == 0) continue;
        if (seen++ == index) return &e;
    }
    return nullptr;
}

ForInIterator* NewIterator() { return new ForInIterator(); }

}  // namespace js_for_in_detail

// The object must not be null. The reset also clears follow, internal, receiver and child, so
// callers set those afterwards, and the iterator must own no child level when it comes in.
void JS_ForInIterator_Init(ForInIterator* it, ZoObjectBase* object, uint32_t mask) {
    *it = ForInIterator();
    it->object = object;
    it->mask = mask;
    // An object without slots or without a map starts out done, which is why Step can use the map
    // in state 0 without a null check.
    it->state = (object->m_numSlots == 0 || object->m_slotMap == nullptr) ? 2 : 0;
}

// Produces one candidate name per call and leaves the filtering to Next. A true result may carry
// an absent value, meaning a name Next has to drop; false means this call wrote no name.
bool JS_ForInIterator_Step(ForInIterator* it, RValue* name, RValue* value) {
    using namespace js_for_in_detail;
    ZoObjectBase* o = it->object;
    *value = JS_Absent();
    if (it->state == 0) {
        const SlotMap* map = o->m_slotMap;
        const SlotMapEntry* e = it->index < map->m_count ? MapEntry(map, it->index) : nullptr;
        if (e != nullptr) {
            const char* text = JS_SlotName(o, static_cast<int32_t>(e->m_id));
            RValue_SetString(name, text != nullptr ? text : "<unknown variable>");
            *value = *e->m_cell;
            // The internal slots carry no name of their own.
            if (e->m_id <= static_cast<uint32_t>(JS_SLOT_ELEMENTS) && text == nullptr) *value = JS_Absent();
            ++it->index;
        }
        // The state moves on in the same call that hands out the last entry. With three entries
        // the third call still returns its name, and the fourth starts on the elements with index
        // back at 0.
        if (e == nullptr || it->index >= map->m_count) {
            it->state = o->m_numSlots >= 2 ? 1 : 2;
            it->index = 0;
        }
        if (e != nullptr) return true;
    }
    if (it->state == 1) {
        RValue* store = o->m_slotMap != nullptr ? o->m_slotMap->Find(JS_SLOT_ELEMENTS) : nullptr;
        const bool isArrayLike = o->m_class != nullptr &&
                                 (std::strcmp(o->m_class, "Array") == 0 || std::strcmp(o->m_class, "Arguments") == 0);
        // Elements sit in a separate store object held in an internal slot, and only the two
        // array-like classes are walked. The slot count is read again on each step, so a store
        // that grows during the loop is followed to its new end.
        if (isArrayLike && store != nullptr && store->Kind() == VALUE_OBJECT && store->pObj != nullptr &&
            store->pObj->m_numSlots > 0) {
            char text[64];
            std::snprintf(text, sizeof text, "%d", it->index);
            RValue_SetString(name, text);
            *value = *store->pObj->SlotCell(it->index);
            if (++it->index >= store->pObj->m_numSlots) it->state = 2;
            return true;
        }
        // Without elements to list, a single empty name with an absent value is returned and the
        // level is finished.
        RValue_SetString(name, "");
        it->state = 2;
        return true;
    }
    return false;
}

// Walks this level until it is done, then hands over to a child iterator on the prototype, which
// does the same in turn. The recursion is therefore as deep as the prototype chain walked so far.
bool JS_ForInIterator_Next(ForInIterator* it, RValue* name) {
    for (;;) {
        if (it->state == 2) {
            if (it->follow != 1) return false;
            if (it->child == nullptr) {
                if (it->object->m_pPrototype == nullptr) return false;
                it->child = new ForInIterator();
                JS_ForInIterator_Init(it->child, it->object->m_pPrototype, it->mask);
                it->child->follow = 1;
                it->child->internal = it->internal;
                // The object the loop began on is passed down unchanged, so a deeper level is
                // compared with the start of the chain and not just with its direct neighbour.
                it->child->receiver = it->receiver != nullptr ? it->receiver : it->object;
            }
            if (JS_ForInIterator_Next(it->child, name)) return true;
            JS_ForInIterator_Free(it->child);
            delete it->child;
            it->child = nullptr;
            // Turning following off makes later calls return false at once; otherwise they would
            // build the child again and repeat the inherited names.
            it->follow = 0;
            return false;
        }
        RValue value;
        if (!JS_ForInIterator_Step(it, name, &value)) continue;
        const char* text = RValue_GetString(name);
        bool skip = value.Kind() == VALUE_UNSET;
        // Names such as "[[BoundArgs]]" stay hidden unless internal is set.
        if (it->internal == 0 && text != nullptr && std::strlen(text) >= 3 && std::strncmp(text, "[[", 2) == 0) skip = true;
        if (it->mask == 1 && (value.flags & JS_ATTR_ENUMERABLE) == 0) skip = true;
        // Only inherited levels have a receiver. With x = 1 on the starting object and x = 2 on
        // its prototype, the two lookups differ, so the prototype's x is skipped.
        if (!skip && it->receiver != nullptr) {
            RValue near, here;
            JS_GetProperty(it->receiver, &near, text);
            JS_GetProperty(it->object, &here, text);
            skip = near.Kind() != here.Kind() || near.v64 != here.v64;
        }
        if (!skip) return true;
        // Next allocates a new string per candidate, so a rejected one is released here and the
        // caller owns only the name it is given.
        RValue_Release(name);
    }
}

void JS_ForInIterator_Free(ForInIterator* it) {
    if (it->child != nullptr) {
        JS_ForInIterator_Free(it->child);
        delete it->child;
        it->child = nullptr;
    }
}

void F_JS_ForInIterator(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue v = argc > 0 ? args[0] : JS_Absent();
    // Nothing is enumerated for these kinds, and no iterator is allocated that would need
    // deleting.
    if (v.Kind() == VALUE_UNDEFINED || v.Kind() == VALUE_NULL || v.Kind() == VALUE_UNSET) {
        RValue_Release(result);
        return;
    }
    RValue object = RValue_MakeUndefined();
    if (F_JS_ToObject(&object, &v) != JS_STATUS_OK || object.Kind() != VALUE_OBJECT) {
        JSThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    ForInIterator* it = js_for_in_detail::NewIterator();
    JS_ForInIterator_Init(it, object.pObj, 1);
    // Set after Init, which would reset it. It makes the loop go on into the prototypes.
    it->follow = 1;
    RValue_Release(result);
    // The value holds a bare owning pointer; the iterator and its child levels live until
    // F_JS_ForInIteratorDelete is called on it.
    result->ptr = it;
    result->flags = 0;
    result->kind = VALUE_ITERATOR;
}

void F_JS_ForInIteratorGetNext(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1 || !js_for_in_detail::IsIterator(&args[0])) {
        VM_Error("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    RValue_Release(result);
    // Undefined marks the end of the loop. It cannot be mistaken for a name, since names are
    // strings.
    if (!JS_ForInIterator_Next(static_cast<ForInIterator*>(args[0].ptr), result)) *result = RValue_MakeUndefined();
}

void F_JS_ForInIteratorDelete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1 || args[0].Kind() == VALUE_UNDEFINED) return;
    if (!js_for_in_detail::IsIterator(&args[0])) {
        VM_Error("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    auto* it = static_cast<ForInIterator*>(args[0].ptr);
    JS_ForInIterator_Free(it);
    delete it;
    // Clearing the operand makes a second delete of the same value take the early return instead
    // of freeing the iterator twice.
    args[0] = RValue_MakeUndefined();
}
