// INI parsing (checked through the text form it writes back), lookups,
// changes, and the file written to the save area.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"
#include "data/ini_file.h"
#include "data/text_file.h"

namespace {

// GetText hands over memory that the caller must release with MemFree, so the text is copied
// first. The call also clears the dirty mark, and for an INI opened by file name it writes pending
// changes.
std::string TextForm(IniFile& ini) {
    char* t = ini.GetText();
    std::string s = t;
    MemFree(t);
    return s;
}

TEST(IniFileTest, ParsesAndWritesBack) {
    // Sections and keys come out newest first, so a then b is written as b then a. A repeated key
    // stays twice, the later value in front. Keys ahead of the first section are dropped, and a
    // header without its closing bracket ends the parse. A key runs up to the equals sign even
    // across a line end, and an empty value is kept only where the text ends right after the
    // equals sign.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"[a]\nx=1\ny=2\n[b]\nz=3\n", "[b]\r\nz=\"3\"\r\n[a]\r\ny=\"2\"\r\nx=\"1\"\r\n"},
        {"[s]\nk = 'a b' ; note\n", "[s]\r\nk=\"a b\"\r\n"},
        {"[s]\nk = a b ; note\n", "[s]\r\nk=\"a b\"\r\n"},
        {"[s]\nk=1\nk=2\n", "[s]\r\nk=\"2\"\r\nk=\"1\"\r\n"},
        {"[s]\nk=\nv\n", "[s]\r\n"},
        {"x=1\n[s]\n", "[s]\r\n"},
        {"[s]\njunk\nk=1\n", "[s]\r\njunk\nk=\"1\"\r\n"},
        {"\xEF\xBB\xBF[s]\nk=1", "[s]\r\nk=\"1\"\r\n"},
        {"[s]\nk=\"a\"b\"\n", "[s]\r\nk=\"a\"\r\n"},
        {"[s]\nk=\"it's\" trailing\n", "[s]\r\nk=\"it's\"\r\n"},
        {"[s]\nk='open\n", "[s]\r\nk=\"open\"\r\n"},
        {"[s]\n=v\n", "[s]\r\n=\"v\"\r\n"},
        {"[s]\nk ; c =v\n", "[s]\r\nk ; c=\"v\"\r\n"},
        {"[s]\nk= # c\n", "[s]\r\n"},
        {"[s]\nk=", "[s]\r\nk=\"\"\r\n"},
        {"[s]k=1", "[s]\r\nk=\"1\"\r\n"},
        {"[s]\nk=1\n[broken\nj=2\n", "[s]\r\nk=\"1\"\r\n"},
        {"[ a b ]\r\n; c\r\n# d\r\nk\t=\tv \t\r\n", "[ a b ]\r\nk=\"v\"\r\n"},
        {"[s]\nno equals here", "[s]\r\n"},
        {"", ""},
        {"no section", ""},
    };
    for (const auto& c : cases) {
        IniFile ini;
        EXPECT_TRUE(ini.OpenFromText(c.in));
        std::string out = TextForm(ini);
        EXPECT_EQ(out, c.out) << c.in;
        // The size counts the bytes of the written form without a terminator, two for each line
        // end.
        EXPECT_EQ(ini.TextSize(), static_cast<int32_t>(out.size()));
    }
}

