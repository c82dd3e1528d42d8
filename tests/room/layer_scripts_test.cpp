// Layer begin and end scripts: they run again after their room is entered
// again (a persistent room keeps its layers while the layer-script instance
// goes at room end), and with script objects they run at global scope.
#include <gtest/gtest.h>

#include <vector>

#include "gamedata/general_info.h"
#include "gamedata/scripts.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "script/vm/compiled_game.h"

namespace {

std::vector<CInstance*> g_selves;

RValue* RecordSelf(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    EXPECT_EQ(self, other);
    g_selves.push_back(self);
    return result;
}

class LayerScripts : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_GeneralInfo;
        g_GeneralInfo.newFormat = true;
        g_GeneralInfo.scriptObjects = false;
        CLayerManager::InitPools();
        m_entries[0] = {"gml_Script_scr_begin", nullptr, RecordSelf};
        m_entries[1] = {"gml_Script_scr_end", nullptr, RecordSelf};
        Script_Define(0, "scr_begin", &m_entries[0]);
        Script_Define(1, "scr_end", &m_entries[1]);
        g_selves.clear();
    }
    void TearDown() override {
        CLayerManager::DeleteScriptInstance();
        Script_FreeAll();
        g_GeneralInfo = m_saved;
    }
    GeneralInfo m_saved;
    CompiledCodeEntry m_entries[2] = {};
};

TEST_F(LayerScripts, RunAgainAfterTheirRoomIsEnteredAgain) {
    CRoom room;
    CLayer* layer = CLayerManager::AddLayer(&room, 0, "Stage");
    ASSERT_NE(layer, nullptr);
    layer->m_beginScript = 0;
    layer->m_endScript = 1;
    CLayerManager::BuildRoomLayerRuntime(&room);
    ASSERT_NE(CLayerManager::GetScriptInstance(), nullptr);
    Layer_Open(layer, 8, 0);
    Layer_Close(layer, 8, 0);
    ASSERT_EQ(g_selves.size(), 2u);

    // Room end, then the same (persistent) room entered again.
    CLayerManager::CleanRoomLayerRuntime(&room);
    EXPECT_EQ(CLayerManager::GetScriptInstance(), nullptr);
    CLayerManager::BuildRoomLayerRuntime(&room);
    CInstance* hidden = CLayerManager::GetScriptInstance();
    ASSERT_NE(hidden, nullptr);
    Layer_Open(layer, 8, 0);
    Layer_Close(layer, 8, 0);
    ASSERT_EQ(g_selves.size(), 4u);
    EXPECT_EQ(g_selves[2], hidden);
    EXPECT_EQ(g_selves[3], hidden);
    CLayerManager::CleanRoomLayerRuntime(&room);
}

TEST_F(LayerScripts, WithScriptObjectsTheyRunAtGlobalScope) {
    g_GeneralInfo.scriptObjects = true;
    CRoom room;
    CLayer* layer = CLayerManager::AddLayer(&room, 0, "Stage");
    ASSERT_NE(layer, nullptr);
    layer->m_beginScript = 0;
    CLayerManager::BuildRoomLayerRuntime(&room);
    Layer_Open(layer, 8, 0);
    ASSERT_EQ(g_selves.size(), 1u);
    EXPECT_EQ(g_selves[0], nullptr) << "the global instance is self and other";
    // Also when no layer-script instance is there.
    CLayerManager::DeleteScriptInstance();
    Layer_Open(layer, 8, 0);
    EXPECT_EQ(g_selves.size(), 2u);
    CLayerManager::CleanRoomLayerRuntime(&room);
}

}  // namespace
