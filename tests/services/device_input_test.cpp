// Virtual keys, the device mouse through the GUI matrix, GUI size and the
// application surface switches.
#include "graphics/graphics_backend.h"
#include "graphics/textures.h"
#include "graphics/window_mapping.h"
#include "platform/input_state.h"
#include "platform/virtual_buttons.h"
#include "script/value/ref_array.h"
#include "services/gui_settings.h"
#include "services_test_support.h"

namespace {

// Gives every test empty virtual buttons, default GUI settings and a 640 by 480 back buffer
// without aspect keeping, so the expected coordinates can be worked out by hand. The display
// globals are saved first and restored afterwards.
class DeviceInputTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        IO_FreeVirtualButtons();
        IO_CreateVirtualButtons();
        GUI_ResetSettings();
        m_savedMapping = g_DisplayMapping;
        m_savedKeepAspect = g_GraphicsBackEnd.keepAspect;
        g_GraphicsBackEnd.keepAspect = false;
        m_savedBack[0] = g_BackBufferWidth;
        m_savedBack[1] = g_BackBufferHeight;
        g_BackBufferWidth = 640;
        g_BackBufferHeight = 480;
    }
    void TearDown() override {
        IO_FreeVirtualButtons();
        GUI_ResetSettings();
        g_DisplayMapping = m_savedMapping;
        g_BackBufferWidth = m_savedBack[0];
        g_BackBufferHeight = m_savedBack[1];
        g_GraphicsBackEnd.keepAspect = m_savedKeepAspect;
        // Tests move mouse 0 directly in the input state, so it is set back to the origin.
        g_IOState.mouseX[0] = g_IOState.mouseY[0] = 0;
        ServicesTest::TearDown();
    }
    // Reads only the number field and does not check the type; tests for an undefined result look
    // at the kind instead.
    static double Real(const char* name, std::vector<Val> args) { return CallBuiltin(name, std::move(args)).raw().val; }
    DisplayMapping m_savedMapping;
    bool m_savedKeepAspect = false;
    int32_t m_savedBack[2] = {0, 0};
};

TEST_F(DeviceInputTest, VirtualKeyHandlesCountFromOneAndAreReused) {
    // The arguments are x, y, width, height and key. The button stores edges: right is 10 + 30 =
    // 40 and bottom is 20 + 40 = 60.
    const auto add = [] { return Real("virtual_key_add", {Val(10.0), Val(20.0), Val(30.0), Val(40.0), Val(65.0)}); };
    EXPECT_EQ(add(), 1.0);
    EXPECT_EQ(add(), 2.0);
    // Handle 1 is slot 0. The pointer stays on that slot, so the checks below see show and hide
    // change its flags.
    const VirtualButton* b = IO_GetVirtualButton(0);
    EXPECT_EQ(b->flags, kVirtualButtonInUse);  // added hidden
    EXPECT_EQ(b->right, 40);
    EXPECT_EQ(b->bottom, 60);
    EXPECT_EQ(b->key, 65);
    CallBuiltin("virtual_key_show", {Val(1.0)});
    EXPECT_EQ(b->flags, kVirtualButtonInUse | kVirtualButtonVisible);
    CallBuiltin("Zoko_HideVirtualKey", {Val(1.0)});
    EXPECT_EQ(b->flags, kVirtualButtonInUse);
    // The freed handle 1 is given out again before the unused 3.
    CallBuiltin("virtual_key_delete", {Val(1.0)});
    EXPECT_EQ(add(), 1.0);
    // Handles 1 and 2 are taken, so starting at 2 fills exactly the remaining slots. The next add
    // answers -1 without an error.
    for (int i = 2; i < kVirtualButtonSlots; ++i) add();
    EXPECT_EQ(add(), -1.0);  // the 129th button in use
    EXPECT_EQ(TakeError(), "");
}

TEST_F(DeviceInputTest, BadVirtualKeyHandlesChangeNothing) {
    Real("virtual_key_add", {Val(0.0), Val(0.0), Val(8.0), Val(8.0), Val(32.0)});
    // The only button has handle 1. The values tried are zero, a negative one and the first beyond
    // the last slot.
    for (double handle : {0.0, -1.0, kVirtualButtonSlots + 1.0}) {
        for (const char* name : {"virtual_key_show", "virtual_key_hide", "virtual_key_delete"}) {
            CallBuiltin(name, {Val(handle)});
            EXPECT_NE(TakeError().find("Illegal virtual key handle"), std::string::npos) << name << " " << handle;
        }
    }
    // Still in use and still hidden, so neither a show nor a delete reached the button.
    EXPECT_EQ(IO_GetVirtualButton(0)->flags, kVirtualButtonInUse);
}

