// The keyboard and mouse built-ins over the latched state.
#include <gtest/gtest.h>

#include <vector>

#include "platform/builtins_input.h"
#include "platform/input_checks.h"
#include "platform/input_state.h"
#include "platform/input_step.h"
#include "platform/view_input.h"
#include "script/vm/builtin_functions.h"

namespace {

// Calls the input built-ins by name, the way a script reaches them, and compares them with the
// state in g_IOState. Call finds the function's id, fetches its pointer and runs it on real-valued
// arguments; the result starts at -7, so a built-in that never writes one can be told from one
// that answers 0. View_ functions change only the live input, and IO_Update has to run before the
// checks see it. Tests that write g_IOState directly need no such step.
double Call(const char* name, std::vector<double> args) {
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    std::vector<RValue> values;
    for (double d : args) values.push_back(RValue_MakeReal(d));
    RValue result = RValue_MakeReal(-7);  // as the caller set it up
    fn(&result, nullptr, nullptr, static_cast<int32_t>(values.size()), values.data());
    return result.val;
}

class InputChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function table outlives a single test while SetUp runs before each, so the built-ins
        // are registered once per process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            InitKeyboardFunctions();
            InitMouseFunctions();
        }
        IO_Init();
        View_ResetInput();
    }
};

TEST_F(InputChecksTest, SpecialKeyCodes) {
    IO_Update();
    // Key 0 means no key and key 1 any key, so their answers swap once key 70 is held. Codes
    // outside the key range, such as 300 and -1, answer 0 in both states.
    const struct {
        const char* name;
        double key, idle, holding;
    } cases[] = {
        {"keyboard_check", 0, 1, 0},          {"keyboard_check", 1, 0, 1},         {"keyboard_check", 70, 0, 1},
        {"keyboard_check", 300, 0, 0},        {"keyboard_check", -1, 0, 0},        {"keyboard_check_pressed", 1, 0, 1},
        {"keyboard_check_pressed", 0, 1, 0},  {"keyboard_check_released", 1, 0, 0}, {"keyboard_check", 71, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Call(c.name, {c.key}), c.idle) << c.name << " " << c.key << " idle";
    View_KeyDown(70);
    IO_Update();
    for (const auto& c : cases) EXPECT_EQ(Call(c.name, {c.key}), c.holding) << c.name << " " << c.key << " holding";
    // Clearing acts on the latched state at once, with no further IO_Update.
    Call("keyboard_clear", {70});
    EXPECT_EQ(Call("keyboard_check", {70}), 0.0);
}

TEST_F(InputChecksTest, SpecialButtonCodes) {
    // Buttons are numbered from 1 but stored from 0, so index 2 is button 3 of device 0.
    g_IOState.mouseDown[2] = 1;  // only the middle button is held
    // For buttons -1 means any and 0 none, unlike the key codes; 4 names no button and answers 0.
    EXPECT_EQ(Call("mouse_check_button", {-1}), 1.0);
    EXPECT_EQ(Call("mouse_check_button", {0}), 0.0);
    EXPECT_EQ(Call("mouse_check_button", {3}), 1.0);
    EXPECT_EQ(Call("mouse_check_button", {4}), 0.0);
    // The button is held but no press edge was set, so "none pressed" is true.
    EXPECT_EQ(Call("mouse_check_button_pressed", {0}), 1.0);
    EXPECT_TRUE(MouseCheckButton(3, 0));
    EXPECT_FALSE(MouseCheckButton(3, 1)) << "another device";
    Call("mouse_clear", {-1});
    EXPECT_EQ(Call("mouse_check_button", {-1}), 0.0);
    // The wheel too is live input and shows only after the next latch.
    View_ScrollWheel(1);
    IO_Update();
    EXPECT_EQ(Call("mouse_wheel_up", {}), 1.0);
    EXPECT_EQ(Call("mouse_wheel_down", {}), 0.0);
}

TEST_F(InputChecksTest, RemapFakeKeysAndNamesWithoutEffect) {
    Call("keyboard_set_map", {65, 66});
    EXPECT_EQ(Call("keyboard_get_map", {65}), 66.0);
    // The faked press goes through the map: 65 was mapped to 66, so 66 goes down and 65 stays up.
    Call("keyboard_key_press", {65});
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(66));
    EXPECT_FALSE(IO_KeyDown(65));
    Call("keyboard_key_release", {65});
    Call("keyboard_unset_map", {});
    EXPECT_EQ(Call("keyboard_get_map", {65}), 65.0);
    Call("io_clear", {});
    EXPECT_EQ(IO_GetLastKey(), 0);
    // These names are registered but leave the result as the caller set it, so Call's -7 comes
    // back.
    for (const char* name : {"keyboard_check_direct", "joystick_exists", "joystick_xpos", "gpio_get"})
        EXPECT_EQ(Call(name, {1}), -7.0) << name;
}

}  // namespace
