// Gamepads: the pad's value queries, the four engine pads fed from a test
// controller feed, connection events and the gamepad built-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/builtins_input.h"
#include "platform/gamepad.h"
#include "platform/http_requests.h"
#include "platform/input_step.h"
#include "script/vm/builtin_functions.h"

namespace {

// The controllers the test feed lists, in attach order.
std::vector<GamePadReading>& Listed() {
    // A function static, so the feed's lambdas can reach it without capturing anything.
    static std::vector<GamePadReading> listed;
    return listed;
}

// The functions look at Listed() when they are called, so a test plugs or unplugs controllers by
// assigning to Listed() and then calling GamePadUpdate.
GamepadFeed TestFeed() {
    GamepadFeed f;
    f.start = [] { return true; };
    f.count = [] { return static_cast<int32_t>(Listed().size()); };
    f.read = [](int32_t i, GamePadReading* out) {
        // An index outside the present list answers false and leaves *out as it was.
        if (i < 0 || i >= static_cast<int32_t>(Listed().size())) return false;
        *out = Listed()[static_cast<size_t>(i)];
        return true;
    };
    return f;
}

// The (event_type, pad_index) of every queued connection event, oldest first;
// the records are taken off the request list.
std::vector<std::string> TakeConnectionEvents() {
    std::vector<std::string> out;
    while (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead) {
        // Unlinked before it is processed, so the loop goes on to the next record and ends at a
        // null head.
        g_pHttpRequestHead = r->m_pNext;
        int32_t map = -1;
        // Processing the record creates the event's ds_map and puts its id in map. It is destroyed
        // below, and the record is deleted, so nothing stays behind for the next call.
        const int32_t sub = r->m_pProcess(r, nullptr, &map);
        EXPECT_EQ(sub, kGamePadAsyncEvent);
        CDS_Map* m = DS_GetMap(map);
        if (m != nullptr) {
            RValue key = RValue_MakeUndefined();
            RValue_SetString(&key, "event_type");
            const CDS_MapEntry* type = m->Find(&key);
            RValue_SetString(&key, "pad_index");
            const CDS_MapEntry* pad = m->Find(&key);
            // A missing key shows up as "?" or -9 in the compared text instead of a null pointer
            // being read.
            out.push_back(std::string(type != nullptr ? RValue_GetString(&type->m_value) : "?") + " " +
                          std::to_string(pad != nullptr ? static_cast<int>(pad->m_value.val) : -9));
            RValue_Release(&key);
        }
        DS_DestroyMapById(map);
        delete r;
    }
    return out;
}

// Runs a built-in by its script name through the function table, passing null for the second and
// third parameters. The arguments are released here after the call, so the caller must not release
// them again. The result belongs to the caller, who has to release it when it is a string. An
// unknown name is reported but does not stop the call, so the name must be registered.
RValue Call(const char* name, std::vector<RValue> args) {
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    RValue result = RValue_MakeUndefined();
    fn(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    for (RValue& a : args) RValue_Release(&a);
    return result;
}
RValue N(double d) { return RValue_MakeReal(d); }

// Gives each test the four pads on the test feed, no controllers listed and no connection events
// waiting.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied before the pads are loaded, so they never start with a controller listed by an
        // earlier test.
        Listed().clear();
        g_GamepadFeed = TestFeed();
        LoadGamepadLibrary();
        TakeConnectionEvents();
        // GoogleTest makes a new fixture object for each test, so a member could not remember
        // this; the static flag lasts for the process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Function_Gamepad_Init();  // pads again, and the database
            TakeConnectionEvents();
        }
    }
    void TearDown() override {
        // The pads are shut down while the test feed is still in place. Events posted on the way
        // are then dropped, so the next test does not find them.
        GamePadQuit();
        g_GamepadFeed = GamepadFeed{};
        TakeConnectionEvents();
    }
    static GamePadReading Extended() {
        GamePadReading r;
        r.profile = kGamePadProfileExtended;
        return r;
    }
};

