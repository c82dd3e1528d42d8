// Authoring code by name: objects, rooms, scripts and timelines name their
// code, gamepack resolves the names to indices (adding entries code.json does
// not list) and still accepts indices; globals are declared once in code.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "gamepack/code_names.h"
#include "gamepack/source_code.h"
#include "gamepack/source_objects.h"
#include "gamepack/source_folder.h"
#include "gamepack/source_rooms.h"
#include "support/load_helper.h"

namespace {

// Checks how code names in source documents become indices into one shared list of code entries,
// and how declared globals get their slots. The tests write JSON to temp files, open them as
// documents and pass them to the readers; one CodeNames object goes through several readers in
// turn, so the numbering runs on from one document to the next and the order of the calls decides
// the indices. The last test packs a whole folder and looks at the chunks in the finished file.
std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("code_names_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream(path) << text;
    return path.string();
}

std::vector<gamepack::CodeEntrySource> Entries(std::initializer_list<const char*> names) {
    std::vector<gamepack::CodeEntrySource> out;
    for (const char* n : names) out.push_back({n, {}, -1, 0, 0});
    return out;
}

TEST(CodeNames, DocumentsNameCodeByNameOrIndex) {
    // CodeNames takes a pointer to this vector and appends to it, so the vector has to outlive
    // names and its size changes as documents are read.
    auto entries = Entries({"lwl_Object_obj_hero_Create_0"});
    const gamepack::CodeNames names(&entries);
    gamepack::JsonDocument objects(WriteTemp("objects.json", R"({"objects": [{"name": "obj_hero", "events": [
        {"kind": "create", "code": "lwl_Object_obj_hero_Create_0"},
        {"kind": "step", "code": "lwl_Object_obj_hero_Step_0"},
        {"kind": "draw", "code": 0}]}]})"),
                                   "objects.json");
    auto o = gamepack::ReadObjectsSource(objects, names);
    // The events are grouped by kind: create is list 0, step is list 3 and draw is list 8. The
    // draw event gives the number 0 and shares the listed entry with create.
    EXPECT_EQ(o[0]->events[0][0].code, 0);
    EXPECT_EQ(o[0]->events[3][0].code, 1);  // added after the listed entry
    EXPECT_EQ(o[0]->events[8][0].code, 0);
    gamepack::JsonDocument rooms(WriteTemp("rooms.json", R"({"rooms": [{"name": "rm_a",
        "creation_code": "lwl_Room_rm_a_Create",
        "instances": [{"object": 0, "id": 100001, "creation_code": "lwl_RoomCC_rm_a_100001_Create"},
                      {"object": 0, "id": 100002, "creation_code": "lwl_Object_obj_hero_Step_0"}]}]})"),
                                 "rooms.json");
    auto r = gamepack::ReadRoomsSource(rooms, {"obj_hero"}, 100001, names);
    // Indices 0 and 1 went to the object's events, so the room's own code takes 2 and the first
    // instance's takes 3.
    EXPECT_EQ(r[0]->creationCode, 2);
    EXPECT_EQ(r[0]->instances[0].creationCode, 3);
    EXPECT_EQ(r[0]->instances[1].creationCode, 1);  // a name seen before keeps its index
    gamepack::JsonDocument scripts(WriteTemp("scripts.json", R"({"scripts": [{"name": "scr_a", "code": "lwl_Script_scr_a"}]})"),
                                   "scripts.json");
    EXPECT_EQ(gamepack::ReadScriptsSource(scripts, names)[0]->code, 4);
    gamepack::JsonDocument timelines(
        WriteTemp("timelines.json", R"({"timelines": [{"name": "tl", "moments": [{"time": 1, "code": "lwl_Script_scr_a"}]}]})"),
        "timelines.json");
    // The script reader has just added this name as 4; the timeline finds it again and adds
    // nothing.
    EXPECT_EQ(gamepack::ReadTimelinesSource(timelines, names)[0]->moments[0].second.code, 4);
    // One listed entry plus four added: the step event, the room, one instance and the script.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(names.Added(), 4);
    EXPECT_EQ(entries[3].name, "lwl_RoomCC_rm_a_100001_Create");
    // An entry added from a name carries no bytecode, only the name.
    EXPECT_TRUE(entries[3].bytecode.empty());

    // Without a code list a name is an error that says what to do.
    try {
        // The same document is read again, this time with the names argument left out. Its first
        // event already gives a name, so the read has to throw.
        gamepack::ReadObjectsSource(objects);
        ADD_FAILURE() << "a code name was accepted without a code list";
    } catch (const gamepack::SourceError& e) {
        EXPECT_NE(std::string(e.what()).find("give an index"), std::string::npos) << e.what();
    }
}

