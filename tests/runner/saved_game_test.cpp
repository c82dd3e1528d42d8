// Saved games: a save loaded and saved again gives the same bytes; saves cut
// short or damaged fail and leave the running game exactly as it was; the
// load queue's messages; a saved game file is written whole into the save
// folder.
#include <gtest/gtest.h>

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "gamedata/code_linking.h"
#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "room/layer_manager.h"
#include "room/room_table.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/saved_game.h"
#include "world/builtins_game.h"
#include "runner/step/room_switch.h"
#include "runner/step_world_fixture.h"
#include "script/vm/runtime_error.h"
#include "support/cut_writes.h"

namespace {

struct Capture : tagIConsole {
    std::string text;
    void Output(const char* format, ...) override {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
};

int g_exitStatus = -1;
void NoExit(int status) { g_exitStatus = status; }

// The first byte where two saves differ, or -1.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
        if (a[k] != b[k]) return static_cast<long>(k);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

class SavedGameTest : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        m_savedFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = true;
        CLayerManager::InitPools();
        m_savedRelease = g_pReleaseConsole;
        g_pReleaseConsole = &m_release;
        m_savedExit = g_pVMErrorExitHook;
        g_pVMErrorExitHook = NoExit;
        Room_SetCurrent(0, nullptr);
        Kind(0, "obj_keep", {{0, 0}});
        Object_Get(0)->m_flags |= OBJECT_FLAG_PERSISTENT;
        Kind(1, "obj_stay", {{0, 0}});
        Room_Define(0, "rm_a");
        Room_Define(1, "rm_b");
        Room_Data(0)->MakeEmptyDataRecord();
        Room_Data(1)->MakeEmptyDataRecord();
        Room_Data(0)->AddInstanceRecord(0, 10, 10);
        Room_Data(0)->AddInstanceRecord(1, 20, 20);
        Room_Data(0)->AddInstanceRecord(1, 25, 20);
        Room_Data(1)->AddInstanceRecord(1, 30, 30);
        Room_Data(1)->m_persistent = 1;
        // A game in room 0 that has kept persistent room 1.
        StartGame();
        SwitchRoom(1);
        SwitchRoom(0);
        Take();
        CRoom* room = g_RunRoom;
        CLayer* layer = CLayerManager::AddLayer(room, 50, "Decor");
        for (int32_t s : {4, 5}) {
            CSpriteElement* e = CLayerManager::NewSpriteElement();
            e->m_spriteIndex = s;
            CLayerManager::AddElement(room, layer, e, true);
        }
        // Two cameras; the first one's id is freed so ids have a gap.
        g_CameraManager.FreeAll();
        g_CameraManager.CreateCamera();
        CCamera* wide = g_CameraManager.CreateCamera();
        wide->SetViewX(64.0f);
        wide->SetViewWidth(320.0f);
        wide->SetTarget(7);
        g_CameraManager.CreateCamera();
        m_wideId = wide->GetID();
        g_CameraManager.DestroyCamera(m_wideId - 1);
        RunnerGlobals_FreeCaptions();
        g_RunnerGlobals.m_score = 1234;
        g_RunnerGlobals.m_health = 55.5;
        g_RunnerGlobals.m_lives = 3;
        CInstance* last = room->m_pActiveLast;
        last->SetDeactivated(true);
        room->ProcessActivationChanges();
    }
    void TearDown() override {
        Game_ClearQueuedLoad();
        g_CameraManager.FreeAll();
        RoomArray_Clear();
        PersistentCarry_Free();
        Room_ClearAll();
        g_pReleaseConsole = m_savedRelease;
        g_pVMErrorExitHook = m_savedExit;
        g_GeneralInfo.newFormat = m_savedFormat;
        // A damaged save's runtime error ends the game: the next test starts
        // with none.
        Error_ResetForRelaunch();
        RValue_Release(&g_Error.last);
        g_Error.occurred = false;
        StepWorld::TearDown();
    }
    static std::vector<uint8_t> Save() {
        IBuffer buffer(1024, BUFFER_GROW, 1);
        EXPECT_TRUE(Game_SaveToIBuffer(&buffer));
        return std::vector<uint8_t>(buffer.m_pData, buffer.m_pData + buffer.m_position);
    }
    static bool Load(const std::vector<uint8_t>& bytes) {
        IBuffer buffer(static_cast<int32_t>(bytes.size() > 0 ? bytes.size() : 1), BUFFER_FIXED, 1);
        if (!bytes.empty()) std::memcpy(buffer.m_pData, bytes.data(), bytes.size());
        buffer.m_usedSize = static_cast<int32_t>(bytes.size());
        buffer.m_size = static_cast<int32_t>(bytes.size());
        return Game_LoadFromIBuffer(&buffer);
    }

