// Asynchronous buffer saves and loads: the files are written or read in the
// next asynchronous phase, which raises event 72 with the request's id and
// status; groups, misuse messages and the writable-folder option.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/buffer_async.h"
#include "platform/http_requests.h"
#include "runner/step/async_events.h"
#include "runner/step_world_fixture.h"
#include "script/script_test_support.h"
#include "support/cut_writes.h"

namespace buffer_async_test {

namespace {

namespace fs = std::filesystem;

// Answers -9 when the map or the key is absent. The tests expect ids of at least 0 and statuses of
// 0 or 1, so a value missing from the event map fails the comparison instead of passing as 0. The
// kind of the entry is not checked, so use it for keys that hold reals. The lookup key owns a
// string and is released before either return that follows it.
double MapReal(int32_t map, const char* key) {
    CDS_Map* m = DS_GetMap(map);
    if (m == nullptr) return -9;
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    const CDS_MapEntry* e = m->Find(&k);
    RValue_Release(&k);
    return e != nullptr ? e->m_value.val : -9;
}

int g_exits = 0;
void CountExit(int) { ++g_exits; }

class BufferAsync : public StepWorld {
protected:
    // The base set-up comes first because Kind, Spawn and On work on the world it builds. One
    // instance of obj_saver is enough: it is the receiver through which each finished request is
    // recorded.
    void SetUp() override {
        StepWorld::SetUp();
        Kind(0, "obj_saver", {{7, 72}});
        Spawn(0);
        // Copies the three values out while the event runs, when g_AsyncLoadMap belongs to the
        // request being reported. The tests can then check plain numbers after Run_AsyncEvents has
        // returned.
        On(0, 7, 72, [this](CInstance*, CInstance*) {
            m_events.push_back({MapReal(g_AsyncLoadMap, "id"), MapReal(g_AsyncLoadMap, "status"),
                                MapReal(g_AsyncLoadMap, "error")});
        });
        // The process id keeps test processes running side by side out of each other's folders;
        // the removal clears what an earlier process with the same id may have left.
        m_root = fs::temp_directory_path() / ("zivuzo_bufasync_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "save");
        fs::create_directories(m_root / "game");
        File_SetSaveArea((m_root / "save").c_str());
        File_SetBundleArea((m_root / "game").c_str());
        m_savedConsole = g_pDebugConsole;
        m_console = new TErrStreamConsole();
        g_pDebugConsole = m_console;
        m_savedHook = g_pVMErrorExitHook;
        // The hook only counts and returns, so an error that reaches it gives control back to the
        // test.
        g_pVMErrorExitHook = CountExit;
        g_Error.headless = true;
        TakeError();
    }
    // Order matters here. Queued writes are waited for before the folder is removed, or a late one
    // could still land in it. The global console is switched back before the test's own console is
    // deleted, so it never points at freed memory.
    void TearDown() override {
        BufferAsync_Reset();
        HttpRequests_FreeAll();
        Buffer_FreeAll();
        FilePathList_Clear(&g_FileWriteList);
        FileWriter_WaitAll();
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        fs::remove_all(m_root);
        TakeError();
        Error_FreeAll();
        g_Error.headless = false;
        g_pVMErrorExitHook = m_savedHook;
        g_pDebugConsole = m_savedConsole;
        delete m_console;
        StepWorld::TearDown();
    }
    // The text is copied before the release that may free it, and no string gives "". Clearing the
    // flags along with the text lets a test provoke several errors in a row and see each message
    // alone.
    static std::string TakeError() {
        std::string text = RValue_GetString(&g_Error.last) ? RValue_GetString(&g_Error.last) : "";
        RValue_Release(&g_Error.last);
        g_Error.occurred = false;
        g_Error.quietMode = false;
        Error_ResetForRelaunch();
        return text;
    }
    // Makes the buffer exactly as large as the bytes and copies them straight into its memory. The
    // caller gets only the id; buffers a test does not free itself go in TearDown.
    static int32_t BufferWith(const std::string& bytes, int32_t kind = BUFFER_GROW) {
        const int32_t id = Buffer_Create(static_cast<int32_t>(bytes.size()), kind, 1);
        std::memcpy(Buffer_Get(id)->m_pData, bytes.data(), bytes.size());
        return id;
    }
    // Looks at the disk itself: queued saves land first.
    std::string SaveFile(const std::string& relative) const {
        FileWriter_WaitAll();
        std::ifstream in(m_root / "save" / relative, std::ios::binary);
        // An empty file gives "" while an absent one gives "<missing>", so the two cannot be
        // confused.
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
    }

    struct Event {
        double id, status, error;
    };
    std::vector<Event> m_events;
    fs::path m_root;
    tagIConsole* m_savedConsole = nullptr;
    TErrStreamConsole* m_console = nullptr;
    TVMErrorExitHook m_savedHook = nullptr;
};

TEST_F(BufferAsync, SaveWritesIntoTheDefaultFolderAndRaisesItsEvent) {
    const int32_t buffer = BufferWith("abcdef");
    // Offset 1 and size 3 pick "bcd" out of "abcdef".
    const int32_t id = BufferAsync_Save(buffer, "one.bin", 1, 3);
    ASSERT_GE(id, 0);
    // What is saved is what the buffer held when the save was asked for.
    std::memcpy(Buffer_Get(buffer)->m_pData, "XXXXXX", 6);
    // SaveFile has already waited for the writer, so a missing file here shows that the write is
    // not even queued before the asynchronous phase.
    EXPECT_EQ(SaveFile("default/one.bin"), "<missing>");
    Run_AsyncEvents();
    EXPECT_EQ(SaveFile("default/one.bin"), "bcd");
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].id, id);
    EXPECT_EQ(m_events[0].status, 1);
    EXPECT_EQ(m_events[0].error, 0);
    EXPECT_EQ(g_pHttpRequestHead, nullptr);
}

// A save cut short (a size limit, a full or read-only disk, its folder
// replaced by a file) raises its event with status 0, says so on stderr, and
// a read right after gives the old file on the disk.
TEST_F(BufferAsync, ASaveCutShortRaisesAFailedEvent) {
    using cut_writes::Way;
    // The first function makes one save and answers whether its single event reported success; the
    // second reads the file back. Clearing the events first keeps an earlier attempt from being
    // counted. The fresh content is 64 bytes against 3 for the old, so the two differ in length as
    // well as in content.
    cut_writes::Write w{
        [&](bool fresh) {
            const int32_t buffer = BufferWith(fresh ? std::string(64, 'n') : "old");
            m_events.clear();
            const int32_t id = BufferAsync_Save(buffer, "slot.bin", 0, -1);
            Run_AsyncEvents();
            Buffer_Free(buffer);
            return m_events.size() == 1 && m_events[0].id == id && m_events[0].status == 1;
        },
        [] { return cut_writes::ReadByName("default/slot.bin"); }};
    // Collects the reasons of ways that could not be tried. The skip comes after the loop, so one
    // unavailable way does not keep the others from being checked.
    std::string skipped;
    for (Way way : {Way::SizeLimit, Way::FullDisk, Way::ReadOnlyDisk, Way::FolderIsAFile})
        cut_writes::ExpectCutShort(way, m_root / "save" / "default" / "slot.bin", w, &skipped);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

TEST_F(BufferAsync, AGroupOfSavesIsOneRequest) {
    const int32_t buffer = BufferWith("xy");
    BufferAsync_GroupBegin("slot1");
    // Inside a group -1 is no failure: the save joins the group and the one id comes from
    // BufferAsync_GroupEnd. The group's name also takes the place of the "default" folder.
    EXPECT_EQ(BufferAsync_Save(buffer, "a.bin", 0, 1), -1);
    EXPECT_EQ(BufferAsync_Save(buffer, "b.bin", 1, 1), -1);
    const int32_t id = BufferAsync_GroupEnd();
    ASSERT_GE(id, 0);
    Run_AsyncEvents();
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].id, id);
    EXPECT_EQ(m_events[0].status, 1);
    EXPECT_EQ(SaveFile("slot1/a.bin"), "x");
    EXPECT_EQ(SaveFile("slot1/b.bin"), "y");
}

