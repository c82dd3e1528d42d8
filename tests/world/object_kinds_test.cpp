// Object kinds: event lookup through parents, the per-event lists, the
// collision pairs, instance membership and run-time objects.
#include "world/object_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "world/instance.h"
#include "world/event_tables.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "script/vm/host.h"
#include "script/vm/code.h"
#include "world/events.h"
#include "script/script_test_support.h"

namespace {

// A ← B ← C (C's parent is B, B's parent is A) and an unrelated D.
constexpr int32_t A = 0, B = 1, C = 2, D = 3;

class ObjectKindsTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Object_ClearAll();
        Object_Define(A, "obj_a", -1);
        Object_Define(B, "obj_b", A);
        Object_Define(C, "obj_c", B);
        Object_Define(D, "obj_d", -1);
        Give(A, 3, 0);  // step
        Give(C, 8, 0);  // draw
        Give(B, 4, D);  // B collides with D
        Give(D, 4, A);  // D collides with A, so with B and C too
        m_savedOptions = g_Options;
        m_savedInfo = g_GeneralInfo;
    }
    void TearDown() override {
        g_Options = m_savedOptions;
        g_GeneralInfo = m_savedInfo;
        Object_FreeEventLists();
        Object_ClearAll();
        New_Room = -1;
        ScriptErrorTest::TearDown();
    }
    CEvent* Give(int32_t object, int32_t kind, int32_t sub) {
        CEvent* e = Object_Get(object)->GetOrAddEvent(kind, sub);
        e->m_pCode = &m_code;  // an event counts once it has code
        return e;
    }
    CEvent* Own(int32_t object, int32_t kind, int32_t sub) { return Object_Get(object)->m_events[kind].m_pSlots[sub]; }
    static std::vector<std::pair<int32_t, int32_t>> Pairs() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t i = 0; i < CollisionPairList.m_count; ++i) {
            const CollisionPair& p = CollisionPairList.m_pPairs[i];
            EXPECT_EQ(p.m_pFirst, Object_Get(p.m_first));
            EXPECT_EQ(p.m_pSecond, Object_Get(p.m_second));
            EXPECT_EQ(p.m_active, 1);
            out.emplace_back(p.m_first, p.m_second);
        }
        return out;
    }
    static std::vector<int32_t> List(int32_t kind, int32_t sub) {
        const EventObjectList& l = EventObjectLists[kind][sub];
        return std::vector<int32_t>(l.m_pObjects, l.m_pObjects + l.m_count);
    }
    CCode m_code;
    OptionSettings m_savedOptions;
    GeneralInfo m_savedInfo;
};

TEST_F(ObjectKindsTest, EventLookupFollowsParentsAndTheOtherKindsAncestors) {
    struct Case {
        int32_t object, kind, sub;
        CEvent* expected;
    };
    const Case cases[] = {
        {C, 3, 0, Own(A, 3, 0)},  // inherited from the grandparent
        {A, 8, 0, nullptr},       // children's events do not flow up
        {C, 4, D, Own(B, 4, D)},  // inherited collision
        {D, 4, C, Own(D, 4, A)},  // collision with A covers A's descendants
        {D, 4, B, Own(D, 4, A)},
        {A, 4, D, nullptr},
        {D, 4, 99, nullptr},      // no such object
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Object_FindEvent(c.object, c.kind, c.sub), c.expected)
            << c.object << " " << c.kind << " " << c.sub;
    }
    EXPECT_TRUE(Object_HasEvent(C, 3, 0));
    EXPECT_FALSE(Object_HasEvent(D, 4, C));  // the other kind's ancestors count only in the lookup
    EXPECT_EQ(Object_GetEvent(Object_Get(C), 3, 0), nullptr);  // own table only
    EXPECT_EQ(Object_GetEvent(Object_Get(A), 3, 0), Own(A, 3, 0));
    // Empty slots made by growing hold an event without code: no event.
    EXPECT_EQ(Object_GetEvent(Object_Get(B), 4, 0), nullptr);
    EXPECT_TRUE(Object_InheritsFrom(C, A));
    EXPECT_FALSE(Object_InheritsFrom(A, A));
    EXPECT_FALSE(Object_InheritsFrom(D, A));

    EXPECT_EQ(Object_FindEvent(A, 15, 0), nullptr);
    EXPECT_NE(TakeError().find("Invalid event argument"), std::string::npos);
    EXPECT_EQ(Object_FindEvent(A, 3, -1), nullptr);
    EXPECT_NE(TakeError().find("Invalid event argument"), std::string::npos);
}

