// The in-game message box: layout, drawing through the draw hooks, the
// click rule and the waiting loop.
#include "platform/message_box.h"

#include <cstring>

#include "base/console.h"
#include "platform/dialogs.h"
#include "platform/input_state.h"
#include "platform/shell.h"
#include "platform/view_input.h"

MessageBoxRecord g_MessageBox;
MessageBoxDrawHooks g_MessageBoxDrawHooks;

namespace message_box_detail {

constexpr uint32_t kGrey = 0x808080u;
constexpr uint32_t kButtonUp = 0x404040u;
constexpr uint32_t kButtonHover = 0xFFC0C0u;   // (192, 192, 255) as 0xBBGGRR
constexpr uint32_t kButtonDown = 0xC0C0C0u;
constexpr uint32_t kBlack = 0u;

// At most `limit` bytes of the text, cut at a character boundary.
std::string Clip(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    return text.substr(0, n);
}

void RenderSize(int32_t* w, int32_t* h) {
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
    return g_MessageBox.buttonSprite >= 0 && g_MessageBoxDrawHooks.spriteInfo != nullptr &&
           g_MessageBoxDrawHooks.spriteInfo(g_MessageBox.buttonSprite, w, h, frames);
}

// The shown buttons: those with a label, in order; at least one.
int32_t ShownButtons(int32_t shown[3]) {
    int32_t n = 0;
    for (int32_t k = 0; k < 3; ++k)
        if (!g_MessageBox.button[k].text.empty()) shown[n++] = k;
    if (n == 0) shown[n++] = 0;
    return n;
}

bool RenderButton(int32_t k, const MessageBoxRect& rect) {
    const IOState& io = g_IOState;
    const float px = static_cast<float>(io.liveMouseX), py = static_cast<float>(io.liveMouseY);
    const bool over = px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height;
    const bool down = io.liveButtons != 0;
    MessageBoxButton& b = g_MessageBox.button[k];
    const bool clicked = !down && b.mouseWasDownOver && over;
    int32_t sw = 0, sh = 0, frames = 0;
    if (SpriteInfo(&sw, &sh, &frames)) {
        int32_t frame = over ? (down ? 2 : 1) : 0;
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
    b.mouseWasDownOver = down;
    return clicked;
}

}  // namespace message_box_detail

using namespace message_box_detail;

void Mac_SetMessageBackground(int32_t background) { g_MessageBox.background = background; }
void Mac_SetMessageButtonSprite(int32_t sprite) { g_MessageBox.buttonSprite = sprite; }

void Message_EnterMessageWindowMode(int32_t mode) {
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
    const int32_t cx = count == 3 ? (index + 1) * W / 4 : count == 2 ? (index + 1) * W / 3 : W / 2;
    MessageBoxRect b;
    b.x = static_cast<float>(cx - bw / 2) + r.x;
    b.y = r.y + r.height - 20 - static_cast<float>(bh);
    b.width = static_cast<float>(bw);
    b.height = static_cast<float>(bh);
    return b;
}

bool Message_RenderButtons(const MessageBoxRect& r) {
    int32_t shown[3];
    const int32_t n = ShownButtons(shown);
    bool clicked = false;
    for (int32_t i = 0; i < n; ++i)
        if (RenderButton(shown[i], Message_ButtonRect(r, i, n))) clicked = true;
    return clicked;
}

void Message_UpdateRender() {
    if (!g_MessageBox.inMessageMode) return;
    const MessageBoxRect r = Message_GetWindowRect();
    if (g_MessageBoxDrawHooks.beginDrawing != nullptr) {
        int32_t w = 0, h = 0;
        RenderSize(&w, &h);
        g_MessageBoxDrawHooks.beginDrawing(w, h);
    }
    const bool drawn = g_MessageBox.background >= 0 && g_MessageBoxDrawHooks.drawBackground != nullptr &&
                       g_MessageBoxDrawHooks.drawBackground(g_MessageBox.background, r);
    if (!drawn && g_MessageBoxDrawHooks.fillRect != nullptr) g_MessageBoxDrawHooks.fillRect(r, kGrey);
    MessageBoxRect text = r;
    text.x += 30, text.y += 50, text.width -= 60, text.height -= 100;
    const std::string message = Clip(g_MessageBox.message, 249);
    const int32_t maxWidth = static_cast<int32_t>(text.width);
    const int32_t t = TextWidth(message, 20, maxWidth);
    DrawText(message, 20, maxWidth, text.x + text.width / 2 - static_cast<float>(t / 2), text.y);
    if (Message_RenderButtons(r)) {
        Message_ExitMessageWindowMode();
        View_ClearKeys();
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
        m.button[k].text = labels[k] != nullptr ? labels[k] : "";
        m.button[k].mouseWasDownOver = false;
    }
    Message_EnterMessageWindowMode(0);
    // Without a view nothing could ever be clicked, and the auto-responder
    // answers at once: neither waits.
    if (Dialog_AutoResponderActive() || g_ShellView.pumpEvents == nullptr) {
        Message_ExitMessageWindowMode();
        return 0;
    }
    while (m.inMessageMode) {
        if (g_Shell.sleep != nullptr) g_Shell.sleep(50000);
        g_ShellView.pumpEvents();
        if (g_Shell.engineState == kStateTerminate) {   // the window was closed
            Message_ExitMessageWindowMode();
            break;
        }
        Shell_BeginFrame();
        Message_UpdateRender();
        Shell_EndFrame();
    }
    return 0;
}
