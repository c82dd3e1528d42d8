// The in-game message box: layout, drawing through the draw hooks, the
// click rule and the waiting loop.
#include "platform/message_box.h"

#include <algorithm>
#include <cstring>

#include "base/console.h"
#include "base/utf8.h"
#include "platform/dialogs.h"
#include "platform/file_chooser.h"
#include "platform/input_state.h"
#include "platform/shell.h"
#include "platform/view_input.h"

// Runs a message box that blocks its caller while the game is paused. Mac_ShowMessage and
// RunTextEntry fill the single g_MessageBox record, enter message mode and stay in
// Message_WaitLoop, which pumps the view's events and draws a frame on each turn. The box ends
// when a click found while drawing, a typed key or a closing window clears inMessageMode;
// RunTextEntry then reads its result from the record. Drawing goes through g_MessageBoxDrawHooks,
// and each hook is tested for null before it is called, so the logic also runs with nothing
// attached.
MessageBoxRecord g_MessageBox;
MessageBoxDrawHooks g_MessageBoxDrawHooks;

namespace message_box_detail {

constexpr uint32_t kGrey = 0x808080u;
constexpr uint32_t kButtonUp = 0x404040u;
constexpr uint32_t kButtonHover = 0xFFC0C0u;   // (192, 192, 255) as 0xBBGGRR
constexpr uint32_t kButtonDown = 0xC0C0C0u;
constexpr uint32_t kBlack = 0u;
constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr uint32_t kFocus = 0xC04000u;   // (0, 64, 192) as 0xBBGGRR

// At most `limit` bytes of the text, cut at a character boundary.
std::string Clip(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // text[n] is the first byte to be dropped. While it is a continuation byte the cut would split
    // a character, so it moves back: with a limit of 99 and a three-byte character at bytes 98 to
    // 100, the cut lands on 98.
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    return text.substr(0, n);
}

void RenderSize(int32_t* w, int32_t* h) {
    // Without the hook both values stay as the caller set them, which is why callers start from 0.
    if (g_MessageBoxDrawHooks.renderSize != nullptr) g_MessageBoxDrawHooks.renderSize(w, h);
}

int32_t TextWidth(const std::string& text, int32_t separation, int32_t maxWidth) {
    return g_MessageBoxDrawHooks.textWidth != nullptr
               ? g_MessageBoxDrawHooks.textWidth(text.c_str(), separation, maxWidth)
               : 0;
}

void DrawText(const std::string& text, int32_t separation, int32_t maxWidth, float x, float y) {
    if (g_MessageBoxDrawHooks.drawText != nullptr)
        g_MessageBoxDrawHooks.drawText(text.c_str(), separation, maxWidth, x, y, kBlack);
}

bool SpriteInfo(int32_t* w, int32_t* h, int32_t* frames) {
    // False means there is no usable sprite; the callers then fall back to plain rectangles and
    // the default button size.
    return g_MessageBox.buttonSprite >= 0 && g_MessageBoxDrawHooks.spriteInfo != nullptr &&
           g_MessageBoxDrawHooks.spriteInfo(g_MessageBox.buttonSprite, w, h, frames);
}

// The shown buttons: those with a label, in order; at least one.
int32_t ShownButtons(int32_t shown[3]) {
    // Maps screen position to button number. With the labels "Yes", "" and "No" the result is {0,
    // 2} and the count 2, so the buttons sit side by side yet keep their own numbers.
    int32_t n = 0;
    for (int32_t k = 0; k < 3; ++k)
        if (!g_MessageBox.button[k].text.empty()) shown[n++] = k;
    // With no label at all, button 0 is still shown blank, so the box can be ended with the
    // pointer.
    if (n == 0) shown[n++] = 0;
    return n;
}

bool RenderButton(int32_t k, const MessageBoxRect& rect) {
    const IOState& io = g_IOState;
    // The live pointer and buttons are read, not the latched ones, so the box follows the mouse
    // without waiting for the step's latch.
    const float px = static_cast<float>(io.liveMouseX), py = static_cast<float>(io.liveMouseY);
    // The right and bottom edges are outside: a button at x 100 with width 50 covers 100 up to,
    // but not including, 150.
    const bool over = px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height;
    const bool down = io.liveButtons != 0;
    MessageBoxButton& b = g_MessageBox.button[k];
    // A click counts on release: the mouse buttons are up now, were down when this button was last
    // drawn, and the pointer is over it at this moment.
    const bool clicked = !down && b.mouseWasDownOver && over;
    int32_t sw = 0, sh = 0, frames = 0;
    if (SpriteInfo(&sw, &sh, &frames)) {
        int32_t frame = over ? (down ? 2 : 1) : 0;
        // Frames 0, 1 and 2 are idle, hover and down; a sprite with fewer frames shows frame 0 for
        // the states it lacks.
        if (frame >= frames) frame = 0;
        if (g_MessageBoxDrawHooks.drawSprite != nullptr)
            g_MessageBoxDrawHooks.drawSprite(g_MessageBox.buttonSprite, frame, rect);
    } else {
        if (g_MessageBoxDrawHooks.fillRect != nullptr)
            g_MessageBoxDrawHooks.fillRect(rect, !over ? kButtonUp : (down ? kButtonDown : kButtonHover));
        if (g_MessageBoxDrawHooks.outlineRect != nullptr) g_MessageBoxDrawHooks.outlineRect(rect, kBlack);
    }
    const std::string label = Clip(b.text, 99);
    const int32_t maxWidth = static_cast<int32_t>(rect.width);
    const int32_t t = TextWidth(label, 10, maxWidth);
    DrawText(label, 10, maxWidth, rect.x + rect.width / 2 - static_cast<float>(t / 2), rect.y);
    // Stored last, because the click test above needs the value of the previous frame.
    b.mouseWasDownOver = down;
    return clicked;
}

// Removes the last UTF-8 character.
void DeleteLast(std::string& s) {
    // Continuation bytes are popped until the lead byte has gone too: for C3 A9 the A9 is removed,
    // the loop goes on, and C3 ends it.
    while (!s.empty()) {
        const unsigned char b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0u) != 0x80u) break;
    }
}

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    // Each character has exactly one byte that is not a continuation byte, so counting those
    // counts characters; this gives the number of stars for a masked field.
    for (unsigned char b : s) n += (b & 0xC0u) != 0x80u ? 1 : 0;
    return n;
}