TEST_F(ObjectKindsTest, EventListsAndCollisionPairs) {
    struct Case {
        bool collisionTree;
        std::vector<std::pair<int32_t, int32_t>> pairs;
    };
    const Case cases[] = {
        // Each unordered pair once, ordered as first found: B-D, C-D (inherited), D-A.
        {false, {{B, D}, {C, D}, {D, A}}},
        // With the collision index on, only the flags are set.
        {true, {}},
    };
    for (const Case& c : cases) {
        g_Options.collisionTree = c.collisionTree;
        g_GeneralInfo.featureMask = 0;
        for (int round = 0; round < 2; ++round) {  // a rebuild gives the same lists
            Object_BuildEventLists();
            EXPECT_EQ(List(3, 0), (std::vector<int32_t>{A, B, C}));
            EXPECT_EQ(List(8, 0), (std::vector<int32_t>{C}));
            EXPECT_EQ(List(4, D), std::vector<int32_t>{});  // collisions use the pairs
            EXPECT_EQ(Pairs(), c.pairs);
            for (int32_t o : {A, B, C, D}) EXPECT_TRUE(Object_Get(o)->m_flags & OBJECT_FLAG_HAS_COLLISION_EVENTS);
        }
    }
    // Bit 57 of the header's flag word keeps the pair list with the index on.
    g_Options.collisionTree = true;
    g_GeneralInfo.featureMask = 1ull << 57;
    Object_BuildEventLists();
    EXPECT_EQ(CollisionPairList.m_count, 3);
}

// The lists and pairs are what asking Object_FindEvent for every object,
// kind and sub-kind in turn gives, on random parent forests with gaps.
TEST_F(ObjectKindsTest, EventListsMatchTheLookupOnRandomKinds) {
    g_Options.collisionTree = false;
    g_GeneralInfo.featureMask = 0;
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        Object_ClearAll();
        const int32_t n = 10 + static_cast<int32_t>(rng() % 30);
        for (int32_t o = 0; o < n; ++o) {
            const int32_t parent = o > 0 && rng() % 3 != 0 ? static_cast<int32_t>(rng() % o) : -1;
            Object_Define(o, ("obj_" + std::to_string(o)).c_str(), parent);
        }
        for (int32_t e = 0; e < 3 * n; ++e) {
            const int32_t kind = static_cast<int32_t>(rng() % 15);
            const int32_t last = kind == 4 ? n + 2 : std::max(EventList_LastSubKind(kind), 0);
            Give(static_cast<int32_t>(rng() % n), kind, static_cast<int32_t>(rng() % (last + 1)));
        }
        Object_Delete(static_cast<int32_t>(rng() % n));   // a gap, and children whose parent is gone
        Object_BuildEventLists();
        for (int32_t kind = 0; kind < 15; ++kind) {
            for (int32_t sub = 0; sub <= EventList_LastSubKind(kind); ++sub) {
                std::vector<int32_t> expected;
                for (int32_t o = 0; o < g_ObjectCount; ++o)
                    if (Object_Exists(o) && Object_FindEvent(o, kind, sub) != nullptr) expected.push_back(o);
                ASSERT_EQ(List(kind, sub), expected) << "round " << round << " kind " << kind << " sub " << sub;
            }
        }
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (int32_t i = 0; i < g_ObjectCount; ++i) {
            if (Object_Get(i) == nullptr) continue;
            for (int32_t j = 0; j < g_ObjectCount; ++j) {
                if (Object_FindEvent(i, 4, j) == nullptr) continue;
                EXPECT_TRUE(Object_Get(i)->m_flags & OBJECT_FLAG_HAS_COLLISION_EVENTS);
                if (std::find(pairs.begin(), pairs.end(), std::make_pair(j, i)) == pairs.end() &&
                    std::find(pairs.begin(), pairs.end(), std::make_pair(i, j)) == pairs.end())
                    pairs.emplace_back(i, j);
            }
        }
        ASSERT_EQ(Pairs(), pairs) << "round " << round;
    }
}