    Capture m_release;
    tagIConsole* m_savedRelease = nullptr;
    TVMErrorExitHook m_savedExit = nullptr;
    bool m_savedFormat = false;
    int32_t m_wideId = -1;
};

TEST_F(SavedGameTest, SaveLoadSaveGivesTheSameBytes) {
    const std::vector<uint8_t> first = Save();
    int32_t marker = 0;
    std::memcpy(&marker, first.data(), 4);
    EXPECT_EQ(marker, kSavedGameMarker);

    g_RunnerGlobals.m_score = 0;
    const int32_t wideId = m_wideId;
    g_CameraManager.GetCamera(wideId)->SetViewX(0.0f);
    g_CameraManager.CreateCamera();
    ASSERT_TRUE(Load(first));
    // The cameras are those of the save, ids and fields.
    EXPECT_EQ(g_CameraManager.Count(), 2);
    ASSERT_NE(g_CameraManager.GetCamera(wideId), nullptr);
    EXPECT_EQ(g_CameraManager.GetCamera(wideId)->GetViewX(), 64.0f);
    EXPECT_EQ(g_CameraManager.GetCamera(wideId)->GetTarget(), 7);
    EXPECT_EQ(g_CameraManager.GetCamera(wideId - 1), nullptr);
    EXPECT_EQ(g_RunnerGlobals.m_score, 1234);
    EXPECT_EQ(g_RunnerGlobals.m_health, 55.5);
    ASSERT_NE(g_RunRoom, nullptr);
    EXPECT_EQ(Room_GetCurrentIndex(), 0);
    ASSERT_NE(RoomArray_Get(1), nullptr);
    // The current room's instances are back in the id table and on layers.
    for (CInstance* i = g_RunRoom->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
        EXPECT_EQ(InstanceIdMap::Find(i->i_id), i);
        EXPECT_TRUE(i->m_onLayer);
    }
    // The persistent room's instances are in its lists only.
    CInstance* kept = RoomArray_Get(1)->m_pActiveFirst;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(InstanceIdMap::Find(kept->i_id), nullptr);
    EXPECT_FALSE(kept->m_onLayer);
    CLayer* decor = CLayerManager::GetLayerFromName(g_RunRoom, "decor");
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->m_elements.Count(), 2);

    const std::vector<uint8_t> second = Save();
    // SAVED_GAME_DUMP=1 keeps both saves in /tmp (a mismatch to look at, or a fuzz seed).
    if (std::getenv("SAVED_GAME_DUMP") != nullptr) {
        FILE* a = std::fopen("/tmp/save_first.bin", "wb");
        std::fwrite(first.data(), 1, first.size(), a);
        std::fclose(a);
        FILE* b = std::fopen("/tmp/save_second.bin", "wb");
        std::fwrite(second.data(), 1, second.size(), b);
        std::fclose(b);
    }
    EXPECT_EQ(FirstDifference(second, first), -1);
    // New cameras are numbered past the loaded ones.
    EXPECT_GT(g_CameraManager.CreateCamera()->GetID(), wideId + 1);
}

TEST_F(SavedGameTest, CutAndDamagedSavesLeaveTheGameAsItWas) {
    const std::vector<uint8_t> whole = Save();
    for (size_t cut = 0; cut < whole.size(); cut += 5) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_FALSE(Load(part)) << cut;
        ASSERT_EQ(New_Room, -1) << cut;
    }
    EXPECT_EQ(FirstDifference(Save(), whole), -1);

    // Another marker.
    std::vector<uint8_t> bad = whole;
    bad[0] = 0x52;
    EXPECT_FALSE(Load(bad));
    EXPECT_EQ(Game_LastSaveVersion(), 0x352);
    // Another number of globals: the stored count is read, the load fails.
    bad = whole;
    int32_t stored = 0;
    // The caption texts are empty here: rows 9, 12 and 15 are one byte each.
    const size_t countAt = 4 * 8 + 1 + 4 * 2 + 1 + 8 + 4 + 1 + 4 * 3;
    std::memcpy(&stored, &whole[countAt], 4);
    const int32_t other = stored + 1;
    std::memcpy(&bad[countAt], &other, 4);
    g_exitStatus = -1;
    EXPECT_FALSE(Load(bad));
    EXPECT_EQ(g_exitStatus, 1) << "Save game format has changed";
    // The runtime error ends the game (the pending change); nothing else moved.
    New_Room = -1;
    EXPECT_EQ(FirstDifference(Save(), whole), -1);
}

