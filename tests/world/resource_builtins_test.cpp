// The resource built-ins (sounds, fonts, scripts, paths, timelines, object
// kinds, rooms, asset lookups, legacy tiles, texture handles): every name
// called with a valid and a missing id, then the rules worth a case of
// their own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/builtins_font.h"
#include "audio/builtins_sound_resource.h"
#include "audio/legacy_sound.h"
#include "base/file_names.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "graphics/font.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "motion/builtins_motion.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "room/builtins_room_resource.h"
#include "script/value/ref_array.h"
#include "world/builtins_resource.h"
#include "world/game_world_fixture.h"

namespace resource_builtins_test {

namespace {

// What a call must answer.
struct Want {
    // The kind decides which of the other two members Check reads: number for kNumber, number as a
    // row length for kArray, and text for kText. The remaining kinds look only at the type of the
    // answer, so their builders leave both at 0 and empty.
    enum Kind { kNumber, kAnyNumber, kText, kUndefined, kArray, kPointer } kind;
    double number = 0;
    std::string text;
};
// Check compares this with EXPECT_DOUBLE_EQ after asserting a real, so an undefined answer never
// passes for N(0).
Want N(double v) { return {Want::kNumber, v, {}}; }
// For answers whose value the table can't know beforehand, such as the id of a newly added tile or
// instance; only the real type is checked.
Want AnyN() { return {Want::kAnyNumber, 0, {}}; }
Want S(const std::string& t) { return {Want::kText, 0, t}; }
Want U() { return {Want::kUndefined, 0, {}}; }
// The length travels as a double in number and Check casts it back to int. A(0) accepts both an
// array without rows and one whose first row is empty.
Want A(int length) { return {Want::kArray, static_cast<double>(length), {}}; }
Want P() { return {Want::kPointer, 0, {}}; }

// One call of a built-in and what it must leave behind. The table lists these as aggregates, so
// the member order is the order of the values in each row, and a row that leaves out the last
// value gets the empty error text.
struct Row {
    const char* name;
    std::vector<Val> args;
    Want want;
    // A row with the empty text is as strict as the others: it demands that the call showed no
    // error at all.
    const char* error = "";  // part of the runtime error the call shows ("" none)
};

// Sums its numeric arguments; answers the argument count when given none.
RValue* SumScript(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    // The sum reads val straight from each argument without looking at its kind, so this script is
    // for real arguments only. script_execute with 0, 2, 3 reaches it with argc 2 and answers 5.
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += args[i]->val;
    RValue_SetReal(result, argc > 0 ? sum : 0);
    return result;
}
// The argument array stays unnamed because only argc matters here. That lets a test pass text as
// well as numbers and still learn how many arguments got through.
RValue* CountScript(CInstance*, CInstance*, RValue* result, int32_t argc, RValue**) {
    RValue_SetReal(result, argc);
    return result;
}

// Each test starts from the same small set of assets at known indices, and the expected answers
// are written against those indices. Adding an asset in SetUp therefore shifts numbers in the
// tables, for example the 2 that the first sound_add must answer. Global settings changed on the
// way are saved in members and put back in TearDown.
class ResourceBuiltins : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The copy must be taken before Register, which writes newFormat into the global; TearDown
        // then restores the whole structure.
        m_savedInfo = g_GeneralInfo;
        m_savedAudio = g_RunnerSettings.audioEnabled;
        g_RunnerSettings.audioEnabled = false;
        // Set here for each test, so the one test that switches the new system on does not carry
        // it into the next.
        g_Options.newAudioSystem = false;
        // The process id keeps two test programs running at the same time out of each other's
        // folder. Within one process the tests share the name, which works because TearDown
        // removes the folder again.
        m_folder = std::filesystem::temp_directory_path() / ("zivuzo_resources_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        WriteWav("beep.wav");
        // A file that exists but can't be decoded takes another way to failure than the name
        // none.ttf, which is never written. The table expects -1 for both.
        std::ofstream(m_folder / "bad.ttf") << "not a font at all";
        const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        // The system font is optional: without it only the test that loads a real font file is
        // skipped.
        m_haveFont = std::filesystem::exists(dejavu);
        // copy_file without options fails if the target already exists, so this relies on the
        // folder having been removed after the test before.
        if (m_haveFont) std::filesystem::copy_file(dejavu, m_folder / "face.ttf");
        // The tests name their files without a folder, as in beep.wav. The bundle area has to
        // point at the temporary folder before the first of those names is used below.
        File_SetBundleArea(m_folder.c_str());
        // Start with the names of older game data; the big table test calls Register again with
        // true for its second half.
        Register(false);

        // One asset of every kind at index 0, the object kind obj_b set up.
        Sound_Clear();
        // The two sounds differ in kind and preload so that the getters can be told apart: sound 0
        // has kind 0 and is preloaded, sound 1 has kind 1 and is not. The asserts stop the setup
        // if the indices are not the 0 and 1 that the tests use.
        ASSERT_EQ(Sound_Add("beep.wav", 0, true), 0);
        ASSERT_EQ(Sound_Add("beep.wav", 1, false), 1);
        Font_Init();
        // A font made from a sprite needs no font file, so font 0 exists on machines without the
        // system font too.
        ASSERT_EQ(Font_AddSprite(m_sprites[0], 32, true, 0), 0);
        // The entries are members rather than locals because Script_Define is given their
        // addresses. They have to live until Script_FreeAll in TearDown.
        m_scriptEntries[0] = {"gml_Script_scr_sum", nullptr, SumScript};
        m_scriptEntries[1] = {"gml_Script_scr_count", nullptr, CountScript};
        Script_Define(0, "scr_sum", &m_scriptEntries[0]);
        Script_Define(1, "scr_count", &m_scriptEntries[1]);
        Path_Init();
        // A straight path of two points, 100 apart, with speed 100 at both. The table's point
        // count of 2 and the x of 100 for point 1 come from here.
        m_path = Path_Add();
        Path_Get(m_path)->AddPoint(0, 0, 100);
        Path_Get(m_path)->AddPoint(100, 0, 100);
        TimeLine_Init();
        m_timeline = TimeLine_Add();
        // Must run before Room_SetCurrent, or the current room would be lost again. Afterwards two
        // rooms are in play: the room built-ins work on the data room rm_first at index 0, while
        // the tile built-ins work on m_room.
        Room_ClearAll();  // also forgets the current room
        Room_Define(0, "rm_first");
        Room_SetCurrent(0, m_room);
        m_background = Background_AddRecord("bg_stone", 32, 32);
        CObject* b = Object_Get(kB);
        // Sprite 1, depth 5 and mask 2 are chosen unequal, so a getter that returned the wrong
        // field would show in the table. They also differ from the -1 that a missing object
        // answers.
        b->m_spriteIndex = 1;
        b->m_depth = 5;
        b->m_maskIndex = 2;
        // Three flags only; the rows for solid, visible and persistent each read one of them back
        // as 1.
        b->m_flags = OBJECT_FLAG_SOLID | OBJECT_FLAG_VISIBLE | OBJECT_FLAG_PERSISTENT;
        b->m_physics = 1;
        // Fields not set here keep their defaults, and the table counts on them: source corner
        // 0,0, scale 1, alpha 1, visible, and blend 0xFFFFFF.
        LegacyTile tile;
        tile.index = m_background;
        tile.x = 10;
        tile.y = 20;
        tile.w = tile.h = 16;
        tile.depth = 100;
        // AppendTile answers a position in m_pTiles, not the tile's id. The built-ins take the id,
        // so it is read from the record.
        const int32_t index = m_room->AppendTile(tile);
        m_tile = m_room->m_pTiles[index].id;
    }
    // The order matters at the end: the tiles and the current room belong to m_room, so they are
    // handled before GameWorld::TearDown, which comes last.
    void TearDown() override {
        Sound_Clear();
        Font_Init();
        Script_FreeAll();
        Path_FreeAll();
        TimeLine_FreeAll();
        m_room->ClearTiles();
        Room_ClearAll();
        // Room_ClearAll has just forgotten the current room; m_room is made current again before
        // the base class takes its own part down.
        Room_SetCurrent(0, m_room);
        g_GeneralInfo = m_savedInfo;
        g_RunnerSettings.audioEnabled = m_savedAudio;
        File_SetBundleArea("");
        // Removing the folder lets the next SetUp copy the font file to the same name again.
        std::filesystem::remove_all(m_folder);
        GameWorld::TearDown();
    }