TEST_F(ObjectKindsTest, InstancesJoinTheirKindAndEveryAncestor) {
    auto* c1 = new CInstance(100001, C, true, 0, 0);
    auto* b1 = new CInstance(100002, B, true, 0, 0);
    auto count = [](int32_t o) {
        CObject* k = Object_Get(o);
        return std::pair<int32_t, int32_t>(k->m_instanceCount, k->m_instanceRecursiveCount);
    };
    EXPECT_EQ(count(A), (std::pair<int32_t, int32_t>(0, 2)));
    EXPECT_EQ(count(B), (std::pair<int32_t, int32_t>(1, 2)));
    EXPECT_EQ(count(C), (std::pair<int32_t, int32_t>(1, 1)));
    EXPECT_EQ(Object_Get(B)->m_pInstancesRecursiveFirst->m_pInstance, c1);
    EXPECT_EQ(Object_Get(B)->m_pInstancesRecursiveLast->m_pInstance, b1);
    EXPECT_TRUE(Object_InstanceIsKindOf(c1, A));
    EXPECT_FALSE(Object_InstanceIsKindOf(b1, C));
    delete c1;  // leaves every list it was in
    EXPECT_EQ(count(A), (std::pair<int32_t, int32_t>(0, 1)));
    EXPECT_EQ(count(C), (std::pair<int32_t, int32_t>(0, 0)));
    EXPECT_EQ(Object_Get(B)->m_pInstancesRecursiveFirst->m_pInstance, b1);
    delete b1;
    EXPECT_EQ(count(A), (std::pair<int32_t, int32_t>(0, 0)));
}

// Instances leave their kind's lists in any order and the rest keep theirs.
TEST_F(ObjectKindsTest, InstancesLeaveTheirListsInAnyOrder) {
    std::vector<CInstance*> made;
    for (int32_t i = 0; i < 6; ++i) made.push_back(new CInstance(100001 + i, C, true, 0, 0));
    auto ids = [](ObjectInstanceNode* n) {
        std::vector<int32_t> v;
        for (; n != nullptr; n = n->m_pNext) v.push_back(n->m_pInstance->i_id);
        return v;
    };
    for (int32_t k : {3, 0, 5}) {
        delete made[static_cast<size_t>(k)];
        made[static_cast<size_t>(k)] = nullptr;
    }
    const std::vector<int32_t> rest = {100002, 100003, 100005};
    EXPECT_EQ(ids(Object_Get(C)->m_pInstancesFirst), rest);
    EXPECT_EQ(ids(Object_Get(A)->m_pInstancesRecursiveFirst), rest);
    EXPECT_EQ(Object_Get(C)->m_pInstancesLast->m_pInstance->i_id, 100005);
    EXPECT_EQ(Object_Get(B)->m_instanceRecursiveCount, 3);
    // A change of kind moves an instance between lists.
    made[1]->SetObjectIndex(B, true);
    EXPECT_EQ(ids(Object_Get(C)->m_pInstancesFirst), (std::vector<int32_t>{100003, 100005}));
    EXPECT_EQ(ids(Object_Get(B)->m_pInstancesFirst), (std::vector<int32_t>{100002}));
    for (CInstance* i : made) delete i;
    EXPECT_EQ(Object_Get(A)->m_instanceRecursiveCount, 0);
    EXPECT_EQ(Object_Get(B)->m_pInstancesFirst, nullptr);
}

