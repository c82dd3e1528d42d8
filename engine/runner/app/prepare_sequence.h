// From a loaded game data file to a game ready to run: the module start-up,
// the wiring of the chunk readers and of the compiled game's link into the
// chunk loop, the fixed preparation order (`PrepareGame`), and the "Mac"
// section of the options file beside the game.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Preparation steps of subsystems that are reached through hooks (a null hook
// is a step with nothing to do).
struct PrepareHooks {
    bool (*soundPrepare)() = nullptr;   // the sound table and every legacy sound
    void (*audioPrepare)() = nullptr;
};
extern PrepareHooks g_PrepareHooks;

// Extensions, constants, scripts, timelines, objects, rooms, sounds, audio:
// each step logs its line first; the first failure shows its message in the
// error window and answers false.
bool PrepareGame();

// Every module's start-up that needs no game data (the embedded resources,
// timing, checksums, built-in constants). Always true on this platform.
bool Runner_InitModules();
// Releases what Runner_InitModules and the built-in registration made, so a
// relaunch starts from empty tables.
void Runner_FreeModules();

// Registers (once per process) the chunk readers, the script runtime's
// built-in families and the link steps around the second pass; then fills
// every null hook of `g_RunnerHooks` with the runner's own step.
void Runner_InstallModules();

// The link around the second pass: before the walk the code flags are set
// from the header and the first pass, the compiled code table is bound in
// file order and the global-variables object is made; after it the compiled
// game's variable and function records are linked by name.
void Runner_LinkBeforeChunks();
void Runner_LinkAfterChunks();

// ---- Options file, section "Mac" ----

// Answers a key's text; false when the section or key is absent.
using OptionsLookup = std::function<bool(const char* section, const char* key, std::string& value)>;

struct RunnerOptionsFile {
    // Orientation switches in the order landscape, landscape flipped,
    // portrait, portrait flipped.
    int32_t orientation[4] = {1, 1, 1, 1};
    std::string displayName;
    std::string copyright;
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;
    int32_t buildVersion = 0;
};
extern RunnerOptionsFile g_RunnerOptionsFile;

// "True" is 1, "False" 0, anything else its leading decimal number != 0.
int32_t Runner_OptionSwitch(const std::string& value);
// One pair of surrounding double quotes removed (a text that starts with a
// quote loses its first and its last character).
std::string Runner_OptionUnquote(const std::string& value);

void Runner_ReadOptionsVersion(const OptionsLookup& lookup);
void Runner_ReadOptionsSection(const OptionsLookup& lookup);
