// A running room for the game and action built-in tests: three object kinds
// (obj_a, obj_b a child of obj_a, obj_c), boxed sprites of a few sizes, the
// game and action families registered, and runtime errors recorded instead
// of ending the program.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "data/ds_pools.h"
#include "gamedata/options_chunk.h"
#include "runner/step_world_fixture.h"
#include "script/script_test_support.h"
#include "script/vm/builtin_functions.h"
#include "world/builtins_action.h"
#include "world/builtins_game.h"
#include "world/collision_tree.h"

class GameWorld : public StepWorld {
protected:
    enum : int32_t { kA = 0, kB = 1, kC = 2 };

    void SetUp() override {
        StepWorld::SetUp();
        m_savedOptions = g_Options;
        m_savedConsole = g_pDebugConsole;
        m_console = new TErrStreamConsole();
        g_pDebugConsole = m_console;
        m_savedHook = g_pVMErrorExitHook;
        g_pVMErrorExitHook = [](int) {};
        g_Error.headless = true;
        ResetErrors();
        Function_Free();
        InitGameFunctions();
        InitActionFunctions();
        Kind(kA, "obj_a", {});
        Kind(kB, "obj_b", {}, kA);
        Kind(kC, "obj_c", {});
        for (int32_t size : {8, 16, 30}) {
            CSprite box;
            box.m_width = box.m_height = size;
            box.m_bboxRight = box.m_bboxBottom = size - 1;
            m_sprites.push_back(Sprite_AddRecord(("spr_box" + std::to_string(size)).c_str(), box));
        }
        m_room->m_width = 640;
        m_room->m_height = 480;
    }
    void TearDown() override {
        m_room->DeleteActiveInstances();
        Collision_DestroyTree();
        g_Options = m_savedOptions;
        StepWorld::TearDown();
        Assets_ClearTables();
        Function_Free();
        ResetErrors();
        Error_FreeAll();
        g_Error.headless = false;
        g_pVMErrorExitHook = m_savedHook;
        g_pDebugConsole = m_savedConsole;
        delete m_console;
    }
    void UseTree(bool on) {
        g_Options.collisionTree = on;
        if (on) Collision_ResetTree();
        else Collision_DestroyTree();
    }
    // An instance with a box sprite (size 8, 16 or 30 for index 0, 1, 2).
    CInstance* Box(int32_t object, float x, float y, int32_t spriteSlot = 1) {
        CInstance* i = Spawn(object, x, y);
        i->SetSpriteIndex(m_sprites[spriteSlot]);
        return i;
    }
    void ResetErrors() {
        g_Error.quietMode = false;
        g_Error.occurred = false;
        Error_ResetForRelaunch();
    }
    // The last runtime error report ("" when none), then a fresh start.
    std::string TakeError() {
        const char* text = RValue_GetString(&g_Error.last);
        std::string s = text != nullptr ? text : "";
        RValue_Release(&g_Error.last);
        ResetErrors();
        return s;
    }
    Val Call(const char* name, std::vector<Val> args, CInstance* self = nullptr, CInstance* other = nullptr) {
        return CallBuiltin(name, std::move(args), self, other != nullptr ? other : self);
    }

    // The number a built-in answers (reals and booleans alike).
    double Num(const char* name, std::vector<Val> args, CInstance* self = nullptr, CInstance* other = nullptr) {
        return Call(name, std::move(args), self, other).raw().val;
    }

    std::vector<int32_t> m_sprites;
    OptionSettings m_savedOptions;
    tagIConsole* m_savedConsole = nullptr;
    TErrStreamConsole* m_console = nullptr;
    TVMErrorExitHook m_savedHook = nullptr;
};