TEST_F(ObjectKindsTest, RunTimeObjectsAndDeletion) {
    const int32_t added = Object_Add();
    EXPECT_EQ(added, 4);
    EXPECT_STREQ(Object_GetName(added), "__newobject4");
    EXPECT_EQ(Object_Find("__newobject4"), added);
    EXPECT_EQ(Object_Find("obj_c"), C);
    EXPECT_EQ(Object_Find("OBJ_C"), -1);
    CObject* fresh = Object_Get(added);
    EXPECT_EQ(fresh->m_flags, OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLISIONS);
    EXPECT_EQ(fresh->m_spriteIndex, -1);

    auto* inst = new CInstance(100001, B, true, 0, 0);
    EXPECT_TRUE(Object_Delete(B));
    EXPECT_FALSE(Object_Exists(B));
    EXPECT_STREQ(Object_GetName(B), "<undefined>");
    EXPECT_EQ(g_ObjectCount, 5);                 // the count stays
    EXPECT_EQ(inst->m_pObject(), nullptr);         // no dangling kind
    EXPECT_EQ(Object_Get(C)->m_pParent, nullptr);
    EXPECT_EQ(Object_FindEvent(C, 4, D), nullptr);
    EXPECT_FALSE(Object_InheritsFrom(C, A));     // the chain ends at the missing kind
    delete inst;
}

TEST_F(ObjectKindsTest, ParentCyclesAreFoundAndWalksEnd) {
    EXPECT_FALSE(Object_HasParentCycle(nullptr));
    Object_Get(A)->m_parentIndex = C;  // A ← B ← C ← A
    Object_LinkParents();
    int32_t looped = -1;
    EXPECT_TRUE(Object_HasParentCycle(&looped));
    EXPECT_GE(looped, A);
    EXPECT_LE(looped, C);
    // Walks are bounded even so.
    EXPECT_EQ(Object_FindEvent(C, 7, 5), nullptr);
    EXPECT_FALSE(Object_InheritsFrom(A, D));
    auto* inst = new CInstance(100001, C, true, 0, 0);
    delete inst;
}

TEST_F(ObjectKindsTest, LookupByIndexFollowsDefinitionsAndDeletionsAtAnyIndex) {
    // Small indices, one past the dense range and negative ones.
    const int32_t far = 70000;
    CObject* farKind = Object_Define(far, "obj_far", -1);
    ASSERT_NE(farKind, nullptr);
    EXPECT_EQ(Object_Get(far), farKind);
    EXPECT_EQ(Object_Get(far - 1), nullptr);
    EXPECT_EQ(Object_Get(-1), nullptr);
    EXPECT_EQ(Object_Get(1000), nullptr);
    const struct {
        int32_t index;
        const char* name;
    } cases[] = {{D, "obj_d"}, {100, "obj_hundred"}, {far, "obj_far"}};
    for (const auto& c : cases) {
        // Defining again replaces the kind; deleting leaves no trace.
        CObject* again = Object_Define(c.index, c.name, -1);
        EXPECT_EQ(Object_Get(c.index), again) << c.index;
        EXPECT_EQ(Object_Find(c.name), c.index) << c.index;
        EXPECT_TRUE(Object_Delete(c.index));
        EXPECT_EQ(Object_Get(c.index), nullptr) << c.index;
        EXPECT_FALSE(Object_Exists(c.index)) << c.index;
    }
    EXPECT_NE(Object_Get(C), nullptr);
    Object_ClearAll();
    EXPECT_EQ(Object_Get(A), nullptr);
    EXPECT_EQ(Object_Get(C), nullptr);
}

}  // namespace

