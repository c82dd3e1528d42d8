// The notices and call results that the Steam client hands the wrapper, with
// the fields the wrapper reads, and their callback ids. A client library
// adapter converts the client's own structures into these.
#pragma once
#include <cstdint>

typedef uint64_t SteamAPICall_t;

constexpr int32_t kSteamResultOK = 1;
constexpr int32_t kSteamFileNameMax = 260;

struct GameOverlayActivated_t {
    static constexpr int32_t k_iCallback = 331;
    uint8_t m_bActive;
};

struct ScreenshotRequested_t {
    static constexpr int32_t k_iCallback = 2302;
};

struct RemoteStoragePublishedFileSubscribed_t {
    static constexpr int32_t k_iCallback = 1321;
    uint64_t m_nPublishedFileId;
    uint32_t m_nAppID;
};

struct RemoteStoragePublishedFileUnsubscribed_t {
    static constexpr int32_t k_iCallback = 1322;
    uint64_t m_nPublishedFileId;
    uint32_t m_nAppID;
};

struct ItemInstalled_t {
    static constexpr int32_t k_iCallback = 3405;
    uint32_t m_unAppID;
    uint64_t m_nPublishedFileId;
};

struct UserStatsReceived_t {
    static constexpr int32_t k_iCallback = 1101;
    uint64_t m_nGameID;
    int32_t m_eResult;
};

struct UserStatsStored_t {
    static constexpr int32_t k_iCallback = 1102;
    uint64_t m_nGameID;
    int32_t m_eResult;
};

struct UserAchievementStored_t {
    static constexpr int32_t k_iCallback = 1103;
    uint64_t m_nGameID;
};

struct RemoteStorageFileShareResult_t {
    static constexpr int32_t k_iCallback = 1307;
    int32_t m_eResult;
    uint64_t m_hFile;
};

struct RemoteStoragePublishFileResult_t {
    static constexpr int32_t k_iCallback = 1309;
    int32_t m_eResult;
    uint64_t m_nPublishedFileId;
};

struct RemoteStorageDownloadUGCResult_t {
    static constexpr int32_t k_iCallback = 1317;
    int32_t m_eResult;
    uint64_t m_hFile;
    char m_pchFileName[kSteamFileNameMax];
};

struct CreateItemResult_t {
    static constexpr int32_t k_iCallback = 3403;
    int32_t m_eResult;
    uint64_t m_nPublishedFileId;
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};

struct SubmitItemUpdateResult_t {
    static constexpr int32_t k_iCallback = 3404;
    int32_t m_eResult;
    bool m_bUserNeedsToAcceptWorkshopLegalAgreement;
};

struct RemoteStorageSubscribePublishedFileResult_t {
    static constexpr int32_t k_iCallback = 1313;
    int32_t m_eResult;
    uint64_t m_nPublishedFileId;
};

struct RemoteStorageUnsubscribePublishedFileResult_t {
    static constexpr int32_t k_iCallback = 1315;
    int32_t m_eResult;
    uint64_t m_nPublishedFileId;
};

// One workshop item's details.
struct SteamUGCDetails_t {
    uint64_t m_nPublishedFileId;
    int32_t m_eResult;
    int32_t m_eFileType;
    uint32_t m_nCreatorAppID;
    uint32_t m_nConsumerAppID;
    char m_rgchTitle[129];
    char m_rgchDescription[8000];
    uint64_t m_ulSteamIDOwner;
    uint32_t m_rtimeCreated;
    uint32_t m_rtimeUpdated;
    uint32_t m_rtimeAddedToUserList;
    int32_t m_eVisibility;
    bool m_bBanned;
    bool m_bAcceptedForUse;
    bool m_bTagsTruncated;
    char m_rgchTags[1025];
    uint64_t m_hFile;
    uint64_t m_hPreviewFile;
    char m_pchFileName[kSteamFileNameMax];
    int32_t m_nFileSize;
    int32_t m_nPreviewFileSize;
    char m_rgchURL[256];
    uint32_t m_unVotesUp;
    uint32_t m_unVotesDown;
    float m_flScore;
    uint32_t m_unNumChildren;
};

struct SteamUGCRequestUGCDetailsResult_t {
    static constexpr int32_t k_iCallback = 3402;
    SteamUGCDetails_t m_details;
    bool m_bCachedData;
};

struct SteamUGCQueryCompleted_t {
    static constexpr int32_t k_iCallback = 3401;
    uint64_t m_handle;
    int32_t m_eResult;
    uint32_t m_unNumResultsReturned;
    uint32_t m_unTotalMatchingResults;
    bool m_bCachedData;
};

struct LeaderboardFindResult_t {
    static constexpr int32_t k_iCallback = 1104;
    uint64_t m_hSteamLeaderboard;
    uint8_t m_bLeaderboardFound;
};

struct LeaderboardScoreUploaded_t {
    static constexpr int32_t k_iCallback = 1106;
    uint8_t m_bSuccess;
    uint64_t m_hSteamLeaderboard;
    int32_t m_nScore;
    uint8_t m_bScoreChanged;
};

struct LeaderboardScoresDownloaded_t {
    static constexpr int32_t k_iCallback = 1105;
    uint64_t m_hSteamLeaderboard;
    uint64_t m_hSteamLeaderboardEntries;
    int32_t m_cEntryCount;
};

struct LeaderboardEntry_t {
    uint64_t m_steamIDUser;
    int32_t m_nGlobalRank;
    int32_t m_nScore;
    int32_t m_cDetails;
    uint64_t m_hUGC;
};
