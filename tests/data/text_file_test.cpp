// file_text_*, the older single-file interface and the buffered handles.
#include <gtest/gtest.h>

#include "data/file_handle.h"
#include "file_call_test.h"

namespace {

using FileText = FileCallTest;

// Text files are written and read through three layers: the slot built-ins, the older interface
// with one current file and no slot, and the LoadSave handles. Writes land in the save folder,
// while reads can also find files in the game folder. A slot is opened, used in the direction it
// was opened for, and closed; its content reaches the disk at the close. Misuse is checked through
// the script error text, and failed opens through the console text.
TEST_F(FileText, WritesCrLfLinesAndReadsThemBack) {
    double slot = Num("file_text_open_write", {"notes/log.txt"});
    ASSERT_EQ(slot, 1);
    Call("file_text_write_string", {slot, "a"});
    Call("file_text_writeln", {slot});
    Call("file_text_write_real", {slot, 1.5});
    EXPECT_FALSE(std::filesystem::exists(m_save / "notes/log.txt"));  // reaches the disk on close
    Call("file_text_close", {slot});
    // The line end is written as CR LF, and write_real puts a space after the number.
    EXPECT_EQ(Get(m_save / "notes/log.txt"), "a\r\n1.5 ");

    slot = Num("file_text_open_read", {"notes/log.txt"});
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(Call("file_text_read_string", {slot}).text(), "a");
    // read_string stopped before the CR LF, so the slot stands at a line end; readln then returns
    // just those two characters.
    EXPECT_EQ(Num("file_text_eoln", {slot}), 1);
    EXPECT_EQ(Call("file_text_readln", {slot}).text(), "\r\n");
    EXPECT_EQ(Num("file_text_eof", {slot}), 0);
    EXPECT_EQ(Num("file_text_read_real", {slot}), 1.5);
    EXPECT_EQ(Num("file_text_eof", {slot}), 0);  // the trailing space is left
    EXPECT_EQ(Call("file_text_readln", {slot}).text(), " ");
    EXPECT_EQ(Num("file_text_eof", {slot}), 1);
    // At the end of the file reads give an empty string or 0 and raise no error.
    EXPECT_EQ(Call("file_text_read_string", {slot}).text(), "");
    EXPECT_EQ(Num("file_text_read_real", {slot}), 0);
    Call("file_text_close", {slot});
}

TEST_F(FileText, ConvertsOnlyBareLineFeeds) {
    LoadSaveFile* h = LoadSave_FOpen("conv.txt", "w");
    ASSERT_NE(h, nullptr);
    // Seven characters go in. The two bare line feeds, one of them at the very start, each gain a
    // CR and the existing CR LF stays, so nine bytes are written and nine is the answer.
    EXPECT_EQ(LoadSave_FWriteText(h, "\na\nb\r\nc"), 9u);
    EXPECT_EQ(LoadSave_FWriteText(h, ""), 0u);
    EXPECT_TRUE(LoadSave_FClose(h));
    EXPECT_EQ(Get(m_save / "conv.txt"), "\r\na\r\nb\r\nc");
}

TEST_F(FileText, SkipsAByteOrderMarkOnlyInTextMode) {
    Put(m_game / "bom.txt", "\xEF\xBB\xBFhi");
    double slot = Num("file_text_open_read", {"bom.txt"});
    EXPECT_EQ(Call("file_text_read_string", {slot}).text(), "hi");
    Call("file_text_close", {slot});
    LoadSaveFile* h = LoadSave_FOpen("bom.txt", "rb");
    ASSERT_NE(h, nullptr);
    // In binary mode the position starts at 0 with the mark unread, so the first character is
    // 0xEF. It comes back as a signed byte, -17.
    EXPECT_EQ(LoadSave_FTell(h), 0);
    EXPECT_EQ(LoadSave_FGetC(h), static_cast<int8_t>(0xEF));
    LoadSave_FClose(h);  // read-only: nothing written
    EXPECT_FALSE(std::filesystem::exists(m_save / "bom.txt"));
}

TEST_F(FileText, AppendToAGameFileWritesTheSaveCopyUnderTheNameAsGiven) {
    Put(m_game / "level_notes.txt", "shipped\r\n");
    // The name differs from the shipped file in case and in a space for an underscore, yet finds
    // it. The old content is carried into the save copy, which keeps the name as the script
    // spelled it.
    double slot = Num("file_text_open_append", {"Level Notes.txt"});
    ASSERT_GE(slot, 1);
    Call("file_text_write_string", {slot, "added"});
    Call("file_text_close", {slot});
    EXPECT_EQ(Get(m_save / "Level Notes.txt"), "shipped\r\nadded");
    EXPECT_EQ(Get(m_game / "level_notes.txt"), "shipped\r\n");

    // Opened again by its real name, the changed copy is read, not the shipped one.
    slot = Num("file_text_open_read", {"Level Notes.txt"});
    EXPECT_EQ(Call("file_text_readln", {slot}).text(), "shipped\r\n");
    // The last line has no line end, so readln returns it bare.
    EXPECT_EQ(Call("file_text_readln", {slot}).text(), "added");
    Call("file_text_close", {slot});

    // a+ on a missing file: an empty handle whose content becomes the file.
    slot = Num("file_text_open_append", {"fresh.txt"});
    Call("file_text_write_string", {slot, "x"});
    Call("file_text_close", {slot});
    EXPECT_EQ(Get(m_save / "fresh.txt"), "x");
}

TEST_F(FileText, SlotFailuresReportAndChangeNothing) {
    // Slots are handed out from 1 upwards and 31 can be open at once; the next open answers -1
    // with an error.
    for (int i = 1; i <= 31; ++i) ASSERT_EQ(Num("file_text_open_from_string", {"x"}), i);
    EXPECT_EQ(Num("file_text_open_from_string", {"x"}), -1);
    EXPECT_NE(TakeError().find("Cannot open another file (maximum exceeded)."), std::string::npos);
    for (int i = 1; i <= 31; ++i) Call("file_text_close", {double(i)});

    // Slot 0 is outside the range and raises an error. Slot 5 is a valid number that was already
    // closed, and closing it again is silent.
    Call("file_text_close", {0.0});
    EXPECT_NE(TakeError().find("Trying to close text file that has not been opened."), std::string::npos);
    Call("file_text_close", {5.0});
    EXPECT_EQ(TakeError(), "");

    double w = Num("file_text_open_write", {"w.txt"});
    // The result is preset to 7, so finding 7 afterwards proves that the failed read left it
    // untouched.
    Val r = CallWith(Val(7.0), "file_text_read_string", {w});
    EXPECT_NE(TakeError().find("File is not opened for reading."), std::string::npos);
    EXPECT_EQ(r.raw().val, 7.0);  // no result set
    // A slot opened from a string can be read but not written; the refused write does not disturb
    // its text, as the readln below shows.
    double s = Num("file_text_open_from_string", {"line"});
    Call("file_text_write_string", {s, "z"});
    EXPECT_NE(TakeError().find("File not opened for writing."), std::string::npos);
    EXPECT_EQ(Call("file_text_readln", {s}).text(), "line");

    // A number in place of the string is reported on the console and not as a script error.
    EXPECT_EQ(Num("file_text_open_from_string", {3.0}), -1);
    EXPECT_NE(DebugText().find("ERROR!!! :: wrong type for filename"), std::string::npos);
    EXPECT_EQ(Num("file_text_open_read", {"missing.txt"}), -1);
    EXPECT_NE(DebugText().find("ERROR!!! :: Failed to open file: missing.txt"), std::string::npos);
}

TEST_F(FileText, OlderInterfaceReadsAndWritesInTheSaveArea) {
    Call("file_open_write", {"old/plain.txt"});
    Call("file_write_string", {"abc"});
    Call("file_writeln", {});
    Call("file_write_real", {2.5});
    Call("file_close", {});
    // Unlike the slot functions, this interface ends lines with a bare line feed and writes reals
    // ten characters wide with four decimals: four spaces and then 2.5000.
    EXPECT_EQ(Get(m_save / "old/plain.txt"), "abc\n    2.5000");

    Call("file_open_append", {"old/plain.txt"});
    Call("file_write_string", {"!"});
    Call("file_close", {});
    Call("file_open_read", {"old/plain.txt"});
    EXPECT_EQ(Num("file_eof", {}), 0);
    EXPECT_EQ(Call("file_read_string", {}).text(), "abc");  // the line end is read too
    // Reading the number skips the padding in front and stops before the appended "!", which is
    // left for readln.
    EXPECT_EQ(Num("file_read_real", {}), 2.5);
    EXPECT_EQ(Call("file_readln", {}).text(), "!");
    EXPECT_EQ(Num("file_eof", {}), 1);
    Call("file_write_string", {"x"});
    EXPECT_NE(TakeError().find("File not opened for writing."), std::string::npos);
    Call("file_close", {});
    // With the file closed there is no current file, so the read raises an error.
    Call("file_read_string", {});
    EXPECT_NE(TakeError().find("File not opened for reading."), std::string::npos);
    Call("file_open_write", {Val()});
    EXPECT_NE(TakeError().find("Error opening file for writing."), std::string::npos);
}

// A read that meets a zero byte: the script's string ends before it (as every
// string value does), the read goes on past it, and the console says so once
// per opened file, naming it, for each reader; a file without one says
// nothing.
TEST_F(FileText, ReadsThatMeetAZeroByteSaySo) {
    // The length is passed because the literal holds zero bytes and would otherwise end at "ab".
    Put(m_save / "zero.txt", std::string("ab\0cd\nef\0\ngh", 12));
    Put(m_save / "clean.txt", "ab\ncd");
    // The first line, "ab", a zero byte and "cd", gives "ab", and the next read continues after
    // "cd". file_text_read_string leaves the line feed, so its second read is empty;
    // file_read_string takes it and goes on to "ef".
    const struct {
        const char* open;
        const char* read;
        const char* close;
        const char* first;   // the first read's string
        const char* second;  // the second read's string
        const char* clean;   // the first read of the file without a zero byte
    } cases[] = {
        {"file_text_open_read", "file_text_readln", "file_text_close", "ab", "ef", "ab\n"},
        {"file_text_open_read", "file_text_read_string", "file_text_close", "ab", "", "ab"},
        {"file_open_read", "file_readln", "file_close", "ab", "ef", "ab\n"},
        {"file_open_read", "file_read_string", "file_close", "ab", "ef", "ab"},  // takes the line end too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        for (const char* name : {"zero.txt", "clean.txt"}) {
            const bool zero = std::string(name) == "zero.txt";
            // The console text piles up over the whole test, so each pass looks just at what was
            // added after this point.
            const size_t before = DebugText().size();
            const bool single = std::string(c.open) == "file_open_read";
            // The older interface has no slot; 0.0 fills the variable and is not passed on.
            const double slot = single ? (Call(c.open, {name}), 0.0) : Num(c.open, {name});
            const auto read = [&] { return single ? Call(c.read, {}) : Call(c.read, {slot}); };
            const Val first = read();
            const Val second = read();
            if (single) Call(c.close, {}); else Call(c.close, {slot});
            const std::string said = DebugText().substr(before);
            if (!zero) {
                EXPECT_EQ(first.text(), std::string(c.clean));
                EXPECT_EQ(said.find("zero byte"), std::string::npos) << said;
                continue;
            }
            EXPECT_EQ(first.text(), std::string(c.first));
            EXPECT_EQ(second.text(), std::string(c.second));
            const std::string line = std::string(c.read) + ": ";
            EXPECT_NE(said.find(line), std::string::npos) << said;
            EXPECT_NE(said.find("zero.txt holds a zero byte; the text read ends before it"), std::string::npos) << said;
            // Searches for a second mention behind the first. With no mention at all, npos + 1
            // wraps to 0 and this check passes, so the two checks above have to catch that case.
            EXPECT_EQ(said.find("zero byte", said.find("zero byte") + 1), std::string::npos) << "said once: " << said;
        }
    }
}

}  // namespace
