// A room with the collision tree on and instances owned by the test. Each test
// class sets up its sprites and kinds, then calls StartRoom(); tear-down empties
// the room, the tree and the tables and restores the options.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/asset_tables.h"
#include "gamedata/options_chunk.h"
#include "room/room.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"

class CollisionWorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_Options;
        g_Options.collisionTree = true;
    }
    void StartRoom() {
        g_RunRoom = &m_room;
        Collision_ResetTree();
    }
    void TearDown() override {
        while (m_room.m_pActiveFirst != nullptr) Room_RemoveActive(&m_room, m_room.m_pActiveFirst);
        m_instances.clear();
        Collision_DestroyTree();
        g_RunRoom = nullptr;
        Object_ClearAll();
        Assets_ClearTables();
        g_Options = m_saved;
    }
    CInstance* Spawn(int32_t kind, float x, float y) {
        m_instances.push_back(std::make_unique<CInstance>(0, kind, true, x, y));
        CInstance* inst = m_instances.back().get();
        Room_AddActive(&m_room, inst);
        return inst;
    }
    OptionSettings m_saved;
    CRoom m_room;
    std::vector<std::unique_ptr<CInstance>> m_instances;
};