TEST_F(BufferAsync, MisuseIsReported) {
    struct Case {
        const char* group;
        const char* message;
    } cases[] = {{"has space", "Group name should not contain whitespace or slash characters."},
                 {"a/b", "Group name should not contain whitespace or slash characters."},
                 {"tab\there", "Group name should not contain whitespace or slash characters."}};
    for (const Case& c : cases) {
        // A refused name opens no group, so the end call that follows has nothing to close and
        // reports its own error. TakeError between the two keeps the messages apart.
        BufferAsync_GroupBegin(c.group);
        EXPECT_NE(TakeError().find(c.message), std::string::npos) << c.group;
        EXPECT_EQ(BufferAsync_GroupEnd(), -1);
        EXPECT_NE(TakeError().find("no matching buffer_group_begin"), std::string::npos) << c.group;
    }
    BufferAsync_GroupBegin("empty");
    EXPECT_EQ(BufferAsync_GroupEnd(), -1);
    EXPECT_NE(TakeError().find("no content in group to save"), std::string::npos);
    EXPECT_EQ(BufferAsync_Save(77, "x", 0, 1), -1);
    EXPECT_NE(TakeError().find("Illegal Buffer Index 77"), std::string::npos);
    // Running the phase shows that none of the refused calls left a request behind.
    Run_AsyncEvents();
    EXPECT_TRUE(m_events.empty());
}

