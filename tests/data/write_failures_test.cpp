// Every kind of file the data built-ins write, cut short in every way (a size
// limit, a full disk, a read-only disk, the folder replaced by a file): the
// built-in answers the failure where it has an answer, the failure is printed
// on stderr, a later read gives the old file on the disk and the old file is
// whole, with no temporary file beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "file_call_test.h"
#include "support/cut_writes.h"

namespace write_failures_test {

class WriteFailures : public FileCallTest {
protected:
    void SetUp() override {
        FileCallTest::SetUp();
        InitBufferFunctions();
    }
    void TearDown() override {
        Buffer_FreeAll();
        FileCallTest::TearDown();
    }
};

TEST_F(WriteFailures, AWriteCutShortIsNeverReportedAsMade) {
    using cut_writes::Way;
    const char* name = "cut/slot.dat";
    // The old and the new bytes; file_copy copies them from these files.
    auto bytes = [](bool fresh) { return fresh ? std::string(64, 'n') : std::string("old"); };
    auto source = [](bool fresh) { return fresh ? "fresh.src" : "old.src"; };
    const struct {
        const char* kind;
        bool hasAnswer;
        std::function<bool(bool fresh)> write;
    } kinds[] = {
        {"ini_close", false,
         [&](bool fresh) {
             Call("ini_open", {name});
             Call("ini_write_string", {"section", "key", bytes(fresh).c_str()});
             Call("ini_close");
             return true;
         }},
        {"file_text_close", false,
         [&](bool fresh) {
             const double f = Num("file_text_open_write", {name});
             Call("file_text_write_string", {f, bytes(fresh).c_str()});
             Call("file_text_close", {f});
             return true;
         }},
        {"file_bin_close", false,
         [&](bool fresh) {
             const double f = Num("file_bin_open", {name, 1.0});
             for (char c : bytes(fresh)) Call("file_bin_write_byte", {f, static_cast<double>(static_cast<uint8_t>(c))});
             Call("file_bin_close", {f});
             return true;
         }},
        {"buffer_save", false,
         [&](bool fresh) {
             const double b = Num("buffer_create", {1.0, static_cast<double>(BUFFER_GROW), 1.0});
             Call("buffer_write", {b, static_cast<double>(BUFFER_TEXT), bytes(fresh).c_str()});
             Call("buffer_save", {b, name});
             Call("buffer_delete", {b});
             return true;
         }},
        {"file_copy", true, [&](bool fresh) { return Num("file_copy", {source(fresh), name}) == 0; }},
        {"ds_map_secure_save", true,
         [&](bool fresh) {
             const double m = Num("ds_map_create");
             Call("ds_map_add", {m, "key", bytes(fresh).c_str()});
             const double r = Num("ds_map_secure_save", {m, name});
             Call("ds_map_destroy", {m});
             return r == 0;
         }},
    };
    std::string skipped;
    for (Way way : {Way::SizeLimit, Way::FullDisk, Way::ReadOnlyDisk, Way::FolderIsAFile}) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(kind.kind);
            for (bool fresh : {false, true}) Put(m_save / source(fresh), bytes(fresh));
            cut_writes::Write w{kind.write, [&] { return cut_writes::ReadByName(name); }, kind.hasAnswer};
            cut_writes::ExpectCutShort(way, m_save / name, w, &skipped);
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

}  // namespace write_failures_test