// The loader makes the slot arrays of all an object's kinds in one block,
// empty until an event is added in a slot; a kind that grows later moves out
// of it keeping its events, and clearing frees each array once.
TEST(ObjectEventSlotBlock, KindsMadeTogetherGrowApartAndClearOnce) {
    CObject object(0);
    int32_t counts[OBJECT_EVENT_KINDS] = {};
    counts[0] = 1;
    counts[3] = 2;
    counts[8] = 1;
    object.MakeEventSlots(counts);
    for (int32_t kind = 0; kind < OBJECT_EVENT_KINDS; ++kind) {
        ASSERT_EQ(object.m_events[kind].m_count, counts[kind]) << kind;
        for (int32_t s = 0; s < counts[kind]; ++s) EXPECT_EQ(object.m_events[kind].m_pSlots[s], nullptr);
    }
    CEvent* kept = object.GetOrAddEvent(3, 1);
    CEvent* first = object.GetOrAddEvent(0, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(object.m_events[3].m_pSlots[1], kept);
    EXPECT_EQ(object.m_events[3].m_pSlots[0], nullptr);
    EXPECT_EQ(object.GetOrAddEvent(3, 1), kept);
    EXPECT_EQ(object.m_events[3].m_count, 2);

    CEvent* grown = object.GetOrAddEvent(3, 5);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(object.m_events[3].m_count, 6);
    EXPECT_EQ(object.m_events[3].m_pSlots[1], kept);
    EXPECT_EQ(object.m_events[0].m_pSlots[0], first);
    EXPECT_EQ(object.m_events[8].m_count, 1);
    EXPECT_NE(object.GetOrAddEvent(1, 2), nullptr);  // a kind the block never held
    EXPECT_EQ(object.m_events[1].m_count, 3);

    object.Clear();
    for (const ObjectEventSlots& slots : object.m_events) {
        EXPECT_EQ(slots.m_count, 0);
        EXPECT_EQ(slots.m_pSlots, nullptr);
    }
    object.MakeEventSlots(counts);
    EXPECT_EQ(object.m_events[8].m_count, 1);
}

// The loader's block also holds the loaded events and the name's copy:
// events added past that room and slots grown later are the kind's own,
// and clearing the kind (as freeing the table does) ends both kinds of
// event, so that the kind can be filled again.
TEST(ObjectEventSlotBlock, LoadedEventsAndNameLiveInTheBlockBesideLaterOnes) {
    CObject object(0);
    int32_t counts[OBJECT_EVENT_KINDS] = {};
    counts[0] = 1;
    counts[3] = 2;
    std::string name = "obj_loaded";
    object.MakeEventSlots(counts, 2, name.c_str());
    name[0] = 'X';
    EXPECT_STREQ(object.m_pName, "obj_loaded");  // a copy
    CEvent* inBlock[] = {object.GetOrAddEvent(0, 0), object.GetOrAddEvent(3, 1)};
    CEvent* past = object.GetOrAddEvent(3, 0);   // past the block's two events
    CEvent* grown = object.GetOrAddEvent(3, 4);  // the kind's slots move out of the block
    CEvent* added = object.GetOrAddEvent(8, 2);  // a kind the block never held
    const std::vector<CEvent*> all = {inBlock[0], inBlock[1], past, grown, added};
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_NE(all[i], nullptr) << i;
        EXPECT_EQ(all[i]->m_pDefined, nullptr) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
        all[i]->m_pDefined = all[i];
    }
    EXPECT_EQ(object.GetOrAddEvent(3, 1), inBlock[1]);
    EXPECT_EQ(object.m_events[3].m_pSlots[0], past);
    EXPECT_EQ(object.m_events[0].m_pSlots[0], inBlock[0]);

    object.Clear();
    EXPECT_EQ(object.m_pName, nullptr);
    object.MakeEventSlots(counts, 1, "obj_again");
    EXPECT_STREQ(object.m_pName, "obj_again");
    CEvent* again = object.GetOrAddEvent(0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_pDefined, nullptr);  // a new event
    // A second block for a kind that has one: the slots grow apart and the
    // name is replaced by a copy of its own.
    counts[3] = 6;
    object.MakeEventSlots(counts, 3, "obj_third");
    EXPECT_STREQ(object.m_pName, "obj_third");
    EXPECT_EQ(object.m_events[3].m_count, 6);
    EXPECT_EQ(object.GetOrAddEvent(0, 0), again);
}
