// The debugger link while a modal dialog blocks the main thread, an idle
// connection that never logs in, the event tags of dialogs, textures and game
// flow, the game data's debugger port, and the names section of the game
// structure (code locals; built-in variable names and the string table of
// old-format data) byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

#include "base/text_lines.h"
#include "debugger/debug_test_support.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "platform/builtins_dialogs.h"
#include "platform/dialogs.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/host.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_exec.h"

namespace {

using namespace debug_test;

// Puts the low byte first, so U16(0x0102) gives the bytes 02 01. The braces make a string of
// exactly two characters, zero bytes included.
inline std::string U16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }

// Tags on: new-format data whose debug byte is 0.
struct TagsOn {
    // The initializer list copies the old globals before the body overwrites them. The frame data
    // is reset after the switches change, so the tag counts a test expects begin at zero.
    TagsOn() : info(g_GeneralInfo), format(g_NewFormat) {
        g_GeneralInfo.newFormat = true;
        g_GeneralInfo.debugByte = 0;
        g_NewFormat = 1;
        Debug_ResetFrameData();
    }
    // Runs on every exit from the test body, including the early return of a failed ASSERT, so
    // neither the changed globals nor leftover tags reach the next test.
    ~TagsOn() {
        g_GeneralInfo = info;
        g_NewFormat = format;
        Debug_ResetFrameData();
    }
    GeneralInfo info;
    uint8_t format;
};

// Each test gets a freshly enabled link and an unpaused game. Tests differ in which thread serves
// the link: the main thread through Debug_Update, or the poll thread.
class DebugModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLink_SetTokenForTest(kToken);
        // The port comes from the process id and lies in 40000 to 59999, so test processes running
        // side by side seldom meet on one port. Process id 70001 gives 70001 % 20000 = 10001,
        // hence port 50001.
        ASSERT_TRUE(DebugLink_Enable(40000 + static_cast<uint32_t>(getpid() % 20000), false));
        g_DebugLinkHooks.setPaused(false);
    }
    void TearDown() override {
        DebugLink_Disable();
        // The idle-connection test shortens this limit to 50 ms. Putting it back here covers a
        // test that ended early as well.
        g_NetLayer.loginTimeoutMs = 5000;
        g_DebugLinkHooks.setPaused(false);
    }
};

// The tag block of a new-format frame-data reply: what follows the frame
// times, the frames-per-second word, the memory figure and the reserved u64.
std::string TagBlock(const std::string& frame) {
    // The number of frame times is read at offset 20, so a reply under 24 bytes cannot hold it and
    // yields an empty block.
    if (frame.size() < 24) return std::string();
    // Skips 24 fixed bytes, four per frame time, then 4 + 4 + 8. With two frame times the tags
    // begin at 24 + 8 + 16 = 48. The cast widens the count before it is multiplied.
    const size_t at = 24 + 4 * static_cast<size_t>(ReadU32(frame, 20)) + 4 + 4 + 8;
    return frame.size() > at ? frame.substr(at) : std::string();
}