std::string& FocusedField() {
    MessageBoxRecord& m = g_MessageBox;
    // The reference lets typing edit the record in place. Outside the login mode focusField is
    // ignored; in it, getStringText holds the user name.
    return m.messageMode == kMessageModeLogin && m.focusField == 1 ? m.passwordText : m.getStringText;
}

// A field: white with a black outline; its text (or one star per character
// when masked) with a caret while it has the focus, kept to its width.
void RenderField(const MessageBoxRect& f, const std::string& value, bool masked, bool focused) {
    if (g_MessageBoxDrawHooks.fillRect != nullptr) g_MessageBoxDrawHooks.fillRect(f, kWhite);
    if (g_MessageBoxDrawHooks.outlineRect != nullptr) g_MessageBoxDrawHooks.outlineRect(f, focused ? kFocus : kBlack);
    std::string shown = masked ? std::string(CharacterCount(value), '*') : value;
    // The caret is added before the text is measured, so it takes part in the fit and stays
    // visible at the end.
    if (focused) shown += "|";
    // Leaves 4 on each side, matching the offset at which the text is drawn. If this comes out
    // negative, the loop below still ends once the string is empty.
    const int32_t room = static_cast<int32_t>(f.width) - 8;
    // Keep the end of a long text in view: drop characters from the front.
    while (!shown.empty() && TextWidth(shown, -1, -1) > room) {
        // Takes the first byte and the continuation bytes after it, so a whole character goes on
        // each pass and the rest remains valid UTF-8.
        size_t cut = 1;
        while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0u) == 0x80u) ++cut;
        shown.erase(0, cut);
    }
    DrawText(shown, -1, -1, f.x + 4, f.y + 4);
}

void RenderFields(const MessageBoxRect& r) {
    const MessageBoxRecord& m = g_MessageBox;
    if (m.messageMode == kMessageModeLogin) {
        RenderField(Message_FieldRect(r, 0), m.getStringText, false, m.focusField == 0);
        RenderField(Message_FieldRect(r, 1), m.passwordText, true, m.focusField == 1);
    } else {
        RenderField(Message_FieldRect(r, 0), m.getStringText, false, true);
    }
}

