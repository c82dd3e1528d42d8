// A Steam client for tests: it offers every interface, keeps cloud files,
// persona names, leaderboards and workshop items in memory, hands out
// increasing call handles, logs every call, and delivers the results and
// notices a test queues when the wrapper runs the callbacks. A test can take
// interfaces away, refuse start-up and make every asynchronous call fail.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/steam/steam_api.h"
#include "services/steam/steam_callbacks.h"

// Stands in for the whole client interface and records what the wrapper asks of it. An
// asynchronous method goes through Call, which logs it and hands out a handle; the test looks the
// handle up with CallsNamed, queues a result for it, and RunCallbacks later passes that to the
// object registered for the handle. Notices take the same queue but go to every object registered
// for their callback id. Nothing is answered by itself: a call without a queued result stays
// pending.
class SteamTestDouble : public SteamApi {
public:
    // ---- Configuration ----
    bool initSafe = true;
    bool loggedOn = true;
    bool asyncFails = false;  // every asynchronous call answers handle 0
    // The low 32 bits have their top bit set and the whole exceeds 2^53, so a wrapper that goes
    // through a signed 32-bit number or a double gives a visibly wrong id.
    uint64_t steamId = 0x01100001DEADBEEFull;
    uint32_t appId = 480;
    // Compared as whole strings with the version passed to GetInterface, so a near match takes
    // nothing away.
    std::set<std::string> missing;  // interface versions not offered
    // Contents may hold zero bytes, since sizes come from the string's length and not from a
    // terminator.
    std::map<std::string, std::string> files;
    std::map<uint64_t, std::string> personas;
    std::set<uint64_t> personasToFetch;  // names Steam has to fetch first
    std::map<std::string, uint64_t> boards;  // leaderboards Steam knows
    struct Item {
        uint32_t state = 4;
        std::string folder;
    };
    std::map<uint64_t, Item> installed;
    std::vector<uint64_t> subscribed;
    std::vector<SteamUGCDetails_t> queryResults;
    std::vector<LeaderboardEntry_t> entries;
    // Runs parallel to entries by index and may be shorter; an entry without a counterpart here
    // has its details left unwritten.
    std::vector<std::vector<int32_t>> entryDetails;

    // ---- What the wrapper did ----
    std::vector<std::string> calls;
    // Keeps its old value when asyncFails is set, as no handle is given out then.
    SteamAPICall_t lastCall = 0;
    std::map<SteamAPICall_t, std::string> callNames;
    std::vector<int32_t> uploadedDetails;  // details of the last upload
    int32_t lastUploadMethod = 0;

    size_t RegisteredCallbacks() const { return m_callbacks.size(); }
    size_t RegisteredResults() const { return m_results.size(); }
    // Handles of the calls of that name, oldest first.
    std::vector<SteamAPICall_t> CallsNamed(const std::string& name) const {
        std::vector<SteamAPICall_t> out;
        // The map is ordered by handle and handles only grow, which is what makes the result
        // oldest first.
        for (const auto& [call, n] : callNames)
            if (n == name) out.push_back(call);
        return out;
    }
    // Compares the whole text, not a prefix: "store 42" does not match a logged "store 420".
    bool Called(const std::string& text) const {
        for (const std::string& c : calls)
            if (c == text) return true;
        return false;
    }

    // Copies the result's bytes at once, so the caller's object may go away. The handle need not
    // be registered yet, but if it is still unregistered when RunCallbacks reaches it, the result
    // is dropped.
    template <class P>
    void QueueResult(SteamAPICall_t call, const P& result, bool ioFailure = false) {
        m_queue.push_back(Pending{true, call, 0, Bytes(result), ioFailure});
    }
    // The payload type supplies its own callback id, which selects the receivers at delivery time.
    template <class P>
    void QueueNotice(const P& notice) {
        m_queue.push_back(Pending{false, 0, P::k_iCallback, Bytes(notice), false});
    }