TEST(IniFileTest, LookupsAndConversions) {
    IniFile ini;
    ini.OpenFromText("[s]\nn= 42abc\nf=-1.5e1x\nw=word\nbig=99999999999\n[S]\nn=7\n", -1);  // length ignored: empty
    EXPECT_EQ(ini.Sections(), nullptr);
    // Opens the same object again, so the text must replace whatever it held before.
    ini.OpenFromText("[s]\nn= 42abc\nf=-1.5e1x\nw=word\nbig=99999999999\n[S]\nn=7\n");
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number.
    EXPECT_EQ(ini.ReadInt("s", "n", 5), 42);
    // Section names are case-sensitive, and so are keys: N below is not n.
    EXPECT_EQ(ini.ReadInt("S", "n", 5), 7);
    // The default is for missing keys only. This key exists, so text without digits counts as 0
    // and not as 5.
    EXPECT_EQ(ini.ReadInt("s", "w", 5), 0);
    EXPECT_EQ(ini.ReadInt("s", "N", 5), 5);
    EXPECT_EQ(ini.ReadInt("x", "n", 5), 5);
    // Numbers beyond the int32 range are held at its limit instead of wrapping round.
    EXPECT_EQ(ini.ReadInt("s", "big", 0), INT32_MAX);
    EXPECT_FLOAT_EQ(ini.ReadFloat("s", "f", 2.f), -15.f);
    EXPECT_FLOAT_EQ(ini.ReadFloat("s", "w", 2.f), 0.f);
    EXPECT_FLOAT_EQ(ini.ReadFloat("s", "none", 2.f), 2.f);
    EXPECT_STREQ(ini.ReadString("s", "w", "d"), "word");
    EXPECT_STREQ(ini.ReadString("s", "W", "d"), "d");
    EXPECT_STREQ(ini.ReadString(nullptr, nullptr, "d"), "d");
}

TEST(IniFileTest, ChangesAndDeletes) {
    IniFile ini;
    ini.OpenFromText("[a]\nx=1\n");
    EXPECT_FALSE(ini.Dirty());
    EXPECT_FALSE(ini.WriteString(nullptr, "k", "v"));
    EXPECT_FALSE(ini.WriteString("a", nullptr, "v"));
    // A null value is stored as empty text, while a null section or key is refused.
    EXPECT_TRUE(ini.WriteString("a", "x", nullptr));
    EXPECT_TRUE(ini.WriteString("a", "y", "2"));
    EXPECT_TRUE(ini.WriteString("b", "z", "3"));
    // SYSTEM_COMMAND is a reserved section for commands. The write reports success even for an
    // unknown key, but no such section is ever stored.
    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "other", "v"));
    EXPECT_EQ(ini.FindSection("SYSTEM_COMMAND"), nullptr);
    EXPECT_TRUE(ini.Dirty());
    // Changing x keeps its place, while the new key y and the new section b go to the front.
    EXPECT_EQ(TextForm(ini), "[b]\r\nz=\"3\"\r\n[a]\r\ny=\"2\"\r\nx=\"\"\r\n");
    EXPECT_FALSE(ini.Dirty());
    // Deleting something that is not there returns false and must not mark the file as changed, or
    // an untouched INI would be written again.
    EXPECT_FALSE(ini.DeleteKey("a", "nope"));
    EXPECT_FALSE(ini.DeleteSection("nope"));
    EXPECT_FALSE(ini.Dirty());
    EXPECT_TRUE(ini.DeleteKey("a", "y"));
    EXPECT_TRUE(ini.DeleteSection("b"));
    EXPECT_TRUE(ini.Dirty());
    EXPECT_EQ(TextForm(ini), "[a]\r\nx=\"\"\r\n");
}