TEST(GamePadValues, AxisDeadZoneInversionAndHalfAxes) {
    // A pad of its own with 4 buttons and 3 axes, so neither the feed nor the fixture is needed.
    LWGamePad pad(4, 3);
    pad.connected = true;
    const struct {
        // What lies beyond the dead zone is stretched to the full range: 0.6 with a zone of 0.2
        // gives (0.6 - 0.2) / (1 - 0.2) = 0.5. The sign is kept, so -1.0 stays -1.0. With a zone
        // of 1 that divisor would be 0, yet a full -1.0 must still read -1.0 and -0.3 must read 0.
        float deadZone, value;
        // Adding 0x8000 to the index turns the sign round, so 0.6 reads -0.6. Axes 7 and -1 are
        // outside the three there are and read 0.
        int32_t axis;
        float expected;
    } cases[] = {{0.2f, 0.6f, 0, 0.5f},         {0.2f, 0.1f, 0, 0.0f},  {0.2f, -1.0f, 0, -1.0f},
                 {0.0f, 0.6f, 0x8000, -0.6f},   {1.0f, -1.0f, 0, -1.0f}, {1.0f, -0.3f, 0, 0.0f},
                 {0.0f, 0.6f, 7, 0.0f},         {0.0f, 0.6f, -1, 0.0f}};
    for (const auto& c : cases) {
        pad.axisDeadZone = c.deadZone;
        const float axes[3] = {c.value, 0, 0};
        pad.Update(nullptr, axes);
        EXPECT_NEAR(pad.AxisValue(c.axis), c.expected, 1e-6) << c.deadZone << " " << c.value << " " << c.axis;
    }
    // A button read as an axis, and half of axis 2 read as a button.
    pad.axisDeadZone = 0.0f;
    const float buttons[4] = {0, 0.75f, 0, 0};
    const float axes[3] = {0, 0, 0.7f};
    pad.Update(buttons, axes);
    EXPECT_FLOAT_EQ(pad.AxisValue(0x1000 + 1), 0.75f);
    // 0x1000 crosses over to the other kind of input, so this is axis 2 at 0.7, over the
    // threshold. Adding 0x2000 as well picks the opposite half, which is at rest.
    EXPECT_TRUE(pad.ButtonDown(0x1000 + 2));
    // Pressed as well as down, because axis 2 was 0 in the updates before this one.
    EXPECT_TRUE(pad.ButtonPressed(0x1000 + 2));
    EXPECT_FALSE(pad.ButtonDown(0x1000 + 0x2000 + 2));
    EXPECT_FALSE(pad.ButtonDown(9));
    // With a threshold of 0 even a value of 0 could count as down, so the range check on the
    // button index has to decide.
    pad.buttonThreshold = 0.0f;
    EXPECT_FALSE(pad.ButtonDown(9)) << "a button beyond the count is never down";
    // Motor speeds are clamped to 0..1 rather than refused.
    pad.SetMotorSpeeds(2.0f, -1.0f);
    EXPECT_EQ(pad.motorSpeeds[0], 1.0f);
    EXPECT_EQ(pad.motorSpeeds[1], 0.0f);
}

TEST_F(GamepadTest, WithoutControllersFourSlotsAreNotConnected) {
    EXPECT_EQ(LWGamePad::msGamePadCount, 4);
    GamePadUpdate();
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_NE(GamePad_Get(i), nullptr);
        EXPECT_FALSE(GamePad_Get(i)->connected);
        EXPECT_EQ(GamePad_Get(i)->ButtonCount(), 0);
        EXPECT_EQ(GamePad_Get(i)->AxisCount(), 0);
    }
    EXPECT_TRUE(TakeConnectionEvents().empty());
    // Counts the slots, not the controllers attached.
    EXPECT_EQ(Call("gamepad_get_device_count", {}).val, 4.0);
    EXPECT_EQ(Call("gamepad_is_supported", {}).val, 1.0);
    // -1 and 4 are outside the slots and 0 is an empty slot; the answer is 0 for all three.
    for (double pad : {-1.0, 4.0, 0.0}) EXPECT_EQ(Call("gamepad_is_connected", {N(pad)}).val, 0.0) << pad;
    RValue d = Call("gamepad_get_description", {N(7)});
    EXPECT_STREQ(RValue_GetString(&d), "");
    RValue_Release(&d);
}

