// Particle systems: the table, the settings, the automatic update, and in
// layer mode their places on the layers of a stand-in layer manager across
// room changes.
#include <map>

#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "motion/builtins_particle.h"
#include "motion/particle_draw.h"
#include "motion/particle_effects.h"
#include "motion/motion_step.h"
#include "motion/particle_test_support.h"
#include "script/script_test_support.h"

namespace {

using ParticleSystems = ParticleTest;

// Ids are slots in the table: the lowest free one is handed out first, so an id can come back for
// another system after a destroy.
TEST_F(ParticleSystems, IdsAreReusedLowestFirstAndSettingsStored) {
    EXPECT_EQ(ParticleSystem_Create(-1, true), 0);
    EXPECT_EQ(ParticleSystem_Create(-1, true), 1);
    ParticleSystem_Destroy(0);
    EXPECT_FALSE(ParticleSystem_Exists(0));
    EXPECT_EQ(ParticleSystem_Create(-1, true), 0);
    EXPECT_FALSE(ParticleSystem_Exists(-1));
    ParticleSystem_SetPosition(1, 100, 5);
    ParticleSystem_SetDrawOrder(1, false);
    ParticleSystem_SetDepth(1, 12.7f);
    // The pointer is used again after the Clear below, which resets the system in place and leaves
    // it under the same id.
    const CParticleSystem* s = ParticleSystem_Get(1);
    EXPECT_EQ(s->x, 100.0f);
    EXPECT_FALSE(s->oldToNew);
    EXPECT_FLOAT_EQ(s->depth, 12.7f);
    EXPECT_EQ(s->elementId, -1);   // outside layer mode nothing is placed
    ParticleSystem_Clear(1);
    EXPECT_TRUE(s->oldToNew);
    EXPECT_EQ(s->depth, 0.0f);
    // An unknown system answers -1, the same as one without a layer.
    EXPECT_EQ(ParticleSystem_GetLayer(7), -1);
}

TEST_F(ParticleSystems, AutomaticUpdateRunsOnlySystemsThatAskForIt) {
    const int32_t on = ParticleSystem_Create(-1, true);
    const int32_t off = ParticleSystem_Create(-1, true);
    const int32_t t = ParticleType_Create();
    ParticleType_SetSpeed(t, 1, 1, 0, 0);
    Particles_Create(on, t, 1, 0, 0);
    Particles_Create(off, t, 1, 0, 0);
    // This takes the system out of Particle_UpdateAll only; a direct ParticleSystem_Update still
    // works, as the end of the test shows.
    ParticleSystem_SetAutoUpdate(off, false);
    Particle_UpdateAll();
    EXPECT_EQ(ParticleSystem_Get(on)->particles[0].age, 1);
    EXPECT_EQ(ParticleSystem_Get(off)->particles[0].age, 0);
    ParticleSystem_Update(off);
    EXPECT_EQ(ParticleSystem_Get(off)->particles[0].age, 1);
}

TEST_F(ParticleSystems, DepthsForDrawingAmongInstances) {
    // -1e9 is the answer when there is no system to draw, and it also ends the walk down the
    // depths below.
    EXPECT_EQ(ParticleSystem_GetMaxDepth(), -1e9f);
    const float depths[] = {5, 100, -3, 200};
    for (float d : depths) ParticleSystem_SetDepth(ParticleSystem_Create(-1, true), d);
    ParticleSystem_SetAutoDraw(3, false);   // the one at 200 is not drawn by the room
    EXPECT_EQ(ParticleSystem_GetMaxDepth(), 100.0f);
    // The next depth is the largest one strictly below the argument. Starting from the highest,
    // the calls visit 100, 5 and -3 and then reach -1e9.
    EXPECT_EQ(ParticleSystem_GetNextDepth(100), 5.0f);
    EXPECT_EQ(ParticleSystem_GetNextDepth(5), -3.0f);
    EXPECT_EQ(ParticleSystem_GetNextDepth(-3), -1e9f);
}

// The automatic update and the room's draw step over systems with no
// particle and no stream: what they skip must be nothing.
TEST_F(ParticleSystems, IdleSystemsAreSteppedOverWithoutLosingWork) {
    const int32_t t = ParticleType_Create();
    ParticleType_SetLife(t, 1, 1);
    const int32_t streaming = ParticleSystem_Create(-1, true);
    const int32_t emitter = ParticleEmitter_Create(streaming);
    ParticleEmitter_SetStream(streaming, emitter, t, 2);
    const int32_t later = ParticleSystem_Create(-1, true);
    // The particles live one step, so the 2 found afterwards tell the order: the stream adds its
    // particles after the ageing. Had they been aged in this update, they would be gone.
    Particle_UpdateAll();
    EXPECT_EQ(Particles_Count(streaming), 2);   // a stream on an empty system still runs
    EXPECT_EQ(Particles_Count(later), 0);
    Particles_Create(later, t, 1, 0, 0);         // particles on a system gone idle
    Particle_UpdateAll();
    EXPECT_EQ(Particles_Count(later), 0);        // lived its one step
    EXPECT_EQ(Particles_Count(streaming), 2);    // the old two died, two new
    // With the stream stopped the two remaining particles die and no new ones come, which makes
    // the system idle.
    ParticleEmitter_SetStream(streaming, emitter, t, 0);
    Particle_UpdateAll();
    EXPECT_EQ(Particles_Count(streaming), 0);
    ParticleEmitter_SetStream(streaming, emitter, t, 3);   // idle again, then a stream
    Particle_UpdateAll();
    EXPECT_EQ(Particles_Count(streaming), 3);

    // An idle system's draw leaves the blend mode normal, as drawing it would.
    RenderStateManager::Push();
    ParticleSystem_SetDepth(later, 40);
    // Mode 1 puts 2 into RS_DESTBLEND, so finding 6 after the draw shows that the draw itself went
    // back to normal blending. The second round, at a depth where no system lies, must leave the 2
    // alone.
    GR_SetBlendMode(1);
    ParticleSystem_DrawAtDepth(40);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_DESTBLEND), 6u);
    GR_SetBlendMode(1);
    ParticleSystem_DrawAtDepth(41);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_DESTBLEND), 2u);   // none at that depth
    RenderStateManager::Pop();   // nothing left for a later flush without GL

    // A destroyed slot reused comes back with fresh settings.
    ParticleSystem_SetAutoDraw(later, false);
    ParticleSystem_Destroy(later);
    // The system still streaming lies at depth 0 and is the one left; the 40 went with the
    // destroyed slot.
    EXPECT_EQ(ParticleSystem_GetMaxDepth(), 0.0f);
    EXPECT_EQ(ParticleSystem_Create(-1, true), later);
    // Automatic drawing was off when the slot was destroyed. The new system takes part at depth 0
    // with its default settings.
    EXPECT_EQ(ParticleSystem_GetNextDepth(1), 0.0f);
}

