// Virtual buttons: the hit test over the pointer's click record, the edges
// they add, the INI and saved-game forms and the room-end clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/buffer.h"
#include "data/ini_file.h"
#include "platform/input_state.h"
#include "platform/input_step.h"
#include "platform/view_input.h"
#include "platform/virtual_buttons.h"
#include "script/vm/constants.h"

namespace {

// Places virtual buttons in a shared table and moves a simulated pointer over them to check the
// key and mouse edges they cause. Step writes the global click record that IO_Update hit-tests,
// and KeyState reads the edge that results. The table is also filled from INI text and from a
// saved buffer, to check limits and clamping. Since the table and the record are global, each test
// starts and ends by freeing the buttons.
class VirtualButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // IO_Init keeps buttons that are already loaded, as the INI test relies on, so the table
        // has to be emptied separately.
        IO_FreeVirtualButtons();
        IO_Init();
        View_ResetInput();
    }
    void TearDown() override { IO_FreeVirtualButtons(); }
    // One step with the pointer held at (x, y), or released when x < 0.
    static void Step(int32_t x, int32_t y) {
        // The record is written anew for each step because IO_Update uses it up; the flags are
        // those of a button held down, without the new-press bit.
        g_IOClickRecord = x < 0 ? IOClickRecord{0, 0, 0} : IOClickRecord{0x80000002u, x, y};
        IO_Update();
    }
    // "p", "d", "r" or "-" for a key's latched state.
    static std::string KeyState(int32_t key) {
        return IO_KeyPressed(key) ? "p" : IO_KeyDown(key) ? "d" : IO_KeyReleased(key) ? "r" : "-";
    }
};

TEST_F(VirtualButtonsTest, HeldKeyButtonIsPressedThenDownThenReleased) {
    EXPECT_EQ(IO_AddVirtualButton(10, 10, 20, 20, 'A'), 1);
    std::vector<std::string> seen;
    // The button spans 10 to 29, so 29 is the last column inside; each -1 is a step with the
    // pointer up, and the release shows only in the first.
    for (int32_t x : {15, 15, 29, -1, -1}) {
        Step(x, 15);
        seen.push_back(KeyState('A'));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"p", "d", "d", "r", "-"}));
    // The right and bottom edges lie outside.
    Step(30, 15);
    EXPECT_EQ(KeyState('A'), "-");
    EXPECT_EQ(g_IOClickRecord.flags, 0u) << "the record is used up";
}

TEST_F(VirtualButtonsTest, DraggingFromOneButtonToAnotherReleasesAndPresses) {
    IO_AddVirtualButton(0, 0, 10, 10, 'A');
    const int32_t mouse = IO_AddVirtualButton(20, 0, 10, 10, 0);
    // IO_AddVirtualButton returns the index plus one, while IO_GetVirtualButton takes the index,
    // hence the - 1. With key 0 and button 2 the entry acts as a mouse button.
    IO_GetVirtualButton(mouse - 1)->button = 2;
    Step(5, 5);
    Step(25, 5);
    EXPECT_EQ(KeyState('A'), "r");
    EXPECT_TRUE(IO_ButtonPressed(2, 0));
    EXPECT_FALSE(IO_ButtonDown(2, 0)) << "pressed, not yet down";
    Step(25, 5);
    EXPECT_TRUE(IO_ButtonDown(2, 0));
}

TEST_F(VirtualButtonsTest, OnlyTheFirst32EntriesCanBeHit) {
    // Entry i covers x from i * 10 to i * 10 + 9, so 405 lies only in entry 40 and 315 only in
    // entry 31, the last that can be hit. Keys 200 and 201 are used by no other entry.
    for (int32_t i = 0; i < 41; ++i) IO_AddVirtualButton(i * 10, 0, 10, 10, 'A' + (i % 20));
    IO_GetVirtualButton(40)->key = 200;
    IO_GetVirtualButton(31)->key = 201;
    Step(405, 5);
    EXPECT_EQ(KeyState(200), "-");
    Step(315, 5);
    EXPECT_EQ(KeyState(201), "p");
}