TEST_F(GamepadTest, ControllersFillSlotsInAttachOrderAndPostTheirEvents) {
    GamePadReading standard;
    standard.profile = kGamePadProfileStandard;
    standard.a = 1.0f;
    GamePadReading extended = Extended();
    extended.leftY = -1.0f;  // stick fully up
    // Slots follow the order of the list: the standard controller gets slot 0 and the extended one
    // slot 1.
    Listed() = {standard, extended};
    GamePadUpdate();
    EXPECT_EQ(TakeConnectionEvents(), (std::vector<std::string>{"gamepad discovered 0", "gamepad discovered 1"}));
    LWGamePad* p0 = GamePad_Get(0);
    LWGamePad* p1 = GamePad_Get(1);
    EXPECT_STREQ(p0->description, "iOS Standard Controller");
    EXPECT_EQ(p0->ButtonCount(), 21);
    EXPECT_EQ(p0->AxisCount(), 0);
    EXPECT_STREQ(p1->description, "iOS Extended Controller");
    EXPECT_EQ(p1->ButtonCount(), 23);
    EXPECT_EQ(p1->AxisCount(), 4);
    // gp_face1 reads button 11 (the A button's pressed state); gp_shoulderlb
    // has no button on a standard controller; gp_select has none at all.
    EXPECT_EQ(GamePadTranslateButton(0, 32769), 11);
    EXPECT_EQ(GamePadTranslateButton(0, 32775), -1);
    // The extended controller has 23 buttons, 0 to 22, so 21 exists there; the standard one stops
    // at 20, hence the -1 above.
    EXPECT_EQ(GamePadTranslateButton(1, 32775), 21);
    // A small number is already a raw button index and passes through unchanged.
    EXPECT_EQ(GamePadTranslateButton(0, 5), 5);
    EXPECT_EQ(GamePadTranslateAxis(0, 32786), -1);
    EXPECT_EQ(GamePadTranslateAxis(1, 32786), 1);
    EXPECT_EQ(Call("gamepad_button_check", {N(0), N(32769)}).val, 1.0);
    EXPECT_EQ(Call("gamepad_button_check_pressed", {N(0), N(32769)}).val, 1.0);
    EXPECT_EQ(Call("gamepad_button_check", {N(0), N(32777)}).val, 0.0);
    // 32786 becomes axis 1 of this pad, and leftY arrives with its sign unchanged.
    EXPECT_EQ(Call("gamepad_axis_value", {N(1), N(32786)}).val, -1.0);
    EXPECT_EQ(Call("gamepad_button_count", {N(0)}).val, 21.0);
    GamePadUpdate();
    EXPECT_EQ(Call("gamepad_button_check_pressed", {N(0), N(32769)}).val, 0.0) << "pressed in one update only";
    // Unplugging the first moves the second up to slot 0.
    Listed() = {extended};
    GamePadUpdate();
    // The event names the slot that fell empty, 1, although the controller taken away was the one
    // in slot 0.
    EXPECT_EQ(TakeConnectionEvents(), (std::vector<std::string>{"gamepad lost 1"}));
    Listed().clear();
    GamePadUpdate();
    EXPECT_EQ(TakeConnectionEvents(), (std::vector<std::string>{"gamepad lost 0"}));
    // The pad object outlives its controller, so p0 may still be read; with no axes left, axis 1
    // gives 0.
    EXPECT_EQ(p0->AxisValue(1), 0.0f);
    EXPECT_EQ(p0->ButtonCount(), 0);
}

// Raw button 16 is the back (select) button, where the game reads "go back";
// gp_shoulderr reads the right shoulder's value (raw 5) through the threshold.
TEST_F(GamepadTest, RawSixteenIsSelectAndTheRightShoulderReadsRawFive) {
    struct Case {
        const char* name;
        bool hasExtras;
        float select, shoulderR;
        bool raw16, shoulderDown;
    };
    // 0.6 is over the default threshold of 0.5 and 0.3 is under it. The row without extras shows
    // that select does not depend on hasExtraButtons.
    for (const Case& c : {Case{"select", true, 1, 0, true, false}, Case{"select, no extras", false, 1, 0, true, false},
                          Case{"shoulder R", true, 0, 1, false, true}, Case{"shoulder R half", true, 0, 0.6f, false, true},
                          Case{"shoulder R light", true, 0, 0.3f, false, false}}) {
        GamePadReading r = Extended();
        r.hasExtraButtons = c.hasExtras;
        r.select = c.select;
        r.shoulderR = c.shoulderR;
        for (int32_t profile : {kGamePadProfileExtended, kGamePadProfileStandard}) {
            r.profile = profile;
            // A resting controller of the same profile comes first, so the next update changes
            // values on a connected pad and is seen as a press.
            Listed() = {GamePadReading{}};
            Listed()[0].profile = profile;
            GamePadUpdate();  // everything up first
            Listed() = {r};
            GamePadUpdate();
            LWGamePad* p = GamePad_Get(0);
            EXPECT_EQ(GamePadTranslateButton(0, 32774), 5) << c.name;
            EXPECT_EQ(p->ButtonDown(16), c.raw16) << c.name << " " << profile;
            EXPECT_EQ(p->ButtonPressed(16), c.raw16) << c.name << " " << profile;
            EXPECT_EQ(Call("gamepad_button_check", {N(0), N(16)}).val, c.raw16 ? 1.0 : 0.0) << c.name;
            EXPECT_EQ(Call("gamepad_button_check", {N(0), N(32774)}).val, c.shoulderDown ? 1.0 : 0.0) << c.name;
            EXPECT_EQ(Call("gamepad_button_check_pressed", {N(0), N(32774)}).val, c.shoulderDown ? 1.0 : 0.0)
                << c.name;
            Listed() = {GamePadReading{}};
            Listed()[0].profile = profile;
            GamePadUpdate();
            // A release is expected only where the button was down in the update before.
            EXPECT_EQ(p->ButtonReleased(16), c.raw16) << c.name << " " << profile;
            EXPECT_EQ(Call("gamepad_button_check_released", {N(0), N(32774)}).val, c.shoulderDown ? 1.0 : 0.0)
                << c.name;
            // Empties the slot, so the next profile starts as a newly attached controller.
            Listed().clear();
            GamePadUpdate();
            TakeConnectionEvents();
        }
    }
}

