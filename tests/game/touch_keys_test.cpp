// The on-screen touch keys stepped tick by tick: press, hold, release, a
// slide from one key to the next, two devices on one key, a device beyond 2,
// the edges of a key, delete and add again. The touch devices are faked at
// the built-in layer (button state and GUI position per device).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "script/vm/arguments.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_functions.h"

using Script = RValue* (*)(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_add_2(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_delete_2(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_delete_all_2(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_check(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_check_pressed(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_check_released(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_virtual_key_tick(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_toggle_touch_cons(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace {

using game_test::GameHost;

double Ask(Script script, std::vector<double> args = {}) {
    std::vector<RValue> values;
    for (double a : args) values.push_back(RValue_MakeReal(a));
    std::vector<RValue*> records;
    for (RValue& v : values) records.push_back(&v);
    RValue result = RValue_MakeReal(0);
    script(nullptr, nullptr, &result, static_cast<int32_t>(records.size()), records.data());
    const double d = RValue_ToReal(&result);
    RValue_Release(&result);
    return d;
}

// Touch devices 0-4: held, went down within the step, position.
struct Touch {
    bool down = false, pressed = false;
    double x = 0, y = 0;
};
Touch g_touch[5];
int Device(RValue* a) { return static_cast<int>(RValue_ToReal(&a[0])); }
bool Valid(int d) { return d >= 0 && d < 5; }
void FakeDown(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    *r = RValue_MakeReal(Valid(Device(a)) && g_touch[Device(a)].down ? 1 : 0);
}
void FakePressed(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    *r = RValue_MakeReal(Valid(Device(a)) && g_touch[Device(a)].pressed ? 1 : 0);
}
void FakeX(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { *r = RValue_MakeReal(g_touch[Device(a)].x); }
void FakeY(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { *r = RValue_MakeReal(g_touch[Device(a)].y); }

class Replace {
public:
    Replace(const Replace&) = delete;
    Replace& operator=(const Replace&) = delete;
    Replace(const char* name, TBuiltinFunction f) {
        int32_t id = -1;
        Function_Find(name, &id);
        Function_GetInfo(id, &m_record, &m_saved, nullptr, nullptr);
        m_record->function = f;
    }
    ~Replace() { m_record->function = m_saved; }

private:
    BuiltinFunction* m_record = nullptr;
    TBuiltinFunction m_saved = nullptr;
};

class TouchKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        for (Touch& t : g_touch) t = Touch{};
        host.SetGlobal("virtual_key_last", -1);
        fakes.push_back(std::make_unique<Replace>("device_mouse_check_button", FakeDown));
        fakes.push_back(std::make_unique<Replace>("device_mouse_check_button_pressed", FakePressed));
        fakes.push_back(std::make_unique<Replace>("device_mouse_x_to_gui", FakeX));
        fakes.push_back(std::make_unique<Replace>("device_mouse_y_to_gui", FakeY));
    }
    void TearDown() override {
        fakes.clear();
        host.Stop();
    }
    // down / pressed / released of a key after one tick, as "dpr" digits.
    std::string Tick(double key) {
        Ask(lwl_Script_virtual_key_tick);
        return State(key);
    }
    static std::string State(double key) {
        return std::to_string(static_cast<int>(Ask(lwl_Script_virtual_key_check, {key}))) +
               std::to_string(static_cast<int>(Ask(lwl_Script_virtual_key_check_pressed, {key}))) +
               std::to_string(static_cast<int>(Ask(lwl_Script_virtual_key_check_released, {key})));
    }
    GameHost host;
    std::vector<std::unique_ptr<Replace>> fakes;
};

void Put(int device, bool down, double x, double y) { g_touch[device] = Touch{down, false, x, y}; }

TEST_F(TouchKeysTest, EmptyTableAnswersZero) {
    for (double k : {0.0, 1.0, 5.0}) EXPECT_EQ(State(k), "000");
    Put(0, true, 10, 10);
    EXPECT_EQ(Tick(0), "000");
}

TEST_F(TouchKeysTest, PressHoldReleaseTickByTick) {
    ASSERT_EQ(Ask(lwl_Script_virtual_key_add_2, {100, 200, 50, 40, 4}), 4);
    struct Row {
        bool down;
        double x, y;
        const char* state;
    };
    const std::vector<Row> rows = {
        {false, 0, 0, "000"},     {true, 120, 210, "110"}, {true, 125, 215, "100"}, {true, 150, 240, "100"},
        {false, 150, 240, "001"}, {false, 0, 0, "000"},    {true, 99, 210, "000"},   {true, 100, 210, "110"},
        {true, 160, 210, "001"},  {true, 150, 200, "110"}};
    int tick = 0;
    for (const Row& r : rows) {
        Put(0, r.down, r.x, r.y);
        EXPECT_EQ(Tick(4), r.state) << "tick " << tick++;
    }
}

// A slide from key 0 to key 1 releases the first and presses the second at
// the same tick; a touch that went down and up within a step still presses.
TEST_F(TouchKeysTest, SlideBetweenKeysAndQuickTap) {
    Ask(lwl_Script_virtual_key_add_2, {0, 0, 50, 50, 0});
    Ask(lwl_Script_virtual_key_add_2, {51, 0, 50, 50, 1});
    Put(0, true, 25, 25);
    Ask(lwl_Script_virtual_key_tick);
    EXPECT_EQ(State(0), "110");
    EXPECT_EQ(State(1), "000");
    Put(0, true, 75, 25);
    Ask(lwl_Script_virtual_key_tick);
    EXPECT_EQ(State(0), "001");
    EXPECT_EQ(State(1), "110");
    Put(0, false, 0, 0);
    Ask(lwl_Script_virtual_key_tick);
    Ask(lwl_Script_virtual_key_tick);
    g_touch[0] = Touch{false, true, 25, 25};
    EXPECT_EQ(Tick(0), "110");
    g_touch[0] = Touch{};
    EXPECT_EQ(Tick(0), "001");
}

TEST_F(TouchKeysTest, TwoDevicesOneKeyAndDevicesBeyondTwo) {
    Ask(lwl_Script_virtual_key_add_2, {0, 0, 50, 50, 2});
    Put(0, true, 10, 10);
    EXPECT_EQ(Tick(2), "110");
    Put(1, true, 20, 20);
    EXPECT_EQ(Tick(2), "110");  // the second touch arrives
    EXPECT_EQ(Tick(2), "100");
    Put(0, false, 0, 0);
    EXPECT_EQ(Tick(2), "101");  // one lifts, the other stays
    EXPECT_EQ(Tick(2), "100");
    Put(1, false, 0, 0);
    EXPECT_EQ(Tick(2), "001");
    Put(3, true, 10, 10);
    Put(4, true, 10, 10);
    EXPECT_EQ(Tick(2), "000");
    EXPECT_EQ(Tick(2), "000");
}

TEST_F(TouchKeysTest, DeleteAddAgainAndDeleteAll) {
    Ask(lwl_Script_virtual_key_add_2, {0, 0, 50, 50, 3});
    Put(0, true, 10, 10);
    EXPECT_EQ(Tick(3), "110");
    Ask(lwl_Script_virtual_key_delete_2, {3});
    EXPECT_EQ(State(3), "000");
    Ask(lwl_Script_virtual_key_add_2, {0, 0, 50, 50, 3});
    EXPECT_EQ(State(3), "000");
    EXPECT_EQ(Tick(3), "110");  // a resting finger gives a new press
    Ask(lwl_Script_virtual_key_delete_all_2);
    EXPECT_EQ(State(3), "000");
    EXPECT_EQ(host.Global("virtual_key_last"), 3);
}

// The switch: off removes the six controls, on lays them out from their
// positions and touch_size; each switch writes "controls"/"touch_cons" into
// the current slot's file, keeping the file's other keys.
TEST_F(TouchKeysTest, ToggleWritesTheSlotFile) {
    host.SetGlobal("width", 800);
    host.SetGlobal("height", 600);
    host.SetGlobal("touch_size", 1.5);
    host.SetGlobal("profile", 2);
    host.SetGlobal("vir_left", -1);
    const char* const names[] = {"left", "right", "up", "down", "use", "interact"};
    for (int i = 0; i < 6; ++i) {
        host.SetGlobal(std::string(names[i]) + "_touch_x", 0.1 * i);
        host.SetGlobal(std::string(names[i]) + "_touch_y", 0.5);
    }
    std::filesystem::create_directories(host.GameSaveFolder());
    const auto file = host.GameSaveFolder() / "Voidtrekker_Save_2";
    // [Info] last_save="2" : a slot file with another key.
    { std::ofstream(file, std::ios::binary) << "W0luZm9dDQpsYXN0X3NhdmU9IjIiDQo="; }

    struct Case {
        double before;
        double after;
        bool keys;
    };
    for (const Case& c : {Case{0, 1, true}, Case{1, 0, false}, Case{0.5, 1, true}, Case{1, 0, false}}) {
        host.SetGlobal("touch_cons", c.before);
        Ask(lwl_Script_scr_toggle_touch_cons);
        EXPECT_EQ(host.Global("touch_cons"), c.after);
        EXPECT_EQ(host.Global("vir_left"), c.keys ? 0 : -1);
        auto keys = GameHost::DecodeSaveFile(file);
        EXPECT_EQ(keys["controls"]["touch_cons"], c.after == 1 ? "1" : "0");
        EXPECT_EQ(keys["Info"]["last_save"], "2");
        for (int code = 0; code < 6; ++code) {
            // A finger in the middle of each control's rectangle.
            Put(0, true, 80 * code + 112.5 / 2, 300 + 75.0 / 2);
            Ask(lwl_Script_virtual_key_tick);
            EXPECT_EQ(State(code), c.keys ? "110" : "000") << code;
            if (c.keys) {
                EXPECT_EQ(host.Global(std::string("vir_") + names[code]), code);
                // Just beyond the right edge: off the key.
                Put(0, true, 80 * code + 112.5 + 0.01, 300);
                Ask(lwl_Script_virtual_key_tick);
                EXPECT_EQ(State(code), "001") << code;
            }
            Put(0, false, 0, 0);
            Ask(lwl_Script_virtual_key_tick);
            Ask(lwl_Script_virtual_key_tick);
        }
    }
}

}  // namespace