TEST(CodeNames, GlobalsAreDeclaredOnce) {
    gamepack::JsonDocument doc(WriteTemp("code.json", R"({"entries": [{"name": "lwl_Script_a", "words": [0, 0]}],
        "variables": [{"name": "level", "kind": -5, "slot": 0}, {"name": "hp", "kind": -1, "slot": 0}],
        "globals": ["score", {"name": "lives", "refs": [{"entry": "lwl_Script_a", "at": 0}]}]})"),
                               "code.json");
    gamepack::CodeFolderSource s = gamepack::ReadCodeSource(doc, true);
    ASSERT_EQ(s.code.variables.size(), 4u);
    // Declared globals come first, at the global slots after those listed.
    EXPECT_EQ(s.code.variables[0].name, "score");
    EXPECT_EQ(s.code.variables[0].kind, -5);
    // "level" holds global slot 0, so the new globals get 1 and 2. "hp" also has slot 0, but its
    // kind is -1 and it takes no global slot.
    EXPECT_EQ(s.code.variables[0].slot, 1);
    EXPECT_EQ(s.code.variables[1].name, "lives");
    EXPECT_EQ(s.code.variables[1].slot, 2);
    EXPECT_EQ(s.code.variables[1].refs.size(), 1u);
    EXPECT_EQ(s.code.variables[2].name, "level");
    // Counts the globals alone, score, lives and level; "hp" is the fourth variable but not one of
    // them.
    EXPECT_EQ(s.code.globalCount, 3u);

    gamepack::JsonDocument twice(WriteTemp("twice.json", R"({"variables": [{"name": "score", "kind": -5}],
        "globals": ["score"]})"),
                                 "twice.json");
    // "score" is listed as a variable of kind -5 and declared again under "globals", which must
    // throw rather than make two slots.
    EXPECT_THROW(gamepack::ReadCodeSource(twice, true), gamepack::SourceError);
}

TEST(CodeNames, AFolderWithoutCodeListGetsOneFromItsNames) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("code_names_folder_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // No code.json is written in this folder, so the CODE chunk can only come from the names in
    // objects.json and rooms.json.
    std::ofstream(dir / "general.json") << R"({"name": "named", "format_version": 15})";
    std::ofstream(dir / "objects.json")
        << R"({"objects": [{"name": "obj_a", "events": [{"kind": "create", "code": "lwl_Object_obj_a_Create_0"}]}]})";
    std::ofstream(dir / "rooms.json") << R"({"rooms": [{"name": "rm", "creation_code": "lwl_Room_rm_Create"}]})";
    const std::string out = (dir / "game.ios").string();
    std::string error;
    ASSERT_TRUE(gamepack::PackFolder(dir.string(), out, error)) << error;
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t code = gamepack_test::FindChunk(image, "CODE");
    // FindChunk's 0 stands for a chunk that was not found, so this must hold before the result is
    // used as an index.
    ASSERT_NE(code, 0u);
    EXPECT_NE(gamepack_test::FindChunk(image, "VARI"), 0u);
    // Reads the low two bytes of the entry count, lowest first. The shift binds tighter than the
    // |, so the bytes 2, 0 give 2.
    EXPECT_EQ(image[code] | image[code + 1] << 8, 2);  // two entries, named by the object and the room
    fs::remove_all(dir);
}

}  // namespace
