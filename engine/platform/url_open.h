// Opening an address with the desktop's handler for its scheme. Only http,
// https and mailto addresses are opened, and never through a shell: the
// address goes to SDL_OpenURL as one argument.
#pragma once

// Why an address is refused (or kUrlOpenable).
enum UrlCheck : int {
    kUrlOpenable = 0,
    kUrlNoProtocol,    // no scheme, or one other than http, https and mailto
    kUrlFileProtocol,  // "file:/" in any letter case
    kUrlMalformed,     // no host or recipient, or blanks and control characters
};
UrlCheck Platform_CheckURL(const char* url);
// True for an address that may be opened: "http://" or "https://" (any
// letter case) followed by a host, or "mailto:" and a recipient; no spaces
// or control characters.
bool Platform_IsOpenableURL(const char* url);
// Opens an openable address with the launcher; false when refused or when
// the launcher failed.
bool Platform_OpenURL(const char* url);

// Starts the opener for an address; the default hands it to SDL_OpenURL.
// Tests replace it with a recording double.
typedef bool (*TUrlLauncher)(const char* url);
extern TUrlLauncher g_UrlLauncher;
