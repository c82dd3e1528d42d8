// A fixture for the platform-service tests: runtime errors recorded, the
// library's built-ins registered alone into a fresh table, and a scratch
// save area.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "script/script_test_support.h"
#include "script/vm/builtin_functions.h"
#include "services/zoko_library.h"

// Tests reach the disk through m_root, with "save" as the save area and "game" as the bundle area
// below it. A derived fixture must call this SetUp first and this TearDown last.
class ServicesTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // The process id and the test name make the directory unique, so tests running side by
        // side in several processes don't share files. Leftovers under the same name are removed
        // before use.
        m_root = std::filesystem::temp_directory_path() /
                 ("zivuzo_services_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "save");
        std::filesystem::create_directories(m_root / "game");
        File_SetSaveArea((m_root / "save").string().c_str());
        File_SetBundleArea((m_root / "game").string().c_str());
        Function_Free();
        InitZokoFunctions();
    }
    void TearDown() override {
        // Queued saves must finish before the areas are unset and the directory is deleted, or a
        // late write could meet a path that is gone.
        FileWriter_WaitAll();
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        std::filesystem::remove_all(m_root);
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    // WriteFile and ReadFile work on the disk itself: queued saves land first.
    void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        FileWriter_WaitAll();
        // Opening truncates an existing file. The directory must exist already, and the stream
        // closes on return, so the bytes can be read by the next call.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string ReadFile(const std::filesystem::path& path) {
        FileWriter_WaitAll();
        std::ifstream in(path, std::ios::binary);
        // The marker tells a missing file from an empty one, which gives "".
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
    }
    std::string ConsoleText() const { return m_console->Text(); }
    std::filesystem::path m_root;
};
