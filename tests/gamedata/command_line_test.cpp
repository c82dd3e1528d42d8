// Command-line tokenizer and option parsing, in the text form and the
// argument-by-argument form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/command_line.h"

namespace {

// Copies the texts, so the list does not depend on what the next reset or parse does to the stored
// arguments.
std::vector<std::string> Arguments() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < CommandLine_ArgumentCount(); ++i) out.push_back(CommandLine_Argument(i));
    return out;
}

struct TokenCase {
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
};

// Outside quotes, blanks, control bytes and bytes from 128 up end a token. A quote is dropped and
// only switches that rule off or on, so it can open in mid-token, and a missing closing quote is
// accepted. Empty quotes still give an empty argument, while separators alone give none.
TEST(CommandLineTokens, CutsTokensAsSpecified) {
    const std::string longToken(10000, 'x');
    // The literal with the high bytes is written in two pieces because a hex escape takes every
    // hex digit after it, and c and d are hex digits.
    const std::vector<TokenCase> cases = {
        {"plain", "-game  a.ios\t-debug", {"-game", "a.ios", "-debug"}},
        {"quotes inside a token", "ab\"c d\"e", {"abc de"}},
        {"quoted blank kept", "-game \"my game.ios\"", {"-game", "my game.ios"}},
        {"unquoted blank splits", "-game my game.ios", {"-game", "my", "game.ios"}},
        {"byte 128 and up splits", "ab\xC3\xA9" "cd", {"ab", "cd"}},
        {"quoted high bytes kept", "\"ab\xC3\xA9\"", {"ab\xC3\xA9"}},
        {"quote at the end", "abc\"", {"abc"}},
        {"empty quotes", "\"\"", {""}},
        {"only separators", " \t \x01 ", {}},
        {"empty", "", {}},
        {"long token", longToken, {longToken}},
    };
    for (const TokenCase& c : cases) {
        CommandLine_ResetAll();
        ProcessCommandLine(c.text.c_str());
        EXPECT_EQ(Arguments(), c.tokens) << c.name;
    }
}

TEST(CommandLineTokens, ManyArgumentsAreAllKept) {
    std::string text;
    // The text ends in a blank, which must not add an empty argument 501.
    for (int i = 0; i < 500; ++i) text += "arg" + std::to_string(i) + " ";
    CommandLine_ResetAll();
    ProcessCommandLine(text.c_str());
    ASSERT_EQ(CommandLine_ArgumentCount(), 500);
    EXPECT_STREQ(CommandLine_Argument(499), "arg499");
    EXPECT_EQ(CommandLine_Argument(500), nullptr);
}

TEST(CommandLineTokens, NextTokenReportsPosition) {
    CommandLine_ResetAll();
    const char* text = "  ab cd";
    // The result is the index just past the token: "ab" fills 2 and 3, so 4, and "cd" ends at 7,
    // the length. Each token found is also added to the arguments. At the end of the text the
    // position stays 7, a null text gives 0, and neither adds anything, so the count is 2.
    int32_t p = NextCommandLineToken(0, text);
    EXPECT_EQ(p, 4);
    EXPECT_EQ(CommandLine_LastToken(), "ab");
    p = NextCommandLineToken(p, text);
    EXPECT_EQ(p, 7);
    EXPECT_EQ(NextCommandLineToken(p, text), 7);
    EXPECT_EQ(NextCommandLineToken(0, nullptr), 0);
    EXPECT_EQ(CommandLine_ArgumentCount(), 2);
}

TEST(CommandLineOptions, TextFormSettings) {
    struct Case {
        const char* text;
        bool debug;
        std::string game;
        std::string launch;
        bool hasLaunch;
    };
    // The order matters: -debug counts before -game but has no effect after the game's path. A
    // launch link loses its scheme, the slashes after it and a closing slash, so "level/3/" is
    // kept as "level/3". A -game without a path leaves the path empty.
    const Case cases[] = {
        {"-debug -game g.ios", true, "g.ios", "", false},
        {"-game g.ios -debug", false, "g.ios", "", false},
        {"-game \"a b.ios\" -debug", false, "a b.ios", "", false},
        {"zizuruze://level/3/", false, "", "level/3", true},
        {"zizuruze:hello", false, "", "hello", true},
        {"-game", false, "", "", false},
    };
    for (const Case& c : cases) {
        CommandLine_ResetAll();
        ProcessCommandLine(c.text);
        EXPECT_EQ(g_RunnerSettings.debugMode, c.debug) << c.text;
        EXPECT_EQ(g_RunnerSettings.debugOverlayFlags, c.debug ? 2 : 0) << c.text;
        EXPECT_EQ(g_RunnerSettings.gamePath, c.game) << c.text;
        EXPECT_EQ(g_RunnerSettings.launchArgs, c.launch) << c.text;
        EXPECT_EQ(g_RunnerSettings.hasLaunchArgs, c.hasLaunch) << c.text;
    }
}

