// The collector of script objects: roots, cycles, long chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/vm/context_stack.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/host.h"
#include "script/value/ref_array.h"
#include "script/test_game/world_fixture.h"
#include "world/with_iteration.h"

// The script-object library's calls as the host table answers them for
// these tests: objects named in g_DisposeOwners have a callable "dispose".
namespace {
// Builds small graphs of script objects, runs the collector and checks which ones are still in the
// object table. The fixture swaps three g_ScriptHost calls for the fakes below, which share the
// g_Dispose variables: tests fill the owner list, the property lookup answers from it, and the
// call counts itself and may store the object again. Objects hang from the global variables
// object, an instance, a list or the context stack, and Alive must be asked before a new
// allocation can reuse a freed position.
std::vector<ZoObjectBase*> g_DisposeOwners;
int g_DisposeCalls = 0;
// Only its address is used: it stands for the dispose function, so its value is never read.
int g_DisposeMarker = 0;
ZoObjectBase* g_DisposeKeepsSelfIn = nullptr;  // a dispose that stores self here
}  // namespace

// Both kind and address must match, so the unset value given for an unlisted object is refused.
bool DisposeIsCallable(const RValue* v) { return v->Kind() == VALUE_PTR && v->ptr == &g_DisposeMarker; }
void DisposeProperty(ZoObjectBase* object, RValue* out, const char* name) {
    // The result is cleared before the search, so an object that is not listed, or another
    // property name, leaves an unset value and nothing from the caller.
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    for (ZoObjectBase* o : g_DisposeOwners) {
        if (o == object && std::string(name) == "dispose") *out = RValue_MakePtr(&g_DisposeMarker);
    }
}
int32_t CallDispose(ZoObjectBase* self, RValue*, const RValue* fn, int32_t, RValue*) {
    // A refused call returns 1 before the counter moves, so g_DisposeCalls holds only calls that
    // really ran.
    if (!DisposeIsCallable(fn)) return 1;
    ++g_DisposeCalls;
    if (g_DisposeKeepsSelfIn != nullptr) {
        // Storing self in slot 0 of a reachable object makes it reachable again in the middle of a
        // collection.
        RValue v = RValue_MakeUndefined();
        v.pObj = self;
        v.kind = VALUE_OBJECT;
        *g_DisposeKeepsSelfIn->SlotCell(0) = v;
    }
    return 0;
}

namespace {

RValue ObjectValue(ZoObjectBase* o) {
    RValue v = RValue_MakeUndefined();
    v.pObj = o;
    v.kind = VALUE_OBJECT;
    return v;
}

ZoObjectBase* NewObject() { return AllocateObject(2, VALUE_UNSET, true); }

// The table entry must point back at the object. A negative index is tested first because it
// cannot be used as a subscript.
bool Alive(const ZoObjectBase* o) {
    return o->m_tableIndex >= 0 && g_ObjectTable.m_entries[o->m_tableIndex] == o;
}

class GarbageCollectorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The host is copied before the three calls are replaced, so TearDown can put back the
        // whole table of calls.
        m_savedHost = g_ScriptHost;
        g_ScriptHost.isCallable = DisposeIsCallable;
        g_ScriptHost.getProperty = DisposeProperty;
        g_ScriptHost.callIfCallable = CallDispose;
        ScriptObjectModelEnabled = 1;
        m_savedGlobals = g_pGlobalVariables;
        // A fresh globals object gives each test an empty root; the earlier pointer has to be
        // saved before this.
        g_pGlobalVariables = NewObject();
    }
    // Objects are freed while the test's own globals object is still installed. It is in the
    // object table like the others, so ObjectGC_FreeAll frees it and only then does the saved
    // pointer return.
    void TearDown() override {
        DS_ReleaseTables();
        ObjectGC_FreeAll();
        g_pGlobalVariables = m_savedGlobals;
        g_DisposeOwners.clear();
        g_ScriptHost = m_savedHost;
        g_DisposeKeepsSelfIn = nullptr;
        g_DisposeCalls = 0;
        ScriptObjectModelEnabled = 0;
        WorldTest::TearDown();
    }
    ZoObjectBase* m_savedGlobals = nullptr;
    ScriptHost m_savedHost{};
};

TEST_F(GarbageCollectorTest, ModelOffFreesNothing) {
    ZoObjectBase* lone = NewObject();
    ScriptObjectModelEnabled = 0;
    EXPECT_FALSE(ObjectGC_Collect());
    EXPECT_TRUE(Alive(lone));
    ScriptObjectModelEnabled = 1;
    // With an object as argument the call answers whether that object is unreachable. The lone
    // object is, yet it stays in the table until the plain call below.
    EXPECT_TRUE(ObjectGC_Collect(lone));  // probe: unmarked, not freed
    EXPECT_TRUE(Alive(lone));
    ObjectGC_Collect();
    EXPECT_FALSE(Alive(lone));
}