    // ---- Entry points ----
    bool InitSafe() override { return initSafe; }
    void RunCallbacks() override;
    void Shutdown() override { calls.push_back("Shutdown"); }
    // The insert leaves an existing entry alone, so an object registered twice keeps its first id
    // and still counts once.
    void RegisterCallback(CCallbackBase* c, int32_t id) override { m_callbacks.insert({c, id}); }
    void UnregisterCallback(CCallbackBase* c) override { m_callbacks.erase(c); }
    void RegisterCallResult(CCallbackBase* c, SteamAPICall_t call) override { m_results[call] = c; }
    // Removes the entry only while it belongs to this object; a late unregister must not take away
    // a handle that another object has since claimed.
    void UnregisterCallResult(CCallbackBase* c, SteamAPICall_t call) override {
        auto it = m_results.find(call);
        if (it != m_results.end() && it->second == c) m_results.erase(it);
    }
    bool HasClient() override { return true; }
    // One object plays every interface, so any version string not listed in missing is answered
    // with this object, even an unknown one.
    SteamApi* GetInterface(const char* version) override { return missing.count(version) ? nullptr : this; }

    // ---- User, friends, utils, apps ----
    bool BLoggedOn() override { return loggedOn; }
    uint64_t GetSteamID() override { return steamId; }
    void ActivateGameOverlay(const char* dialog) override { calls.push_back(std::string("overlay ") + dialog); }
    const char* GetPersonaName() override { return "Player One"; }
    // True means the name is not at hand and has to be fetched, so the caller must wait. False
    // means GetFriendPersonaName can be asked straight away.
    bool RequestUserInformation(uint64_t id, bool) override { return personasToFetch.count(id) != 0; }
    const char* GetFriendPersonaName(uint64_t id) override {
        auto it = personas.find(id);
        return it != personas.end() ? it->second.c_str() : "[unknown]";
    }
    void ActivateGameOverlayToStore(uint32_t app, int32_t) override {
        calls.push_back("store " + std::to_string(app));
    }
    bool IsOverlayEnabled() override { return true; }
    uint32_t GetAppID() override { return appId; }
    const char* GetCurrentGameLanguage() override { return "english"; }
    const char* GetAvailableGameLanguages() override { return "english,spanish"; }

    // ---- Remote storage ----
    bool FileForget(const char*) override { return true; }
    // Replaces the old contents entirely and reads exactly size bytes from data, so the wrapper
    // must already have checked that size does not exceed the data.
    bool FileWrite(const char* name, const void* data, int32_t size) override {
        files[name] = std::string(static_cast<const char*>(data), static_cast<size_t>(size));
        calls.push_back(std::string("write ") + name + " " + std::to_string(size));
        return true;
    }
    bool SetSyncPlatforms(const char*, uint32_t) override { return true; }
    // Copies at most the stored length and adds no terminator. Asking for 10 bytes of "abc"
    // returns 3 and leaves the other 7 untouched; a missing file returns 0.
    int32_t FileRead(const char* name, void* data, int32_t size) override {
        auto it = files.find(name);
        if (it == files.end()) return 0;
        const int32_t n = std::min<int32_t>(size, static_cast<int32_t>(it->second.size()));
        std::memcpy(data, it->second.data(), static_cast<size_t>(n));
        return n;
    }
    bool FileExists(const char* name) override { return files.count(name) != 0; }
    // A missing file and an empty one both give 0; FileExists tells them apart.
    int32_t GetFileSize(const char* name) override {
        auto it = files.find(name);
        return it != files.end() ? static_cast<int32_t>(it->second.size()) : 0;
    }
    bool GetQuota(int32_t* total, int32_t* available) override {
        *total = 1000;
        *available = 600;
        return true;
    }
    SteamAPICall_t FileShare(const char* name) override { return Call(std::string("share ") + name); }
    // Only file, preview and title go into the logged name, joined by bars, so tests cannot tell
    // calls apart by description or tags.
    SteamAPICall_t PublishWorkshopFile(const char* file, const char* preview, uint32_t, const char* title,
                                       const char*, int32_t, const char* const*, int32_t, int32_t) override {
        return Call(std::string("publish ") + file + "|" + preview + "|" + title);
    }
    SteamAPICall_t UGCDownloadToLocation(uint64_t, const char* path, uint32_t) override {
        return Call(std::string("download ") + path);
    }

