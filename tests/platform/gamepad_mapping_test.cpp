// The gamepad mapping database: mapping strings, database texts, the lookup
// by GUID and the export text.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/file_names.h"
#include "platform/gamepad_mapping.h"

namespace {

// Drives SGamepadMapping through its static functions and checks the entries they return, the
// linked list at s_pGPDatabaseEntries and the text from Export. That list is shared by the whole
// process, so the fixture empties it before and after each test, and an entry pointer is good only
// until the next FreeAll. New entries go in at the head, so following next, or reading Export,
// runs from newest to oldest. Some tests also replace other global state (save area, sink, debug
// console) and have to put it back before they end.
class GamepadMappingTest : public ::testing::Test {
protected:
    void SetUp() override { SGamepadMapping::FreeAll(); }
    void TearDown() override { SGamepadMapping::FreeAll(); }
    // Walks from the head, so an empty list, whose head is null, gives 0.
    static int32_t Count() {
        int32_t n = 0;
        for (SGamepadMapping* e = SGamepadMapping::s_pGPDatabaseEntries; e != nullptr; e = e->next) ++n;
        return n;
    }
};

TEST_F(GamepadMappingTest, StringParsesAndExportsRolesInRoleOrder) {
    SGamepadMapping* e = SGamepadMapping::CreateFromString("03000000aa,Pad,a:b1,lefty:a3,dpup:h0.1,platform:Mac OS X");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GUID, "03000000aa");
    EXPECT_STREQ(e->name, "Pad");
    EXPECT_EQ(e->platform, kGamepadPlatformMac);
    // The string has no b, so that row shows the unset state: kNone, with index and mask at -1.
    // The hat value h0.1 splits into hat 0 and mask 1; buttons and axes keep a mask of -1.
    const struct {
        const char* role;
        int32_t kind, index, mask;
    } cases[] = {{"a", SGamepadEntry::kButton, 1, -1}, {"lefty", SGamepadEntry::kAxis, 3, -1},
                 {"dpup", SGamepadEntry::kHat, 0, 1},   {"b", SGamepadEntry::kNone, -1, -1}};
    for (const auto& c : cases) {
        const SGamepadEntry& b = e->bindings[SGamepadMapping::RoleFromName(c.role)];
        EXPECT_EQ(b.kind, c.kind) << c.role;
        EXPECT_EQ(b.index, c.index) << c.role;
        EXPECT_EQ(b.hatMask, c.mask) << c.role;
    }
    // The input has lefty before dpup and the platform last. The export puts the platform right
    // after the name, then the roles in their own order, and leaves a comma after the last field.
    EXPECT_EQ(SGamepadMapping::Export(), "03000000aa,Pad,platform:Mac OS X,a:b1,dpup:h0.1,lefty:a3,\n");
}

TEST_F(GamepadMappingTest, MalformedStringsAddWhatTheyCan) {
    EXPECT_EQ(SGamepadMapping::CreateFromString("onlyone,comma"), nullptr);
    EXPECT_EQ(SGamepadMapping::CreateFromString(nullptr), nullptr);
    // A refused string must not leave a half-built entry in the list.
    EXPECT_EQ(Count(), 0);
    // A field without a colon ends the parsing; bad values leave their role.
    SGamepadMapping* e = SGamepadMapping::CreateFromString("x,y,A:b1,x:+a2,nosuchrole:b3,y:,junk,b:b2");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bindings[0].kind, SGamepadEntry::kButton);  // role names in any case
    // b:b2 is a good field, but junk, which has no colon, stands before it, so it is never read.
    EXPECT_EQ(e->bindings[1].kind, SGamepadEntry::kNone);
    EXPECT_EQ(e->bindings[2].kind, SGamepadEntry::kNone);
    EXPECT_EQ(e->bindings[3].kind, SGamepadEntry::kNone);
    // No platform: exported as "Windows", never found for this platform.
    EXPECT_EQ(SGamepadMapping::Export(), "x,y,platform:Windows,a:b1,\n");
}

TEST_F(GamepadMappingTest, LookupFindsTheNewestEntryOfThisPlatform) {
    const uint8_t guid[16] = {0x03, 0, 0, 0, 0x5e, 0x04, 0, 0, 0x8e, 0x02, 0, 0, 0, 0, 0, 0xAB};
    // The 16 bytes become 32 hex digits in memory order: 0x5e, 0x04 gives 5e04. The text mixes a
    // small e with a capital AB, so the match must not depend on the case of the digits.
    const std::string hex = "030000005e0400008e020000000000AB";
    EXPECT_EQ(SGamepadMapping::FindFromGUID(guid), nullptr);
    SGamepadMapping::CreateFromString((hex + ",Old,a:b0,platform:mac os x").c_str());
    SGamepadMapping* newer = SGamepadMapping::CreateFromString((hex + ",New,a:b1,platform:Mac OS X").c_str());
    // This entry and the next share New's GUID and are newer, so they come first in the list. One
    // names Linux and the other no platform, and the lookup has to pass over both.
    SGamepadMapping::CreateFromString((hex + ",Linux,a:b2,platform:Linux").c_str());
    SGamepadMapping::CreateFromString((hex + ",None,a:b3").c_str());
    EXPECT_EQ(SGamepadMapping::FindFromGUID(guid), newer);
}