TEST_F(VirtualButtonsTest, IniButtonsActWithoutBeingDrawnAndRoomEndClearsThem) {
    // The names must be registered before the load, which resolves them; the INI text matches them
    // in upper case.
    Constant_AddReal("vk_space", 32);
    Constant_AddReal("mb_right", 2);
    const char* text =
        "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=4\n"
        "[IO_BUTTON_0]\nX=0\nY=0\nW=10\nH=10\nKEY=VK_SPACE\n"
        "[IO_BUTTON_1]\nX=10\nY=0\nW=10\nH=10\nKEY=Q\nU=3\nV=4\n"
        "[IO_BUTTON_2]\nX=20\nY=0\nW=10\nH=10\nBUTTON=MB_RIGHT\nKEY=MB_RIGHT\n"
        "[IO_BUTTON_3]\nX=30\nY=0\nW=10\nH=10\nKEY=VK_NOSUCH\n";
    IniFile ini;
    ASSERT_TRUE(ini.OpenFromText(text));
    IO_FreeVirtualButtons();
    IO_LoadVirtualButtonsFromIni(ini);
    IO_Init();  // the input starts after the options file was read
    const struct {
        // A single letter gives its own code, a mouse constant under KEY leaves the key at 0, and
        // an unknown name also gives 0 while the entry stays in use.
        int32_t at, key, button, u;
    } cases[] = {{0, 32, 0, 0}, {1, 'Q', 0, 3}, {2, 0, 2, 0}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        const VirtualButton* b = IO_GetVirtualButton(c.at);
        EXPECT_EQ(b->flags, kVirtualButtonInUse) << c.at;
        EXPECT_EQ(b->key, c.key) << c.at;
        EXPECT_EQ(b->button, c.button) << c.at;
        EXPECT_EQ(b->u, c.u) << c.at;
        EXPECT_EQ(b->right, b->left + 10) << c.at;
    }
    float rects[4 * 4];
    EXPECT_EQ(IO_VirtualKeyRects(rects, 4, 100, 100, 200, 200, 0, 0), 0) << "not visible";
    // Takes the index: entry 1 spans 10 to 20, and scaling from 100 to 200 doubles that to 20 and
    // 40.
    IO_ShowVirtualButton(1, true);
    ASSERT_EQ(IO_VirtualKeyRects(rects, 4, 100, 100, 200, 200, 0, 0), 1);
    EXPECT_EQ(rects[0], 20.0f);
    EXPECT_EQ(rects[2], 40.0f);
    Step(5, 5);
    EXPECT_EQ(KeyState(32), "p");
    // The held space key is dropped without a release edge: the next step shows "-", not "r".
    IO_ClearVirtualButtons();
    EXPECT_EQ(IO_FindFreeVirtualButton(), 0);
    Step(5, 5);
    EXPECT_EQ(KeyState(32), "-");
}

TEST_F(VirtualButtonsTest, NumButtonsBeyondTheFreeEntriesSkipsTheRest) {
    // Leaves just entry 127 free, so the first INI button takes it and the second finds no room.
    for (int32_t i = 0; i < kVirtualButtonSlots - 1; ++i) IO_AddVirtualButton(0, 0, 1, 1, 'A');
    IniFile ini;
    ASSERT_TRUE(ini.OpenFromText("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=3\n[IO_BUTTON_0]\nKEY=B\n[IO_BUTTON_1]\nKEY=C\n"));
    IO_LoadVirtualButtonsFromIni(ini);
    EXPECT_EQ(IO_GetVirtualButton(127)->key, 'B');
    EXPECT_EQ(IO_FindFreeVirtualButton(), -1);
    EXPECT_EQ(IO_AddVirtualButton(0, 0, 1, 1, 'D'), -1);
}

