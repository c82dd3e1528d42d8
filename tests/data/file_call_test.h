// A fixture for the file built-ins: temporary save and game folders beside a
// folder that stands for the rest of the disk, the file family registered,
// and every slot, search and INI closed after each test.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "data/file_builtins.h"
#include "data/ini_current.h"
#include "ds_test_calls.h"

class FileCallTest : public DsCallTest {
protected:
    void SetUp() override {
        DsCallTest::SetUp();
        InitFileFunctions();
        InitCsvFunctions();
        m_root = std::filesystem::temp_directory_path() / ("zivuzo_filecalls_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        m_save = m_root / "save";
        m_game = m_root / "game";
        m_outside = m_root / "outside";
        for (const auto& p : {m_save, m_game, m_outside}) std::filesystem::create_directories(p);
        File_SetSaveArea(m_save.c_str());
        File_SetBundleArea(m_game.c_str());
    }
    void TearDown() override {
        File_CloseAll();
        Ini_Close();
        FileWriter_WaitAll();
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        std::filesystem::remove_all(m_root);
        DsCallTest::TearDown();
    }
    static void Put(const std::filesystem::path& path, const std::string& content) {
        FileWriter_WaitAll();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Put and Get look at the disk itself: queued writes land first.
    static std::string Get(const std::filesystem::path& path) {
        FileWriter_WaitAll();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string DebugText() const { return m_console->Text(); }

    std::filesystem::path m_root, m_save, m_game, m_outside;
};
