// The layer manager: depth order of layers, run-time layer ids, element order
// on a layer, removal of elements and dynamic layers, pool growth, lookups,
// and instances on layers (dynamic layers by depth, activation order, depth
// changes and the two bookkeeping messages).
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamedata/general_info.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance.h"

namespace {

// Collects what is written to the debug console.
struct CaptureConsole : tagIConsole {
    // Grows with every message until the test ends, so an empty text means that nothing has been
    // written since SetUp.
    std::string text;
    void Output(const char* format, ...) override {
        char line[512];
        va_list args;
        va_start(args, format);
        // Formats into a fixed buffer: a message longer than 511 characters is cut off, not
        // written past the end.
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
};

// Gives each test an empty room, a captured console and instances that are freed at the end. The
// format flag and the console pointer are global, so their old values are saved and put back.
class LayerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = true;
        // The pools have to exist before a test takes a layer or an element from them.
        CLayerManager::InitPools();
        m_savedConsole = g_pDebugConsole;
        g_pDebugConsole = &m_console;
    }
    void TearDown() override {
        // The global pointer must stop referring to m_console, which is a member and goes away
        // with the fixture.
        g_pDebugConsole = m_savedConsole;
        for (CInstance* i : m_instances) {
            InstanceIdMap::Remove(i);
            delete i;
        }
        m_room.Clear();
        g_GeneralInfo.newFormat = m_savedFormat;
    }
    // Makes an instance and enters it in the id map, but puts it on no layer; the tests do that
    // themselves. The fixture owns it and frees it in TearDown, so a test must not delete it.
    CInstance* Make(int32_t id, float depth, bool deactivated = false) {
        auto* i = new CInstance(id, -1, false, 0.0f, 0.0f);
        i->i_depth = depth;
        i->i_deactivated() = deactivated ? 1 : 0;
        InstanceIdMap::Add(i);
        m_instances.push_back(i);
        return i;
    }
    // Reads the depths by walking the linked list, so it shows the real order and not that of a
    // lookup table.
    std::vector<int32_t> LayerDepths() {
        std::vector<int32_t> out;
        for (CLayer* l = m_room.m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) out.push_back(l->m_depth);
        return out;
    }
    std::vector<int32_t> LayerIds() {
        std::vector<int32_t> out;
        for (CLayer* l = m_room.m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) out.push_back(l->m_id);
        return out;
    }
    static std::vector<int32_t> ElementIds(CLayer* l) {
        std::vector<int32_t> out;
        for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) out.push_back(e->m_id);
        return out;
    }
    // Leaves out elements of other kinds, so it gives the relative order of the instances alone.
    static std::vector<int32_t> InstanceOrder(CLayer* l) {
        std::vector<int32_t> out;
        for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext)
            if (e->m_type == kLayerElementInstance) out.push_back(static_cast<CInstanceElement*>(e)->m_instanceID);
        return out;
    }

    CRoom m_room;
    // Owns the instances made by Make().
    std::vector<CInstance*> m_instances;
    CaptureConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
    bool m_savedFormat = false;
};

// Layers are kept by rising depth. What needs care is the place among equals, which differs
// between adding a layer and moving one.
TEST_F(LayerManagerTest, EqualDepthsKeepInsertionOrderAndMovesGoBeforeOrAfter) {
    CLayer* a = Room_AddLayer(&m_room, 1, 100, false);
    CLayer* b = Room_AddLayer(&m_room, 2, 100, false);
    Room_AddLayer(&m_room, 3, 50, false);
    Room_AddLayer(&m_room, 4, 200, false);
    // Depth 50 comes first, then the two layers of depth 100 as they were added, then 200.
    EXPECT_EQ(LayerIds(), (std::vector<int32_t>{3, 1, 2, 4}));
    // To a smaller depth: before the layers already there.
    CLayerManager::SetLayerDepth(&m_room, b, 50);
    // Layer 2 goes from 100 down to 50 and lands in front of layer 3, which was already there.
    EXPECT_EQ(LayerIds(), (std::vector<int32_t>{2, 3, 1, 4}));
    // To a greater depth: after them.
    CLayerManager::SetLayerDepth(&m_room, a, 200);
    // Layer 1 goes from 100 up to 200 and lands behind layer 4.
    EXPECT_EQ(LayerIds(), (std::vector<int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(LayerDepths(), (std::vector<int32_t>{50, 50, 200, 200}));
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 1), a);
    EXPECT_EQ(CLayerManager::GetNthLayer(&m_room, 3), a);
    // Positions count from 0, so with four layers 3 is the last and 4 is past the end.
    EXPECT_EQ(CLayerManager::GetNthLayer(&m_room, 4), nullptr);
}