    // ---- Screenshots ----
    void HookScreenshots(bool) override { calls.push_back("hook screenshots"); }
    uint32_t AddScreenshotToLibrary(const char* path, const char*, int32_t w, int32_t h) override {
        calls.push_back(std::string("screenshot ") + path + " " + std::to_string(w) + "x" + std::to_string(h));
        return 77;
    }

    // ---- UGC ----
    SteamAPICall_t CreateItem(uint32_t app, int32_t) override { return Call("create " + std::to_string(app)); }
    SteamAPICall_t SubscribeItem(uint64_t item) override { return Call("subscribe " + std::to_string(item)); }
    bool SetItemTags(uint64_t, const char* const* tags, int32_t count) override {
        std::string text = "tags";
        // Tags are joined with single spaces: two tags a and b log as "tags a b", and a count of 0
        // logs just "tags".
        for (int32_t i = 0; i < count; ++i) text += std::string(" ") + tags[i];
        calls.push_back(text);
        return true;
    }
    uint32_t GetNumSubscribedItems() override { return static_cast<uint32_t>(subscribed.size()); }
    // Writes no more than max ids and returns how many were written, which may be fewer than the
    // number subscribed.
    uint32_t GetSubscribedItems(uint64_t* ids, uint32_t max) override {
        uint32_t n = 0;
        for (; n < max && n < subscribed.size(); ++n) ids[n] = subscribed[n];
        return n;
    }
    uint32_t GetItemState(uint64_t item) override {
        auto it = installed.find(item);
        return it != installed.end() ? it->second.state : 0;
    }
    // An item that is not installed returns false with the outputs untouched. The folder is cut to
    // fit folderSize, terminator included.
    bool GetItemInstallInfo(uint64_t item, uint64_t* size, char* folder, uint32_t folderSize, uint32_t*) override {
        auto it = installed.find(item);
        if (it == installed.end()) return false;
        *size = 1234;
        std::snprintf(folder, folderSize, "%s", it->second.folder.c_str());
        return true;
    }
    // Every query gets the same handle, so two open queries cannot be told apart in the log by
    // their handle.
    uint64_t CreateQueryAllUGCRequest(int32_t, int32_t, uint32_t, uint32_t consumer, uint32_t page) override {
        calls.push_back("query all " + std::to_string(consumer) + " " + std::to_string(page));
        return 9000;
    }
    SteamAPICall_t SendQueryUGCRequest(uint64_t query) override { return Call("send query " + std::to_string(query)); }
    // The query handle is ignored and queryResults serves them all; an index past the end returns
    // false and leaves details as they were.
    bool GetQueryUGCResult(uint64_t, uint32_t index, SteamUGCDetails_t* details) override {
        if (index >= queryResults.size()) return false;
        *details = queryResults[index];
        return true;
    }
    bool ReleaseQueryUGCRequest(uint64_t query) override {
        calls.push_back("release " + std::to_string(query));
        return true;
    }