    // Every resource family, for older or layer-era game data.
    void Register(bool layerEra) {
        // Without emptying the function list first, a second call would leave the names of the
        // first era in place, and the check that object_get_depth is gone for layer-era data would
        // fail.
        Function_Free();
        // The flag has to be set before the Init calls below, since which names they register
        // depends on it.
        g_GeneralInfo.newFormat = layerEra;
        InitTileFunctions();
        InitAssetTextureFunctions();
        InitSoundResourceFunctions();
        InitFontResourceFunctions();
        InitScriptResourceFunctions();
        InitPathFunctions();
        InitGameResourceFunctions();
        InitObjectResourceFunctions();
        InitRoomResourceFunctions();
        InitAssetLookupFunctions();
    }

    void WriteWav(const char* name) {
        // A RIFF/WAVE header of 8-bit mono at 8000 Hz and four samples.
        const unsigned char bytes[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                       16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                                       'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 200, 128, 56};
        // Binary mode keeps the bytes from being changed by newline translation on platforms that
        // do it. The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before Sound_Add names it.
        std::ofstream(m_folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    // Makes the call, compares the answer with the wanted kind and value, then compares the
    // runtime error. A failed ASSERT leaves only this function, so the loop in the test goes on
    // with the next row.
    void Check(const Row& row) {
        // Adds the built-in's name to any failure message below; the checks themselves are the
        // same for each row and would not tell which call went wrong.
        SCOPED_TRACE(row.name);
        Val answer = Call(row.name, row.args);
        // The reference points into answer, so answer has to stay alive until the checks are done.
        const RValue& v = answer.raw();
        switch (row.want.kind) {
            case Want::kNumber:
                // An assert, not an expect: val means nothing as a number when the answer is of
                // another kind, so the comparison is not reached then.
                ASSERT_EQ(v.Kind(), VALUE_REAL);
                // Allows a few units of rounding in the last place, which suits expected values
                // that are calculated, such as half the path time.
                EXPECT_DOUBLE_EQ(v.val, row.want.number);
                break;
            case Want::kAnyNumber: EXPECT_EQ(v.Kind(), VALUE_REAL); break;
            case Want::kText: EXPECT_EQ(answer.text(), row.want.text); break;
            case Want::kUndefined: EXPECT_EQ(v.Kind(), VALUE_UNDEFINED); break;
            case Want::kPointer: EXPECT_EQ(v.Kind(), VALUE_PTR); break;
            case Want::kArray:
                ASSERT_EQ(v.Kind(), VALUE_ARRAY);
                // An array without rows has no row 0 whose length could be asked, so it counts as
                // length 0. tile_get_ids_at_depth for the unused depth 55 may answer that way and
                // still match A(0).
                EXPECT_EQ(RefArray_RowCount(&v) == 0 ? 0 : RefArray_RowLength(&v, 0), static_cast<int>(row.want.number));
                break;
        }
        // The error is fetched after each call, also for rows that expect none. A right answer
        // with an unexpected error is thus still a failure.
        const std::string error = TakeError();
        // With a text given, finding it anywhere in the message is enough, so a row need not
        // repeat what surrounds it.
        if (row.error[0] == '\0') EXPECT_EQ(error, "");
        else EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }

    std::filesystem::path m_folder;
    bool m_haveFont = false;
    GeneralInfo m_savedInfo;
    bool m_savedAudio = true;
    // Zeroed until SetUp fills them; the script table refers to these two by address.
    CompiledCodeEntry m_scriptEntries[2] = {};
    // The values of -1 stand until SetUp stores the real ids. The tests use these members instead
    // of fixed numbers for the assets whose index SetUp does not assert.
    int32_t m_path = -1, m_timeline = -1, m_background = -1, m_tile = -1;
};

// Takes a double so that the integer and floating constants in the tables all become real values;
// text arguments use Val directly.
Val V(double v) { return Val(v); }

// The rows share the asset tables and run in order, so an early row shapes the answers of later
// ones. Inserting, removing or moving a row that adds or deletes something changes the indices
// expected after it.
TEST_F(ResourceBuiltins, EveryNameWithValidAndMissingIds) {
    // 99 lies beyond the few assets a table holds here, even after the rows have added theirs.
    // Tiles are looked up by id instead of by index, hence the separate large number.
    const double kMissing = 99, kNoTile = 999999, sprite = m_sprites[0], path = m_path, tl = m_timeline;
    const double bg = m_background, tile = m_tile;
    // Path values are taken from the path itself, so the rows check that the built-ins hand them
    // on, not how they are worked out. The rows for path_set_closed and path_set_precision write
    // the same values back, which keeps the path as it was.
    CPath* p = Path_Get(m_path);
    const double length = p->GetLength(), pathTime = p->GetTime(), precision = p->GetPrecision(), closed = p->IsClosed() ? 1 : 0;
    // The numbers are copied out now, before the rows add, replace and delete fonts; the pointer
    // is not used after that.
    const CFontLW* font = Font_Data(0);
    const double first = font->m_first, last = font->m_last, size = font->m_size;
    // A std::string can't be built from a null pointer, so a font without a face name is expected
    // to answer the empty text.
    const std::string faceName = font->m_faceName != nullptr ? font->m_faceName : "";
    // The whole array is built before the first call, so the expected values are those of the
    // setup. Missing ids are not answered uniformly: path_duplicate gives 0 and an error,
    // room_duplicate gives -1 and none, and sound_get_preload gives a plain 0. Take the answer for
    // a new row from the built-in in question, not from its neighbours.
    const Row rows[] = {
        // Sounds (the legacy table).
        {"sound_exists", {V(0)}, N(1)}, {"sound_exists", {V(kMissing)}, N(0)},
        {"sound_get_name", {V(0)}, S("__newsound0")}, {"sound_get_name", {V(kMissing)}, S("<undefined>")},
        {"sound_name", {V(1)}, S("__newsound1")}, {"sound_name", {V(kMissing)}, S("<undefined>")},
        {"sound_get_kind", {V(1)}, N(1)}, {"sound_get_kind", {V(kMissing)}, N(-1)},
        {"sound_get_preload", {V(0)}, N(1)}, {"sound_get_preload", {V(1)}, N(0)},
        {"sound_get_preload", {V(kMissing)}, N(0)},
        {"sound_discard", {V(0)}, U()}, {"sound_discard", {V(kMissing)}, U()},
        {"sound_restore", {V(0)}, U()}, {"sound_restore", {V(kMissing)}, U()},
        {"sound_add", {Val("beep.wav"), V(0), V(1)}, N(2)}, {"sound_add", {Val("none.wav"), V(0), V(1)}, N(-1)},
        {"sound_replace", {V(2), Val("beep.wav"), V(3), V(0)}, N(1)},
        {"sound_replace", {V(kMissing), Val("beep.wav"), V(0), V(0)}, N(0)},
        {"sound_delete", {V(2)}, N(1)},
        {"sound_delete", {V(kMissing)}, N(0), "Trying to delete non-existing sound."},
        {"audio_delete", {V(1)}, N(1)}, {"audio_delete", {V(1)}, N(0), "Trying to delete non-existing sound."},
        // Fonts.
        {"font_exists", {V(0)}, N(1)}, {"font_exists", {V(kMissing)}, N(0)},
        {"font_get_name", {V(0)}, S("__newfont0")}, {"font_get_name", {V(kMissing)}, S("<undefined>")},
        {"font_name", {V(0)}, S("__newfont0")}, {"font_name", {V(kMissing)}, S("<undefined>")},
        {"font_get_fontname", {V(0)}, S(faceName)}, {"font_get_fontname", {V(kMissing)}, S("")},
        {"font_get_size", {V(0)}, N(size)}, {"font_get_size", {V(kMissing)}, N(0)},
        {"font_get_bold", {V(0)}, N(0)}, {"font_get_bold", {V(kMissing)}, N(0)},
        {"font_get_italic", {V(0)}, N(0)}, {"font_get_italic", {V(kMissing)}, N(0)},
        {"font_get_first", {V(0)}, N(first)}, {"font_get_first", {V(kMissing)}, N(-1)},
        {"font_get_last", {V(0)}, N(last)}, {"font_get_last", {V(kMissing)}, N(-1)},
        {"font_add_enable_aa", {V(0)}, U()}, {"font_add_get_enable_aa", {}, N(0)},
        {"font_add_enable_aa", {V(1)}, U()}, {"font_add_get_enable_aa", {}, N(1)},
        {"font_set_dynamic_texture_size", {V(512)}, U()}, {"font_get_dynamic_texture_size", {}, N(512)},
        {"font_set_dynamic_texture_size", {V(1024)}, U()},
        {"font_add", {Val("bad.ttf"), V(12), V(0), V(0), V(32), V(127)}, N(-1)},
        {"font_add", {Val("none.ttf"), V(12), V(0), V(0), V(32), V(127)}, N(-1)},
        {"font_add_sprite", {V(sprite), V(32), V(1), V(0)}, N(1)},
        {"font_add_sprite", {V(kMissing), V(32), V(1), V(0)}, N(-1), "Trying to create font from non-existing sprite."},
        {"font_add_sprite_ext", {V(sprite), Val("ab"), V(1), V(0)}, N(2)},
        {"font_add_sprite_ext", {V(kMissing), Val("ab"), V(1), V(0)}, N(-1),
         "Trying to create font from non-existing sprite."},
        {"font_replace_sprite", {V(1), V(sprite), V(65), V(1), V(0)}, N(1)},
        {"font_replace_sprite", {V(kMissing), V(sprite), V(65), V(1), V(0)}, N(0), "Trying to replace non-existing font."},
        {"font_replace_sprite", {V(1), V(kMissing), V(65), V(1), V(0)}, N(0),
         "Trying to replace font from non-existing sprite."},
        {"font_replace_sprite_ext", {V(2), V(sprite), Val("xy"), V(1), V(0)}, N(1)},
        {"font_replace_sprite_ext", {V(kMissing), V(sprite), Val("xy"), V(1), V(0)}, N(0),
         "Trying to replace non-existing font."},
        {"font_delete", {V(2)}, N(1)}, {"font_delete", {V(2)}, N(0), "Trying to delete non-existing font."},
        {"font_set_cache_size", {V(0), V(8)}, N(0)}, {"font_set_cache_size", {V(kMissing), V(8)}, N(0)},
        // Scripts.
        {"script_exists", {V(0)}, N(1)}, {"script_exists", {V(kMissing)}, N(0)},
        {"script_get_name", {V(0)}, S("scr_sum")}, {"script_get_name", {V(kMissing)}, S("<undefined>")},
        {"script_get_text", {V(0)}, S("")}, {"script_get_text", {V(kMissing)}, S("")},
        {"script_execute", {V(0), V(2), V(3)}, N(5)},
        {"script_execute", {V(kMissing), V(2)}, U(), "Trying to execute non-existing script."},
        // Paths.
        {"path_exists", {V(path)}, N(1)}, {"path_exists", {V(kMissing)}, N(0)},
        {"path_get_name", {V(path)}, S("__newpath0")}, {"path_get_name", {V(kMissing)}, S("<undefined>")},
        {"path_name", {V(path)}, S("__newpath0")}, {"path_name", {V(kMissing)}, S("<undefined>")},
        {"path_get_length", {V(path)}, N(length)}, {"path_get_length", {V(kMissing)}, N(-1)},
        {"path_get_time", {V(path), V(0.5)}, N(pathTime * 0.5)}, {"path_get_time", {V(kMissing), V(0.5)}, N(-1)},
        {"path_get_kind", {V(path)}, N(0)}, {"path_get_kind", {V(kMissing)}, N(-1)},
        {"path_get_closed", {V(path)}, N(closed)}, {"path_get_closed", {V(kMissing)}, N(0)},
        {"path_get_precision", {V(path)}, N(precision)}, {"path_get_precision", {V(kMissing)}, N(-1)},
        {"path_get_number", {V(path)}, N(2)}, {"path_get_number", {V(kMissing)}, N(-1)},
        {"path_get_point_x", {V(path), V(1)}, N(100)}, {"path_get_point_x", {V(path), V(-1)}, N(0)},
        {"path_get_point_x", {V(kMissing), V(1)}, N(-1)},
        {"path_get_point_y", {V(path), V(1)}, N(0)}, {"path_get_point_y", {V(kMissing), V(1)}, N(-1)},
        {"path_get_point_speed", {V(path), V(-1)}, N(1)}, {"path_get_point_speed", {V(kMissing), V(0)}, N(-1)},
        {"path_get_x", {V(path), V(0)}, N(0)}, {"path_get_x", {V(kMissing), V(0)}, N(-1)},
        {"path_get_y", {V(path), V(0)}, N(0)}, {"path_get_y", {V(kMissing), V(0)}, N(-1)},
        {"path_get_speed", {V(path), V(0)}, N(100)}, {"path_get_speed", {V(kMissing), V(0)}, N(-1)},
        {"path_set_kind", {V(path), V(0)}, U()}, {"path_set_kind", {V(kMissing), V(0)}, U()},
        {"path_set_closed", {V(path), V(closed)}, U()}, {"path_set_closed", {V(kMissing), V(1)}, U()},
        {"path_set_precision", {V(path), V(precision)}, U()}, {"path_set_precision", {V(kMissing), V(4)}, U()},
        {"path_add", {}, N(1)},
        {"path_duplicate", {V(path)}, N(2)},
        {"path_duplicate", {V(kMissing)}, N(0), "Trying to duplicate non-existing path."},
        {"path_assign", {V(1), V(path)}, U()}, {"path_assign", {V(1), V(kMissing)}, U(), "Error assigning a path."},
        {"path_append", {V(1), V(path)}, U()},
        {"path_append", {V(kMissing), V(path)}, U(), "Appending to non-existing path."},
        {"path_append", {V(1), V(kMissing)}, U(), "Appending a non-existing path."},
        {"path_add_point", {V(1), V(5), V(5), V(100)}, U()}, {"path_add_point", {V(kMissing), V(5), V(5), V(100)}, U()},
        {"path_insert_point", {V(1), V(0), V(1), V(1), V(100)}, U()},
        {"path_insert_point", {V(kMissing), V(0), V(1), V(1), V(100)}, U()},
        {"path_change_point", {V(1), V(0), V(2), V(2), V(100)}, U()},
        {"path_change_point", {V(kMissing), V(0), V(2), V(2), V(100)}, U()},
        {"path_delete_point", {V(1), V(0)}, U()}, {"path_delete_point", {V(kMissing), V(0)}, U()},
        {"path_reverse", {V(1)}, U()}, {"path_reverse", {V(kMissing)}, U()},
        {"path_mirror", {V(1)}, U()}, {"path_mirror", {V(kMissing)}, U()},
        {"path_flip", {V(1)}, U()}, {"path_flip", {V(kMissing)}, U()},
        {"path_rotate", {V(1), V(90)}, U()}, {"path_rotate", {V(kMissing), V(90)}, U()},
        {"path_rescale", {V(1), V(2), V(2)}, U()}, {"path_rescale", {V(kMissing), V(2), V(2)}, U()},
        {"path_shift", {V(1), V(3), V(3)}, U()}, {"path_shift", {V(kMissing), V(3), V(3)}, U()},
        {"path_clear_points", {V(1)}, U()}, {"path_clear_points", {V(kMissing)}, U()},
        {"path_delete", {V(2)}, N(1)}, {"path_delete", {V(kMissing)}, N(0), "Trying to delete non-existing path."},
        // Timelines.
        {"timeline_exists", {V(tl)}, N(1)}, {"timeline_exists", {V(kMissing)}, N(0)},
        {"timeline_get_name", {V(tl)}, S("__newtimeline0")}, {"timeline_get_name", {V(kMissing)}, S("<undefined>")},
        {"timeline_name", {V(tl)}, S("__newtimeline0")}, {"timeline_name", {V(kMissing)}, S("<undefined>")},
        {"timeline_moment_add", {V(tl), V(5), Val("x = 1")}, U()},
        {"timeline_moment_add_script", {V(tl), V(10), V(0)}, U()},
        {"timeline_moment_add_script", {V(kMissing), V(10), V(0)}, U()},
        {"timeline_size", {V(tl)}, N(1)}, {"timeline_size", {V(kMissing)}, N(-1)},
        {"timeline_max_moment", {V(tl)}, N(10)}, {"timeline_max_moment", {V(kMissing)}, N(-1)},
        {"timeline_moment_clear", {V(tl), V(10)}, U()}, {"timeline_moment_clear", {V(kMissing), V(10)}, U()},
        {"timeline_clear", {V(tl)}, U()}, {"timeline_clear", {V(kMissing)}, U()},
        {"timeline_add", {}, N(1)},
        {"timeline_delete", {V(1)}, N(1)},
        {"timeline_delete", {V(kMissing)}, N(0), "Trying to delete non-existing timeline."},
        // Object kinds (obj_b: a child of obj_a with every flag but collisions).
        {"object_exists", {V(kB)}, N(1)}, {"object_exists", {V(kMissing)}, N(0)},
        {"object_get_name", {V(kB)}, S("obj_b")}, {"object_get_name", {V(kMissing)}, S("<undefined>")},
        {"object_name", {V(kB)}, S("obj_b")}, {"object_name", {V(kMissing)}, S("<undefined>")},
        {"object_get_sprite", {V(kB)}, N(1)}, {"object_get_sprite", {V(kMissing)}, N(-1)},
        {"object_get_solid", {V(kB)}, N(1)}, {"object_get_solid", {V(kMissing)}, N(0)},
        {"object_get_visible", {V(kB)}, N(1)}, {"object_get_visible", {V(kMissing)}, N(0)},
        {"object_get_depth", {V(kB)}, N(5)}, {"object_get_depth", {V(kMissing)}, N(-1)},
        {"object_get_persistent", {V(kB)}, N(1)}, {"object_get_persistent", {V(kMissing)}, N(0)},
        {"object_get_mask", {V(kB)}, N(2)}, {"object_get_mask", {V(kMissing)}, N(-1)},
        {"object_get_parent", {V(kB)}, N(kA)}, {"object_get_parent", {V(kMissing)}, N(-1)},
        {"object_get_physics", {V(kB)}, N(1)}, {"object_get_physics", {V(kMissing)}, N(0)},
        {"object_is_ancestor", {V(kB), V(kA)}, N(1)}, {"object_is_ancestor", {V(kA), V(kA)}, N(0)},
        {"object_is_ancestor", {V(kMissing), V(kA)}, N(0)},
        {"object_set_sprite", {V(kC), V(2)}, U()}, {"object_set_sprite", {V(kMissing), V(2)}, U()},
        {"object_set_solid", {V(kC), V(1)}, U()}, {"object_set_solid", {V(kMissing), V(1)}, U()},
        {"object_set_visible", {V(kC), V(0)}, U()}, {"object_set_visible", {V(kMissing), V(0)}, U()},
        {"object_set_depth", {V(kC), V(-7)}, U()}, {"object_set_depth", {V(kMissing), V(-7)}, U()},
        {"object_set_persistent", {V(kC), V(1)}, U()}, {"object_set_persistent", {V(kMissing), V(1)}, U()},
        {"object_set_mask", {V(kC), V(1)}, U()}, {"object_set_mask", {V(kMissing), V(1)}, U()},
        {"object_set_collisions", {V(kC), V(0)}, U()}, {"object_set_collisions", {V(kMissing), V(0)}, U()},
        {"object_set_parent", {V(kC), V(kA)}, U()}, {"object_set_parent", {V(kMissing), V(kA)}, U()},
        {"object_event_clear", {V(kC), V(0), V(0)}, U()}, {"object_event_clear", {V(kMissing), V(0), V(0)}, U()},
        {"object_event_add", {V(kC), V(0), V(0), Val("x = 1")}, U()},
        {"object_add", {}, N(3)},
        {"object_delete", {V(3)}, N(1)},
        {"object_delete", {V(kMissing)}, N(0), "Trying to delete non-existing object."},
        // Rooms (the data room rm_first).
        {"room_exists", {V(0)}, N(1)}, {"room_exists", {V(kMissing)}, N(0)},
        {"room_get_name", {V(0)}, S("rm_first")}, {"room_get_name", {V(kMissing)}, S("<undefined>")},
        {"room_name", {V(0)}, S("rm_first")}, {"room_name", {V(kMissing)}, S("<undefined>")},
        {"room_set_width", {V(0), V(800)}, U()}, {"room_set_width", {V(kMissing), V(800)}, U()},
        {"room_set_height", {V(0), V(600)}, U()}, {"room_set_height", {V(kMissing), V(600)}, U()},
        {"room_set_caption", {V(0), Val("Hello")}, U()}, {"room_set_caption", {V(kMissing), Val("Hello")}, U()},
        {"room_set_persistent", {V(0), V(1)}, U()}, {"room_set_persistent", {V(kMissing), V(1)}, U()},
        {"room_set_code", {V(0), Val("x = 1")}, U()}, {"room_set_code", {V(kMissing), Val("x = 1")}, U()},
        {"room_set_background_color", {V(0), V(255), V(1)}, U()},
        {"room_set_background_color", {V(kMissing), V(255), V(1)}, U()},
        {"room_set_background_colour", {V(0), V(0xFF00), V(0)}, U()},
        {"room_set_background_colour", {V(kMissing), V(0xFF00), V(0)}, U()},
        {"room_set_background",
         {V(0), V(1), V(1), V(0), V(bg), V(10), V(20), V(1), V(0), V(2), V(3), V(0.5)}, U()},
        {"room_set_background",
         {V(kMissing), V(1), V(1), V(0), V(bg), V(10), V(20), V(1), V(0), V(2), V(3), V(0.5)}, U()},
        {"room_set_view",
         {V(0), V(2), V(1), V(10), V(20), V(320), V(240), V(0), V(0), V(640), V(480), V(16), V(8), V(4), V(5), V(kA)},
         U()},
        {"room_set_view",
         {V(0), V(8), V(1), V(10), V(20), V(320), V(240), V(0), V(0), V(640), V(480), V(16), V(8), V(4), V(5), V(kA)},
         U()},
        {"room_set_view_enabled", {V(0), V(1)}, U()}, {"room_set_view_enabled", {V(kMissing), V(1)}, U()},
        {"room_add", {}, N(1)},
        {"room_duplicate", {V(0)}, N(2)}, {"room_duplicate", {V(kMissing)}, N(-1)},
        {"room_assign", {V(1), V(0)}, U()}, {"room_assign", {V(kMissing), V(kMissing)}, U(), "Error assigning a room."},
        {"room_instance_add", {V(0), V(10.7), V(20.2), V(kA)}, AnyN()},
        {"room_instance_add", {V(kMissing), V(10), V(20), V(kA)}, N(-1)},
        {"room_instance_clear", {V(0)}, U()}, {"room_instance_clear", {V(kMissing)}, U()},
        {"room_tile_add", {V(0), V(bg), V(0), V(0), V(16), V(16), V(32), V(32), V(100)}, AnyN()},
        {"room_tile_add", {V(kMissing), V(bg), V(0), V(0), V(16), V(16), V(32), V(32), V(100)}, N(-1)},
        {"room_tile_add", {V(0), V(kMissing), V(0), V(0), V(16), V(16), V(32), V(32), V(100)}, N(-1),
         "Background does not exist."},
        {"room_tile_add_ext",
         {V(0), V(bg), V(0), V(0), V(16), V(16), V(32), V(32), V(100), V(2), V(2), V(0.5)}, AnyN()},
        {"room_tile_add_ext",
         {V(kMissing), V(bg), V(0), V(0), V(16), V(16), V(32), V(32), V(100), V(2), V(2), V(0.5)}, N(-1)},
        {"room_tile_clear", {V(0)}, U()}, {"room_tile_clear", {V(kMissing)}, U()},
        // Asset lookups.
        {"asset_get_index", {Val("obj_c")}, N(kC)}, {"asset_get_index", {Val("no_such_asset")}, N(-1)},
        {"asset_get_type", {Val("spr_box8")}, N(1)}, {"asset_get_type", {Val("no_such_asset")}, N(-1)},
        // Legacy tiles of the current room.
        {"tile_exists", {V(tile)}, N(1)}, {"tile_exists", {V(kNoTile)}, N(0)},
        {"tile_get_x", {V(tile)}, N(10)}, {"tile_get_x", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_y", {V(tile)}, N(20)}, {"tile_get_y", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_left", {V(tile)}, N(0)}, {"tile_get_left", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_top", {V(tile)}, N(0)}, {"tile_get_top", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_width", {V(tile)}, N(16)}, {"tile_get_width", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_height", {V(tile)}, N(16)}, {"tile_get_height", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_depth", {V(tile)}, N(100)}, {"tile_get_depth", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_visible", {V(tile)}, N(1)}, {"tile_get_visible", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_xscale", {V(tile)}, N(1)}, {"tile_get_xscale", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_yscale", {V(tile)}, N(1)}, {"tile_get_yscale", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_blend", {V(tile)}, N(0xFFFFFF)}, {"tile_get_blend", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_alpha", {V(tile)}, N(1)}, {"tile_get_alpha", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_get_background", {V(tile)}, N(bg)},
        {"tile_get_background", {V(kNoTile)}, N(0), "Tile does not exist."},
        {"tile_set_position", {V(tile), V(11), V(21)}, U()},
        {"tile_set_position", {V(kNoTile), V(11), V(21)}, U(), "Tile does not exist."},
        {"tile_set_visible", {V(tile), V(1)}, U()}, {"tile_set_visible", {V(kNoTile), V(1)}, U(), "Tile does not exist."},
        {"tile_set_background", {V(tile), V(bg)}, U()},
        {"tile_set_background", {V(kNoTile), V(bg)}, U(), "Tile does not exist."},
        {"tile_set_region", {V(tile), V(0), V(0), V(16), V(16)}, U()},
        {"tile_set_region", {V(kNoTile), V(0), V(0), V(16), V(16)}, U(), "Tile does not exist."},
        {"tile_set_depth", {V(tile), V(100)}, U()}, {"tile_set_depth", {V(kNoTile), V(100)}, U(), "Tile does not exist."},
        {"tile_set_scale", {V(tile), V(1), V(1)}, U()},
        {"tile_set_scale", {V(kNoTile), V(1), V(1)}, U(), "Tile does not exist."},
        {"tile_set_blend", {V(tile), V(0xFF)}, U()}, {"tile_set_blend", {V(kNoTile), V(0xFF)}, U(), "Tile does not exist."},
        {"tile_set_alpha", {V(tile), V(0.5)}, U()}, {"tile_set_alpha", {V(kNoTile), V(0.5)}, U(), "Tile does not exist."},
        {"tile_add", {V(bg), V(0), V(0), V(8), V(8), V(50), V(50), V(200)}, AnyN()},
        {"tile_add", {V(kMissing), V(0), V(0), V(8), V(8), V(50), V(50), V(200)}, N(-1), "Background does not exist."},
        {"tile_get_count", {}, N(2)},
        {"tile_get_id", {V(0)}, N(tile)}, {"tile_get_id", {V(2)}, N(-1)},
        {"tile_get_ids", {}, A(2)},
        {"tile_get_ids_at_depth", {V(100)}, A(1)}, {"tile_get_ids_at_depth", {V(55)}, A(0)},
        {"tile_layer_hide", {V(100)}, U()}, {"tile_layer_hide", {V(55)}, U()},
        {"tile_layer_show", {V(100)}, U()}, {"tile_layer_show", {V(55)}, U()},
        {"tile_layer_shift", {V(100), V(-1), V(-1)}, U()}, {"tile_layer_shift", {V(55), V(1), V(1)}, U()},
        {"tile_layer_find", {V(100), V(12), V(22)}, N(tile)}, {"tile_layer_find", {V(55), V(12), V(22)}, N(-1)},
        {"tile_layer_depth", {V(200), V(300)}, U()}, {"tile_layer_depth", {V(55), V(300)}, U()},
        {"tile_layer_delete_at", {V(300), V(51), V(51)}, U()}, {"tile_layer_delete_at", {V(55), V(51), V(51)}, U()},
        {"tile_layer_delete", {V(300)}, U()}, {"tile_layer_delete", {V(55)}, U()},
        {"tile_delete", {V(tile)}, U()}, {"tile_delete", {V(tile)}, U(), "Tile does not exist."},
        // Texture handles of sprite frames, backgrounds and fonts.
        {"sprite_get_texture", {V(sprite), V(0)}, P()},
        {"sprite_get_texture", {V(kMissing), V(0)}, U(), "Trying to get texture from non-existing sprite."},
        {"sprite_get_uvs", {V(sprite), V(-1)}, A(8)},
        {"sprite_get_uvs", {V(kMissing), V(0)}, U(), "Trying to get texture from non-existing sprite."},
        {"background_get_texture", {V(bg)}, P()},
        {"background_get_texture", {V(kMissing)}, U(), "Trying to get texture from non-existing background."},
        {"background_get_uvs", {V(bg), V(0)}, A(8)},
        {"background_get_uvs", {V(kMissing), V(0)}, U(), "Trying to get texture from non-existing background."},
        {"font_get_texture", {V(0)}, P()},
        {"font_get_texture", {V(kMissing)}, U(), "trying to get texture from non-existing font"},
        {"font_get_uvs", {V(0), V(0)}, A(4)},
        {"font_get_uvs", {V(kMissing), V(0)}, U(), "trying to get texture from non-existing font"},
    };
    // Some rows undo earlier ones. tile_set_position moves the tile from 10,20 to 11,21 and
    // tile_layer_shift by -1,-1 brings it back, so tile_layer_find at 12,22 hits it. The two
    // failed font_add calls take no slot, which is why font_add_sprite answers 1. Only the script
    // moment counts in the timeline: its size is 1 although a moment with code text was added
    // before.
    for (const Row& row : rows) Check(row);
    // Two tiles were in the room: the one of the setup and the one from tile_add. The latter moves
    // from depth 200 to 300 and, covering 50 to 57 both ways, is removed by the delete at 51,51;
    // tile_delete removes the former.
    EXPECT_EQ(m_room->m_tileCount, 0);

    // Layer-era game data: view ports and cameras in place of whole views
    // and object depths.
    Register(true);
    // These three exist for older data only, as the rows above have called them. The lookup is
    // used instead of a call because the names must not be registered at all.
    for (const char* gone : {"object_get_depth", "object_set_depth", "room_set_view"}) {
        // Function_Find wants a place for the id; the test is only about its answer.
        int32_t id = -1;
        EXPECT_FALSE(Function_Find(gone, &id)) << gone;
    }
    // Registering again leaves the assets alone, so room 0 is still the one changed above. Slot 8
    // is out of range: setting its camera passes without an error and reading it answers -1, while
    // slot 1 gives back the 7 just set. room_get_viewport answers five elements even for a missing
    // room.
    const Row layerEra[] = {
        {"room_set_viewport", {V(0), V(1), V(1), V(10), V(20), V(300), V(200)}, U()},
        {"room_set_viewport", {V(kMissing), V(1), V(1), V(10), V(20), V(300), V(200)}, U()},
        {"room_get_viewport", {V(0), V(1)}, A(5)}, {"room_get_viewport", {V(kMissing), V(1)}, A(5)},
        {"room_set_camera", {V(0), V(1), V(7)}, U()}, {"room_set_camera", {V(0), V(8), V(7)}, U()},
        {"room_get_camera", {V(0), V(1)}, N(7)}, {"room_get_camera", {V(0), V(8)}, N(-1)},
        {"room_get_camera", {V(kMissing), V(1)}, N(-1)},
    };
    for (const Row& row : layerEra) Check(row);
}

TEST_F(ResourceBuiltins, ScriptExecutePassesAtMostFifteenArguments) {
    // The first argument is the index of scr_count; only what follows is handed to the script.
    std::vector<Val> args{V(1)};
    // Nineteen values after the index are more than get through: the script sees argc 15, and the
    // other four are dropped without stopping the call.
    for (int k = 0; k < 19; ++k) args.push_back(V(k));
    EXPECT_EQ(Num("script_execute", args), 15.0);
    // The index itself is not counted, so a number and a text make 2, and the index alone, below,
    // makes 0.
    EXPECT_EQ(Num("script_execute", {V(1), V(4), Val("text")}), 2.0);
    EXPECT_EQ(Num("script_execute", {V(1)}), 0.0);
}

TEST_F(ResourceBuiltins, RoomTileAlphaIsClampedIntoTheBlendWord) {
    // Alpha fills the top byte above a white blend of 0xFFFFFF. It is limited to 0 through 1
    // first, so 1.7 gives 0xFF and -0.2 gives 0x00. Then 0.5 times 255 is 127.5, which is cut to
    // 127, or 0x7F, and not rounded up.
    const struct {
        double alpha;
        uint32_t blend;
    } cases[] = {{1.7, 0xFFFFFFFFu}, {-0.2, 0x00FFFFFFu}, {0.5, 0x7FFFFFFFu}};
    for (const auto& c : cases) {
        const double id = Num("room_tile_add_ext", {V(0), V(m_background), V(0), V(0), V(16), V(16), V(32), V(48),
                                                    V(-5), V(2), V(3), V(c.alpha)});
        // The new tile is the last record, at m_count - 1. The reference is taken after the call
        // that appends it and used within this pass only.
        const RoomTile& t = Room_Data(0)->TileRecords().m_pItems[Room_Data(0)->TileRecords().m_count - 1];
        // The id answered to the script has to be the one stored in the record.
        EXPECT_EQ(t.id, static_cast<int32_t>(id));
        EXPECT_EQ(t.colour, c.blend) << c.alpha;
        EXPECT_EQ(t.x, 32);
        EXPECT_EQ(t.y, 48);
        EXPECT_EQ(t.depth, -5);
        EXPECT_EQ(t.scaleX, 2.0f);
        EXPECT_EQ(t.scaleY, 3.0f);
    }
    // This form has no alpha argument and stores an opaque white blend.
    Num("room_tile_add", {V(0), V(m_background), V(0), V(0), V(16), V(16), V(32), V(48), V(7)});
    // The loop above added three tiles at 0 to 2, so this one is at index 3. That holds only while
    // room 0 starts without tiles and the loop has three cases.
    EXPECT_EQ(Room_Data(0)->TileRecords().m_pItems[3].colour, 0xFFFFFFFFu);
    Call("room_tile_clear", {V(0)});
    EXPECT_EQ(Room_Data(0)->TileRecords().m_count, 0);
}

TEST_F(ResourceBuiltins, RoomSettersFillTheirSlotOnly) {
    // This is the data room rm_first, not m_room: the setters change the stored room that their
    // first argument names.
    CRoom* room = Room_Data(0);
    // Neighbouring arguments differ, such as border 16 and 8 or speed 4 and 5, so a setter that
    // swapped two of them would be caught by the fields checked below.
    Call("room_set_view", {V(0), V(2), V(1), V(10), V(20), V(320), V(240), V(1), V(2), V(640), V(480), V(16), V(8),
                           V(4), V(5), V(kA)});
    const RoomView& v = *room->m_pViews[2];
    EXPECT_EQ(v.visible, 1);
    EXPECT_EQ(v.wview, 320.0f);
    EXPECT_EQ(v.hport, 480);
    EXPECT_EQ(v.vborder, 8);
    EXPECT_EQ(v.vspeed, 5);
    EXPECT_EQ(v.object, kA);
    // Slot 1 stands for the neighbours: filling slot 2 must not switch it on.
    EXPECT_EQ(room->m_pViews[1]->visible, 0);
    // Put a scale other than 1 there first. No argument of room_set_background carries a scale, so
    // the 1 found afterwards shows that the call resets it.
    room->m_pBackgrounds[3]->xscale = 4;
    Call("room_set_background", {V(0), V(3), V(1), V(1), V(m_background), V(10), V(20), V(0), V(1), V(2), V(3),
                                 V(0.5)});
    const RoomBackground& b = *room->m_pBackgrounds[3];
    EXPECT_EQ(b.index, m_background);
    EXPECT_EQ(b.foreground, 1);
    EXPECT_EQ(b.htiled, 0);
    EXPECT_EQ(b.vspeed, 3.0f);
    // 0.5 has an exact float form, so plain equality is enough after the conversion from double.
    EXPECT_EQ(b.alpha, 0.5f);
    EXPECT_EQ(b.xscale, 1.0f);
    Call("room_set_caption", {V(0), Val("Caves")});
    // A second caption goes through the case where one is already stored; the pointer is read only
    // after this call, when it must show the newer text.
    Call("room_set_caption", {V(0), Val("Hills")});
    EXPECT_STREQ(room->m_pCaption, "Hills");
}

TEST_F(ResourceBuiltins, NewAudioAnswersForTheAudioEngineAndLeavesTheLegacyTableAlone) {
    // The functions were registered with the option off and are not registered again, so the
    // built-ins have to look at it on each call.
    g_Options.newAudioSystem = true;
    EXPECT_EQ(Num("sound_exists", {V(0)}), 0.0) << "the audio engine holds no sound";
    // Sound 0 exists in the legacy table, yet nothing is deleted and the answer is undefined,
    // unlike the 1 that the old system gives.
    EXPECT_EQ(Call("audio_delete", {V(0)}).raw().Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("sound_add", {Val("beep.wav"), V(0), V(0)}).raw().Kind(), VALUE_UNDEFINED);
    // Neither call may complain; with the old system, deleting a sound that isn't there shows an
    // error.
    EXPECT_EQ(TakeError(), "");
    EXPECT_TRUE(Sound_Exists(0));
    // Still the two sounds of the setup: sound_add did not append a third and audio_delete removed
    // none.
    EXPECT_EQ(Sound_GetCount(), 2);
    EXPECT_EQ(Num("sound_get_kind", {V(1)}), 1.0) << "the legacy kind whatever the option";
}

TEST_F(ResourceBuiltins, AssetTypeSearchesSpritesBeforeRooms) {
    // The sprite spr_box16 already exists, so the name now belongs to two assets. The answer 1 is
    // the sprite's type; a search that met rooms first would answer 3.
    Room_Define(1, "spr_box16");
    EXPECT_EQ(Num("asset_get_type", {Val("spr_box16")}), 1.0);
    // One name for each remaining type from 0 to 8. The name beep answers -1 because a sound added
    // from a file is called __newsound0 and not after its file.
    const struct {
        const char* name;
        double type;
    } cases[] = {{"obj_a", 0}, {"beep", -1}, {"__newsound0", 2}, {"rm_first", 3}, {"bg_stone", 4},
                 {"__newpath0", 5}, {"scr_sum", 6}, {"__newfont0", 7}, {"__newtimeline0", 8}};
    for (const auto& c : cases) EXPECT_EQ(Num("asset_get_type", {Val(c.name)}), c.type) << c.name;
    // scr_count is script 1, so this 1 is an index, not the type of a sprite.
    EXPECT_EQ(Num("asset_get_index", {Val("scr_count")}), 1.0);
}

TEST_F(ResourceBuiltins, FontsFromFontFilesAndUndecodableFiles) {
    // GTEST_SKIP returns from the test here, and TearDown still runs.
    if (!m_haveFont) GTEST_SKIP() << "fonts-dejavu-core is needed";
    const double id = Num("font_add", {Val("face.ttf"), V(14), V(1), V(0), V(32), V(127)});
    // The setup's sprite font holds index 0. The assert ends the test if the load failed, since
    // the getters below would then be asked about font -1.
    ASSERT_EQ(id, 1.0);
    // The font name answered is the file name as it was passed, not the name of the face stored
    // inside the file.
    EXPECT_EQ(Call("font_get_fontname", {V(id)}).text(), "face.ttf");
    EXPECT_EQ(Num("font_get_size", {V(id)}), 14.0);
    EXPECT_EQ(Num("font_get_bold", {V(id)}), 1.0);
    EXPECT_EQ(Num("font_get_last", {V(id)}), 127.0);
    EXPECT_EQ(Num("font_add", {Val("bad.ttf"), V(14), V(0), V(0), V(32), V(127)}), -1.0);
    // After the undecodable file the next good font gets 2, directly after 1. Had the failure used
    // up an index, this would be 3.
    EXPECT_EQ(Num("font_add", {Val("face.ttf"), V(10), V(0), V(0), V(32), V(127)}), 2.0) << "no slot was taken";
}

TEST_F(ResourceBuiltins, SpriteUVsOfATrimmedFrame) {
    // 256 by 256 makes the expected coordinates exact fractions of a power of two.
    const int32_t page = GR_Texture_Create(256, 256, false, 0, 0);
    // The frame's image lies at 10,20 on the page and is 30 by 40, drawn 2,3 into a full size of
    // 60 by 80.
    ZoTPageEntry entry{10, 20, 30, 40, 2, 3, 30, 40, 60, 80, static_cast<int16_t>(page)};
    CSprite trimmed;
    trimmed.m_width = 60;
    trimmed.m_height = 80;
    // The frame list holds the address of the local entry, so entry has to outlive the calls that
    // read this sprite.
    trimmed.m_frames.push_back(&entry);
    const int32_t sprite = Sprite_AddRecord("spr_trimmed", trimmed);
    Val uvs = Call("sprite_get_uvs", {V(sprite), V(0)});
    // Left and top are 10 and 20 over 256; right and bottom add the size, 10 + 30 and 20 + 40.
    // Then come the trim offsets 2 and 3 in pixels, and last the part of the full size that is
    // kept: 30 of 60 and 40 of 80, both 0.5.
    const double want[8] = {10 / 256.0, 20 / 256.0, 40 / 256.0, 60 / 256.0, 2, 3, 0.5, 0.5};
    for (int32_t k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(RefArray_ElementForRead(&uvs.raw(), k)->val, want[k]) << k;
    // The handle has to lead back to the same page entry, so asking for the coordinates through it
    // must give the same eight numbers.
    Val handle = Call("sprite_get_texture", {V(sprite), V(0)});
    ASSERT_EQ(handle.raw().Kind(), VALUE_PTR);
    // texture_get_uvs is not among the families that Register sets up, so it has to be registered
    // before the call below.
    InitTextureFunctions();
    Val again = Call("texture_get_uvs", {handle});
    for (int32_t k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(RefArray_ElementForRead(&again.raw(), k)->val, want[k]) << k;
    // Freed by hand, as the test made the page itself, and only after the last call that needs its
    // size.
    GR_Texture_Free(page);
}

}  // namespace

}  // namespace resource_builtins_test
