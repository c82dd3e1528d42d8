// Pending achievement and score posts that survive restarts: a list kept in
// the save folder as "<player>achievementcache.dat", and a poster that hands
// the oldest post to the platform once per step and, after a failure, waits
// 600 steps and retries it behind the others.
//
// File image: per entry, head first, a little-endian u32 kind, the name and
// its 0 byte, and a little-endian u32 value (an integer for kind 1, the bits
// of a float for kinds 2 and 3); no header.
#pragma once
#include <cstdint>
#include <string>

// The platform's achievement service. This desktop platform has none: the
// defaults answer "player", 0 and do nothing. A platform with one replaces
// them and reports each handed post through AchievementCache_SetState.
struct AchievementPlatform {
    const char* (*playerName)();
    bool (*available)();
    int32_t (*loginStatus)();
    void (*login)();
    void (*logout)();
    int32_t (*postCached)(int32_t kind, const char* name, float value);
    int32_t (*postCachedScore)(int32_t kind, const char* name, int32_t value);
    void (*post)(const char* name, const float* value);
    void (*postScore)(const char* name, const int32_t* value);
    void (*increment)(const char* name, const float* value);
    void (*event)(const char* name);
    void (*getPic)(const char* name);
    void (*getInfo)(const char* name);
    void (*loadProgress)();
    void (*reset)();
    void (*mapAchievement)(const char* a, const char* b);
    void (*mapLeaderboard)();
};
extern AchievementPlatform g_AchievementPlatform;
void AchievementPlatform_Reset();

struct AchievementCacheEntry {
    AchievementCacheEntry* next;
    AchievementCacheEntry* prev;
    int32_t kind;   // 1 score (integer), 2 and 3 achievement updates (float)
    char* name;     // owned, allocated with the entry
    uint32_t value;
};

constexpr int32_t kAchievementCacheLimit = 2048;  // an add is refused above this many
constexpr int32_t kAchievementBackOffSteps = 600;

enum AchievementPostState : int32_t {
    kPostIdle = 0,
    kPostWaiting = 1,
    kPostSucceeded = 2,
    kPostFailed = 3,
    kPostBackOff = 4,
};

// Empties the list (nothing is saved) and makes the cache's lock.
void AchievementCache_Init();
void AchievementCache_Add(int32_t kind, const char* name, const uint32_t* value);
void AchievementCache_LoadAndAdd(int32_t kind, const char* name, const uint32_t* value);
void AchievementCache_Remove(AchievementCacheEntry* entry);
// Unlinks without freeing; answers the entry before it.
AchievementCacheEntry* AchievementCache_Unlink(AchievementCacheEntry* entry);
void AchievementCache_Append(AchievementCacheEntry* entry);
// Writes the whole list atomically. An empty list leaves an existing file
// empty (a cleared list must not bring its old posts back at the next start)
// and makes no file where there was none.
void AchievementCache_Save();
// Reads the file into an empty list; nothing when the list holds entries.
void AchievementCache_Load();
// One pass of the poster.
void AchievementCache_Process();
void AchievementCache_SetState(int32_t state);

AchievementCacheEntry* AchievementCache_Head();
int32_t AchievementCache_Count();
int32_t AchievementCache_State();
int32_t AchievementCache_BackOff();
// The cache file's name in the save folder; empty without a player name.
std::string AchievementCache_FileName();

void Achievements_SetAvailable(bool available);
bool Achievements_IsAvailable();

// Readers of a cache image: the little-endian u32 at *offset and the text at
// *offset (cut at the image's end), each advancing *offset.
uint32_t AchievementCache_ReadU32(const uint8_t* bytes, int32_t size, int32_t* offset);
std::string AchievementCache_ReadString(const uint8_t* bytes, int32_t size, int32_t* offset);