TEST_F(GamepadMappingTest, DatabaseTextCountsParsedLinesAndSkipsComments) {
    // Line ends are mixed (CRLF, LF, a lone CR) and the last line has none. Of the four lines with
    // text, the comment is skipped and "bad line" has no commas, which leaves G1 and G2.
    const char text[] = "# comment\r\n\r\nG1,One,a:b0,platform:linux\n\nbad line\rG2,Two,b:b1";
    EXPECT_EQ(SGamepadMapping::CreateFromFileAsString(text, static_cast<int32_t>(std::strlen(text))), 2);
    EXPECT_EQ(SGamepadMapping::Export(), "G2,Two,platform:Windows,b:b1,\nG1,One,platform:linux,a:b0,\n");
    // The length decides how much is read: 0 gives no entries even with a full text, and a null
    // text gives none whatever length is passed.
    EXPECT_EQ(SGamepadMapping::CreateFromFileAsString(text, 0), 0);
    EXPECT_EQ(SGamepadMapping::CreateFromFileAsString(nullptr, 10), 0);
}

TEST_F(GamepadMappingTest, FileFromTheSaveAreaAndStartUpOrder) {
    const std::string dir = ::testing::TempDir() + "gamepad_mapping_area/";
    std::remove((dir + "pads.txt").c_str());
    std::string mk = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(mk.c_str()), 0);
    const std::string savedArea = File_GetSaveArea();
    File_SetSaveArea(dir.c_str());
    FILE* f = std::fopen((dir + "pads.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("# two pads\nA1,First,a:b0,platform:Mac OS X\nA2,Second,a:b1,platform:Mac OS X\n", f);
    std::fclose(f);
    EXPECT_EQ(SGamepadMapping::CreateFromFile("pads.txt"), 2);
    EXPECT_EQ(SGamepadMapping::CreateFromFile("missing.txt"), 0);
    // Drops the two entries just read, so what is found after GamepadMappings_LoadAll can only
    // come from that call.
    SGamepadMapping::FreeAll();
    // Built-in text first, then the file, then the environment: newest first.
    std::rename((dir + "pads.txt").c_str(), (dir + "gamecontrollerdb.txt").c_str());
    // Set just for the one load and removed right after it, so a later load in this process does
    // not pick it up.
    setenv("SDL_GAMECONTROLLERCONFIG", "E1,FromEnv,a:b5,platform:Mac OS X", 1);
    GamepadMappings_LoadAll();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    std::remove((dir + "gamecontrollerdb.txt").c_str());
    File_SetSaveArea(savedArea.c_str());
    const SGamepadMapping* e = SGamepadMapping::s_pGPDatabaseEntries;
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "FromEnv");
    EXPECT_STREQ(e->next->name, "Second");
    EXPECT_STREQ(e->next->next->name, "First");
    // One entry from the environment, two from the file, and at least one built-in entry below
    // them.
    EXPECT_GE(Count(), 4);
}

// Every mapping added reaches the sink (SDL's mappings in the SDL back end),
// entries already there when it is set included, oldest first; entries for
// another platform's drivers stay out. Half axes are SDL's to read: they
// print nothing.
std::vector<std::string> g_handed;
TEST_F(GamepadMappingTest, MappingsReachTheSinkForThisMachineOnly) {
    SGamepadMapping::CreateFromString("G1,Old,a:b0");
    SGamepadMapping::CreateFromString("G2,Mac,a:b0,platform:Mac OS X");
    g_handed.clear();
    // Setting the sink hands over the entries already in the list: G1, which names no platform,
    // but not G2. Mac OS X is refused here although FindFromGUID accepts it, so the two platform
    // checks are separate.
    GamepadMappings_SetSink([](const char* m) { g_handed.emplace_back(m); });
    SGamepadMapping* e = SGamepadMapping::CreateFromString("G3,New,lefttrigger:+a2,righttrigger:-a2,a:b1,platform:Linux");
    const char text[] = "G4,FromText,a:b2\n";
    SGamepadMapping::CreateFromFileAsString(text, static_cast<int32_t>(std::strlen(text)));
    GamepadMappings_SetSink(nullptr);
    SGamepadMapping::CreateFromString("G5,AfterSink,a:b3");
    // The strings arrive as they were written, with field order and half axes kept, and not in the
    // form Export gives them.
    EXPECT_EQ(g_handed, (std::vector<std::string>{"G1,Old,a:b0", "G3,New,lefttrigger:+a2,righttrigger:-a2,a:b1,platform:Linux",
                                                  "G4,FromText,a:b2"}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bindings[6].kind, SGamepadEntry::kNone);   // the engine keeps no half axes
    EXPECT_EQ(e->bindings[0].kind, SGamepadEntry::kButton);
}

// Takes the place of g_pDebugConsole and gathers what is printed. A single message longer than
// 1023 characters is cut by vsnprintf.
struct CapturingConsole : tagIConsole {
    std::string text;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
};

// The compiled-in text loads without a parse message (its half-axis values
// are SDL's); a value that is really wrong is still reported.
TEST_F(GamepadMappingTest, TheBuiltInTextLoadsWithoutParseNoise) {
    CapturingConsole console;
    tagIConsole* saved = g_pDebugConsole;
    // console is a local, so the global must be put back before the test returns; an early return
    // in between would leave it dangling.
    g_pDebugConsole = &console;
    SGamepadMapping::CreateFromFileAsString(g_GamepadMappingsBuiltin,
                                            static_cast<int32_t>(std::strlen(g_GamepadMappingsBuiltin)));
    // Copied before the bad value is parsed, so the built-in text is judged by its own messages
    // alone.
    const std::string quiet = console.text;
    SGamepadMapping::CreateFromString("G,Bad,a:z9");
    g_pDebugConsole = saved;
    EXPECT_EQ(quiet.find("Unable to parse"), std::string::npos) << quiet;
    EXPECT_NE(console.text.find("Unable to parse gamepad mapping value - z9"), std::string::npos);
    EXPECT_GE(Count(), 4);
}

}  // namespace
