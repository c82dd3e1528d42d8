// The gamepad system: the engine's four pads fed each step from the
// controller feed (slot i is the i-th controller attached), the translation
// of the gamepad constants for the slot's profile, and shutdown.
#include <cstring>

#include "base/console.h"
#include "platform/gamepad.h"

// Turns controller readings into pad state once per step: GamePadUpdate polls the feed, reads
// controller i for slot i, lays the reading out as raw buttons and axes and hands them to the
// slot's pad. The profile and extra-button flag found there are kept per slot, and the translation
// functions use them to map script constants to raw indices. LoadGamepadLibrary must run first to
// create the pads and start the feed; GamePadQuit undoes both.
GamepadFeed g_GamepadFeed;

namespace gamepad_feed_detail {

int32_t g_Profile[kGamePadDefaultSlots] = {};
// Whether the slot's last reading had the select and stick buttons, raw 23 to 25; without them
// their constants translate to -1.
bool g_Extras[kGamePadDefaultSlots] = {};
// The speeds last sent to each slot's controller, compared by SendRumble to send changes only.
float g_SentMotors[kGamePadDefaultSlots][2] = {};
// While false GamePadUpdate does nothing, though the pads may exist.
bool g_FeedActive = false;

// Gamepad constants of the script language.
constexpr int32_t kFace1 = 32769, kFace2 = 32770, kFace3 = 32771, kFace4 = 32772;
constexpr int32_t kShoulderL = 32773, kShoulderR = 32774, kShoulderLB = 32775, kShoulderRB = 32776;
constexpr int32_t kSelect = 32777, kStart = 32778, kStickL = 32779, kStickR = 32780;
constexpr int32_t kPadU = 32781, kPadD = 32782, kPadL = 32783, kPadR = 32784;
constexpr int32_t kAxisLH = 32785, kAxisLV = 32786, kAxisRH = 32787, kAxisRV = 32788;

// A fixed cut at 0.5, separate from the pad's own threshold. With that threshold at 0.8 and A at
// 0.6, raw 0 is not down while raw 11, holding 1, is.
float Pressed(float v) { return v >= 0.5f ? 1.0f : 0.0f; }

// The 23 button values of a reading, in the pad's button order.
void FillButtons(const GamePadReading& r, float* b) {
    // Raw 0 to 10 keep the reading's values, with pause as 0 or 1; 11 to 20 are mostly on/off
    // copies of them. The array must reach index 25 whatever the profile, since the pad's button
    // count decides later how many are taken over.
    b[0] = r.a;
    b[1] = r.b;
    b[2] = r.x;
    b[3] = r.y;
    b[4] = r.shoulderL;
    b[5] = r.shoulderR;
    b[6] = r.pause ? 1.0f : 0.0f;
    b[7] = r.padUp;
    b[8] = r.padDown;
    b[9] = r.padLeft;
    b[10] = r.padRight;
    const float face[4] = {r.a, r.b, r.x, r.y};
    for (int i = 0; i < 4; ++i) b[11 + i] = Pressed(face[i]);
    b[15] = Pressed(r.shoulderL);
    // Raw 16 answers the back (select) button, where the game's macOS route
    // reads "go back"; gp_shoulderr reads the right shoulder's value (raw 5)
    // through the pad's threshold instead.
    b[16] = Pressed(r.select);
    const float pad[4] = {r.padUp, r.padDown, r.padLeft, r.padRight};
    for (int i = 0; i < 4; ++i) b[17 + i] = Pressed(pad[i]);
    b[21] = r.triggerL;
    b[22] = r.triggerR;
    // These reach the pad only when its count was raised for the extra buttons.
    b[23] = r.select;
    b[24] = r.stickL;
    b[25] = r.stickR;
}

// The pad's motor speeds go to its controller when they change.
void SendRumble(int32_t i, const LWGamePad* pad) {
    if (g_GamepadFeed.rumble == nullptr) return;
    float* sent = g_SentMotors[i];
    // Speeds held at 0.5 over many updates make one call, not one per update.
    if (sent[0] == pad->motorSpeeds[0] && sent[1] == pad->motorSpeeds[1]) return;
    sent[0] = pad->motorSpeeds[0];
    sent[1] = pad->motorSpeeds[1];
    g_GamepadFeed.rumble(i, sent[0], sent[1]);
}

void Connect(LWGamePad* pad, const char* description, const char* name) {
    if (pad->connected) return;
    // The description is set before SetConnected posts the event, so it is already in place for
    // whoever handles it. It is not refreshed while the pad stays connected.
    pad->SetDeviceId(name != nullptr && name[0] != '\0' ? name : description);
    pad->SetConnected(true);
}

// The poll comes first, so that the count and the reads see the same refreshed list. Controllers
// past the fourth are not read.
void GameControllerUpdate() {
    if (g_GamepadFeed.poll != nullptr) g_GamepadFeed.poll();
    const int32_t listed = g_GamepadFeed.count != nullptr ? g_GamepadFeed.count() : 0;
    for (int32_t i = 0; i < kGamePadDefaultSlots; ++i) {
        LWGamePad* pad = GamePad_Get(i);
        if (pad == nullptr) continue;
        GamePadReading r;
        if (i >= listed || g_GamepadFeed.read == nullptr || !g_GamepadFeed.read(i, &r)) {
            g_Profile[i] = kGamePadProfileNone;
            g_Extras[i] = false;
            // The pad keeps its motor speeds when its controller goes. With the sent speeds back
            // at 0, speeds other than 0 are sent again to the next controller in this slot.
            g_SentMotors[i][0] = g_SentMotors[i][1] = 0.0f;
            // Only a pad that was connected is emptied, so an unused slot costs nothing per step
            // and posts no event.
            if (pad->connected) {
                pad->SetDeviceId("");
                pad->SetConnected(false);
            }
            continue;
        }
        float buttons[kGamePadExtraButtons] = {};
        FillButtons(r, buttons);
        g_Profile[i] = r.profile;
        g_Extras[i] = r.hasExtraButtons && r.profile != kGamePadProfileNone;
        if (r.profile != kGamePadProfileNone) SendRumble(i, pad);
        if (r.profile == kGamePadProfileExtended) {
            // The counts come before Update, which copies as many values as the pad has. Here 23
            // buttons include the triggers at raw 21 and 22.
            pad->UpdateCounts(g_Extras[i] ? kGamePadExtraButtons : 23, 4);
            Connect(pad, "iOS Extended Controller", r.name);
            const float axes[4] = {r.leftX, r.leftY, r.rightX, r.rightY};
            pad->Update(buttons, axes);
        } else if (r.profile == kGamePadProfileStandard) {
            // 21 buttons stop before the triggers, and with no axes Update gets null for them.
            pad->UpdateCounts(g_Extras[i] ? kGamePadExtraButtons : 21, 0);
            Connect(pad, "iOS Standard Controller", r.name);
            pad->Update(buttons, nullptr);
        } else {
            // Connected by name only: counts and values are left alone.
            Connect(pad, "Unrecognised Controller", r.name);
        }
    }
}

// Goes by the profile of the last update, so -1 is the answer for an empty slot and before the
// first update. The pad's queries read -1 as a button that is not down. Face buttons map to the
// on/off copies: gp_face1, 32769, gives raw 11 and not raw 0.
int32_t GameControllerTranslateButton(int32_t pad, int32_t code) {
    if (pad < 0 || pad >= kGamePadDefaultSlots || g_Profile[pad] == kGamePadProfileNone) return -1;
    const bool extended = g_Profile[pad] == kGamePadProfileExtended;
    switch (code) {
        case kFace1: return 11;
        case kFace2: return 12;
        case kFace3: return 13;
        case kFace4: return 14;
        case kShoulderL: return 15;
        case kShoulderR: return 5;
        // The triggers exist as raw buttons only with the extended profile's count of 23.
        case kShoulderLB: return extended ? 21 : -1;
        case kShoulderRB: return extended ? 22 : -1;
        case kStart: return 6;
        case kSelect: return g_Extras[pad] ? 23 : -1;
        case kStickL: return g_Extras[pad] ? 24 : -1;
        case kStickR: return g_Extras[pad] ? 25 : -1;
        case kPadU: return 17;
        case kPadD: return 18;
        case kPadL: return 19;
        case kPadR: return 20;
        default: return -1;
    }
}

int32_t GameControllerTranslateAxis(int32_t pad, int32_t code) {
    // Only the extended profile is given axes, so the other profiles have nothing to name.
    if (pad < 0 || pad >= kGamePadDefaultSlots || g_Profile[pad] != kGamePadProfileExtended) return -1;
    switch (code) {
        case kAxisLH: return 0;
        case kAxisLV: return 1;
        case kAxisRH: return 2;
        case kAxisRV: return 3;
        default: return -1;
    }
}

}  // namespace gamepad_feed_detail