TEST_F(ParticleSystems, OutsideLayerModeSystemsSurviveRoomChanges) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    Particles_Create(ps, ParticleType_Create(), 4, 0, 0);
    // No layer hooks are installed by this test: outside layer mode both calls have to leave the
    // systems and their particles alone.
    Particle_DetachFromRoomLayers(nullptr);
    Particle_AttachToRoomLayers(nullptr);
    EXPECT_TRUE(ParticleSystem_Exists(ps));
    EXPECT_EQ(Particles_Count(ps), 4);
}

// ---- Layer mode over a stand-in layer manager ----

struct FakeRoom {
    std::map<int32_t, int32_t> layers;                  // id -> depth
    std::map<int32_t, std::pair<int32_t, int32_t>> elements;   // element id -> (layer id, system id)
    int32_t nextElement = 1;
    // Ids from 1000 up mark layers made on demand. The layers a test sets up itself use 5 and 6,
    // so a check for 1000 or more tells the two kinds apart.
    int32_t nextDynamic = 1000;

    // Takes ownership of the element: the system id is copied out and the allocation deleted, so
    // the caller must not use the pointer afterwards.
    int32_t Add(int32_t layer, void* element) {
        const int32_t system = *static_cast<int32_t*>(element);
        delete static_cast<int32_t*>(element);
        elements[nextElement] = {layer, system};
        return nextElement++;
    }
    // The layer holding system `id`'s element, or -1.
    int32_t LayerOf(int32_t id) const {
        for (const auto& [element, entry] : elements)
            if (entry.second == id) return entry.first;
        return -1;
    }
};

FakeRoom* g_current = nullptr;
// Null means that no room change is under way, and the targetRoom hook then answers with the
// current room.
FakeRoom* g_target = nullptr;

// The handles are FakeRoom pointers in disguise. They may be passed around and cast back, but no
// CRoom lies behind them.
FakeRoom* Room(CRoom* r) { return reinterpret_cast<FakeRoom*>(r); }
CRoom* Handle(FakeRoom* r) { return reinterpret_cast<CRoom*>(r); }

