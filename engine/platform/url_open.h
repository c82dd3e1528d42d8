// Opening a web address in the user's browser. Only http and https addresses
// are opened, and never through a shell: the opener program gets the address
// as its one argument.
#pragma once

// True for an address that may be opened: "http://" or "https://" (any
// letter case) followed by a host, no spaces or control characters.
bool Platform_IsOpenableURL(const char* url);
// Opens an openable address with the launcher; false when refused or when
// the launcher failed.
bool Platform_OpenURL(const char* url);

// Starts the opener for an address; the default runs "xdg-open URL" by
// posix_spawnp without waiting. Tests replace it.
typedef bool (*TUrlLauncher)(const char* url);
extern TUrlLauncher g_UrlLauncher;