// A controller the feed names (SDL's name of a known pad) is described by that
// name, which the game's family tests read; without one, by its profile.
TEST_F(GamepadTest, ControllerNamedByTheFeedKeepsItsName) {
    GamePadReading named = Extended();
    named.name = "PS4 Controller";
    GamePadReading empty = Extended();
    empty.name = "";
    // An empty name must count as no name, so slot 1 falls back to the text for its profile.
    Listed() = {named, empty};
    GamePadUpdate();
    EXPECT_STREQ(GamePad_Get(0)->description, "PS4 Controller");
    EXPECT_STREQ(GamePad_Get(1)->description, "iOS Extended Controller");
    Listed().clear();
    GamePadUpdate();
    TakeConnectionEvents();
}

TEST_F(GamepadTest, RestartReportsConnectedPadsAgain) {
    Listed() = {Extended()};
    GamePadUpdate();
    // Takes away the first discovery, so the event compared below can only come from the restart.
    TakeConnectionEvents();
    GamePadRestart();
    EXPECT_EQ(TakeConnectionEvents(), (std::vector<std::string>{"gamepad discovered 0"}));
}

TEST_F(GamepadTest, SettersCheckTheirRanges) {
    Listed() = {Extended()};
    GamePadUpdate();
    // 1.5 is out of range and refused, not clamped to 1: the threshold keeps its 0.5. The upper
    // limit 1 itself is accepted.
    Call("gamepad_set_button_threshold", {N(0), N(1.5)});
    EXPECT_EQ(Call("gamepad_get_button_threshold", {N(0)}).val, 0.5);
    Call("gamepad_set_button_threshold", {N(0), N(1)});
    EXPECT_EQ(Call("gamepad_get_button_threshold", {N(0)}).val, 1.0);
    Call("gamepad_set_axis_deadzone", {N(0), N(-0.1)});
    EXPECT_EQ(Call("gamepad_get_axis_deadzone", {N(0)}).val, 0.0);
    Call("gamepad_set_axis_deadzone", {N(0), N(0.25)});
    // 0.25 has an exact float value, so an exact comparison works here.
    EXPECT_EQ(Call("gamepad_get_axis_deadzone", {N(0)}).val, 0.25);
    Call("gamepad_set_vibration", {N(0), N(2), N(-1)});
    EXPECT_EQ(GamePad_Get(0)->motorSpeeds[0], 1.0f);
    EXPECT_EQ(GamePad_Get(0)->motorSpeeds[1], 0.0f);
    EXPECT_EQ(Call("gamepad_set_colour", {N(0), N(0xFF00FF)}).val, 0.0);
}

TEST_F(GamepadTest, MappingBuiltinsAddAndExport) {
    // The lambda is called on the spot to build the string argument, which Call then releases.
    Call("gamepad_add_hardware_mapping_from_string", {[] {
             RValue v = RValue_MakeUndefined();
             RValue_SetString(&v, "ZZ,Built,a:b1,platform:linux");
             return v;
         }()});
    RValue text = Call("gamepad_get_hardware_mappings", {});
    const std::string all = RValue_GetString(&text);
    RValue_Release(&text);
    // rfind from position 0 tests for a prefix. The newest mapping is exported first, so it must
    // open the text whatever other mappings follow.
    EXPECT_EQ(all.rfind("ZZ,Built,platform:linux,a:b1,\n", 0), 0u) << all.substr(0, 80);
}

}  // namespace