    // ---- User stats ----
    bool RequestCurrentStats() override {
        calls.push_back("request stats");
        return true;
    }
    bool StoreStats() override {
        calls.push_back("store stats");
        return true;
    }
    bool SetAchievement(const char* name) override {
        calls.push_back(std::string("achieve ") + name);
        return true;
    }
    // Logs the search without looking in boards; whether the leaderboard was found is decided by
    // the result the test queues.
    SteamAPICall_t FindLeaderboard(const char* name) override { return Call(std::string("find ") + name); }
    SteamAPICall_t FindOrCreateLeaderboard(const char* name, int32_t, int32_t) override {
        return Call(std::string("find or create ") + name);
    }
    // The loop binds by reference, so the returned pointer refers to the map's own key and stays
    // valid while that entry exists.
    const char* GetLeaderboardName(uint64_t board) override {
        for (const auto& [name, handle] : boards)
            if (handle == board) return name.c_str();
        return "";
    }
    // Keeps a copy of the details and the method for the test, since the logged text carries only
    // the board's name and the score.
    SteamAPICall_t UploadLeaderboardScore(uint64_t board, int32_t method, int32_t score, const int32_t* details,
                                          int32_t count) override {
        uploadedDetails.assign(details, details + count);
        lastUploadMethod = method;
        return Call("upload " + std::string(GetLeaderboardName(board)) + " " + std::to_string(score));
    }
    SteamAPICall_t DownloadLeaderboardEntries(uint64_t board, int32_t type, int32_t start, int32_t end) override {
        // Board "Best" with type 1 and range 1 to 10 is logged as "download scores Best 1 1 10".
        return Call("download scores " + std::string(GetLeaderboardName(board)) + " " + std::to_string(type) + " " +
                    std::to_string(start) + " " + std::to_string(end));
    }
    bool GetDownloadedLeaderboardEntry(uint64_t, int32_t index, LeaderboardEntry_t* entry, int32_t* details,
                                       int32_t max) override {
        if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
        *entry = entries[index];
        if (static_cast<size_t>(index) < entryDetails.size()) {
            const auto& d = entryDetails[index];
            // Stops at whichever is shorter, the caller's array or the stored details; slots
            // beyond the stored ones are not cleared.
            for (int32_t i = 0; i < max && i < static_cast<int32_t>(d.size()); ++i) details[i] = d[i];
        }
        return true;
    }

private:
    // Holds either kind of delivery: a result is addressed by call and uses ioFailure, a notice is
    // addressed by callbackId and leaves those two at 0 and false.
    struct Pending {
        bool result;
        SteamAPICall_t call;
        int32_t callbackId;
        std::vector<uint8_t> bytes;
        bool ioFailure;
    };
    // Takes a plain byte copy, so P has to be a flat struct; a pointer inside it would be copied
    // as an address, not followed.
    template <class P>
    static std::vector<uint8_t> Bytes(const P& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        return std::vector<uint8_t>(p, p + sizeof(P));
    }
    // The attempt is logged before asyncFails is looked at, so a failing call shows up in calls
    // and Called but has no handle and is absent from CallsNamed.
    SteamAPICall_t Call(const std::string& name) {
        calls.push_back(name);
        if (asyncFails) return 0;
        lastCall = ++m_nextCall;
        callNames[lastCall] = name;
        return lastCall;
    }

    // Incremented before use, so the first handle is 1001, and 0 stays free to mean that the call
    // failed.
    SteamAPICall_t m_nextCall = 1000;
    std::map<CCallbackBase*, int32_t> m_callbacks;
    std::map<SteamAPICall_t, CCallbackBase*> m_results;
    std::vector<Pending> m_queue;
};

// Delivers in the order of queuing, results and notices mixed. A result goes to the one object
// waiting for its handle and is used up; a notice goes to all objects registered for its id at
// that moment.
inline void SteamTestDouble::RunCallbacks() {
    // What is queued while delivering waits for the next run.
    std::vector<Pending> due;
    // The swap leaves m_queue empty and lets callbacks add to it without disturbing the loop over
    // due.
    due.swap(m_queue);
    for (Pending& p : due) {
        if (p.result) {
            auto it = m_results.find(p.call);
            if (it == m_results.end()) continue;
            CCallbackBase* target = it->second;
            // Removed before Run, so the callback may destroy its object or register for a new
            // handle, and the same handle cannot be answered twice.
            m_results.erase(it);
            target->Run(p.bytes.data(), p.ioFailure, p.call);
            continue;
        }
        // The receivers are gathered first because a callback may register or unregister objects,
        // which could invalidate an iterator into m_callbacks.
        std::vector<CCallbackBase*> targets;
        for (const auto& [c, id] : m_callbacks)
            if (id == p.callbackId) targets.push_back(c);
        // The lookup ahead of each Run skips an object that an earlier receiver of the same notice
        // has unregistered and perhaps destroyed.
        for (CCallbackBase* c : targets)
            if (m_callbacks.count(c)) c->Run(p.bytes.data(), false, 0);
    }
}
