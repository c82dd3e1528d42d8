// The pad record, the slot table, the value queries and the connection
// events.
#include "platform/gamepad.h"

#include <cmath>
#include <cstring>

#include "base/console.h"
#include "data/event_maps.h"
#include "platform/http_requests.h"

// Holds each pad's button and axis values for the current and the previous update, and answers
// down, pressed, released and axis queries from the two. The static slot table maps pad numbers to
// records; the feed changes a record with UpdateCounts, SetConnected and Update, in that order, so
// the arrays have their size before values are copied in. Button queries go through RawButton,
// which also reads half an axis as a button. Connection changes go out as asynchronous events
// carrying the slot number.
LWGamePad** LWGamePad::ms_ppGamePads = nullptr;
int32_t LWGamePad::msGamePadCount = 0;

namespace gamepad_detail {

// Zeroed storage, or null for a count of 0 or less; code that touches the arrays therefore checks
// the count or the pointer first.
float* NewValues(int32_t n) {
    if (n <= 0) return nullptr;
    float* v = new float[static_cast<size_t>(n)];
    std::memset(v, 0, sizeof(float) * static_cast<size_t>(n));
    return v;
}

// A new array of n values keeping the first entries of the old one.
float* Resized(float* old, int32_t oldCount, int32_t n) {
    float* v = NewValues(n);
    const int32_t keep = oldCount < n ? oldCount : n;
    // Growing leaves the added entries at 0 and shrinking drops the tail. The old array may be
    // null when its count is 0, so nothing is copied then.
    if (keep > 0) std::memcpy(v, old, sizeof(float) * static_cast<size_t>(keep));
    delete[] old;
    return v;
}

void ZeroValues(float* v, int32_t n) {
    if (v != nullptr && n > 0) std::memset(v, 0, sizeof(float) * static_cast<size_t>(n));
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace gamepad_detail

LWGamePad::LWGamePad() = default;

LWGamePad::LWGamePad(int32_t buttonsWanted, int32_t axesWanted) {
    using namespace gamepad_detail;
    buttonCount = buttonsWanted > 0 ? buttonsWanted : 0;
    axisCount = axesWanted > 0 ? axesWanted : 0;
    buttons = NewValues(buttonCount);
    previousButtons = NewValues(buttonCount);
    axes = NewValues(axisCount);
    previousAxes = NewValues(axisCount);
    g_pDebugConsole->Output("GAMEPAD: %d axis values (last) at 0x%x\n", axisCount,
                            static_cast<unsigned>(reinterpret_cast<uintptr_t>(previousAxes)));
}

LWGamePad::~LWGamePad() {
    delete[] buttons;
    delete[] previousButtons;
    delete[] axes;
    delete[] previousAxes;
}

// Zeroes the previous values along with the current ones, so a pad that is lost while a button is
// held does not report a release afterwards. Counts, threshold, dead zone and motor speeds stay.
void LWGamePad::Clear() {
    using namespace gamepad_detail;
    ZeroValues(buttons, buttonCount);
    ZeroValues(previousButtons, buttonCount);
    ZeroValues(axes, axisCount);
    ZeroValues(previousAxes, axisCount);
}

void LWGamePad::SetDeviceId(const char* text) {
    // The text is cut to 511 characters plus the final zero, which strncpy does not write itself
    // when the text fills the space.
    if (text == nullptr || std::strncmp(text, description, sizeof(description)) == 0) return;
    std::strncpy(description, text, sizeof(description) - 1);
    description[sizeof(description) - 1] = 0;
}

// Answers -1 for a pad that is in no slot; SetConnected sends that number as pad_index.
int32_t LWGamePad::SlotIndex() const {
    for (int32_t i = 0; i < msGamePadCount; ++i)
        if (ms_ppGamePads[i] == this) return i;
    return -1;
}

// Repeating the same state posts nothing, so this can be called freely. The zeroing below does not
// depend on a change: a pad told again that it is not connected is cleared again.
void LWGamePad::SetConnected(bool now) {
    const bool changed = now != connected;
    connected = now;
    if (changed) {
        const int32_t map = CreateDsMap(2, "event_type", 0.0, now ? "gamepad discovered" : "gamepad lost", "pad_index",
                                        static_cast<double>(SlotIndex()), static_cast<const char*>(nullptr));
        Async_PostMapEvent(map, kGamePadAsyncEvent);
    }
    if (!now) Clear();
}

void LWGamePad::UpdateCounts(int32_t b, int32_t a) {
    using namespace gamepad_detail;
    if (b < 0) b = 0;
    if (a < 0) a = 0;
    // The count is stored only after both arrays are resized, since Resized needs the old count to
    // know how much to copy. Going from 23 buttons to 21 keeps the first 21 values.
    if (b != buttonCount) {
        buttons = Resized(buttons, buttonCount, b);
        previousButtons = Resized(previousButtons, buttonCount, b);
        buttonCount = b;
    }
    if (a != axisCount) {
        axes = Resized(axes, axisCount, a);
        previousAxes = Resized(previousAxes, axisCount, a);
        axisCount = a;
    }
}

// Run once per step: a second run would overwrite the previous values and lose the presses and
// releases between them. A null array leaves the current values, so they equal the previous ones
// and no change is seen. Given arrays must hold at least buttonCount and axisCount values.
void LWGamePad::Update(const float* newButtons, const float* newAxes) {
    const size_t nb = sizeof(float) * static_cast<size_t>(buttonCount);
    if (buttonCount > 0) {
        std::memcpy(previousButtons, buttons, nb);
        if (newButtons != nullptr) std::memcpy(buttons, newButtons, nb);
    }
    if (axisCount > 0) {
        const size_t na = sizeof(float) * static_cast<size_t>(axisCount);
        std::memcpy(previousAxes, axes, na);
        if (newAxes != nullptr) std::memcpy(axes, newAxes, na);
    }
}

float LWGamePad::RawButton(int32_t b, bool previous) const {
    // Tested before the flags because -1, the answer for an untranslatable code, has all bits set
    // and would otherwise pass for a half axis.
    if (b < 0) return 0.0f;
    if ((b & kGamePadAxisAsButton) != 0) {
        const int32_t axis = b & ~(0x1000 | 0x2000 | 0x4000);
        if (axis < 0 || axis >= axisCount) return 0.0f;
        const float v = previous ? previousAxes[axis] : axes[axis];
        const float d = axisDeadZone;
        // The negative half answers its size as a positive number, without the rescaling AxisValue
        // does. Index 0x3001 is the negative half of axis 1: with a dead zone of 0.2, -0.7 gives
        // 0.7 and -0.1 gives 0.
        if ((b & kGamePadNegativeHalf) != 0) return v < -d ? std::fabs(v) : 0.0f;
        return v > -d ? v : 0.0f;
    }
    if (b >= buttonCount) return 0.0f;
    return previous ? previousButtons[b] : buttons[b];
}

// Keeps unknown indices out of the comparisons: RawButton answers 0 for them, which would count as
// down with a threshold of 0.
bool LWGamePad::NamesButton(int32_t b) const {
    return b >= 0 && ((b & kGamePadAxisAsButton) != 0 || b < buttonCount);
}

bool LWGamePad::ButtonDown(int32_t b) const {
    if (!NamesButton(b)) return false;
    return RawButton(b, false) >= buttonThreshold;
}

bool LWGamePad::ButtonPressed(int32_t b) const {
    if (!NamesButton(b)) return false;
    return RawButton(b, false) >= buttonThreshold && RawButton(b, true) < buttonThreshold;
}

bool LWGamePad::ButtonReleased(int32_t b) const {
    if (!NamesButton(b)) return false;
    return RawButton(b, false) < buttonThreshold && RawButton(b, true) >= buttonThreshold;
}

float LWGamePad::ButtonValue(int32_t b) const { return RawButton(b, false); }

// Answers 0 for a negative or unknown index. With kGamePadButtonAsAxis the button's value is
// returned as it is, without dead zone or inversion.
float LWGamePad::AxisValue(int32_t a) const {
    if (a < 0) return 0.0f;
    if ((a & kGamePadButtonAsAxis) != 0) {
        const int32_t index = a & ~kGamePadButtonAsAxis;
        return index >= 0 && index < buttonCount ? buttons[index] : 0.0f;
    }
    const bool invert = (a & kGamePadInvertAxis) != 0;
    const int32_t index = a & ~kGamePadInvertAxis;
    if (index >= axisCount) return 0.0f;
    const float v = axes[index];
    const float d = axisDeadZone;
    float r;
    if (d <= 0.0f) r = v;
    else if (std::fabs(v) < d) r = 0.0f;
    else {
        const float sign = v < 0.0f ? -1.0f : 1.0f;
        // Stretches what lies outside the dead zone back to the full range, so the value does not
        // jump at its edge. With a dead zone of 0.2, -0.6 gives -(0.6 - 0.2) / 0.8 = -0.5, and 1
        // stays 1. A dead zone of 1 or more would divide by zero or less, so only the sign is
        // answered.
        r = d >= 1.0f ? sign : sign * (std::fabs(v) - d) / (1.0f - d);
    }
    return invert ? -r : r;
}

// Only stores the speeds, limited to 0..1; the feed's next update passes them to the controller.
void LWGamePad::SetMotorSpeeds(float left, float right) {
    motorSpeeds[0] = gamepad_detail::Clamp01(left);
    motorSpeeds[1] = gamepad_detail::Clamp01(right);
}

void LWGamePad::SetColour(int32_t, uint32_t) {}

void LWGamePad::SetGamePadCount(int32_t n) {
    g_pDebugConsole->Output("Attempting to set gamepadcount to %d\n", n);
    if (n < 0) n = 0;
    if (n == msGamePadCount) return;
    auto** table = n > 0 ? new LWGamePad*[static_cast<size_t>(n)] : nullptr;
    // Pads move to the new table by pointer and added slots start null. Pads in slots cut off are
    // not deleted here, so their owner must delete them first, as GamePadQuit does.
    for (int32_t i = 0; i < n; ++i) table[i] = i < msGamePadCount ? ms_ppGamePads[i] : nullptr;
    delete[] ms_ppGamePads;
    ms_ppGamePads = table;
    msGamePadCount = n;
}

// Also null for a valid slot that holds no pad, so callers test the result.
LWGamePad* GamePad_Get(int32_t pad) {
    if (pad < 0 || pad >= LWGamePad::msGamePadCount || LWGamePad::ms_ppGamePads == nullptr) return nullptr;
    return LWGamePad::ms_ppGamePads[pad];
}

// The pads stay in their slots; a controller still listed is connected again, with a new event, by
// the next feed update.
void ForgetAllGamePads() {
    for (int32_t i = 0; i < LWGamePad::msGamePadCount; ++i)
        if (LWGamePad* p = LWGamePad::ms_ppGamePads[i]) p->SetConnected(false);
}

// Announces the connected pads again without touching them. SetConnected could not do this, as it
// posts only when the state changes.
void GamePadRestart() {
    for (int32_t i = 0; i < LWGamePad::msGamePadCount; ++i) {
        LWGamePad* p = LWGamePad::ms_ppGamePads[i];
        if (p == nullptr || !p->connected) continue;
        const int32_t map = CreateDsMap(2, "event_type", 0.0, "gamepad discovered", "pad_index", static_cast<double>(i),
                                        static_cast<const char*>(nullptr));
        Async_PostMapEvent(map, kGamePadAsyncEvent);
    }
}
