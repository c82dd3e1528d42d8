// Command-line parsing: the tokenizer for one command-line text and the option
// table shared by that form and the argument-by-argument form.
#include "gamedata/command_line.h"

#include <cstdlib>
#include <cstring>

// Both parse forms write here through ProcessTokens. A setting that CommandLine_ResetSettings does
// not cover, such as gamePath or traceCalls, keeps its value from an earlier parse.
RunnerSettings g_RunnerSettings;

namespace command_line_detail {

// Option values are stored here as well as option names: "-game a.win" adds two entries.
std::vector<std::string> g_arguments;
std::string g_token;

// The signed cast turns bytes 128 to 255 negative, so 0xC3 (-61) separates tokens just as a blank
// does. The terminating 0 also counts, so loops over separators must test for the end themselves.
bool IsSeparator(char c) { return static_cast<signed char>(c) < 33; }

// Hands out the tokens of one parse, each already added to the argument list.
struct TokenSource {
    virtual ~TokenSource() = default;
    virtual bool Next(std::string& out) = 0;
};

struct TextTokens : TokenSource {
    explicit TextTokens(const char* text) : m_text(text) {}
    bool Next(std::string& out) override {
        if (m_text[m_position] == 0) return false;
        size_t before = g_arguments.size();
        m_position = NextCommandLineToken(m_position, m_text);
        // Trailing blanks move the position but append nothing, so the list's growth is what tells
        // a real token, even an empty quoted one, from the end of the text.
        if (g_arguments.size() == before) return false;
        out = g_token;
        return true;
    }
    const char* m_text;
    int32_t m_position = 0;
};

struct ArgumentTokens : TokenSource {
    // Keeps a reference, so the vector must outlive this object.
    explicit ArgumentTokens(const std::vector<std::string>& args) : m_args(args) {}
    bool Next(std::string& out) override {
        if (m_index >= m_args.size()) return false;
        out = m_args[m_index++];
        // g_token is not touched in this form; CommandLine_LastToken follows the text form only.
        g_arguments.push_back(out);
        return true;
    }
    const std::vector<std::string>& m_args;
    size_t m_index = 0;
};

// Reads the leading number and ignores the rest: "12ms" gives 12, and an empty or non-numeric text
// gives 0.
int32_t ParseDecimal(const std::string& s) {
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

void SetLaunchArgs(std::string token) {
    if (!token.empty() && token.back() == '/') token.pop_back();
    if (token.rfind("zizuruze://", 0) == 0)
        token.erase(0, 11);
    else
        token.erase(0, 9);
    g_RunnerSettings.launchArgs = token;
    // Kept apart from the text because a launch form with nothing after the prefix leaves
    // launchArgs empty.
    g_RunnerSettings.hasLaunchArgs = true;
}

void ProcessTokens(TokenSource& tokens) {
    RunnerSettings& s = g_RunnerSettings;
    std::string token;
    // An option's argument: the next token, or the empty text when none is left.
    auto argument = [&tokens]() {
        std::string arg;
        // The token is consumed whatever it looks like: in "-game -debug" the path becomes
        // "-debug" and debug mode stays off.
        if (!tokens.Next(arg)) arg.clear();
        return arg;
    };
    while (tokens.Next(token)) {
        if (token == "-debug") {
            if (s.gamePath.empty()) {
                s.debugMode = true;
                // Assigns rather than adds, so order counts: "-debug -audiodebug" gives 18, the
                // reverse order gives 2.
                s.debugOverlayFlags = 2;
                s.physicsErrorsToWindow = true;
            }
        } else if (token == "-trace") {
            s.traceCalls = true;
        } else if (token == "-vmtrace") {
            s.vmTrace = true;
        } else if (token == "-ext") {
            s.extensionCallsDisabled = true;
        } else if (token == "-noerrors") {
            s.showErrors = false;
        } else if (token == "-oldexec") {
            s.vmMode = false;
        } else if (token == "-noaudio") {
            s.audioEnabled = false;
        } else if (token == "-inawindow") {
            s.inAWindow = true;
        } else if (token == "-game") {
            s.gamePath = argument();
        } else if (token == "-exit") {
            s.exitGame = argument();
        } else if (token == "-dir") {
            s.workingFolder = argument();
        } else if (token == "-record") {
            s.recordInput = true;
            s.inputFile = argument();
        } else if (token == "-playback") {
            s.playbackInput = true;
            s.inputFile = argument();
        } else if (token == "-steam") {
            s.noExternalCalls = true;
        } else if (token == "-intel") {
            s.intelGraphics = true;
        } else if (token == "-audiodebug") {
            s.debugOverlayFlags |= 16;
        } else if (token == "-networkdebug") {
            s.networkDebug = true;
        } else if (token == "-output") {
            s.outputFile = argument();
        } else if (token == "-debugoutput") {
            s.debugOutput = true;
            s.debugOutputFile = argument();
        } else if (token == "-headless") {
            s.headless = true;
        } else if (token == "-profiledump") {
            s.profileDumpFile = argument();
            // Each argument() call advances the source, so the file must be read before the
            // interval. A missing interval gives 0.
            s.profileDumpFrames = ParseDecimal(argument());
        } else if (token.rfind("zizuruze:", 0) == 0) {
            SetLaunchArgs(token);
        } else if (token == "-sleepmargin") {
            s.sleepMargin = ParseDecimal(argument());
            s.sleepMarginGiven = true;
        }
        // "-software", "-vanillaGFX", "-multivb", "-novb", "-compresstextures",
        // "-manualvsync", "-nodirectinput" are accepted and do nothing; any
        // other token is ignored and stays in the argument list.
    }
}

}  // namespace command_line_detail

void CommandLine_ResetSettings() {
    RunnerSettings& s = g_RunnerSettings;
    s.debugMode = false;
    s.extensionCallsDisabled = false;
    s.recordInput = false;
    s.playbackInput = false;
    s.vmMode = true;
    s.audioEnabled = true;
    s.inAWindow = false;
    s.debugOverlayFlags = 0;
}

void CommandLine_ResetAll() {
    g_RunnerSettings = RunnerSettings{};
    command_line_detail::g_arguments.clear();
    command_line_detail::g_token.clear();
}

// Returns `position` unchanged for null text or at the end. Example: from position 1 in a "b c"d
// the blank is skipped, the token is b cd and the result is 8.
int32_t NextCommandLineToken(int32_t position, const char* text) {
    using command_line_detail::IsSeparator;
    std::string& token = command_line_detail::g_token;
    token.clear();
    if (text == nullptr || text[position] == 0) return position;
    while (IsSeparator(text[position])) {
        // Without this test the loop would run past the terminator, which IsSeparator accepts.
        if (text[position] == 0) return position;
        ++position;
    }
    bool quoted = false;
    while (text[position] != 0) {
        char c = text[position];
        // Leaves before the position moves, so the separator stays for the next call to skip.
        // Inside quotes it is ordinary text.
        if (!quoted && IsSeparator(c)) break;
        ++position;
        if (c == '"')
            quoted = !quoted;
        else
            token.push_back(c);
    }
    command_line_detail::g_arguments.push_back(token);
    return position;
}

const std::string& CommandLine_LastToken() { return command_line_detail::g_token; }

void ProcessCommandLine(const char* text) {
    CommandLine_ResetSettings();
    // Null text resets the settings but keeps the argument list; empty text clears the list too.
    if (text == nullptr) return;
    command_line_detail::g_arguments.clear();
    if (text[0] == 0) return;
    command_line_detail::TextTokens tokens(text);
    command_line_detail::ProcessTokens(tokens);
}

void ProcessCommandLineArgs(const std::vector<std::string>& args) {
    CommandLine_ResetSettings();
    command_line_detail::g_arguments.clear();
    command_line_detail::ArgumentTokens tokens(args);
    command_line_detail::ProcessTokens(tokens);
}

int32_t CommandLine_ArgumentCount() {
    return static_cast<int32_t>(command_line_detail::g_arguments.size());
}

// The pointer belongs to the list and lasts only until the list is next changed.
const char* CommandLine_Argument(int32_t index) {
    if (index < 0 || index >= CommandLine_ArgumentCount()) return nullptr;
    return command_line_detail::g_arguments[static_cast<size_t>(index)].c_str();
}

std::string CommandLine_Join(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) {
        if (!out.empty()) out.push_back(' ');
        // An empty argument is quoted so that it stays visible: a, an empty text and b c join as a
        // "" "b c". Quotes inside an argument are not escaped, so the result cannot always be
        // parsed back.
        bool quote = a.empty() || a.find_first_of(" \t\"") != std::string::npos;
        if (quote) out.push_back('"');
        out += a;
        if (quote) out.push_back('"');
    }
    return out;
}