void InstallFakeLayers() {
    ParticleRoomHooks& h = g_ParticleRoomHooks;
    h.currentRoom = [] { return Handle(g_current); };
    h.targetRoom = [] { return Handle(g_target != nullptr ? g_target : g_current); };
    // The depth is written only when the layer is found; otherwise the caller's variable keeps its
    // value.
    h.layerFromID = [](CRoom* r, int32_t id, int32_t* depth) {
        if (r == nullptr || !Room(r)->layers.count(id)) return false;
        *depth = Room(r)->layers[id];
        return true;
    };
    // One name is known, and only in a room that really has layer 5; anything else gives -1.
    h.layerIDFromName = [](CRoom* r, const char* name) -> int32_t {
        return r != nullptr && std::string(name) == "Effects" && Room(r)->layers.count(5) ? 5 : -1;
    };
    // An element is a heap integer with the system id. It ends either in FakeRoom::Add or in
    // freeElement.
    h.newElement = [](int32_t system) -> void* { return new int32_t(system); };
    h.freeElement = [](void* element) { delete static_cast<int32_t*>(element); };
    // On -1 the element has not been taken over and still belongs to the caller.
    h.addElement = [](CRoom* r, int32_t layer, void* element) -> int32_t {
        if (r == nullptr || !Room(r)->layers.count(layer)) return -1;
        return Room(r)->Add(layer, element);
    };
    // Finds or makes a dynamic layer at the given depth. A layer of the room's own at that depth
    // is passed over, so the tests can tell placement by depth from placement by layer id.
    h.addElementAtDepth = [](CRoom* r, int32_t depth, void* element) -> int32_t {
        if (r == nullptr) return -1;
        FakeRoom* room = Room(r);
        int32_t layer = -1;
        for (const auto& [id, d] : room->layers)
            if (id >= 1000 && d == depth) layer = id;
        // A new dynamic layer takes the next id and is stored with its depth in the same
        // statement, so a second system at that depth will share it.
        if (layer == -1) room->layers[layer = room->nextDynamic++] = depth;
        return room->Add(layer, element);
    };
    h.removeElement = [](CRoom* r, int32_t element) {
        if (r != nullptr) Room(r)->elements.erase(element);
    };
}

// Gives the tests two rooms to move between. Both have a layer 5, at depth 300 and at 40, but only
// the first has layer 6. A system can therefore find its layer again in the other room or lose it.
class ParticleLayers : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        g_GeneralInfo.newFormat = true;
        m_first.layers = {{5, 300}, {6, -20}};
        m_second.layers = {{5, 40}};
        g_current = &m_first;
        g_target = nullptr;
        InstallFakeLayers();
    }
    void TearDown() override {
        // The base teardown comes first, while g_current still points to a living room. The rooms
        // are members of the fixture, so the globals must not keep their addresses.
        ParticleTest::TearDown();
        g_current = g_target = nullptr;
    }
    // Plays a room change in the order the calls need: detach while the old room is current, so
    // that its elements can be removed there, then switch, empty the effect systems and attach to
    // the new room.
    void ChangeRoom(FakeRoom* to) {
        Particle_DetachFromRoomLayers(nullptr);
        g_current = to;
        Particle_ClearEffects();
        Particle_AttachToRoomLayers(nullptr);
    }
    int32_t DepthOf(const FakeRoom& room, int32_t system) {
        const int32_t layer = room.LayerOf(system);
        // -99999 stands for a system that is not placed; no layer in these tests has that depth.
        return layer == -1 ? -99999 : room.layers.at(layer);
    }
    FakeRoom m_first, m_second;
};

TEST_F(ParticleLayers, CreateAndDepthUseDynamicLayers) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    EXPECT_GE(m_first.LayerOf(ps), 1000);
    EXPECT_EQ(DepthOf(m_first, ps), 0);
    ParticleSystem_SetDepth(ps, 12.7f);
    // The layer gets the depth cut to a whole number, 12.7 becoming 12.
    EXPECT_EQ(DepthOf(m_first, ps), 12);
    // A dynamic layer was not asked for by id, so it is not reported.
    EXPECT_EQ(ParticleSystem_GetLayer(ps), -1);
    EXPECT_EQ(m_first.elements.size(), 1u);   // the old element was removed
}

TEST_F(ParticleLayers, PersistenceDecidesWhatARoomChangeKeeps) {
    // Three cases: not persistent, persistent on a layer both rooms have, and persistent on a
    // layer the second room lacks.
    const int32_t gone = ParticleSystem_Create(5, false);
    const int32_t kept = ParticleSystem_Create(5, true);
    const int32_t unlayered = ParticleSystem_Create(6, true);
    ASSERT_EQ(m_first.LayerOf(gone), 5);
    // Created on a layer, a system takes over that layer's depth.
    EXPECT_EQ(ParticleSystem_Get(kept)->depth, 300.0f);
    Particles_Create(kept, ParticleType_Create(), 3, 0, 0);
    ChangeRoom(&m_second);
    EXPECT_FALSE(ParticleSystem_Exists(gone));
    // The kept systems also leave the old room; persistence saves the system and its particles,
    // not the element.
    EXPECT_TRUE(m_first.elements.empty());
    // Kept on the layer with the same id; the other at its depth on a dynamic layer.
    EXPECT_EQ(m_second.LayerOf(kept), 5);
    EXPECT_EQ(Particles_Count(kept), 3);
    EXPECT_GE(m_second.LayerOf(unlayered), 1000);
    // -20 was the depth of layer 6 in the first room. The system keeps this depth and also
    // remembers the id 6, so on the return to the first room it goes back to the real layer.
    EXPECT_EQ(DepthOf(m_second, unlayered), -20);
    EXPECT_EQ(ParticleSystem_GetLayer(unlayered), 6);
    ChangeRoom(&m_first);
    EXPECT_EQ(m_first.LayerOf(unlayered), 6);
}