// The chooser takes three quarters of the render area.
void RenderFileChooser() {
    int32_t w = 0, h = 0;
    RenderSize(&w, &h);
    if (g_MessageBoxDrawHooks.beginDrawing != nullptr) g_MessageBoxDrawHooks.beginDrawing(w, h);
    MessageBoxRect r;
    // An eighth is left free on every side: an 800 by 600 area gives a box at (100, 75) of 600 by
    // 450.
    r.x = static_cast<float>(w) / 8, r.y = static_cast<float>(h) / 8;
    r.width = static_cast<float>(w) * 3 / 4, r.height = static_cast<float>(h) * 3 / 4;
    if (g_MessageBoxDrawHooks.fillRect != nullptr) g_MessageBoxDrawHooks.fillRect(r, kGrey);
    FileChooser_Render(r.x, r.y, r.width, r.height);
    if (!g_MessageBox.inMessageMode) {   // a row was chosen with the pointer
        View_ClearKeys();
        return;
    }
    int32_t which = 0;
    if (Message_RenderButtons(r, &which)) {
        // Button 0 closes the chooser only if FileChooser_Activate answers true; otherwise the box
        // stays open. The other button discards the choice before leaving.
        if (which == 0 && !FileChooser_Activate()) return;
        if (which != 0) g_FileChooser.chosen.clear();
        Message_ExitMessageWindowMode();
        View_ClearKeys();
    }
}

MessageTextAnswer RunTextEntry(int32_t mode, const char* prompt, const char* first, const char* second) {
    MessageTextAnswer answer;
    MessageBoxRecord& m = g_MessageBox;
    // With the game not running, or no event pump to deliver an answer, the default answer is
    // returned and the box never opens.
    if (!g_Shell.gameRunning || g_ShellView.pumpEvents == nullptr) return answer;
    m.message = prompt != nullptr ? prompt : "";
    m.getStringText = first != nullptr ? first : "";
    m.passwordText = second != nullptr ? second : "";
    m.focusField = 0;
    // Starts as not confirmed, so a box ended by the closing window counts as cancelled.
    m.answer = 0;
    const char* labels[3] = {"OK", "Cancel", ""};
    for (int32_t k = 0; k < 3; ++k) {
        m.button[k].text = labels[k];
        m.button[k].mouseWasDownOver = false;
    }
    Message_EnterMessageWindowMode(mode);
    Message_WaitLoop();
    answer.confirmed = m.answer == 1;
    if (answer.confirmed) {
        // The texts are copied out before the record is wiped below.
        answer.text = m.getStringText;
        answer.password = m.passwordText;
    }
    // The password leaves no copy behind in the record.
    std::fill(m.passwordText.begin(), m.passwordText.end(), '\0');
    // clear() only drops the length, so the zeros had to be written while the characters still
    // belonged to the string.
    m.passwordText.clear();
    m.getStringText.clear();
    m.messageMode = kMessageModeButtons;
    return answer;
}

}  // namespace message_box_detail

using namespace message_box_detail;

void Mac_SetMessageBackground(int32_t background) { g_MessageBox.background = background; }
void Mac_SetMessageButtonSprite(int32_t sprite) { g_MessageBox.buttonSprite = sprite; }

void Message_EnterMessageWindowMode(int32_t mode) {
    // The mode stays set after Message_ExitMessageWindowMode, which resets only the flags;
    // RunTextEntry puts it back itself.
    g_MessageBox.messageMode = mode;
    g_MessageBox.inMessageMode = true;
    g_Shell.messageMode = true;
    g_Shell.gamePaused = true;
}

void Message_ExitMessageWindowMode() {
    g_MessageBox.inMessageMode = false;
    g_Shell.messageMode = false;
    g_Shell.gamePaused = false;
}