TEST_F(LayerManagerTest, RunTimeLayerIdsGoAboveTheDataIds) {
    // Read at run time because the value is shared by all rooms and other loads may have raised
    // it.
    const int32_t largest = CLayerManager::LargestDataLayerId();
    CLayer* first = CLayerManager::AddLayer(&m_room, 0, "Named");
    CLayer* second = CLayerManager::AddDynamicLayer(&m_room, 10);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(first->m_id, largest);
    // Named and dynamic layers draw their ids from the same counter.
    EXPECT_EQ(second->m_id, first->m_id + 1);
    EXPECT_FALSE(first->m_dynamic);
    EXPECT_TRUE(second->m_dynamic);
    EXPECT_EQ(second->m_pName, nullptr);
    EXPECT_EQ(CLayerManager::GetLayerFromName(&m_room, "nAMED"), first);
    // The dynamic layer has a null name too, yet asking for null must not match it.
    EXPECT_EQ(CLayerManager::GetLayerFromName(&m_room, nullptr), nullptr);
}

// Also covers what a lookup by id leaves behind: the layer it found and the room's record of the
// last element.
TEST_F(LayerManagerTest, NewElementsGoToTheFront) {
    CLayer* l = Room_AddLayer(&m_room, 1, 0, false);
    const int32_t e1 = CLayerManager::AddElement(&m_room, l, CLayerManager::NewSpriteElement(), true);
    const int32_t e2 = CLayerManager::AddElement(&m_room, l, CLayerManager::NewSpriteElement(), true);
    const int32_t e3 = CLayerManager::AddElement(&m_room, l, CLayerManager::NewSpriteElement(), true);
    EXPECT_EQ(ElementIds(l), (std::vector<int32_t>{e3, e2, e1}));
    CLayer* found = nullptr;
    CLayerElement* e = CLayerManager::GetElementFromID(&m_room, e2, &found);
    ASSERT_NE(e, nullptr);
    // The lookup answers the element and, through the optional third argument, the layer it is on.
    EXPECT_EQ(found, l);
    EXPECT_TRUE(e->m_bRuntimeDataInitialised);
    EXPECT_EQ(m_room.m_pLastElementLookedUp, e);
    // Without a layer nothing is linked, and -1 is answered in place of an id.
    EXPECT_EQ(CLayerManager::AddElement(&m_room, nullptr, CLayerManager::NewSpriteElement(), true), -1);
}

// A room makes its lookup tables when the first layer or element goes in;
// a cleared room that never had one stays without, and still takes layers.
TEST_F(LayerManagerTest, LookupTablesAreMadeOnFirstUse) {
    m_room.Clear();
    EXPECT_EQ(m_room.m_LayerLookup.Capacity(), 0);
    EXPECT_EQ(m_room.m_ElementLookup.Capacity(), 0);
    EXPECT_EQ(m_room.m_InstanceElementLookup.Capacity(), 0);
    // Lookups on tables with no capacity have to answer null without looking into any slot.
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 1), nullptr);
    CLayer* found = nullptr;
    EXPECT_EQ(CLayerManager::GetElementFromID(&m_room, 5, &found), nullptr);
    CLayer* l = Room_AddLayer(&m_room, 1, 0, false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 1), l);
    const int32_t e = CLayerManager::AddElement(&m_room, l, CLayerManager::NewSpriteElement(), true);
    ASSERT_NE(CLayerManager::GetElementFromID(&m_room, e, &found), nullptr);
    EXPECT_EQ(found, l);
    // Adding the first layer and the first element allocates each table at its default size.
    EXPECT_EQ(m_room.m_LayerLookup.Capacity(), IdMap<CLayer>::kDefaultCapacity);
    EXPECT_EQ(m_room.m_ElementLookup.Capacity(), IdMap<CLayerElement>::kDefaultCapacity);
    // Cleared again, the tables are kept (emptied) for the next layers.
    m_room.Clear();
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 1), nullptr);
    // The capacity is unchanged although the layer is gone: clearing drops the entries and keeps
    // the memory.
    EXPECT_EQ(m_room.m_LayerLookup.Capacity(), IdMap<CLayer>::kDefaultCapacity);
}