// Two threads take part: the IDE thread sends requests and blocks on replies, while the main
// thread plays the game. The atomics order the steps so that both requests fall inside the open
// dialog.
TEST_F(DebugModalTest, WhileAMessageBoxWaitsThePollThreadAnswersTheIde) {
    TagsOn tags;
    // Only the flags are shared while both threads run. The plain strings belong to the IDE thread
    // until join, after which the main thread may read them.
    std::atomic<bool> loggedIn{false}, boxOpen{false}, answered{false};
    std::string alive, frame;
    std::thread ide([&] {
        Peer p;
        if (!p.Connect(DebugLink_Port()) || !p.Login(kToken)) return;
        loggedIn = true;
        // Polling no descriptors with a timeout of 1 is a one-millisecond sleep. The loop gives up
        // after about two seconds, so a main thread that never opens the box cannot hang this one.
        for (int i = 0; i < 2000 && !boxOpen; ++i) poll(nullptr, 0, 1);
        p.Write(Request(15));
        alive = p.Reply();
        // The first word of the body, 5, comes back at offset 16 of the reply and is checked
        // there.
        p.Write(Request(1, U32(5) + U32(0)));
        frame = p.Reply();
        answered = true;
    });
    // The main loop serves the login.
    for (int i = 0; i < 5000 && !(loggedIn && Debug_IsConnected()); ++i) {
        // Until the dialog opens, the login gets its answer only because the main thread keeps
        // calling this. Waiting without it would leave the IDE thread stuck in Login.
        Debug_Update();
        poll(nullptr, 0, 1);
    }
    ASSERT_TRUE(Debug_IsConnected());
    // The message box built-in brackets its wait; the main thread now serves nothing.
    g_ScriptHost.debugModalBegin();
    EXPECT_TRUE(Debug_PollThreadRunning());
    // A box opened inside the first one's wait neither adds a tag nor stops the thread.
    g_ScriptHost.debugModalBegin();
    // This closes the inner level only. The outer wait is still open, so the poll thread has to
    // survive it, as the next check shows.
    g_ScriptHost.debugModalEnd();
    EXPECT_TRUE(Debug_PollThreadRunning());
    // Set only after the nested pair is over, so the frame request sees its effect. A tag added by
    // the inner box would raise the count from 1 to 2.
    boxOpen = true;
    // The main thread deliberately serves nothing here. An answer that arrives during this wait
    // must have come from the poll thread.
    for (int i = 0; i < 5000 && !answered; ++i) poll(nullptr, 0, 1);
    // The outermost end stops the poll thread, so it comes after the replies are in. Ending
    // earlier would leave the IDE thread waiting for a reply nobody serves.
    g_ScriptHost.debugModalEnd();
    ide.join();
    EXPECT_FALSE(Debug_PollThreadRunning());
    // Four words, each low byte first: the magic word, the total size 16, the request number 15
    // and 0xFFFFFFFF.
    EXPECT_EQ(Hex(alive), "DEC011BE100000000F000000FFFFFFFF");
    ASSERT_GE(frame.size(), 24u);
    EXPECT_EQ(ReadU32(frame, 8), 1u);
    EXPECT_EQ(ReadU32(frame, 16), 5u);
    // The size word at offset 4 counts the whole reply, its header included.
    EXPECT_EQ(ReadU32(frame, 4), frame.size());
    // A tag count of 1, then the one tag: its type 1 and its text.
    const std::string expected = U16(1) + U16(1) + Str("Show modal dialog");
    // Compares only as many bytes as are expected, so whatever follows the tags in the reply does
    // not matter.
    EXPECT_EQ(Hex(TagBlock(frame).substr(0, expected.size())), Hex(expected));
}

