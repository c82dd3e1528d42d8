// OBJT, SCPT, TMLN, EXTN and the room table: what the writers write, the
// readers read back; and the faults the readers refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_objects.h"
#include "support/load_helper.h"
#include "room/room_table.h"
#include "gamedata/extension_packages.h"
#include "world/object_kinds.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "script/vm/code.h"
#include "world/events.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Resets the registry before adding the readers, so every test that uses the fixture starts from
// the same set, whatever an earlier test registered.
void RegisterReaders() {
    GameData_ResetRegistry();
    Object_RegisterChunkReader();
    Script_RegisterChunkReader();
    TimeLine_RegisterChunkReader();
    Extension_RegisterChunkReader();
    Room_RegisterChunkReaders();
}

// The room order must name rooms the image holds: images without rooms have none.
GeneralInfo Header(uint8_t version, std::vector<uint32_t> roomOrder = {}) {
    GeneralInfo g;
    g.version = version;
    g.gameName = "objects";
    g.fileName = "objects";
    // The two last ids below are read back through Room_GetLastInstanceId and Room_GetLastTileId
    // in the room test, so a change here must be made there too.
    g.versionNumbers[0] = 2;
    g.lastInstanceId = 100050;
    g.lastTileId = 10000070;
    g.roomOrder = std::move(roomOrder);
    return g;
}

// Gives an object only its name and parent; everything else keeps the ObjectSource defaults. The
// parent is an index into the list handed to WriteObjects, not a name.
ObjectSource Kind(const std::string& name, int32_t parent) {
    ObjectSource o;
    o.name = name;
    o.parent = parent;
    return o;
}

// Loading fills global tables, so each test starts by registering readers and ends by emptying
// what it loaded. googletest runs TearDown even after a failed ASSERT, so an early exit does not
// leak state into the next test.
class ObjectsRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { RegisterReaders(); }
    void TearDown() override {
        Object_ClearAll();
        Script_FreeAll();
        TimeLine_FreeAll();
        Extension_FreeAll();
        Room_FreeAll();
        Code_DeleteAll();
        GameData_ResetRegistry();
        GameData_Forget();
        GeneralInfo_Reset();
    }
    // The same version goes into the header and into the object writer, because the fields of an
    // object entry depend on it. An empty optional becomes offset 0 in the table and keeps its
    // index.
    std::vector<uint8_t> Image(uint8_t version, const std::vector<std::optional<ObjectSource>>& objects) {
        GameFileWriter w;
        WriteGeneral(w, Header(version));
        WriteObjects(w, objects, version);
        return w.Finish();
    }
};