TEST_F(SavedGameTest, TheLoadQueue) {
    EXPECT_FALSE(Game_QueueLoadBuffer(987654));
    EXPECT_NE(m_release.text.find("WARNING: No buffer available for 987654\n"), std::string::npos);
    m_release.text.clear();
    Game_QueueLoadFile("no_such_save.dat");
    EXPECT_EQ(m_release.text, "WARNING: Game load failed,  not found\n");
    m_release.text.clear();
    Game_QueueLoadFile(nullptr);
    EXPECT_EQ(m_release.text, "WARNING: Game load failed, null filename passed\n");

    // A queued buffer load happens at the next step's start.
    const int32_t id = Buffer_Create(1024, BUFFER_GROW, 1);
    ASSERT_TRUE(Game_SaveToBuffer(id));
    const int32_t score = g_RunnerGlobals.m_score;
    Buffer_Get(id)->m_position = 0;
    ASSERT_TRUE(Game_QueueLoadBuffer(id));
    g_RunnerGlobals.m_score = -1;
    EXPECT_TRUE(Game_LoadPending());
    EXPECT_EQ(g_RunnerGlobals.m_score, score);
    EXPECT_FALSE(Game_LoadPending());
    Buffer_Free(id);
}

TEST_F(SavedGameTest, SaveFileIsWrittenWholeIntoTheSaveFolder) {
    const std::vector<uint8_t> whole = Save();
    ASSERT_TRUE(Game_SaveToFile("slot_test.sav"));
    int32_t size = 0;
    char* bytes = LoadSave_ReadFile("slot_test.sav", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(FirstDifference(std::vector<uint8_t>(bytes, bytes + size), whole), -1) << size << " " << whole.size();
    MemFree(bytes);
    // No temporary file is left beside it once the background writer has
    // landed the save (while it writes, its temporary file is there).
    FileWriter_WaitAll();
    EXPECT_FALSE(LoadSave_SaveFileExists(("slot_test.sav.tmp" + std::to_string(::getpid())).c_str()));

    Game_QueueLoadFile("slot_test.sav");
    m_release.text.clear();
    Game_QueueLoadFile("slot_test.sav");
    EXPECT_EQ(m_release.text, "WARNING: Load game being ignored due to load game already queued\n");
    g_RunnerGlobals.m_score = 0;
    EXPECT_TRUE(Game_LoadPending());
    EXPECT_EQ(g_RunnerGlobals.m_score, 1234);
    LoadSave_DeleteFile("slot_test.sav");
}

// The pending load reads its own copy: the game may delete its buffer in the
// step that queued the load.
TEST_F(SavedGameTest, BufferDeletedInTheStepThatQueuedItsLoad) {
    const int32_t id = Buffer_Create(1024, BUFFER_GROW, 1);
    ASSERT_TRUE(Game_SaveToBuffer(id));
    Buffer_Get(id)->m_position = 0;
    ASSERT_TRUE(Game_QueueLoadBuffer(id));
    // Overwritten, then deleted: neither reaches the load.
    std::memset(Buffer_Get(id)->m_pData, 0xEE, 64);
    Buffer_Free(id);
    ASSERT_EQ(Buffer_Get(id), nullptr);
    g_RunnerGlobals.m_score = -1;
    EXPECT_TRUE(Game_LoadPending());
    EXPECT_EQ(g_RunnerGlobals.m_score, 1234);
}

// game_save answers whether the file was written, and says why it was not.
TEST_F(SavedGameTest, FailedSaveAnswersFalseAndLogs) {
    InitSavedGameFunctions();
    ASSERT_NE(g_SavedGameBuiltins.save, nullptr);
    // A file where the save would need a folder.
    ASSERT_TRUE(LoadSave_WriteFile("blocker.sav", "x", 1));
    const struct {
        const char* name;
        bool written;
    } cases[] = {{"blocker.sav/slot.sav", false}, {"slot_ok.sav", true}};
    for (const auto& c : cases) {
        m_release.text.clear();
        RValue name;
        RValue_InitString(&name, c.name);
        RValue result = RValue_MakeReal(-7.0);
        g_SavedGameBuiltins.save(&result, nullptr, nullptr, 1, &name);
        EXPECT_EQ(result.Kind(), VALUE_BOOL) << c.name;
        EXPECT_EQ(result.val != 0.0, c.written) << c.name;
        EXPECT_EQ(m_release.text.find("Game save failed") != std::string::npos, !c.written) << m_release.text;
        RValue_Release(&name);
    }
    LoadSave_DeleteFile("slot_ok.sav");
    LoadSave_DeleteFile("blocker.sav");
}

// A save cut short (a size limit, a full or read-only disk, its folder
// replaced by a file) answers false, says so on stderr, and a load right
// after gives the game the old file holds.
TEST_F(SavedGameTest, ASaveCutShortAnswersFalseAndALoadGivesTheOldGame) {
    using cut_writes::Way;
    InitSavedGameFunctions();
    const std::string savedArea = File_GetSaveArea();
    const std::filesystem::path area =
        std::filesystem::temp_directory_path() / ("zivuzo_cut_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(area);
    File_SetSaveArea(area.c_str());
    const char* name = "cut/slot.sav";
    cut_writes::Write w{
        [&](bool fresh) {
            g_RunnerGlobals.m_score = fresh ? 99 : 1234;
            RValue file;
            RValue_InitString(&file, name);
            RValue result = RValue_MakeReal(-7.0);
            g_SavedGameBuiltins.save(&result, nullptr, nullptr, 1, &file);
            RValue_Release(&file);
            return result.val != 0.0;
        },
        [&] {
            // The score the file brings back when loaded.
            g_RunnerGlobals.m_score = -1;
            Game_QueueLoadFile(name);
            Game_LoadPending();
            return std::to_string(g_RunnerGlobals.m_score);
        }};
    std::string skipped;
    for (Way way : {Way::SizeLimit, Way::FullDisk, Way::ReadOnlyDisk, Way::FolderIsAFile}) {
        m_release.text.clear();
        if (cut_writes::ExpectCutShort(way, area / name, w, &skipped)) {
            EXPECT_NE(m_release.text.find("Game save failed"), std::string::npos) << m_release.text;
        }
    }
    File_SetSaveArea(savedArea.c_str());
    std::filesystem::remove_all(area);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The instance variable count comes from the game data as it is loaded, so a
// saved instance carries all its variables, not the first two.
TEST_F(SavedGameTest, EightInstanceVariablesSurviveASaveAndLoad) {
    const uint32_t savedCount = InstanceVariableCount;
    const bool savedBytecode = g_GeneralInfo.newBytecode;
    g_GeneralInfo.newBytecode = true;
    // A variables chunk naming 8 instance variables (no entries to link).
    std::vector<uint8_t> vari(12 + 20 * 6, 0);   // room for six entries: counts up to 8
    vari[4] = 8;
    ASSERT_TRUE(VARI_Load(vari.data(), static_cast<uint32_t>(vari.size()), vari.data()));
    const CompiledCodeDescriptor* savedDescriptor = g_pCodeDescriptor;
    g_pCodeDescriptor = nullptr;   // a game without compiled code
    Runner_LinkAfterChunks();
    g_pCodeDescriptor = savedDescriptor;
    EXPECT_EQ(InstanceVariableCount, 8u);

    CInstance* hero = g_RunRoom->AddInstance(1, 40, 40);
    ASSERT_NE(hero, nullptr);
    const int32_t heroId = hero->i_id;
    for (int32_t slot = 0; slot < 8; ++slot) {
        RValue* cell = hero->SlotCell(slot);
        RValue_Release(cell);
        *cell = RValue_MakeReal(10.0 + slot);
    }
    const std::vector<uint8_t> saved = Save();
    for (int32_t slot = 0; slot < 8; ++slot) {
        RValue* cell = hero->SlotCell(slot);
        RValue_Release(cell);
        *cell = RValue_MakeReal(-1.0);
    }
    ASSERT_TRUE(Load(saved));
    CInstance* loaded = InstanceIdMap::Find(heroId);
    ASSERT_NE(loaded, nullptr);
    for (int32_t slot = 0; slot < 8; ++slot) {
        const RValue* cell = loaded->SlotCell(slot);
        EXPECT_EQ(cell->Kind(), VALUE_REAL) << slot;
        EXPECT_EQ(cell->val, 10.0 + slot) << slot;
    }
    EXPECT_EQ(FirstDifference(Save(), saved), -1);

    InstanceVariableCount = savedCount;
    g_GeneralInfo.newBytecode = savedBytecode;
    CodeLinking_Reset();
}

}  // namespace