MessageBoxRect Message_GetWindowRect() {
    int32_t w = 0, h = 0;
    RenderSize(&w, &h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const MessageBoxRecord& m = g_MessageBox;
    MessageBoxRect r;
    // A zero position or size means the default, a centred box of half the render area: 800 by 600
    // gives (200, 150) with 400 by 300.
    r.x = m.positionX != 0 ? static_cast<float>(m.positionX) : W / 2 - W / 4;
    r.y = m.positionY != 0 ? static_cast<float>(m.positionY) : H / 2 - H / 4;
    r.width = m.width != 0 ? static_cast<float>(m.width) : W / 2;
    r.height = m.height != 0 ? static_cast<float>(m.height) : H / 2;
    return r;
}

MessageBoxRect Message_ButtonRect(const MessageBoxRect& r, int32_t index, int32_t count) {
    const int32_t W = static_cast<int32_t>(r.width);
    int32_t sw = 0, sh = 0, frames = 0;
    const bool sprite = SpriteInfo(&sw, &sh, &frames);
    int32_t bw;
    if (sprite) {
        bw = sw;
    } else if (count == 1) {
        bw = W - 2 * (W / 4);
    } else {
        // Centres are W/4 (three) or W/3 (two) apart: leave a gap between buttons.
        bw = W / (count + 2);
    }
    const int32_t bh = sprite ? sh : 20;
    // For a box 400 wide, three buttons are 80 wide with centres at 100, 200 and 300, leaving gaps
    // of 20; two are 100 wide with centres at 133 and 266. A single one is 200 wide at the centre.
    const int32_t cx = count == 3 ? (index + 1) * W / 4 : count == 2 ? (index + 1) * W / 3 : W / 2;
    MessageBoxRect b;
    b.x = static_cast<float>(cx - bw / 2) + r.x;
    // The lower edge stays 20 above the bottom of the box, whatever the button's height.
    b.y = r.y + r.height - 20 - static_cast<float>(bh);
    b.width = static_cast<float>(bw);
    b.height = static_cast<float>(bh);
    return b;
}

bool Message_RenderButtons(const MessageBoxRect& r, int32_t* which) {
    int32_t shown[3];
    const int32_t n = ShownButtons(shown);
    bool clicked = false;
    for (int32_t i = 0; i < n; ++i)
        if (RenderButton(shown[i], Message_ButtonRect(r, i, n))) {
            // The loop goes on after a click so that the remaining buttons are drawn and their
            // press state is updated; the first click wins. The button's own number is reported,
            // not its position on screen.
            if (!clicked && which != nullptr) *which = shown[i];
            clicked = true;
        }
    return clicked;
}

MessageBoxRect Message_FieldRect(const MessageBoxRect& r, int32_t field) {
    MessageBoxRect f;
    f.x = r.x + 30;
    f.width = r.width - 60;
    f.height = 24;
    const float middle = r.y + r.height / 2;
    // The login fields start 30 above and 10 below the middle, which leaves 16 between them at a
    // height of 24. A single field is centred on the middle.
    f.y = g_MessageBox.messageMode == kMessageModeLogin ? middle - 30 + 40 * static_cast<float>(field) : middle - 12;
    return f;
}

void Message_UpdateRender() {
    if (!g_MessageBox.inMessageMode) return;
    if (g_MessageBox.messageMode == kMessageModeFile) {
        RenderFileChooser();
        return;
    }
    const MessageBoxRect r = Message_GetWindowRect();
    if (g_MessageBoxDrawHooks.beginDrawing != nullptr) {
        int32_t w = 0, h = 0;
        RenderSize(&w, &h);
        g_MessageBoxDrawHooks.beginDrawing(w, h);
    }
    const bool drawn = g_MessageBox.background >= 0 && g_MessageBoxDrawHooks.drawBackground != nullptr &&
                       g_MessageBoxDrawHooks.drawBackground(g_MessageBox.background, r);
    // Grey is the fallback when no background is set, its hook is missing or the hook reports that
    // it drew nothing.
    if (!drawn && g_MessageBoxDrawHooks.fillRect != nullptr) g_MessageBoxDrawHooks.fillRect(r, kGrey);
    MessageBoxRect text = r;
    text.x += 30, text.y += 50, text.width -= 60, text.height -= 100;
    const std::string message = Clip(g_MessageBox.message, 249);
    const int32_t maxWidth = static_cast<int32_t>(text.width);
    const int32_t t = TextWidth(message, 20, maxWidth);
    // With entry fields in the middle of the box, the message moves up to 20 below the top edge.
    if (g_MessageBox.messageMode != kMessageModeButtons) text.y = r.y + 20;
    DrawText(message, 20, maxWidth, text.x + text.width / 2 - static_cast<float>(t / 2), text.y);
    if (g_MessageBox.messageMode != kMessageModeButtons) RenderFields(r);
    int32_t which = 0;
    if (Message_RenderButtons(r, &which)) {
        // Button 0 confirms a text or login prompt and the other one cancels it. This is set
        // before the mode ends, since RunTextEntry reads it once the loop returns.
        if (g_MessageBox.messageMode != kMessageModeButtons) g_MessageBox.answer = which == 0 ? 1 : 0;
        Message_ExitMessageWindowMode();
        View_ClearKeys();
    }
}

void Message_PerformStep() {
    Shell_BeginFrame();
    if (g_MessageBoxDrawHooks.frameStart != nullptr) g_MessageBoxDrawHooks.frameStart();
    Message_UpdateRender();
    if (g_MessageBoxDrawHooks.frameEnd != nullptr) g_MessageBoxDrawHooks.frameEnd(true);
    Shell_EndFrame();
}

void Message_WaitLoop() {
    const MessageBoxDrawHooks& h = g_MessageBoxDrawHooks;
    // The box opens inside a step, so the frame in progress is closed here and a new one is
    // started after the loop. Message_PerformStep opens and closes its own frames in between.
    if (h.frameEnd != nullptr) h.frameEnd(false);
    // The flag can fall during the event pump, through a typed key, or during the drawing, through
    // a click. In the first case Message_UpdateRender returns at once.
    while (g_MessageBox.inMessageMode) {
        Shell_Sleep(50000);
        if (g_ShellView.pumpEvents != nullptr) g_ShellView.pumpEvents();
        // A quit signal asks as the window's close does.
        Shell_TakeQuitSignal();
        // The window was closed: the box ends and the step finishes before
        // the shell shuts the game down.
        if (g_Shell.quitDeferred || g_Shell.engineState == kStateTerminate) {
            Message_ExitMessageWindowMode();
            View_ClearKeys();
            break;
        }
        Shell_ServiceWhileWaiting();
        Message_PerformStep();
    }
    if (h.frameStart != nullptr) h.frameStart();
}

MessageTextAnswer Message_AskText(const char* prompt, const char* text) {
    return RunTextEntry(kMessageModeText, prompt, text, nullptr);
}

MessageTextAnswer Message_AskLogin(const char* userName, const char* password) {
    return RunTextEntry(kMessageModeLogin, "", userName, password);
}

bool Message_TextEntryActive() {
    // The file chooser counts as text entry as well; a box with buttons only takes no typing.
    return g_MessageBox.inMessageMode && g_MessageBox.messageMode != kMessageModeButtons;
}

void Message_TypeCharacter(uint32_t c) {
    if (!Message_TextEntryActive()) return;
    if (g_MessageBox.messageMode == kMessageModeFile) {
        FileChooser_TypeCharacter(c);
        return;
    }
    std::string& field = FocusedField();
    if (c == 127) DeleteLast(field);
    else if (c >= 32 && field.size() < 1024) UTF8_AppendChar(field, c);
}

void Message_TypeKey(int32_t key) {
    if (!Message_TextEntryActive()) return;
    MessageBoxRecord& m = g_MessageBox;
    if (m.messageMode == kMessageModeFile) {
        FileChooser_TypeKey(key);
        // The chooser may have ended the box on this key, so the flag is read again after the
        // call.
        if (!m.inMessageMode) View_ClearKeys();
        return;
    }
    switch (key) {
        case 13:
            m.answer = 1;
            Message_ExitMessageWindowMode();
            View_ClearKeys();
            break;
        case 27:
            m.answer = 0;
            Message_ExitMessageWindowMode();
            View_ClearKeys();
            break;
        case 9:
            // Switches between 0, the user name, and 1, the password.
            if (m.messageMode == kMessageModeLogin) m.focusField = 1 - m.focusField;
            break;
        case 8: DeleteLast(FocusedField()); break;
        default: break;
    }
}

int32_t Mac_ShowMessage(const char* message, const char* b1, const char* b2, const char* b3) {
    if (!g_Shell.gameRunning) {
        g_pDebugConsole->Output("Messages are disabled whilst game is quitting on Mac (%s)\n",
                                message != nullptr ? message : "");
        return 0;
    }
    MessageBoxRecord& m = g_MessageBox;
    m.message = message != nullptr ? message : "";
    m.getStringText.clear();
    const char* labels[3] = {b1, b2, b3};
    for (int32_t k = 0; k < 3; ++k) {
        // A null label becomes an empty one, which ShownButtons leaves out.
        m.button[k].text = labels[k] != nullptr ? labels[k] : "";
        // Without this reset, a press left over from an earlier box could count as a click on the
        // first frame.
        m.button[k].mouseWasDownOver = false;
    }
    Message_EnterMessageWindowMode(0);
    // Without a view nothing could ever be clicked, and the auto-responder
    // answers at once: neither waits.
    if (Dialog_AutoResponderActive() || g_ShellView.pumpEvents == nullptr) {
        Message_ExitMessageWindowMode();
        return 0;
    }
    Message_WaitLoop();
    return 0;
}
