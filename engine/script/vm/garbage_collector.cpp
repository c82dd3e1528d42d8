// The mark-and-sweep collector of script objects.
#include "script/vm/garbage_collector.h"

#include <unordered_set>
#include <vector>

#include "base/memory_manager.h"
#include "script/value/script_object.h"
#include "script/vm/host.h"
#include "script/value/ref_array.h"
#include "script/vm/context_stack.h"
#include "script/vm/global_variables.h"

namespace garbage_collector_detail {

bool g_Collecting = false;

// Marking with explicit work lists (long chains must not recurse). Besides
// what ZoObjectBase::Mark follows, it enters arrays, whose elements may hold
// objects, and scope links.
struct Marker {
    uint32_t* bitmap = nullptr;
    int32_t bitCount = 0;
    std::vector<ZoObjectBase*> objects;
    std::vector<RefArray*> arrays;
    std::unordered_set<RefArray*> seenArrays;

    void PushObject(ZoObjectBase* o) {
        if (o != nullptr && o->m_markStamp < g_ObjectCollectionNumber) objects.push_back(o);
    }
    void PushValue(const RValue& v) {
        uint32_t k = v.Kind();
        if ((k == VALUE_OBJECT || k == VALUE_ACCESSOR) && v.pObj != nullptr) {
            PushObject(v.pObj);
        } else if (k == VALUE_ARRAY && v.pRefArray != nullptr && seenArrays.insert(v.pRefArray).second) {
            arrays.push_back(v.pRefArray);
        }
    }
    void VisitArray(const RefArray* a) {
        if (a->m_rows == nullptr) return;
        for (int32_t r = 0; r < a->m_rowCount; ++r) {
            const RefArrayRow& row = a->m_rows[r];
            if (row.m_elements == nullptr) continue;
            for (int32_t i = 0; i < row.m_length; ++i) PushValue(row.m_elements[i]);
        }
    }
    void VisitObject(ZoObjectBase* o) {
        if (o->m_markStamp >= g_ObjectCollectionNumber) return;
        o->m_markStamp = g_ObjectCollectionNumber;
        if (o->m_tableIndex >= 0 && o->m_tableIndex < bitCount)
            bitmap[o->m_tableIndex / 32] |= 1u << (o->m_tableIndex % 32);
        if (o->m_classKind == OBJECT_KIND_SCRIPTREF) {
            auto* ref = static_cast<CScriptRef*>(o);
            PushValue(ref->m_scope);
            PushValue(ref->m_boundSelf);
        }
        PushObject(o->m_pPrototype);
        PushObject(o->m_pNextScope);
        if (o->m_slotMap != nullptr) {
            for (uint32_t i = 0; i < o->m_slotMap->m_capacity; ++i) {
                const SlotMapEntry& e = o->m_slotMap->m_entries[i];
                if (e.m_hash != 0 && e.m_cell != nullptr) PushValue(*e.m_cell);
            }
        }
        if (o->m_slots != nullptr) {
            for (int32_t i = 0; i < o->m_numSlots; ++i) PushValue(o->m_slots[i]);
        }
    }
    void Drain() {
        while (!objects.empty() || !arrays.empty()) {
            if (!arrays.empty()) {
                RefArray* a = arrays.back();
                arrays.pop_back();
                VisitArray(a);
                continue;
            }
            ZoObjectBase* o = objects.back();
            objects.pop_back();
            VisitObject(o);
        }
    }
    void Root(ZoObjectBase* o) {
        PushObject(o);
        Drain();
    }
};

std::vector<TGCRootProvider>& Providers() {
    static std::vector<TGCRootProvider> providers;
    return providers;
}

void MarkProvidedValue(void* marker, const RValue* value) { static_cast<Marker*>(marker)->PushValue(*value); }
void MarkProvidedObject(void* marker, ZoObjectBase* object) { static_cast<Marker*>(marker)->Root(object); }

void MarkRoots(Marker& marker) {
    marker.Root(g_pGlobalVariables);
    // Every game instance in the table: those of the current room, the hidden
    // script instances, instances of rooms that are not current and instances
    // waiting in the id map. Their owners decide their lifetime, so what they
    // hold lives.
    for (int32_t p = 0; p < g_ObjectTable.m_capacity; ++p) {
        ZoObjectBase* o = g_ObjectTable.m_entries[p];
        if (o != nullptr && o->m_classKind == OBJECT_KIND_INSTANCE) marker.Root(o);
    }
    for (TGCRootProvider provider : Providers()) {
        provider(&marker, MarkProvidedValue, MarkProvidedObject);
        marker.Drain();
    }
    // The context stack is normally empty between steps; its objects are kept
    // all the same. It is walked through its public operations only.
    int32_t depth = ContextStack_Count();
    if (depth > 0) {
        std::vector<ZoObjectBase*> items(static_cast<size_t>(depth));
        for (int32_t i = depth - 1; i >= 0; --i) {
            items[static_cast<size_t>(i)] = ContextStack_Top();
            ContextStack_Pop();
        }
        for (ZoObjectBase* o : items) {
            ContextStack_Push(o);
            marker.Root(o);
        }
    }
}

// A fresh bitmap for the table as it is now, and a full mark from the roots.
uint32_t* MarkAll(Marker& marker, int32_t* bitCount) {
    *bitCount = g_ObjectTable.m_capacity > 0 ? g_ObjectTable.m_capacity : 0;
    size_t words = (static_cast<size_t>(*bitCount) + 31) / 32;
    auto* bitmap = static_cast<uint32_t*>(MemAllocClear(sizeof(uint32_t) * (words > 0 ? words : 1)));
    marker.bitmap = bitmap;
    marker.bitCount = *bitCount;
    MarkRoots(marker);
    return bitmap;
}

bool InTable(const ZoObjectBase* o) {
    return o->m_tableIndex >= 0 && o->m_tableIndex < g_ObjectTable.m_capacity &&
           g_ObjectTable.m_entries[o->m_tableIndex] == o;
}

// Runs the object's "dispose" method when it has one (the same test as
// FreeObject); answers whether it ran.
bool RunDispose(ZoObjectBase* o) {
    if (o->m_classKind != OBJECT_KIND_PLAIN || o->m_slots != nullptr) return false;
    RValue dispose;
    dispose.v64 = 0;
    dispose.flags = 0;
    dispose.kind = VALUE_UNSET;
    g_ScriptHost.getProperty(o, &dispose, "dispose");
    bool ran = false;
    if (dispose.Kind() != VALUE_UNSET && g_ScriptHost.isCallable(&dispose)) {
        RValue result = RValue_MakeUndefined();
        g_ScriptHost.callIfCallable(o, &result, &dispose, 0, nullptr);
        RValue_Release(&result);
        ran = true;
    }
    RValue_Release(&dispose);
    return ran;
}

struct CollectingScope {
    CollectingScope() { g_Collecting = true; }
    ~CollectingScope() { g_Collecting = false; }
    CollectingScope(const CollectingScope&) = delete;
    CollectingScope& operator=(const CollectingScope&) = delete;
};

}  // namespace garbage_collector_detail