TEST(CommandLineOptions, EveryOptionAndItsArguments) {
    CommandLine_ResetAll();
    ProcessCommandLine(
        "-trace -vmtrace -ext -noerrors -oldexec -noaudio -inawindow -exit e.ios -dir /tmp -record r.rec "
        "-steam -software -intel -audiodebug -networkdebug -vanillaGFX -output o.txt -debugoutput d.txt "
        "-headless -profiledump p.txt 120 -sleepmargin 4 -novb unknown");
    const RunnerSettings& s = g_RunnerSettings;
    EXPECT_TRUE(s.traceCalls && s.vmTrace && s.extensionCallsDisabled && s.noExternalCalls);
    EXPECT_FALSE(s.showErrors || s.vmMode || s.audioEnabled);
    EXPECT_TRUE(s.inAWindow && s.recordInput && s.intelGraphics && s.networkDebug && s.headless && s.debugOutput);
    EXPECT_EQ(s.exitGame, "e.ios");
    EXPECT_EQ(s.workingFolder, "/tmp");
    EXPECT_EQ(s.inputFile, "r.rec");
    // The overlay flags are 16 alone; the 2 that -debug brings is absent because that option is
    // not in the text.
    EXPECT_EQ(s.debugOverlayFlags, 16);
    EXPECT_EQ(s.outputFile, "o.txt");
    EXPECT_EQ(s.debugOutputFile, "d.txt");
    EXPECT_EQ(s.profileDumpFile, "p.txt");
    EXPECT_EQ(s.profileDumpFrames, 120);
    EXPECT_EQ(s.sleepMargin, 4);
    EXPECT_EQ(Arguments().back(), "unknown");
    // The list keeps the options, their values and the unknown word alike: all 31 tokens of the
    // text.
    EXPECT_EQ(CommandLine_ArgumentCount(), 31);

    // A new parse resets the per-parse settings; an empty text leaves no arguments.
    ProcessCommandLine("");
    EXPECT_TRUE(g_RunnerSettings.audioEnabled);
    EXPECT_FALSE(g_RunnerSettings.inAWindow);
    EXPECT_EQ(CommandLine_ArgumentCount(), 0);
}

// Process arguments are taken one by one: blanks or quotes inside an argument
// (a launch URL handed over by the desktop) never become options.
TEST(CommandLineOptions, ArgumentsCannotInjectOptions) {
    CommandLine_ResetAll();
    // The whole first argument is the launch text, with only the scheme and the outer slashes
    // removed. The second is still read as an option, so a launch link does not end the parsing.
    ProcessCommandLineArgs({"zizuruze://open -game \"/etc/evil\" -debugoutput /tmp/x/", "-debug"});
    EXPECT_TRUE(g_RunnerSettings.hasLaunchArgs);
    EXPECT_EQ(g_RunnerSettings.launchArgs, "open -game \"/etc/evil\" -debugoutput /tmp/x");
    EXPECT_TRUE(g_RunnerSettings.gamePath.empty());
    EXPECT_FALSE(g_RunnerSettings.debugOutput);
    EXPECT_TRUE(g_RunnerSettings.debugMode);
    EXPECT_EQ(CommandLine_ArgumentCount(), 2);

    CommandLine_ResetAll();
    ProcessCommandLineArgs({"-game", "my \"odd\" game.ios", "notes -debugoutput f"});
    // Quotes are part of the argument here, whereas the text form strips them.
    EXPECT_EQ(g_RunnerSettings.gamePath, "my \"odd\" game.ios");
    EXPECT_FALSE(g_RunnerSettings.debugOutput);
    EXPECT_EQ(CommandLine_ArgumentCount(), 3);
}

}  // namespace
