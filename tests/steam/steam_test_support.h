// A fixture for the Steam tests: runtime errors recorded, a scratch save
// area, game folder and program folder, the steam_ built-ins registered into
// a fresh table, and the answers posted as asynchronous events read back as
// plain key/value tables.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/mutex.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"
#include "gamedata/general_info.h"
#include "platform/http_requests.h"
#include "script/script_test_support.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "services/steam/steam.h"
#include "steam_test_double.h"

// One answer map: key -> "text", a number printed with %g, or "int64:N",
// and the nested result maps of a "results_list".
struct SteamAnswer {
    int32_t sub = 0;
    std::map<std::string, std::string> keys;
    std::vector<std::map<std::string, std::string>> results;
    // An absent key reads as "<missing>", so a failed comparison shows the difference between a
    // key never written and one holding an empty text. The lookup adds nothing to the map.
    std::string operator[](const std::string& key) const {
        auto it = keys.find(key);
        return it != keys.end() ? it->second : "<missing>";
    }
    bool Has(const std::string& key) const { return keys.count(key) != 0; }
};

// The kind stays visible in the text: a whole real such as 2.0 prints as "2", while a 64-bit 2
// prints as "int64:2", so a test also notices when a value changes kind. Seventeen significant
// digits keep different doubles apart.
inline std::string SteamValueText(const RValue& v) {
    char buffer[64];
    switch (v.Kind()) {
        case VALUE_STRING: return RValue_GetString(&v) != nullptr ? RValue_GetString(&v) : "";
        case VALUE_INT64: return "int64:" + std::to_string(v.v64);
        case VALUE_REAL: std::snprintf(buffer, sizeof buffer, "%.17g", v.val); return buffer;
        default: return "<kind " + std::to_string(v.Kind()) + ">";
    }
}

// A map id that finds nothing gives the same empty result as a map without entries. Keys are
// compared by their text, so two keys that print alike would leave only the later one.
inline std::map<std::string, std::string> SteamMapKeys(int32_t id) {
    std::map<std::string, std::string> keys;
    CDS_Map* map = DS_GetMap(id);
    if (map == nullptr) return keys;
    for (CDS_MapNode* n = map->FirstNode(); n != nullptr; n = map->NextNode(n))
        keys[SteamValueText(n->m_entry.m_key)] = SteamValueText(n->m_entry.m_value);
    return keys;
}

// The usual order in a test is StartWith, a built-in call, a result or notice queued on the
// double, Steam_Process to deliver it, then TakeAnswers to read what the script would receive.
class SteamTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // The process id and the test name together keep test programs running at the same time
        // out of each other's folders.
        m_root = std::filesystem::temp_directory_path() /
                 ("zivuzo_steam_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        for (const char* folder : {"save", "game", "program"}) std::filesystem::create_directories(m_root / folder);
        File_SetSaveArea((m_root / "save").string().c_str());
        File_SetBundleArea((m_root / "game").string().c_str());
        Steam_SetProgramFolder((m_root / "program").string().c_str());
        Steam_SetAppId(0);
        g_GeneralInfo.steamAppId = 0;
        Function_Free();
    }
    void TearDown() override {
        // The reset runs while the double is still installed. The double is a member of the
        // derived fixture and is destroyed after TearDown, so the pointer to it has to be dropped
        // here.
        Steam_ResetForTests();
        Steam_UseApi(nullptr);
        Steam_SetAppId(0);
        Steam_SetProgramFolder(nullptr);
        HttpRequests_FreeAll();
        FilePathList_Clear(&g_FileReadList);
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        std::filesystem::remove_all(m_root);
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    // Registers the built-ins with Steam started on the double (app id 480).
    void StartWith(SteamTestDouble& client) {
        // The double and the app id must be in place before registration, which already asks the
        // client for its subscribed items. Whatever Steam should know from the start is set on the
        // double before this call.
        Steam_UseApi(&client);
        g_GeneralInfo.steamAppId = 480;
        InitSteamFunctions();
    }
    // Every finished record in list order, as the asynchronous phase takes them.
    std::vector<SteamAnswer> TakeAnswers() {
        std::vector<SteamAnswer> answers;
        Mutex& http = HttpRequests_Mutex();
        http.Lock();
        // `at` points to the link that leads to the current record, so the head and a middle
        // record are unlinked alike. With A finished, B pending and C finished, A is taken and the
        // head becomes B, `at` moves to B's link, and C is taken, leaving B listed.
        for (HTTP_REQ_CONTEXT** at = &g_pHttpRequestHead; *at != nullptr;) {
            HTTP_REQ_CONTEXT* record = *at;
            if (record->m_state != HTTP_REQ_COMPLETE) {
                at = &record->m_pNext;
                continue;
            }
            *at = record->m_pNext;
            int32_t map = -1;
            SteamAnswer answer;
            answer.sub = record->m_pProcess(record, record->m_pUserData, &map);
            // Everything is copied into plain strings before the map is destroyed, and the nested
            // results have to be read while the outer map still exists.
            answer.keys = SteamMapKeys(map);
            ReadResults(map, &answer);
            DS_DestroyMapById(map);
            if (record->m_pCleanup != nullptr) record->m_pCleanup(record);
            delete record;
            answers.push_back(answer);
        }
        http.Unlock();
        return answers;
    }
    std::string ConsoleText() const { return m_console->Text(); }
    void ClearConsole() { m_console->m_text[0] = '\0'; }
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    size_t Count(const std::string& text) const {
        const std::string all = ConsoleText();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
    // The parent folder must already exist, because the stream does not create it. The file is
    // closed on return, so its bytes can be read at once.
    void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::filesystem::path m_root;

private:
    // The list is stored under its key as a numeric id, and its elements are map ids in turn.
    // Without that key the results stay empty.
    static void ReadResults(int32_t mapId, SteamAnswer* answer) {
        CDS_Map* map = DS_GetMap(mapId);
        if (map == nullptr) return;
        Val key("results_list");
        const CDS_MapEntry* e = map->Find(&key.raw());
        if (e == nullptr) return;
        CDS_List* list = g_DsTables.lists.Get(static_cast<int32_t>(RValue_ToReal(&e->m_value)));
        if (list == nullptr) return;
        for (int32_t i = 0; i < list->Size(); ++i)
            answer->results.push_back(SteamMapKeys(static_cast<int32_t>(RValue_ToReal(list->Get(i)))));
    }
};