TEST_F(BufferAsync, LoadsGrowTheBufferOrReportFailure) {
    // The temporary stream closes at the end of the statement, so the ten bytes are in the file
    // before the load is asked for.
    std::ofstream(m_root / "save" / "ten.bin", std::ios::binary) << "0123456789";
    const int32_t fixed = BufferWith("abcd", BUFFER_FIXED);
    const int32_t grown = BufferAsync_Load(fixed, "ten.bin", 0, -1);
    const int32_t other = BufferWith("keep");
    const int32_t missing = BufferAsync_Load(other, "nowhere.bin", 0, -1);
    Run_AsyncEvents();
    ASSERT_EQ(m_events.size(), 2u);
    // The order of the two events is left open: the status is matched by id, and the sum of the
    // ids shows that both requests reported.
    for (const Event& e : m_events) EXPECT_EQ(e.status, e.id == grown ? 1 : 0);
    EXPECT_EQ(m_events[0].id + m_events[1].id, grown + missing);
    IBuffer* b = Buffer_Get(fixed);
    // Even a buffer of the fixed kind grows, here from 4 bytes to 10, while the failed load leaves
    // its buffer's bytes as they were.
    EXPECT_EQ(b->m_size, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b->m_pData), 10), "0123456789");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(other)->m_pData), 4), "keep");
}

TEST_F(BufferAsync, ALoadWhoseBufferWentAwayFails) {
    std::ofstream(m_root / "save" / "f.bin", std::ios::binary) << "data";
    const int32_t buffer = BufferWith("xxxx");
    BufferAsync_Load(buffer, "f.bin", 0, -1);
    // Freed between the request and the phase. The request must still raise its one event, with
    // status 0, so that a game waiting for it is not left hanging.
    Buffer_Free(buffer);
    Run_AsyncEvents();
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].status, 0);
}

TEST_F(BufferAsync, OnlyFoldersInsideTheSaveAreaBecomeWritable) {
    const std::string inside = (m_root / "save" / "temp").string();
    struct Case {
        std::string folder;
        bool admitted;
    } cases[] = {{"/", false}, {(m_root / "game").string(), false}, {"/tmp", false}, {inside, true}};
    for (const Case& c : cases) {
        FilePathList_Clear(&g_FileWriteList);
        // The answer is 0 whether or not the folder is admitted, so the write list itself is
        // asked, with a file "x" inside the folder. The list is cleared for each case so that an
        // earlier admission cannot answer for a later one. "/tmp" is refused even where it holds
        // the save area.
        EXPECT_EQ(BufferAsync_GroupOption("temprloc", c.folder.c_str(), 0), 0);
        EXPECT_EQ(FilePathList_MatchPrefix(&g_FileWriteList, (c.folder + "/x").c_str()), c.admitted) << c.folder;
    }
    struct OptionCase {
        const char* name;
        int32_t result;
    } options[] = {{"subtitle", 1}, {"slottitle", 1}, {"showdialog", 1}, {"savepadindex", 0}, {"nonsense", 0}};
    for (const OptionCase& o : options) EXPECT_EQ(BufferAsync_GroupOption(o.name, "t", 1), o.result) << o.name;
    // A result of 0 does not single out an unknown option, since savepadindex gives it too; the
    // console line does.
    EXPECT_NE(std::string(m_console->Text()).find("unknown option nonsense passed to F_BUFFER_Async_Group_Option"),
              std::string::npos);
}

}  // namespace

}  // namespace buffer_async_test