TEST_F(GarbageCollectorTest, RootsKeepTheirObjectsAndCyclesAreFreed) {
    ZoObjectBase* fromGlobal = NewObject();
    ZoObjectBase* viaPrototype = NewObject();
    fromGlobal->m_pPrototype = viaPrototype;
    *g_pGlobalVariables->SlotCell(0) = ObjectValue(fromGlobal);

    CInstance* inst = Spawn(100001, -1);
    ZoObjectBase* fromInstance = NewObject();
    *inst->SlotCell(7) = ObjectValue(fromInstance);

    // This object is three steps from its root: instance slot 7, slot 1 of fromInstance, then the
    // array.
    ZoObjectBase* inArray = NewObject();
    RValue element = ObjectValue(inArray);
    RValue array = RValue_MakeUndefined();
    RefArray_AssignValue(&array, &element, 3);
    *fromInstance->SlotCell(1) = array;  // the slot takes the array's reference

    int32_t listId = DS_NewList();
    ZoObjectBase* inList = NewObject();
    RValue listed = ObjectValue(inList);
    g_DsTables.lists.Get(listId)->Add(&listed);

    ZoObjectBase* onContext = NewObject();
    ContextStack_Push(onContext);

    // The two objects refer only to each other. Neither ever loses its last reference, so only a
    // walk from the roots can show that they are garbage.
    ZoObjectBase* a = NewObject();
    ZoObjectBase* b = NewObject();
    *a->SlotCell(0) = ObjectValue(b);
    *b->SlotCell(0) = ObjectValue(a);

    // Without an argument the result is false even though this run frees a and b.
    EXPECT_FALSE(ObjectGC_Collect());
    for (ZoObjectBase* o : {g_pGlobalVariables, fromGlobal, viaPrototype, static_cast<ZoObjectBase*>(inst),
                            fromInstance, inArray, inList, onContext})
        EXPECT_TRUE(Alive(o));
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(b));

    // Dropping two roots frees just what hung from them; inArray is still held through the
    // instance.
    ContextStack_Pop();
    g_DsTables.lists.Get(listId)->Clear();
    ObjectGC_Collect();
    EXPECT_FALSE(Alive(onContext));
    EXPECT_FALSE(Alive(inList));
    EXPECT_TRUE(Alive(inArray));
}

TEST_F(GarbageCollectorTest, LongChainIsMarkedWithoutDeepRecursion) {
    constexpr int kLength = 200000;
    ZoObjectBase* head = NewObject();
    ZoObjectBase* tail = head;
    // Counting starts at 1 because head is already the first link, so the chain has exactly
    // kLength objects.
    for (int i = 1; i < kLength; ++i) {
        ZoObjectBase* next = NewObject();
        *tail->SlotCell(0) = ObjectValue(next);
        tail = next;
    }
    *g_pGlobalVariables->SlotCell(1) = ObjectValue(head);
    ObjectGC_Collect();
    EXPECT_TRUE(Alive(tail));
    *g_pGlobalVariables->SlotCell(1) = RValue_MakeUndefined();
    // Read after the link to head is cut, so the difference is the whole chain and nothing else.
    const int32_t before = g_ObjectTable.m_count;
    ObjectGC_Collect();
    EXPECT_EQ(g_ObjectTable.m_count, before - kLength);
    EXPECT_FALSE(Alive(head));
}

TEST_F(GarbageCollectorTest, DisposeRunsOnceAndMayKeepItsObject) {
    ZoObjectBase* plain = AllocateObject(0, VALUE_UNSET, false);
    g_DisposeOwners = {plain};
    ObjectGC_Collect();
    EXPECT_EQ(g_DisposeCalls, 1);
    EXPECT_FALSE(Alive(plain));

    ZoObjectBase* kept = AllocateObject(0, VALUE_UNSET, false);
    ZoObjectBase* held = NewObject();
    *kept->SlotCell(0) = ObjectValue(held);
    g_DisposeOwners = {kept};
    // The dispose call now puts kept into the globals. The collector must notice this and spare
    // held too, which is reachable only through kept.
    g_DisposeKeepsSelfIn = g_pGlobalVariables;
    ObjectGC_Collect();
    EXPECT_EQ(g_DisposeCalls, 2);
    EXPECT_TRUE(Alive(kept));
    EXPECT_TRUE(Alive(held));

    ObjectGC_FreeAll();
    // Freeing everything calls no dispose, so the count stays at 2 although kept is still listed
    // as an owner.
    EXPECT_EQ(g_DisposeCalls, 2);
    EXPECT_EQ(g_ObjectTable.m_count, 0);
}

}  // namespace