TEST_F(ObjectsRoundTrip, ObjectFieldsPhysicsAndEvents) {
    // The versions sit around two layout steps: 5 expects no physics, 8 expects physics but fixed
    // friction and kinematic values, 9 is the first to return those two as written, and 14 is a
    // later one.
    for (uint8_t version : {5, 8, 9, 14}) {
        SCOPED_TRACE("version " + std::to_string(version));
        ObjectSource a = Kind("obj_a", -1);
        a.sprite = static_cast<int32_t>(0x80000007u);  // the marker bit is stripped
        a.visible = false;
        a.solid = true;
        a.persistent = true;
        a.depth = -40;
        a.mask = 3;
        a.physics = true;
        a.shape = 2;
        a.density = 1.5f;
        a.group = -2;
        a.friction = 0.7f;
        a.kinematic = true;
        a.points = {{1, 2}, {3, 4}, {5, 6}};
        // Each pair is a sub-kind and a code index. Sub-kind 1 is left out on purpose, so the
        // loaded table has a gap between 0 and 2.
        a.events[3] = {{0, 11}, {2, 12}};  // step, end step
        // For collisions the sub-kind is the index of the other object: 3 is obj_d in the list
        // below, where the empty slot still counts.
        a.events[4] = {{3, 13}};           // collision with obj_d
        ObjectSource c = Kind("obj_c", 0);
        c.events[8] = {{0, std::nullopt}};  // an event without code
        std::vector<uint8_t> image =
            Image(version, {a, std::nullopt, c, Kind("obj_d", 100000), Kind("obj_e", -1)});
        // Cleared on each pass; otherwise the value set by the previous version would satisfy the
        // check below without the reader doing anything.
        g_ObjectSpriteMarker = false;
        LoadResult r = LoadImage(image);
        ASSERT_TRUE(r.ok) << r.error;

        EXPECT_EQ(g_ObjectCount, 5);
        EXPECT_FALSE(Object_Exists(1));  // offset 0: empty, still counted
        CObject* o = Object_Get(0);
        ASSERT_NE(o, nullptr);
        EXPECT_STREQ(o->m_pName, "obj_a");
        EXPECT_EQ(o->m_spriteIndex, 7);
        EXPECT_TRUE(g_ObjectSpriteMarker);
        // Exact equality, so a surplus bit also fails: visible is false in the source and must
        // leave no flag behind.
        EXPECT_EQ(o->m_flags, OBJECT_FLAG_SOLID | OBJECT_FLAG_PERSISTENT | OBJECT_FLAG_COLLISIONS);
        EXPECT_EQ(o->m_depth, -40);
        EXPECT_EQ(o->m_maskIndex, 3);
        if (version >= 6) {
            EXPECT_EQ(o->m_physics, 1);
            EXPECT_EQ(o->m_shape, 2);
            EXPECT_FLOAT_EQ(o->m_density, 1.5f);
            EXPECT_EQ(o->m_group, -2);
            // Points are stored flat as x, y pairs, so three points fill six floats and index 5 is
            // the y of the last one. The count must be asserted before that index is read.
            ASSERT_EQ(o->m_pointCount, 3);
            EXPECT_FLOAT_EQ(o->m_pPoints[5], 6.0f);
            // Before version 9: friction 0.2, awake, not kinematic.
            EXPECT_FLOAT_EQ(o->m_friction, version >= 9 ? 0.7f : 0.2f);
            EXPECT_EQ(o->m_awake, 1);
            EXPECT_EQ(o->m_kinematic, version >= 9 ? 1 : 0);
        } else {
            EXPECT_EQ(o->m_physics, 0);
            EXPECT_EQ(o->m_pointCount, 0);
            // Without physics data friction stays 0, not the 0.2 used for versions 6 to 8.
            EXPECT_EQ(o->m_friction, 0.0f);
        }
        EXPECT_EQ(o->m_events[3].m_count, 3);  // grown to sub-kind + 1
        ASSERT_NE(Object_GetEvent(o, 3, 2), nullptr);
        EXPECT_EQ(Object_GetEvent(o, 3, 2)->m_pCode->m_index, 12);
        EXPECT_EQ(Object_GetEvent(o, 3, 1), nullptr);
        // obj_c has no collision event of its own, so code 13 can only come from its parent obj_a.
        // Object_FindEvent takes an object index, Object_GetEvent an object pointer.
        EXPECT_EQ(Object_FindEvent(2, 4, 3)->m_pCode->m_index, 13);  // inherited by obj_c
        EXPECT_EQ(Object_GetEvent(Object_Get(2), 8, 0), nullptr);      // no code: no event
        EXPECT_EQ(Object_Get(2)->m_pParent, o);
        EXPECT_EQ(Object_Get(3)->m_pParent, nullptr);  // parent 100000 links nothing
        EXPECT_EQ(Object_Find("obj_e"), 4);
        // TearDown runs once, after all four versions, so the code entries of this pass are
        // dropped here before the next image loads.
        Code_DeleteAll();
    }
}

