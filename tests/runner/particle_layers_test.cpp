// Particle systems in layer mode take elements on the running room's layers
// through the real layer manager.
#include <gtest/gtest.h>

#include "gamedata/general_info.h"
#include "motion/particle_system.h"
#include "room/layer_manager.h"
#include "room/layer_types.h"
#include "runner/step_world_fixture.h"

// Checks that a particle system created in layer mode is backed by an element in the room's
// layers, and that the element follows the system to a new depth and goes when the system is
// destroyed. The fixture switches the global format flag on for each test and puts it back
// afterwards, since the flag outlives the test. Teardown destroys the systems first, then frees
// the room's layers, then lets the base fixture finish.
class ParticleLayers : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        m_wasNewFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = true;
        if (!CLayerManager::PoolsInitialised()) CLayerManager::InitPools();
    }
    void TearDown() override {
        ParticleSystem_DestroyAll();
        CLayerManager::FreeRoomLayers(m_room);
        g_GeneralInfo.newFormat = m_wasNewFormat;
        StepWorld::TearDown();
    }
    bool m_wasNewFormat = false;
};

TEST_F(ParticleLayers, SystemsGetElementsOnNamedLayersAndAtDepths) {
    CLayer* layer = CLayerManager::AddLayer(m_room, 100, "Effects");
    ASSERT_NE(layer, nullptr);
    const int32_t onLayer = ParticleSystem_Create(layer->m_id, true);
    ASSERT_GE(onLayer, 0);
    EXPECT_EQ(ParticleSystem_GetLayer(onLayer), layer->m_id);
    const CParticleSystem* s = ParticleSystem_Get(onLayer);
    ASSERT_NE(s, nullptr);
    CLayer* found = nullptr;
    CLayerElement* e = CLayerManager::GetElementFromID(m_room, s->elementId, &found);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(found, layer);
    EXPECT_EQ(e->m_type, kLayerElementParticleSystem);
    EXPECT_EQ(static_cast<CParticleSystemElement*>(e)->m_systemID, onLayer);

    // A missing layer refuses the system.
    EXPECT_EQ(ParticleSystem_Create(layer->m_id + 1000, true), -1);

    // Moved to a depth: the element now sits on a dynamic layer there.
    ParticleSystem_SetDepth(onLayer, 250);
    // Looked up afresh through the system's current elementId, so nothing rests on the move having
    // kept the earlier element or its id.
    e = CLayerManager::GetElementFromID(m_room, ParticleSystem_Get(onLayer)->elementId, &found);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(found->m_depth, 250);

    // Copied before the destroy, because the system's record is not there to be read afterwards.
    const int32_t elementId = ParticleSystem_Get(onLayer)->elementId;
    ParticleSystem_Destroy(onLayer);
    EXPECT_EQ(CLayerManager::GetElementFromID(m_room, elementId), nullptr);
}