// An INI button whose size runs past the 32-bit range ends at the range's end.
TEST_F(VirtualButtonsTest, IniButtonEdgesStayInsideTheIntegerRange) {
    IniFile ini;
    ASSERT_TRUE(ini.OpenFromText("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=2\n"
                                 "[IO_BUTTON_0]\nX=2147483647\nY=2147483647\nW=2147483647\nH=2147483647\nKEY=B\n"
                                 "[IO_BUTTON_1]\nX=-2147483648\nY=-2147483648\nW=-1\nH=-1\nKEY=C\n"));
    IO_LoadVirtualButtonsFromIni(ini);
    // The left edge plus the width would overflow a 32-bit integer, so the sum stops at the limit,
    // at the top here and at the bottom for entry 1.
    EXPECT_EQ(IO_GetVirtualButton(0)->right, INT32_MAX);
    EXPECT_EQ(IO_GetVirtualButton(0)->bottom, INT32_MAX);
    EXPECT_EQ(IO_GetVirtualButton(1)->right, INT32_MIN);
    EXPECT_EQ(IO_GetVirtualButton(1)->bottom, INT32_MIN);
}

TEST_F(VirtualButtonsTest, SavedFormRoundTripsAndItsCountIsClamped) {
    IO_AddVirtualButton(1, 2, 3, 4, 'K');
    IO_ShowVirtualButton(0, true);
    IBuffer saved(16, BUFFER_GROW, 1);
    IO_WriteVirtualButtons(&saved);
    // Two 32-bit numbers, version and count, come first, then 44 bytes for every slot, used or
    // not.
    EXPECT_EQ(saved.m_usedSize, 8 + kVirtualButtonSlots * 44);
    IO_ClearVirtualButtons();
    saved.Seek(0, 0);
    ASSERT_TRUE(IO_ReadVirtualButtons(&saved));
    EXPECT_EQ(IO_GetVirtualButton(0)->flags, kVirtualButtonInUse | kVirtualButtonVisible);
    EXPECT_EQ(IO_GetVirtualButton(0)->bottom, 6);

    const struct {
        int32_t version, count, expected;
        // A count is held between 0 and the table size; a form of version 850 is refused and
        // leaves the full table.
        bool read;
    } cases[] = {{851, 100000, kVirtualButtonSlots, true}, {851, -5, 0, true}, {851, 3, 3, true},
                 {850, 3, 0, false}};
    for (const auto& c : cases) {
        IO_FreeVirtualButtons();
        IO_Init();
        IBuffer form(16, BUFFER_GROW, 1);
        RValue v = RValue_MakeReal(c.version);
        form.Write(BUFFER_S32, &v);
        v = RValue_MakeReal(c.count);
        form.Write(BUFFER_S32, &v);
        // Stored entries, then a value the saved game keeps after the form.
        const int32_t entries = c.count > 0 ? (c.count > 130 ? 130 : c.count) : 0;
        for (int32_t i = 0; i < entries * 44; ++i) {
            v = RValue_MakeReal(0);
            form.Write(BUFFER_U8, &v);
        }
        v = RValue_MakeReal(4242);
        form.Write(BUFFER_S32, &v);
        form.Seek(0, 0);
        EXPECT_EQ(IO_ReadVirtualButtons(&form), c.read) << c.count;
        // With a count of 100000 the buffer holds fewer entries than it claims, so the position
        // after the form cannot be checked.
        if (c.read && c.count != 100000) {
            form.Read(BUFFER_S32, &v);
            // The number may come back as a real or as a 32-bit integer, so the matching field is
            // read.
            EXPECT_EQ(v.Kind() == VALUE_REAL ? v.val : v.v32, 4242) << "the form is read to its end: " << c.count;
        }
        EXPECT_EQ(IO_GetVirtualButtonCount(), c.read ? c.expected : kVirtualButtonSlots) << c.count;
        Step(0, 0);  // the step walks only the table's entries
    }
}

}  // namespace