TEST_F(ObjectsRoundTrip, FaultsAreRefusedWithAReason) {
    struct Case {
        const char* what;
        int field;       // which u32 of the OBJT body to change (-1: none)
        uint32_t value;
        const char* reason;
    };
    // Body: [0] count 3, [1..3] entry offsets, then entry 0 (name, sprite, ..., parent at word 6).
    const Case cases[] = {
        {"count past the chunk", 0, 1000, "lists 1000 objects"},
        {"entry outside", 2, 0xFFFFFF00u, "entry of object 1 lies outside"},
        {"parent cycle", -1, 0, "comes back to itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the case without a field builds a cycle: 0 has parent 2, 2 has parent 1, 1 has
        // parent 0. In the others the chain ends at obj_a, so the changed word is the sole fault.
        ObjectSource a = Kind("obj_a", c.field < 0 ? 2 : -1);
        std::vector<uint8_t> image = Image(14, {a, Kind("obj_b", 0), Kind("obj_c", 1)});
        // Fields are 32-bit words counted from the start of the chunk body: field 2 is byte 8, the
        // offset of object 1.
        if (c.field >= 0) Poke32(image, FindChunk(image, "OBJT") + 4 * c.field, c.value);
        LoadResult r = LoadImage(image);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // A refused load may already have created some objects, so both tables are emptied before
        // the next case.
        Object_ClearAll();
        Code_DeleteAll();
    }
}

TEST_F(ObjectsRoundTrip, ScriptsTimelinesExtensionsAndRooms) {
    GameFileWriter w;
    // The order 2, 0 differs from the table order and skips slot 1, which holds no room.
    WriteGeneral(w, Header(14, {2, 0}));
    WriteScripts(w, {ScriptSource{"scr_one", 4, std::nullopt}, std::nullopt, ScriptSource{"scr_two", 9, std::nullopt}});
    TimelineSource t{"tl_walk", {{0, EventSource{0, 21}}, {30, EventSource{0, std::nullopt}}}};
    WriteTimelines(w, {std::nullopt, t});
    ExtensionPackageSource p;
    p.name = "pkg";
    p.text2 = "kept";
    ExtensionFileSource f;
    f.fileName = "libthing.so";
    f.initName = "thing_init";
    // All twenty types of thing_wide are 1, so the 2 returned past the kept types cannot be
    // mistaken for a stored value.
    f.functions = {{"thing_add", "add", 7, 12, 2, {2, 1}},
                   {"thing_wide", "wide", 8, 1, 1, std::vector<int32_t>(20, 1)}};
    p.files = {f, std::nullopt};
    WriteExtensions(w, {p});
    WriteRoomTable(w, {std::string("rm_a"), std::nullopt, std::string("rm_c")});
    std::vector<uint8_t> image = w.Finish();
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;

    EXPECT_EQ(Script_GetCount(), 3);
    EXPECT_EQ(Script_Find("scr_two"), 2);
    EXPECT_EQ(Script_GetCodeIndex(Script_Get(0)), 4);
    EXPECT_FALSE(Script_Exists(1));

    EXPECT_EQ(TimeLine_GetCount(), 2);
    EXPECT_EQ(TimeLine_Find("tl_walk"), 1);
    CTimeLine* line = TimeLine_Get(1);
    ASSERT_EQ(TimeLine_GetMomentCount(line), 2);
    EXPECT_EQ(TimeLine_GetMomentTime(line, 1), 30);
    auto* first = reinterpret_cast<CEvent*>(TimeLine_GetMomentEvent(line, 0));
    ASSERT_NE(first->m_pCode, nullptr);
    EXPECT_EQ(first->m_pCode->m_index, 21);
    // Unlike an object event, a moment without code still has an event; only its code pointer is
    // null.
    EXPECT_EQ(reinterpret_cast<CEvent*>(TimeLine_GetMomentEvent(line, 1))->m_pCode, nullptr);
    EXPECT_STREQ(TimeLine_GetName(0), "<undefined>");

    ASSERT_EQ(Extension_GetPackageCount(), 1);
    CExtensionPackage* pkg = Extension_GetPackage(0);
    EXPECT_STREQ(pkg->m_pName, "pkg");
    EXPECT_STREQ(pkg->m_pText2, "kept");
    ASSERT_EQ(pkg->m_files.m_count, 2);
    CExtensionFile* file = pkg->m_files.m_pItems[0];
    EXPECT_STREQ(file->m_pFileName, "libthing.so");
    EXPECT_STREQ(file->m_pInitName, "thing_init");
    EXPECT_EQ(file->m_pFinalName, nullptr);
    EXPECT_EQ(pkg->m_files.m_pItems[1]->m_functions.m_count, 0);  // offset 0: a default file
    CExtensionFunction* add = file->m_functions.m_pItems[0];
    EXPECT_STREQ(add->m_pExternalName, "add");
    EXPECT_EQ(add->m_id, 7);
    EXPECT_EQ(add->GetArgumentType(1), 1);
    CExtensionFunction* wide = file->m_functions.m_pItems[1];
    // The argument count is kept whole even though the stored types are capped.
    EXPECT_EQ(wide->m_argCount, 20);
    EXPECT_EQ(wide->GetArgumentType(15), 1);
    EXPECT_EQ(wide->GetArgumentType(16), 2);  // only 16 types are kept
    // The lookup goes by the function's own name, not its external name "wide", and returns the id
    // 8, not the position 1.
    EXPECT_EQ(Extension_FindFunction("thing_wide"), 8);

    EXPECT_EQ(Room_Count(), 3);
    EXPECT_EQ(Room_Find("rm_c"), 2);
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_EQ(Room_First(), 2);
    // Follows the header's room order: after 2 comes 0, not the next index.
    EXPECT_EQ(Room_Next(2), 0);
    EXPECT_EQ(Room_GetLastInstanceId(), 100050u);
    EXPECT_EQ(Room_GetLastTileId(), 10000070u);
}

TEST_F(ObjectsRoundTrip, TableOffsetsOutsideTheChunkAreRefused) {
    const struct {
        const char* tag;
        const char* reason;
    } cases[] = {{"SCPT", "SCPT"}, {"TMLN", "TMLN"}, {"EXTN", "EXTN"}, {"ROOM", "ROOM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each image holds all four chunks with one entry apiece, so there is always an offset to
        // overwrite, and the error must name the chunk that was changed.
        GameFileWriter w;
        WriteGeneral(w, Header(14));
        WriteScripts(w, {ScriptSource{"scr", 1, std::nullopt}});
        WriteTimelines(w, {TimelineSource{"tl", {}}});
        ExtensionPackageSource p;
        p.name = "pkg";
        WriteExtensions(w, {p});
        WriteRoomTable(w, {std::string("rm")});
        std::vector<uint8_t> image = w.Finish();
        // The word after the count is the first entry's offset. It is so close to the 32-bit limit
        // that adding 16 wraps to 0, so a range check on a 32-bit sum could miss it.
        Poke32(image, FindChunk(image, c.tag) + 4, 0xFFFFFFF0u);
        LoadResult r = LoadImage(image);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

}  // namespace

// ---- JSON sources ----

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gamepack/source_objects.h"

namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // files. Within one process the same name is reused and replaced.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("h11_" + std::to_string(::getpid()) + "_" + name);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller opens it.
    std::ofstream(path) << text;
    return path.string();
}

TEST(ObjectsSource, NamesResolveAndMistakesAreNamed) {
    // obj_child refers to obj_base before it is defined, so names can only be resolved against the
    // whole list. The null takes index 1, which makes obj_base index 2. Event kinds appear both as
    // a word and as a number.
    const std::string path = WriteTemp("objects.json", R"({"objects": [
        {"name": "obj_child", "parent": "obj_base",
         "events": [{"kind": "collision", "sub": "obj_base", "code": 3}, {"kind": 8, "sub": 64}]},
        null,
        {"name": "obj_base", "physics": {"points": [[1, 2], [3.5, 4]]}}]})");
    gamepack::JsonDocument doc(path, "objects.json");
    auto objects = gamepack::ReadObjectsSource(doc);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_FALSE(objects[1].has_value());
    EXPECT_EQ(objects[0]->parent, 2);
    ASSERT_EQ(objects[0]->events[4].size(), 1u);
    EXPECT_EQ(objects[0]->events[4][0].sub, 2);
    EXPECT_EQ(objects[0]->events[4][0].code, 3);
    EXPECT_FALSE(objects[0]->events[8][0].code.has_value());
    // The source gives no on/off value: the presence of a "physics" object is enough to turn
    // physics on.
    EXPECT_TRUE(objects[2]->physics);
    EXPECT_FLOAT_EQ(objects[2]->points[1].first, 3.5f);

    const struct {
        const char* text;
        const char* problem;
    } bad[] = {
        {R"({"objects": [{"name": "a", "events": [{"kind": "stepp"}]}]})", "unknown event kind"},
        {R"({"objects": [{"name": "a", "parent": "nobody"}]})", "no object named"},
        {R"({"objects": [{"nme": "a"}]})", "unknown field"},
    };
    for (const auto& b : bad) {
        gamepack::JsonDocument d(WriteTemp("bad.json", b.text), "bad.json");
        try {
            gamepack::ReadObjectsSource(d);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << b.text;
        } catch (const gamepack::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(b.problem), std::string::npos) << e.what();
        }
    }
    const std::string ext = WriteTemp("ext.json", R"({"extensions": [{"name": "p", "files": [{"file": "../x.so"}]}]})");
    gamepack::JsonDocument extDoc(ext, "ext.json");
    // Only the exception type is checked here, not its message; the one unusual value is a file
    // name that climbs out of its directory.
    EXPECT_THROW(gamepack::ReadExtensionsSource(extDoc), gamepack::SourceError);
}

}  // namespace
