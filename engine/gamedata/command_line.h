// The runner's command line: the option settings it fills, the list of
// arguments that `parameter_count`/`parameter_string` read, and the two ways
// to parse it (one process argument at a time, or one command-line text cut
// into tokens).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Settings fed by the command line (and partly by the options chunk and the
// options file). Other subsystems read them from `g_RunnerSettings`.
struct RunnerSettings {
    bool debugMode = false;           // -debug (only before any -game)
    int32_t debugOverlayFlags = 0;    // 2: debug overlay; bit 4 (16): audio debug display
    bool physicsErrorsToWindow = false;
    bool traceCalls = false;          // -trace
    bool vmTrace = false;             // -vmtrace
    bool extensionCallsDisabled = false;  // -ext
    bool noExternalCalls = false;     // -steam, header flag bit 12, launched games
    bool showErrors = true;           // -noerrors clears; the options defaults set it again
    bool vmMode = true;               // -oldexec clears
    bool audioEnabled = true;         // -noaudio clears
    bool inAWindow = false;           // -inawindow
    bool recordInput = false;         // -record FILE
    bool playbackInput = false;       // -playback FILE
    std::string inputFile;            // shared by -record and -playback
    bool intelGraphics = false;       // -intel
    bool networkDebug = false;        // -networkdebug
    bool headless = false;            // -headless
    bool debugOutput = false;         // -debugoutput FILE switches the start-up trace on
    std::string debugOutputFile;      // output file of the release console
    std::string outputFile;           // -output FILE
    std::string profileDumpFile;      // -profiledump FILE INTERVAL
    int32_t profileDumpFrames = 0;    // the dump interval in seconds (0: only at exit)
    int32_t sleepMargin = 10;         // -sleepmargin N, "@@SleepMargin"; milliseconds
    bool sleepMarginGiven = false;
    std::string gamePath;             // -game PATH (empty: none)
    std::string exitGame;             // -exit PATH
    std::string workingFolder;        // -dir PATH
    std::string launchArgs;           // zizuruze:... launch form
    bool hasLaunchArgs = false;
    bool launched = false;            // this game was launched by another game
};

extern RunnerSettings g_RunnerSettings;

// Resets the settings that every parse starts from (debug mode, extension
// calls, recording, VM mode, audio, in-a-window, overlay flags).
void CommandLine_ResetSettings();

// Clears every setting and the argument list, as for a fresh process.
void CommandLine_ResetAll();

// Cuts one token out of `text` from `position`, appends it to the argument
// list and returns the position after it. Quotes toggle quoting anywhere in a
// token and are dropped; bytes below 33 and from 128 up separate tokens.
// Tokens may be of any length.
int32_t NextCommandLineToken(int32_t position, const char* text);

// The token that the last `NextCommandLineToken` cut (empty when none).
const std::string& CommandLine_LastToken();

// Parses one command-line text (for example a relaunch text).
void ProcessCommandLine(const char* text);

// Parses process arguments one by one: an argument is never split or joined,
// so blanks or quotes inside it cannot make new options.
void ProcessCommandLineArgs(const std::vector<std::string>& args);

// The argument list (every token or argument, option names included).
int32_t CommandLine_ArgumentCount();
const char* CommandLine_Argument(int32_t index);  // null when out of range

// Joins arguments into one text for the log, quoting those with blanks.
std::string CommandLine_Join(const std::vector<std::string>& args);