struct IniFileSaveAreaTest : ::testing::Test {
    std::string previous, folder;
    void SetUp() override {
        previous = File_GetSaveArea();
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = (std::filesystem::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        File_SetSaveArea(folder.c_str());
    }
    void TearDown() override {
        // Queued writes must land before the save area changes and the folder goes, or a late one
        // could recreate files after the removal.
        FileWriter_WaitAll();
        File_SetSaveArea(previous.c_str());
        std::filesystem::remove_all(folder);
    }
    // Looks at the disk itself: queued writes land first.
    std::string Read(const std::string& name) {
        FileWriter_WaitAll();
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(IniFileSaveAreaTest, MissingFileThenChangeWritesIt) {
    IniFile ini;
    // A missing file gives false, yet the object stays usable: reads give defaults, and the name
    // is kept for a later write.
    EXPECT_FALSE(ini.Open("sub/dir/save.ini"));
    EXPECT_EQ(ini.ReadInt("a", "x", 9), 9);
    ini.WriteString("a", "x", "1");
    // Read gives empty text for a missing file, so this shows that the change is still in memory
    // only.
    EXPECT_EQ(Read("sub/dir/save.ini"), "");
    // This section, key and value together write the file at once, creating sub/dir on the way.
    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
    EXPECT_EQ(Read("sub/dir/save.ini"), "[a]\r\nx=\"1\"\r\n");
    for (const auto& e : std::filesystem::directory_iterator(folder + "/sub/dir"))
        EXPECT_EQ(e.path().filename(), "save.ini");  // no temporary file left

    IniFile again;
    EXPECT_TRUE(again.Open("sub/dir/save.ini"));
    EXPECT_EQ(again.ReadInt("a", "x", 9), 1);
    MemFree(again.GetText());   // unchanged: nothing written
    EXPECT_FALSE(IniFile::WriteFile("../escape.ini", "x", 1));
}

namespace {
// A disk flush that does not return until released.
std::atomic<bool> g_holdFlush{false};
// Atomic because the hook runs on the writer thread while the test resets and reads the count.
std::atomic<int> g_flushCalls{0};
int HeldFlush(int) {
    ++g_flushCalls;
    while (g_holdFlush) std::this_thread::yield();
    return 0;
}
}  // namespace

TEST_F(IniFileSaveAreaTest, AClosedFileReadsBackNewWhileItsFlushIsHeld) {
    // Set before the hook goes in, so that even the first flush is held.
    g_holdFlush = true;
    g_flushCalls = 0;
    File_SetSyncHook(HeldFlush);
    // The game's save: open, change, close (the close writes). With the flush
    // held, each close returns at once and the next open sees the new values.
    for (int value = 1; value <= 3; ++value) {
        IniFile ini;
        ini.Open("slot.ini");
        // The first pass finds no file and gets the default 0, which equals value - 1; later
        // passes must see what the pass before wrote.
        EXPECT_EQ(ini.ReadInt("a", "x", 0), value - 1);
        ini.WriteString("a", "x", std::to_string(value).c_str());
        // Asking for the text of a changed INI is what hands it to the writer.
        MemFree(ini.GetText());
    }
    // The release must come before the wait, which would otherwise never end. The hook is taken
    // out only when the queue is empty.
    g_holdFlush = false;
    FileWriter_WaitAll();
    File_SetSyncHook(nullptr);
    EXPECT_GE(g_flushCalls, 2);  // the file and its folder, at least once
    EXPECT_EQ(Read("slot.ini"), "[a]\r\nx=\"3\"\r\n");
}

TEST_F(IniFileSaveAreaTest, ATextFileClosedWhileItsFlushIsHeldReadsBackNew) {
    g_holdFlush = true;
    File_SetSyncHook(HeldFlush);
    // The game's slot write: file_text_open_write, write, close; then read back.
    for (const char* text : {"first", "second"}) {
        const int32_t w = TextFile_OpenWrite("slot.txt");
        // Text file slots are numbered from 1, so anything lower means the open failed.
        ASSERT_GE(w, 1);
        EXPECT_TRUE(TextFile_WriteString(w, text));
        TextFile_Close(w);
        const int32_t r = TextFile_OpenRead("slot.txt");
        ASSERT_GE(r, 1);
        std::string back;
        EXPECT_TRUE(TextFile_ReadString(r, &back));
        TextFile_Close(r);
        // The second pass must read "second" alone: opening for writing replaces the text of the
        // first pass, even if that is still on its way to the disk.
        EXPECT_EQ(back, text);
    }
    g_holdFlush = false;
    FileWriter_WaitAll();
    File_SetSyncHook(nullptr);
    EXPECT_EQ(Read("slot.txt"), "second");
}

// An INI opened from text has no file name, so GetText has nowhere to write the change.
TEST_F(IniFileSaveAreaTest, FromTextIsNeverWritten) {
    IniFile ini;
    ini.OpenFromText("[a]\nx=1\n");
    ini.WriteString("a", "x", "2");
    MemFree(ini.GetText());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