TEST_F(ParticleLayers, ClearTakesTheSystemOffItsLayerUntilTheNextRoom) {
    const int32_t ps = ParticleSystem_Create(5, true);
    ParticleSystem_Clear(ps);
    EXPECT_EQ(m_first.LayerOf(ps), -1);
    EXPECT_EQ(ParticleSystem_GetLayer(ps), -1);
    ChangeRoom(&m_second);
    // The second room does have a layer 5, at depth 40. Depth 0 shows that the clear made the
    // system forget its layer as well as its depth.
    EXPECT_EQ(DepthOf(m_second, ps), 0);
}

TEST_F(ParticleLayers, AMissingLayerCreatesNothing) {
    EXPECT_EQ(ParticleSystem_Create(77, true), -1);
    // The failed creation must not leave a slot in use.
    EXPECT_EQ(ParticleSystem_SlotCount(), 0);
    g_current = nullptr;   // no room at all
    g_target = nullptr;
    EXPECT_EQ(ParticleSystem_Create(5, true), -1);
}

TEST_F(ParticleLayers, SetLayerMovesTheElement) {
    const int32_t ps = ParticleSystem_Create(-1, true);
    ParticleSystem_SetLayer(ps, 6);
    EXPECT_EQ(m_first.LayerOf(ps), 6);
    EXPECT_EQ(ParticleSystem_GetLayer(ps), 6);
    ParticleSystem_SetLayer(ps, 99);   // no such layer: at the system's depth
    EXPECT_GE(m_first.LayerOf(ps), 1000);
    // The id asked for is kept although the element lies on a dynamic layer.
    EXPECT_EQ(ParticleSystem_GetLayer(ps), 99);
}

TEST_F(ParticleLayers, RoomStartClearsEffectParticles) {
    Effect_Create(true, EF_EXPLOSION, 1, 0xFF, 10, 10);
    Effect_Create(false, EF_RING, 1, 0xFF, 10, 10);
    const int32_t below = Effect_BelowSystem(), above = Effect_AboveSystem();
    EXPECT_EQ(Particles_Count(below), 21);
    EXPECT_EQ(Particles_Count(above), 1);
    EXPECT_EQ(DepthOf(m_first, below), 50);
    EXPECT_EQ(DepthOf(m_first, above), -15000);
    ChangeRoom(&m_second);
    EXPECT_EQ(Particles_Count(below), 0);
    EXPECT_EQ(Particles_Count(above), 0);
    // The effect systems themselves survive the change and are placed again at the same depth;
    // their particles are what goes.
    EXPECT_EQ(DepthOf(m_second, below), 50);
}

TEST_F(ParticleLayers, LayerBuiltInsTakeIdsOrNames) {
    // The fixture has switched layer mode on, so registering now includes the three layer
    // functions.
    Function_Free();
    InitParticleFunctions();
    // The second argument makes the system persistent, which the room change at the end depends
    // on.
    const double ps = CallBuiltin("part_system_create_layer", {Val("Effects"), Val(1.0)}).raw().val;
    EXPECT_EQ(ps, 0.0);
    EXPECT_EQ(m_first.LayerOf(0), 5);
    EXPECT_EQ(CallBuiltin("part_system_create_layer", {Val("Nowhere")}).raw().val, -1.0);
    EXPECT_EQ(CallBuiltin("part_system_create_layer", {Val(77.0)}).raw().val, -1.0);
    // Neither the unknown name nor the unknown id has used up a slot.
    EXPECT_EQ(ParticleSystem_SlotCount(), 1);
    // Moving answers -1 all the same.
    EXPECT_EQ(CallBuiltin("part_system_layer", {Val(ps), Val(6.0)}).raw().val, -1.0);
    EXPECT_EQ(m_first.LayerOf(0), 6);
    EXPECT_EQ(CallBuiltin("part_system_get_layer", {Val(ps)}).raw().val, 6.0);
    ChangeRoom(&m_second);   // persistent: placed again at its depth
    EXPECT_TRUE(ParticleSystem_Exists(0));
    // This fixture does not empty the function table by itself, so the test has to do it.
    Function_Free();
}

}  // namespace
