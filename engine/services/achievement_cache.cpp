// The achievement cache: the pending-post list, its file and its poster.
#include "services/achievement_cache.h"

#include <cstring>
#include <vector>

#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "base/mutex.h"

namespace achievement_cache_detail {

// Keeps a doubly linked list of posts, mirrors it to a save file, and feeds it to a table of
// platform functions whose defaults do nothing. AchievementCache_Add, AchievementCache_Remove and
// the re-queuing of a failed post each rewrite the whole file. AchievementCache_Process runs a
// small state machine over the head entry: it hands the post over, then waits until
// AchievementCache_SetState reports success or failure. The list ends, the count, the state and
// the current entry are globals shared by these functions. A load fills only an empty list, so it
// has to come before the first add.
const char* PlayerName() { return "player"; }
bool No() { return false; }
int32_t Zero() { return 0; }
void Nothing() {}
int32_t PostNothing(int32_t, const char*, float) { return 0; }
int32_t PostScoreNothing(int32_t, const char*, int32_t) { return 0; }
void NameFloat(const char*, const float*) {}
void NameInt(const char*, const int32_t*) {}
void Name(const char*) {}
void TwoNames(const char*, const char*) {}

AchievementCacheEntry* g_head = nullptr;
AchievementCacheEntry* g_tail = nullptr;
int32_t g_count = 0;
int32_t g_state = kPostIdle;
// The entry handed to the platform and not yet settled. It points into the list and owns nothing,
// so it has to be cleared when that entry is freed.
AchievementCacheEntry* g_current = nullptr;
int32_t g_backOff = 0;
bool g_available = false;

Mutex& Lock() {
    static Mutex mutex("comsachievementcache");
    return mutex;
}

// Returns an entry that is in no list yet. A null name is stored as an empty one, and a single
// MemFree on the entry releases the name too.
AchievementCacheEntry* Make(int32_t kind, const char* name, uint32_t value) {
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    // One block: the entry, then its name.
    auto* e = static_cast<AchievementCacheEntry*>(MemAlloc(sizeof(AchievementCacheEntry) + length + 1));
    e->next = e->prev = nullptr;
    e->kind = kind;
    e->name = reinterpret_cast<char*>(e + 1);
    if (length > 0) std::memcpy(e->name, name, length);
    e->name[length] = '\0';
    e->value = value;
    return e;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Appends without saving.
bool AddEntry(int32_t kind, const char* name, uint32_t value) {
    // The test runs before the append: with 2048 entries one more still goes in, and at 2049 the
    // add is refused.
    if (g_count > kAchievementCacheLimit) return false;
    AchievementCache_Append(Make(kind, name, value));
    return true;
}

void FreeAll() {
    for (AchievementCacheEntry* e = g_head; e != nullptr;) {
        AchievementCacheEntry* next = e->next;
        MemFree(e);
        e = next;
    }
    g_head = g_tail = g_current = nullptr;
    g_count = 0;
}

}  // namespace achievement_cache_detail

namespace achievement_cache_detail {
// The initialisers go by position, so they must keep the field order of AchievementPlatform. Every
// field gets a function, which lets callers go through the table without a null test.
constexpr AchievementPlatform kNoService = {PlayerName, No,      Zero,      Nothing, Nothing, PostNothing,
                                            PostScoreNothing, NameFloat, NameInt, NameFloat, Name, Name,
                                            Name,       Nothing, Nothing,  TwoNames, Nothing};
}

AchievementPlatform g_AchievementPlatform = achievement_cache_detail::kNoService;

void AchievementPlatform_Reset() { g_AchievementPlatform = achievement_cache_detail::kNoService; }

void AchievementCache_Init() {
    namespace d = achievement_cache_detail;
    d::Lock();
    d::FreeAll();
    d::g_state = kPostIdle;
    d::g_backOff = 0;
}

// Overwrites both links, so an entry that is already in the list must be unlinked first. The limit
// is not checked here and nothing is saved.
void AchievementCache_Append(AchievementCacheEntry* entry) {
    namespace d = achievement_cache_detail;
    entry->next = nullptr;
    entry->prev = d::g_tail;
    if (d::g_tail != nullptr) d::g_tail->next = entry;
    else d::g_head = entry;
    d::g_tail = entry;
    ++d::g_count;
}

// A missing neighbour means that entry was the head or the tail, and then g_head or g_tail moves
// instead. The entry must be in the list, since the count drops without a check.
AchievementCacheEntry* AchievementCache_Unlink(AchievementCacheEntry* entry) {
    namespace d = achievement_cache_detail;
    AchievementCacheEntry* before = entry->prev;
    if (entry->prev != nullptr) entry->prev->next = entry->next;
    else d::g_head = entry->next;
    if (entry->next != nullptr) entry->next->prev = entry->prev;
    else d::g_tail = entry->prev;
    entry->next = entry->prev = nullptr;
    --d::g_count;
    return before;
}

void AchievementCache_Add(int32_t kind, const char* name, const uint32_t* value) {
    // The value is raw 32 bits, so a float must arrive as its bit pattern; null counts as 0. A
    // refused add leaves the file as it is.
    if (achievement_cache_detail::AddEntry(kind, name, value != nullptr ? *value : 0)) AchievementCache_Save();
}

void AchievementCache_LoadAndAdd(int32_t kind, const char* name, const uint32_t* value) {
    // Without this, the save in the add would replace the posts of an earlier run with a file that
    // holds just the new one.
    AchievementCache_Load();
    AchievementCache_Add(kind, name, value);
}

void AchievementCache_Remove(AchievementCacheEntry* entry) {
    namespace d = achievement_cache_detail;
    if (entry == nullptr) return;
    AchievementCache_Unlink(entry);
    if (d::g_current == entry) d::g_current = nullptr;
    MemFree(entry);
    AchievementCache_Save();
}

std::string AchievementCache_FileName() {
    const char* player = g_AchievementPlatform.playerName();
    if (player == nullptr) return std::string();
    return std::string(player) + "achievementcache.dat";
}

void AchievementCache_Save() {
    namespace d = achievement_cache_detail;
    const std::string name = AchievementCache_FileName();
    if (name.empty()) return;
    std::vector<uint8_t> image;
    // A record has no length field: kind 2, name "ab" and value 1.0f make the 11 bytes 02 00 00
    // 00, 61 62 00, 00 00 80 3F.
    for (const AchievementCacheEntry* e = d::g_head; e != nullptr; e = e->next) {
        d::PutU32(image, static_cast<uint32_t>(e->kind));
        image.insert(image.end(), e->name, e->name + std::strlen(e->name) + 1);
        d::PutU32(image, e->value);
    }
    // An empty list empties an existing file, so that its old posts do not
    // come back at the next start; with no file there is nothing to write.
    if (image.empty() && !LoadSave_SaveFileExists(name.c_str())) return;
    LoadSave_WriteFile(name.c_str(), image.data(), image.size());
}

uint32_t AchievementCache_ReadU32(const uint8_t* bytes, int32_t size, int32_t* offset) {
    uint32_t v = 0;
    // Bytes beyond size count as 0, yet the offset still moves by 4: at offset 4 of 6 bytes, two
    // are read and the offset becomes 8.
    for (int i = 0; i < 4 && *offset + i < size; ++i) v |= static_cast<uint32_t>(bytes[*offset + i]) << (8 * i);
    *offset += 4;
    return v;
}

std::string AchievementCache_ReadString(const uint8_t* bytes, int32_t size, int32_t* offset) {
    std::string text;
    while (*offset < size && bytes[*offset] != 0) text += static_cast<char>(bytes[(*offset)++]);
    ++*offset;  // the 0 byte
    return text;
}

void AchievementCache_Load() {
    namespace d = achievement_cache_detail;
    if (d::g_count != 0) return;
    const std::string name = AchievementCache_FileName();
    if (name.empty()) return;
    if (!LoadSave_SaveFileExists(name.c_str())) return;
    int32_t size = 0;
    char* data = LoadSave_ReadFile(name.c_str(), &size);
    if (data == nullptr) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    int32_t offset = 0;
    bool added = false;
    // A record that runs past the end of the data ends the load.
    while (offset + 4 <= size) {
        const auto kind = static_cast<int32_t>(AchievementCache_ReadU32(bytes, size, &offset));
        // Looks for the name's end first, because AchievementCache_ReadString would also accept a
        // name cut off by the end of the data.
        const void* zero = std::memchr(bytes + offset, 0, static_cast<size_t>(size - offset));
        if (zero == nullptr) break;
        const std::string text = AchievementCache_ReadString(bytes, size, &offset);
        if (offset + 4 > size) break;
        const uint32_t value = AchievementCache_ReadU32(bytes, size, &offset);
        // AddEntry stands on the left of || so that it runs for each record, even after added is
        // true.
        added = d::AddEntry(kind, text.c_str(), value) || added;
    }
    MemFree(data);
    if (added) AchievementCache_Save();
}

void AchievementCache_Process() {
    namespace d = achievement_cache_detail;
    if (!d::g_available || d::g_count == 0) return;
    Mutex& lock = d::Lock();
    lock.Lock();
    switch (d::g_state) {
        case kPostIdle:
            if (d::g_head != nullptr) {
                AchievementCacheEntry* e = d::g_head;
                d::g_current = e;
                // Set before the platform call, so that a result reported from inside that call
                // through AchievementCache_SetState is not overwritten.
                d::g_state = kPostWaiting;
                if (e->kind == 1) {
                    g_AchievementPlatform.postCachedScore(1, e->name, static_cast<int32_t>(e->value));
                } else if (e->kind == 2 || e->kind == 3) {
                    float f = 0.0f;
                    std::memcpy(&f, &e->value, sizeof f);
                    g_AchievementPlatform.postCached(e->kind, e->name, f);
                } else {
                    // No platform call takes this kind. The entry is dropped for good, since at
                    // the head it would hold up the posts behind it.
                    AchievementCache_Remove(e);
                    d::g_backOff = kAchievementBackOffSteps;
                    d::g_state = kPostBackOff;
                }
            }
            break;
        case kPostSucceeded:
            AchievementCache_Remove(d::g_current);
            d::g_current = nullptr;
            d::g_state = kPostIdle;
            break;
        case kPostFailed:
            d::g_backOff = kAchievementBackOffSteps;
            d::g_state = kPostBackOff;
            if (d::g_current != nullptr) {
                AchievementCache_Unlink(d::g_current);
                AchievementCache_Append(d::g_current);
                AchievementCache_Save();
            }
            d::g_current = nullptr;
            break;
        case kPostBackOff:
            // After a failure 600 passes count down to 0, the next one sets kPostIdle, and the one
            // after that posts again. The count stands still while the list is empty, because the
            // function then returns at the top.
            if (d::g_backOff > 0) --d::g_backOff;
            else d::g_state = kPostIdle;
            break;
        // kPostWaiting lands here, so a pass changes nothing until a result has been reported.
        default:
            break;
    }
    lock.Unlock();
}

void AchievementCache_SetState(int32_t state) { achievement_cache_detail::g_state = state; }
AchievementCacheEntry* AchievementCache_Head() { return achievement_cache_detail::g_head; }
int32_t AchievementCache_Count() { return achievement_cache_detail::g_count; }
int32_t AchievementCache_State() { return achievement_cache_detail::g_state; }
int32_t AchievementCache_BackOff() { return achievement_cache_detail::g_backOff; }
void Achievements_SetAvailable(bool available) { achievement_cache_detail::g_available = available; }
bool Achievements_IsAvailable() { return achievement_cache_detail::g_available; }