TEST_F(LayerManagerTest, RemovingTheOnlyElementOfADynamicLayer) {
    // The flag decides whether a dynamic layer goes with its last element: with true it does, with
    // false it stays behind empty.
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        CSpriteElement* s = CLayerManager::NewSpriteElement();
        // No layer exists at depth 77, so a dynamic one is made to hold the sprite.
        const int32_t id = CLayerManager::AddNewElementAtDepth(&m_room, 77, s, true, true);
        CLayer* l = CLayerManager::GetLayerAtDepth(&m_room, 77, true);
        ASSERT_NE(l, nullptr);
        // Copied before the removal, because the layer may be gone afterwards and l must not be
        // read then.
        const int32_t layerId = l->m_id;
        CLayerManager::RemoveElement(&m_room, id, flag, false);
        EXPECT_EQ(CLayerManager::GetElementFromID(&m_room, id), nullptr);
        EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, layerId) != nullptr, !flag);
        // With the flag off the empty layer is still in the room, so it is removed by hand.
        if (!flag) CLayerManager::RemoveLayer(&m_room, layerId);
    }
    // Without dynamic only, no layer at the depth: -1 and the element is the caller's.
    CSpriteElement* kept = CLayerManager::NewSpriteElement();
    EXPECT_EQ(CLayerManager::AddNewElementAtDepth(&m_room, 5, kept, true, false), -1);
    EXPECT_EQ(kept->m_pLayer, nullptr);
    // Puts the refused element on a real layer, so that the room gives it back when it is cleared.
    CLayerManager::AddElement(&m_room, Room_AddLayer(&m_room, 9, 5, false), kept, true);
}

// Every time the layer pool runs out it adds as many layers as it has made so far, so its total
// doubles.
TEST_F(LayerManagerTest, PoolsGrowByWhatTheyHaveMade) {
    // Earlier tests may have grown the pools, which outlive a room, so they are freed and made
    // anew to start from known totals.
    CLayerManager::FreePools();
    CLayerManager::InitPools();
    EXPECT_EQ(CLayerManager::LayerPoolTotal(), 32);
    std::vector<CLayer*> taken;
    // The first 32 layers use up the starting pool and the 33rd makes it grow: 32 + 32 = 64.
    for (int i = 0; i < 33; ++i) taken.push_back(CLayerManager::NewLayer());
    EXPECT_EQ(CLayerManager::LayerPoolTotal(), 64);
    // 33 + 32 = 65 layers taken, one more than 64, so it grows again: 64 + 64 = 128.
    for (int i = 0; i < 32; ++i) taken.push_back(CLayerManager::NewLayer());
    EXPECT_EQ(CLayerManager::LayerPoolTotal(), 128);
    int32_t id = 1000;
    for (CLayer* l : taken) {
        // Layers straight from the pool get distinct ids here, since the room looks its layers up
        // by id.
        l->m_id = id++;
        CLayerManager::InsertLayer(&m_room, l);  // the room's clear gives them back
    }
    // No tile was taken, so the tile pool still has its starting size; the pools grow
    // independently.
    EXPECT_EQ(CLayerManager::TileElementPoolTotal(), 1024);
}

// Adding an instance without naming a layer picks one by its depth, with the fraction cut off.
TEST_F(LayerManagerTest, InstancesByDepthGoToOneDynamicLayer) {
    CLayer* fixed = Room_AddLayer(&m_room, 1, 100, false);
    CInstance* a = Make(100001, 100.7f);
    CInstance* b = Make(100002, 100.2f);
    CLayerManager::AddInstance(&m_room, a);
    CLayerManager::AddInstance(&m_room, b);
    ASSERT_TRUE(a->m_onLayer);
    // The fixed layer also has depth 100, but it is not dynamic and is therefore passed over.
    EXPECT_NE(a->m_layerId, fixed->m_id);
    EXPECT_EQ(a->m_layerId, b->m_layerId);
    CLayer* dyn = CLayerManager::GetLayerFromID(&m_room, a->m_layerId);
    ASSERT_NE(dyn, nullptr);
    EXPECT_TRUE(dyn->m_dynamic);
    EXPECT_EQ(dyn->m_depth, 100);
    // The instance takes over the layer's whole depth: 100.7 became 100.
    EXPECT_EQ(a->i_depth, 100.0f);
    // The instance added last stands in front.
    EXPECT_EQ(InstanceOrder(dyn), (std::vector<int32_t>{100002, 100001}));
    EXPECT_EQ(CLayerManager::GetInstanceLayerID(&m_room, 100001), dyn->m_id);

    // Adding again does nothing and writes nothing.
    CLayerManager::AddInstance(&m_room, a);
    EXPECT_TRUE(m_console.text.empty());

    // The last instance leaving a dynamic layer removes it; a data layer stays.
    const int32_t dynId = dyn->m_id;
    CLayerManager::RemoveInstance(&m_room, a);
    CLayerManager::RemoveInstance(&m_room, b);
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, dynId), nullptr);
    EXPECT_FALSE(a->m_onLayer);
    EXPECT_EQ(a->m_layerId, -1);
    CLayerManager::AddInstanceToLayer(&m_room, fixed, a);
    EXPECT_EQ(a->i_depth, 100.0f);
    CLayerManager::RemoveInstance(&m_room, a);
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 1), fixed);
}

