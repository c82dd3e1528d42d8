// steam_ built-ins of cloud files, sharing, publishing and screenshots.
#include <string>

#include "script/vm/arguments.h"
#include "services/steam/builtins_steam.h"
#include "services/steam/steam.h"
#include "services/steam/steam_services.h"

namespace builtins_steam_storage_detail {

// Sharing and publishing need the user interface as well as storage: 16 | 1 = 17. Plain file calls
// ask for storage alone.
constexpr uint32_t kShare = kSteamNeedsStorage | kSteamNeedsUser;


}  // namespace builtins_steam_storage_detail


STEAM_BUILTIN(F_SteamIsCloudEnabledForApp) {
    // This test has to come before the remoteStorage pointer is used, because it is what
    // establishes that the interface is there.
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    RValue_SetReal(r, SteamFlag(Steam_Interfaces().remoteStorage->IsCloudEnabledForApp()));
}

STEAM_BUILTIN(F_SteamIsCloudEnabledForAccount) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    RValue_SetReal(r, SteamFlag(Steam_Interfaces().remoteStorage->IsCloudEnabledForAccount()));
}

STEAM_BUILTIN(F_SteamFilePersisted) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    // Simple queries like this one go straight to the interface; writing, reading and sharing go
    // through Steam_ wrappers.
    RValue_SetReal(r, SteamFlag(Steam_Interfaces().remoteStorage->FilePersisted(SteamText(a, 0))));
}

STEAM_BUILTIN(F_SteamGetQuotaTotal) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    // True selects the total quota and false, in F_SteamGetQuotaFree, the part still free. The
    // amount is stored as a plain number.
    RValue_SetReal(r, Steam_GetQuota(true));
}

STEAM_BUILTIN(F_SteamGetQuotaFree) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    RValue_SetReal(r, Steam_GetQuota(false));
}

STEAM_BUILTIN(F_SteamFileWrite) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    // Name, data and size are read in separate statements, so they are converted in script order.
    const char* name = SteamText(a, 0);
    const char* data = SteamText(a, 1);
    // The size passes through a real and is truncated.
    const int32_t size = static_cast<int32_t>(ZoGetReal(a, 2));
    RValue_SetReal(r, SteamFlag(Steam_FileWrite(name, data, size)));
}

STEAM_BUILTIN(F_SteamFileWriteFile) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    // The cloud name is read first; the second text is read inside the call.
    const char* cloudName = SteamText(a, 0);
    RValue_SetReal(r, SteamFlag(Steam_FileWriteFile(cloudName, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamFileRead) {
    // The result is a text, so the not-started answer is "" instead of -1 and the script gets a
    // string either way.
    if (!SteamBuiltinReady(r, kSteamNeedsStorage, SteamNotStarted::EmptyText)) return;
    // The returned std::string is a temporary that lives until the end of this statement, so its
    // c_str() stays valid throughout the call.
    RValue_SetString(r, Steam_FileRead(SteamText(a, 0)).c_str());
}

STEAM_BUILTIN(F_SteamFileDelete) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    RValue_SetReal(r, SteamFlag(Steam_Interfaces().remoteStorage->FileDelete(SteamText(a, 0))));
}

STEAM_BUILTIN(F_SteamFileExists) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    RValue_SetReal(r, SteamFlag(Steam_Interfaces().remoteStorage->FileExists(SteamText(a, 0))));
}

STEAM_BUILTIN(F_SteamFileSize) {
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    // A byte count, not a flag, so it isn't passed through SteamFlag.
    RValue_SetReal(r, Steam_Interfaces().remoteStorage->GetFileSize(SteamText(a, 0)));
}

STEAM_BUILTIN(F_SteamFileShare) {
    if (!SteamBuiltinReady(r, builtins_steam_storage_detail::kShare)) return;
    RValue_SetReal(r, SteamFlag(Steam_FileShare(SteamText(a, 0))));
}

STEAM_BUILTIN(F_SteamPublishWorkshopFile) {
    if (!SteamBuiltinReady(r, builtins_steam_storage_detail::kShare)) return;
    // The four texts are copied into strings of their own, so each stays valid while the later
    // arguments are read and until the wrapper returns. Their c_str() pointers must not be kept
    // past this function.
    const std::string file = SteamText(a, 0);
    const std::string preview = SteamText(a, 1);
    const std::string title = SteamText(a, 2);
    const std::string description = SteamText(a, 3);
    RValue_SetReal(r, SteamFlag(Steam_PublishWorkshopFile(file.c_str(), preview.c_str(), title.c_str(),
                                                     description.c_str())));
}

STEAM_BUILTIN(F_SteamIsScreenshotRequested) {
    // Only the started test applies: this asks for a remembered request and uses no interface
    // directly.
    if (!SteamBuiltinReady(r, kSteamNeedsNothing)) return;
    RValue_SetReal(r, SteamFlag(Steam_IsScreenshotRequested()));
}

STEAM_BUILTIN(F_SteamSendScreenshot) {
    if (!SteamBuiltinReady(r, kSteamNeedsScreenshots)) return;
    // Copied before the numbers are read, so the path doesn't depend on what those reads do.
    const std::string file = SteamText(a, 0);
    // Both sizes are truncated: 1280.7 becomes 1280.
    const int32_t width = static_cast<int32_t>(ZoGetReal(a, 1));
    const int32_t height = static_cast<int32_t>(ZoGetReal(a, 2));
    // The wrapper's own number is the answer, in contrast to the 1 or 0 of most storage calls.
    RValue_SetReal(r, Steam_SendScreenshot(file.c_str(), width, height));
}