void ObjectGC_AddRootProvider(TGCRootProvider provider) {
    auto& providers = garbage_collector_detail::Providers();
    for (TGCRootProvider p : providers) {
        if (p == provider) return;
    }
    providers.push_back(provider);
}

bool ObjectGC_Collect(ZoObjectBase* object) {
    using namespace garbage_collector_detail;
    if (ScriptObjectModelEnabled == 0 || g_Collecting) return false;
    CollectingScope scope;
    ++g_ObjectCollectionNumber;
    Marker marker;
    int32_t n = 0;
    uint32_t* bitmap = MarkAll(marker, &n);

    if (object != nullptr) {
        int32_t index = object->m_tableIndex;
        bool unmarked = (index >= 0 && index < n) ? (bitmap[index / 32] & (1u << (index % 32))) == 0
                                                  : object->m_markStamp < g_ObjectCollectionNumber;
        MemFree(bitmap);
        return unmarked;
    }

    // Sweep: bits from n up count as marked; whole marked words are skipped.
    int32_t words = (n + 31) / 32;
    if (n % 32 != 0) bitmap[words - 1] |= ~((1u << (n % 32)) - 1u);
    std::vector<ZoObjectBase*> unreachable;
    for (int32_t w = 0; w < words; ++w) {
        if (bitmap[w] == 0xFFFFFFFFu) continue;
        for (int32_t b = 0; b < 32; ++b) {
            if ((bitmap[w] & (1u << b)) != 0) continue;
            ZoObjectBase* o = g_ObjectTable.m_entries[w * 32 + b];
            if (o == nullptr || o->m_classKind == OBJECT_KIND_INSTANCE) continue;
            if (o->m_markStamp >= g_ObjectCollectionNumber) continue;
            unreachable.push_back(o);
        }
    }
    MemFree(bitmap);
    if (unreachable.empty()) return false;

    // "dispose" methods run before anything is freed, so that no method sees
    // a freed object. A method may make objects reachable again (or store the
    // object being disposed): those are found by marking once more, and stay.
    bool disposed = false;
    if (g_ObjectDisposeEnabled) {
        for (ZoObjectBase* o : unreachable) {
            if (InTable(o) && RunDispose(o)) disposed = true;
        }
    }
    if (disposed) {
        ++g_ObjectCollectionNumber;
        Marker again;
        int32_t ignored = 0;
        MemFree(MarkAll(again, &ignored));
    }
    const bool disposeEnabled = g_ObjectDisposeEnabled;
    g_ObjectDisposeEnabled = false;
    for (ZoObjectBase* o : unreachable) {
        if (!InTable(o)) continue;
        if (disposed && o->m_markStamp >= g_ObjectCollectionNumber) continue;
        FreeObject(o);
    }
    g_ObjectDisposeEnabled = disposeEnabled;
    return false;
}

void ObjectGC_FreeAll() {
    using namespace garbage_collector_detail;
    if (ScriptObjectModelEnabled == 0 || g_Collecting) return;
    g_ObjectDisposeEnabled = false;
    while (g_ObjectTable.m_count > 0) {
        const int32_t before = g_ObjectTable.m_count;
        for (int32_t p = 0; p < g_ObjectTable.m_capacity; ++p) {
            ZoObjectBase* o = g_ObjectTable.m_entries[p];
            if (o != nullptr) FreeObject(o);
        }
        if (g_ObjectTable.m_count >= before) break;
    }
    g_pGlobalVariables = nullptr;
    // Nothing refers to the recycled objects any more.
    ZoObjectBase_PurgeFreeList();
    g_ObjectDisposeEnabled = true;
}