// An instance changes layers only if its depth, cut to a whole number, differs from that of its
// layer.
TEST_F(LayerManagerTest, DepthChangesMoveToDynamicLayers) {
    CLayer* l300 = Room_AddLayer(&m_room, 1, 300, true);
    CInstance* a = Make(100010, 0.0f);
    CLayerManager::AddInstanceToLayer(&m_room, l300, a);
    // Joining a given layer overwrites the instance's own depth of 0.
    EXPECT_EQ(a->i_depth, 300.0f);
    // 300.9 is cut to 300, the depth of the current layer, so the instance stays where it is.
    a->i_depth = 300.9f;
    CLayerManager::ChangeInstanceDepth(&m_room, a);
    EXPECT_EQ(a->m_layerId, 1);
    a->i_depth = 299.0f;
    CLayerManager::ChangeInstanceDepth(&m_room, a);
    CLayer* now = CLayerManager::GetLayerFromID(&m_room, a->m_layerId);
    ASSERT_NE(now, nullptr);
    // 299 matches no layer, so a new dynamic one is made for it.
    EXPECT_EQ(now->m_depth, 299);
    EXPECT_TRUE(now->m_dynamic);
    // The dynamic layer of depth 300 was left empty and is gone.
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 1), nullptr);
}

// Active instances come before deactivated ones on a layer, which lets the per-step update stop at
// the first deactivated one.
TEST_F(LayerManagerTest, DeactivationMovesTheElementToTheEnd) {
    CLayer* l = Room_AddLayer(&m_room, 1, 0, false);
    CInstance* a = Make(100020, 0.0f);
    CInstance* b = Make(100021, 0.0f);
    CInstance* c = Make(100022, 0.0f);
    for (CInstance* i : {a, b, c}) CLayerManager::AddInstanceToLayer(&m_room, l, i);
    EXPECT_EQ(InstanceOrder(l), (std::vector<int32_t>{100022, 100021, 100020}));
    c->i_deactivated() = 1;
    // The function goes by the flag on the instance, so the flag has to be changed before the
    // call.
    Layer_SetInstanceDeactivated(&m_room, c);
    EXPECT_EQ(InstanceOrder(l), (std::vector<int32_t>{100021, 100020, 100022}));
    c->i_deactivated() = 0;
    Layer_SetInstanceDeactivated(&m_room, c);
    // Active again, the instance leaves the end and is back at the front.
    EXPECT_EQ(InstanceOrder(l), (std::vector<int32_t>{100022, 100021, 100020}));
    // A new deactivated instance is linked at the end.
    CInstance* d = Make(100023, 0.0f, true);
    CLayerManager::AddInstanceToLayer(&m_room, l, d);
    EXPECT_EQ(InstanceOrder(l).back(), 100023);
}

TEST_F(LayerManagerTest, RemovingFromTheWrongLayerWritesTheIntegrityMessage) {
    CLayer* l1 = Room_AddLayer(&m_room, 1, 0, false);
    CLayer* l2 = Room_AddLayer(&m_room, 2, 10, false);
    CInstance* a = Make(100030, 0.0f);
    CLayerManager::AddInstanceToLayer(&m_room, l1, a);
    // The instance is on l1, so the call for l2 has to refuse, write the message and change
    // nothing.
    CLayerManager::RemoveInstanceFromLayer(&m_room, l2, a);
    EXPECT_EQ(m_console.text, "Layer system integrity compromised, instance 100030 not on layer 2\n");
    EXPECT_TRUE(a->m_onLayer);
    EXPECT_EQ(CLayerManager::GetInstanceLayerID(&m_room, 100030), 1);
}

// Both calls empty the layer; the difference is what becomes of the instances on it.
TEST_F(LayerManagerTest, RemovingALayerDestroysItsInstancesFreeingDoesNot) {
    CLayer* l = Room_AddLayer(&m_room, 1, 0, false);
    CInstance* a = Make(100040, 0.0f);
    CLayerManager::AddInstanceToLayer(&m_room, l, a);
    CLayerManager::FreeRoomLayers(&m_room);
    EXPECT_FALSE(a->i_marked());
    // Freeing takes the instance off the layer without marking it, so the same instance can be put
    // on a new layer below.
    EXPECT_FALSE(a->m_onLayer);
    EXPECT_EQ(CLayerManager::GetLayerCount(&m_room), 0);
    CLayer* again = Room_AddLayer(&m_room, 2, 0, false);
    CLayerManager::AddInstanceToLayer(&m_room, again, a);
    CLayerManager::RemoveLayer(&m_room, 2);
    // Removing the layer marks the instance for destruction but does not free it, so the fixture
    // still deletes it in TearDown.
    EXPECT_TRUE(a->i_marked());
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 2), nullptr);
}

}  // namespace