// Edges past the 32-bit range stop at its ends; the button is still made.
TEST_F(DeviceInputTest, VirtualKeyEdgesStayInsideTheIntegerRange) {
    constexpr double kMax = 2147483647.0;
    const struct {
        double x, y, w, h;
        // The first two cases overflow and stop at the ends. The third fits exactly: -1 +
        // 2147483647 is INT32_MAX - 1. The last shows that a negative width is accepted: 10 - 1
        // gives 9.
        int32_t right, bottom;
    } cases[] = {{kMax, kMax, kMax, kMax, INT32_MAX, INT32_MAX},
                 {-kMax - 1, -kMax - 1, -1, -1, INT32_MIN, INT32_MIN},
                 {-1, -1, kMax, kMax, INT32_MAX - 1, INT32_MAX - 1},
                 {10, 20, -1, -1, 9, 19}};
    for (const auto& c : cases) {
        // Frees the slot of the previous case, so each button gets handle 1 and is read from slot
        // 0.
        IO_ClearVirtualButtons();
        EXPECT_EQ(Real("virtual_key_add", {Val(c.x), Val(c.y), Val(c.w), Val(c.h), Val(65.0)}), 1.0) << c.x;
        const VirtualButton* b = IO_GetVirtualButton(0);
        EXPECT_EQ(b->right, c.right) << c.x << " " << c.w;
        EXPECT_EQ(b->bottom, c.bottom) << c.y << " " << c.h;
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(DeviceInputTest, DeviceMouseMapsThroughTheGuiMatrix) {
    g_IOState.mouseX[0] = 12;
    g_IOState.mouseY[0] = 7;
    // Sets up the GUI matrix the mapping reads. No GUI size is set yet, so window and GUI
    // coordinates are equal.
    GUI_SetupProjection();
    EXPECT_EQ(Real("device_mouse_x_to_gui", {Val(0.0)}), 12.0);
    EXPECT_EQ(Real("device_mouse_y_to_gui", {Val(0.0)}), 7.0);
    // A GUI half as wide as the window scales x by 0.5.
    EXPECT_EQ(Real("display_set_gui_size", {Val(320.0), Val(480.0)}), 0.0);
    // 12 * 320 / 640 = 6; the height equals the window's, so y keeps its 7.
    EXPECT_EQ(Real("device_mouse_x_to_gui", {Val(0.0)}), 6.0);
    EXPECT_EQ(Real("device_mouse_y_to_gui", {Val(0.0)}), 7.0);
    // Maximised with scales 2 and 0.5 and an offset of 4 on x.
    CallBuiltin("display_set_gui_maximise", {Val(2.0), Val(0.5), Val(4.0)});
    EXPECT_EQ(Real("device_mouse_x_to_gui", {Val(0.0)}), 4.0);   // (12 - 4) / 2
    EXPECT_EQ(Real("device_mouse_y_to_gui", {Val(0.0)}), 14.0);  // 7 / 0.5
    float gx = 0, gy = 0;
    // The window position comes after the two outputs: (13 - 4) / 2 = 4.5 and 1 / 0.5 = 2.
    Zoko_WindowToGUI(&gx, &gy, 13.0f, 1.0f);
    EXPECT_FLOAT_EQ(gx, 4.5f);
    EXPECT_FLOAT_EQ(gy, 2.0f);
    // Devices outside 0 .. 9 leave the result undefined.
    EXPECT_EQ(CallBuiltin("device_mouse_x_to_gui", {Val(10.0)}).raw().Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(CallBuiltin("device_mouse_y_to_gui", {Val(-1.0)}).raw().Kind(), VALUE_UNDEFINED);
    // The raw position ignores the GUI scale and offset. Here a device out of range answers 0, not
    // undefined.
    EXPECT_EQ(Real("device_mouse_raw_x", {Val(0.0)}), 12.0);
    EXPECT_EQ(Real("device_mouse_raw_y", {Val(42.0)}), 0.0);
}

TEST_F(DeviceInputTest, GuiSizeAnswersTheSetSizeOrTheWindow) {
    EXPECT_EQ(Real("display_get_gui_width", {}), 640.0);
    // The width equals the window's, so only the height of 360 shows that the set size is used.
    CallBuiltin("display_set_gui_size", {Val(640.0), Val(360.0)});
    EXPECT_EQ(Real("display_get_gui_width", {}), 640.0);
    EXPECT_EQ(Real("display_get_gui_height", {}), 360.0);
    // Maximising drops the set size: the height answers the window's 480, neither 360 nor a value
    // divided by the scale. The omitted offsets keep their unset mark.
    CallBuiltin("display_set_gui_maximise", {Val(2.0), Val(3.0)});
    EXPECT_EQ(Real("display_get_gui_height", {}), 480.0);
    EXPECT_EQ(g_GuiSettings.scaleX, 2.0f);
    EXPECT_EQ(g_GuiSettings.scaleY, 3.0f);
    EXPECT_EQ(g_GuiSettings.offsetX, kGuiOffsetUnset);
    EXPECT_EQ(g_GuiSettings.offsetY, kGuiOffsetUnset);
    EXPECT_EQ(g_GuiSettings.maximise, 1);
}

TEST_F(DeviceInputTest, ApplicationSurfaceSwitchesAndPosition) {
    CallBuiltin("application_surface_enable", {Val(0.0)});
    EXPECT_EQ(Real("application_surface_is_enabled", {}), 0.0);
    CallBuiltin("application_surface_enable", {Val(1.0)});
    EXPECT_EQ(Real("application_surface_is_enabled", {}), 1.0);
    // A fraction of 0.4 counts as off.
    CallBuiltin("application_surface_draw_enable", {Val(0.4)});
    EXPECT_EQ(g_GuiSettings.surfaceDrawAutomatically, 0);
    Val position = CallBuiltin("application_get_position", {});
    ASSERT_EQ(RefArray_RowLength(&position.raw(), 0), 4);
    // Left, top, right and bottom: with aspect keeping off, the surface covers the whole back
    // buffer.
    const double expected[4] = {0, 0, 640, 480};
    for (int i = 0; i < 4; ++i) {
        RValue out = RValue_MakeUndefined();
        ASSERT_TRUE(RefArray_GetValue(&out, &position.raw(), i));
        EXPECT_EQ(out.val, expected[i]) << i;
    }
    // Device queries without hardware behind them answer 0.
    EXPECT_EQ(Real("device_get_tilt_x", {}), 0.0);
    EXPECT_EQ(Real("device_is_keypad_open", {}), 0.0);
}

}  // namespace