// Calls a built-in by name with text arguments.
void CallBuiltin(const char* name, std::initializer_list<const char*> texts) {
    int32_t id = -1;
    // If the name is not registered yet, the dialog built-ins are added and the lookup is repeated
    // below. This lets the helper work in a process where nothing has registered them.
    if (!Function_Find(name, &id)) Function_Dialogs_Init();
    // A fatal failure in a helper returns from the helper alone, and the calling test goes on.
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    // Sized once up front, so the address handed to the built-in stays valid while the texts are
    // filled in.
    std::vector<RValue> args(texts.size());
    size_t k = 0;
    for (const char* t : texts) RValue_InitString(&args[k++], t);
    RValue result{};
    fn(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    // The texts were created here, so they are released here once the built-in has returned. The
    // result is released as well, as it may hold a string.
    for (RValue& a : args) RValue_Release(&a);
    RValue_Release(&result);
}

TEST_F(DebugModalTest, TheMessageBoxBuiltInsBracketTheirWaitWhileTheIdeIsAttached) {
    TagsOn tags;
    DialogAutoAnswer answer;  // the boxes answer at once
    Dialog_SetAutoResponder(&answer);
    std::atomic<bool> loggedIn{false}, shown{false};
    std::string frame;
    std::thread ide([&] {
        Peer p;
        if (!p.Connect(DebugLink_Port()) || !p.Login(kToken)) return;
        loggedIn = true;
        // The request waits until both boxes have closed, so a single reply carries both tags.
        for (int i = 0; i < 5000 && !shown; ++i) poll(nullptr, 0, 1);
        p.Write(Request(1, U32(3) + U32(0)));
        frame = p.Reply();
    });
    // The main thread serves the login first. The dialogs must run with the IDE attached, since a
    // dialog without one starts no poll thread.
    for (int i = 0; i < 5000 && !(loggedIn && Debug_IsConnected()); ++i) {
        Debug_Update();
        poll(nullptr, 0, 1);
    }
    ASSERT_TRUE(Debug_IsConnected());
    CallBuiltin("show_message_ext", {"Hello", "OK", "", ""});
    CallBuiltin("show_message", {"Hello again"});
    EXPECT_FALSE(Debug_PollThreadRunning());  // each bracket closed
    shown = true;
    for (int i = 0; i < 5000 && frame.empty(); ++i) {
        Debug_Update();
        poll(nullptr, 0, 1);
    }
    ide.join();
    // The responder is a local of this test, so its address is withdrawn before it goes out of
    // scope.
    Dialog_SetAutoResponder(nullptr);
    // Two boxes one after the other leave two tags, where a box nested inside another leaves one.
    const std::string expected = U16(2) + U16(1) + Str("Show modal dialog") + U16(1) + Str("Show modal dialog");
    EXPECT_EQ(Hex(TagBlock(frame).substr(0, expected.size())), Hex(expected));
}

TEST_F(DebugModalTest, TheIdeConnectsToTheLinkWhileThePollThreadServesIt) {
    // Started before the IDE connects, so accepting, greeting and login all have to work on the
    // poll thread, not just requests on an established link.
    Debug_StartPollThread();
    std::string alive;
    std::thread ide([&] {
        Peer p;
        if (!p.Connect(DebugLink_Port()) || !p.Login(kToken)) return;
        p.Write(Request(15));
        alive = p.Reply();
    });
    ide.join();  // the main thread waits; only the poll thread serves
    // Stopped only after join: the peer needs the thread until its last reply has arrived.
    Debug_StopPollThread();
    EXPECT_EQ(Hex(alive), "DEC011BE100000000F000000FFFFFFFF");
    // Without an attached IDE a modal dialog starts nothing.
    DebugLink_Disable();
    // Begin reports false once the link is disabled, and no thread runs. End is still called
    // afterwards, which covers an end without a running poll thread.
    EXPECT_FALSE(Debug_ModalDialogBegin());
    EXPECT_FALSE(Debug_PollThreadRunning());
    Debug_ModalDialogEnd();
}

TEST_F(DebugModalTest, AnIdleConnectionIsDroppedAndTheIdeThenLogsIn) {
    // Shortens the login limit so the idle peer is dropped after about 50 ms instead of five
    // seconds. It still applies when the second peer logs in.
    g_NetLayer.loginTimeoutMs = 50;
    std::string idleGot, refusedGot;
    bool loggedIn = false;
    ASSERT_TRUE(RunPeer([&] {
        Peer idle;
        if (!idle.Connect(DebugLink_Port())) return;
        // It never logs in: greeted, then closed by the link.
        idleGot = idle.Read(std::strlen(kNetGreeting) + 2);
        // The idle peer is still in scope and has not closed its end, so the second login succeeds
        // because the link itself gave up the first connection.
        Peer ide;
        if (!ide.Connect(DebugLink_Port())) return;
        loggedIn = ide.Login(kToken);
    }));
    // The read asked for one byte more than the greeting with its NUL. Getting exactly the
    // greeting and its NUL shows that the read ended by the close and that nothing else was sent.
    EXPECT_EQ(idleGot, std::string(kNetGreeting, std::strlen(kNetGreeting) + 1));
    EXPECT_TRUE(loggedIn);
    EXPECT_TRUE(Debug_IsConnected());
}

TEST(DebugEventTags, DialogTextureAndGameFlowTagsAreSentByteForByte) {
    TagsOn tags;
    g_ScriptHost.debugEventTag(1, "Show error");
    g_ScriptHost.debugEventTag(4, "Flushed all textures");
    g_ScriptHost.debugEventTag(2, "Save game");
    Debug_AddEventTag(2, "Room switch from %s to %s", "rm_a", "rm_b");
    // Handle passes the request in directly, so this test needs no socket and no second thread.
    const std::string frame = Handle(Request(1, U32(1) + U32(0)));
    // Tags come back in the order they were added, not sorted by type: 1, 4, 2, 2. The format
    // arguments are already filled in.
    const std::string expected = U16(4) + U16(1) + Str("Show error") + U16(4) + Str("Flushed all textures") + U16(2) +
                                 Str("Save game") + U16(2) + Str("Room switch from rm_a to rm_b");
    EXPECT_EQ(Hex(TagBlock(frame).substr(0, expected.size())), Hex(expected));
    // With the debug byte set no tag is kept.
    g_GeneralInfo.debugByte = 1;
    g_ScriptHost.debugEventTag(1, "Show error");
    const std::string next = Handle(Request(1, U32(1) + U32(0)));
    // A count of 0 shows two things: the new tag was dropped, and the four tags of the first reply
    // were not sent again.
    EXPECT_EQ(Hex(TagBlock(next).substr(0, 2)), Hex(U16(0)));
}

TEST(DebugPort, TheGameDataPortIsUsedFromFormatVersionFourteen) {
    const GeneralInfo saved = g_GeneralInfo;
    struct Case {
        bool read;
        uint8_t version;
        uint32_t port;
        uint32_t expected;
    };
    // The port counts only if the data was read, the version is at least 14 and the port is
    // usable; otherwise 6502 is used. 65531 is still accepted, while 65532 and 0 fall back.
    const Case cases[] = {
        {true, 14, 7000, 7000}, {true, 13, 7000, 6502}, {false, 14, 7000, 6502},
        {true, 16, 0, 6502},    {true, 16, 65532, 6502}, {true, 16, 65531, 65531},
    };
    for (const Case& c : cases) {
        g_GeneralInfo.read = c.read;
        g_GeneralInfo.version = c.version;
        g_GeneralInfo.debuggerPort = c.port;
        // The version is cast to int because a uint8_t would print as a character.
        EXPECT_EQ(DebugLink_ConfiguredPort(), c.expected) << int(c.version) << " " << c.port;
    }
    g_GeneralInfo = saved;
}

// Walks a string field; false past the end.
bool SkipString(const std::string& r, size_t* at) {
    // The length word itself has to fit before it is read.
    if (*at + 4 > r.size()) return false;
    *at += 4 + ReadU32(r, *at);
    // Landing exactly on the end is allowed, for a string that closes the reply. The length counts
    // the NUL, so "abc" has length 4 and moves the cursor by 8.
    return *at <= r.size();
}

// Offset of the code-locals table within the FUNC section of a game-structure reply.
size_t CodeLocalsAt(const std::string& r, bool oldFormat) {
    // Looks for the section's marker word as it lies in the reply, low byte first, and takes the
    // first match.
    size_t at = r.find(U32(0x46554E43u));
    if (at == std::string::npos) return std::string::npos;
    at += 4;
    const uint32_t functions = ReadU32(r, at);
    at += 4;
    for (uint32_t i = 0; i < functions; ++i)
        if (!SkipString(r, &at)) return std::string::npos;
    // Only old-format replies carry this extra name list. The flag must match the format of the
    // reply, or the walk reads name bytes as counts.
    if (oldFormat) {
        const uint32_t variables = ReadU32(r, at);
        at += 4;
        for (uint32_t i = 0; i < variables; ++i)
            if (!SkipString(r, &at)) return std::string::npos;
    }
    for (int block = 0; block < 2; ++block) {  // globals, then instance variables
        const uint32_t n = ReadU32(r, at);
        at += 4;
        for (uint32_t i = 0; i < n; ++i) {
            // Each entry is a four-byte number followed by its name; the number is skipped.
            at += 4;
            if (!SkipString(r, &at)) return std::string::npos;
        }
    }
    // The cursor now stands on the count of code-local entries.
    return at;
}

TEST(DebugGameStructure, TheNamesSectionCarriesCodeLocalsAndOldFormatNamesAndStrings) {
    const uint8_t savedFormat = g_NewFormat;
    const GameDataFile savedFile = g_GameData;
    // A small "game data" image: texts, then a string table of two entries.
    std::string image = std::string(8, '\0');
    // Returns the offset of the first character, which is how the locals table refers to names.
    // The eight leading zeros put the first text at offset 8.
    auto text = [&image](const std::string& t) {
        const uint32_t at = static_cast<uint32_t>(image.size());
        image += t + std::string(1, '\0');
        return at;
    };
    // Returns the offset of the length word, not of the text, because the string table entries
    // point there.
    auto lengthText = [&image](const std::string& t) {
        const uint32_t at = static_cast<uint32_t>(image.size());
        image += U32(static_cast<uint32_t>(t.size())) + t + std::string(1, '\0');
        return at;
    };
    const uint32_t codeName = text("gml_Script_walk"), a = text("speed"), b = text("dir");
    const uint32_t s0 = lengthText("hello"), s1 = lengthText("world!");
    // With these texts the names lie at 8, 24 and 30, the two strings at 34 and 44, and the table
    // at 55.
    const uint32_t table = static_cast<uint32_t>(image.size());
    image += U32(s0) + U32(s1);
    // One code entry with two locals: the offset of its name, then an index and a name offset for
    // each local.
    const std::string locals = U32(1) + U32(2) + U32(codeName) + U32(0) + U32(a) + U32(1) + U32(b);
    ASSERT_TRUE(Code_LoadLocals(reinterpret_cast<const uint8_t*>(locals.data()),
                                reinterpret_cast<const uint8_t*>(locals.data()) + locals.size(),
                                reinterpret_cast<const uint8_t*>(image.data()), image.size()));
    // Taken after the last append. Growing the image could move its buffer and leave this pointer
    // dangling.
    g_GameData.base = reinterpret_cast<uint8_t*>(image.data());
    g_GameData.size = static_cast<uint32_t>(image.size());
    g_GameData.stringCount = 2;
    g_GameData.stringTableOffset = table;
    // The reply numbers locals from 200000, so the indexes 0 and 1 arrive as 200000 and 200001.
    const std::string expectedLocals =
        U32(1) + Str("gml_Script_walk") + U32(2) + U32(200000) + Str("speed") + U32(200001) + Str("dir");

    g_NewFormat = 1;
    std::string r = Handle(Request(2));
    size_t at = CodeLocalsAt(r, false);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(Hex(r.substr(at, expectedLocals.size())), Hex(expectedLocals));
    EXPECT_EQ(ReadU32(r, at + expectedLocals.size()), 0x43434F44u);  // CCOD follows: no string table

    g_NewFormat = 0;
    r = Handle(Request(2));
    // Old format: the built-in variable names follow the function names.
    size_t names = r.find(U32(0x46554E43u)) + 4;
    const uint32_t functions = ReadU32(r, names);
    names += 4;
    for (uint32_t i = 0; i < functions; ++i) ASSERT_TRUE(SkipString(r, &names));
    // The expected list is built from the live variable table, so the test keeps its meaning when
    // built-in variables are added.
    std::string expectedVariables = U32(static_cast<uint32_t>(g_VariableTable.count));
    for (int32_t i = 0; i < g_VariableTable.count; ++i) expectedVariables += Str(BuiltInVariable_GetName(i));
    EXPECT_EQ(Hex(r.substr(names, expectedVariables.size())), Hex(expectedVariables));
    at = CodeLocalsAt(r, true);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(Hex(r.substr(at, expectedLocals.size())), Hex(expectedLocals));
    // The table's offset as a u64, its count, the two texts, and then the marker of the next
    // section, which shows that nothing lies between.
    const std::string expectedStrings = U64(table) + U32(2) + Str("hello") + Str("world!") + U32(0x43434F44u);
    EXPECT_EQ(Hex(r.substr(at + expectedLocals.size(), expectedStrings.size())), Hex(expectedStrings));

    g_NewFormat = savedFormat;
    // Must happen before the test returns: the global data still points into the local image.
    g_GameData = savedFile;
    // Loading a table with a count of 0 replaces the locals of this test, so later tests do not
    // see them.
    const std::string none = U32(0);
    Code_LoadLocals(reinterpret_cast<const uint8_t*>(none.data()), reinterpret_cast<const uint8_t*>(none.data()) + 4,
                    reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

}  // namespace