void LoadGamepadLibrary() {
    using namespace gamepad_feed_detail;
    // No pad library on this platform: the engine's own pads over the feed.
    g_FeedActive = g_GamepadFeed.start == nullptr || g_GamepadFeed.start();
    // The table must have its four slots before the loop below fills them.
    LWGamePad::SetGamePadCount(kGamePadDefaultSlots);
    g_pDebugConsole->Output("GamepadInitM");
    for (int32_t i = 0; i < kGamePadDefaultSlots; ++i) {
        g_Profile[i] = kGamePadProfileNone;
        // A pad already in the slot is kept, with its settings, when this runs again; it is only
        // disconnected, which posts an event if it was connected.
        if (LWGamePad::ms_ppGamePads[i] == nullptr)
            LWGamePad::ms_ppGamePads[i] = new LWGamePad(kGamePadDefaultButtons, kGamePadDefaultAxes);
        LWGamePad::ms_ppGamePads[i]->SetConnected(false);
    }
}

void GamePadUpdate() {
    if (gamepad_feed_detail::g_FeedActive) gamepad_feed_detail::GameControllerUpdate();
}

int32_t GamePadTranslateButton(int32_t pad, int32_t code) {
    // Raw indices pass unchanged, half-axis flags included: 0x3001 is 12289, still below 32768.
    return code < 32768 ? code : gamepad_feed_detail::GameControllerTranslateButton(pad, code);
}

int32_t GamePadTranslateAxis(int32_t pad, int32_t code) {
    return code < 32768 ? code : gamepad_feed_detail::GameControllerTranslateAxis(pad, code);
}

int32_t GamePad_Profile(int32_t pad) {
    return pad >= 0 && pad < kGamePadDefaultSlots ? gamepad_feed_detail::g_Profile[pad] : 0;
}

void GamePadQuit() {
    using namespace gamepad_feed_detail;
    // The pads are deleted before the table shrinks, because SetGamePadCount frees only the table.
    // No "gamepad lost" events are posted for them.
    for (int32_t i = 0; i < LWGamePad::msGamePadCount; ++i) {
        delete LWGamePad::ms_ppGamePads[i];
        LWGamePad::ms_ppGamePads[i] = nullptr;
    }
    LWGamePad::SetGamePadCount(0);
    // Stopped only if it was started, and the flag then keeps later updates from polling it.
    if (g_FeedActive && g_GamepadFeed.stop != nullptr) g_GamepadFeed.stop();
    g_FeedActive = false;
    for (int32_t& p : g_Profile) p = kGamePadProfileNone;
    g_pDebugConsole->Output("GamepadQuitM\n");
}
