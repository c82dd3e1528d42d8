// The dialog windows over SDL2 message boxes: the message window, the
// question and the blocking error window. A message box blocks until it is
// answered, so each answers before it returns; a box closed without a button
// (or one SDL cannot show, as under the offscreen driver) answers as a
// cancel, so a later dialog is never held up. Text entry and login are the
// engine's own box in the game's view (Message_AskText / Message_AskLogin),
// which waits like the message box.
#include <SDL.h>

#include <algorithm>

#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/sdl/sdl_shell.h"

namespace sdl_dialogs_detail {

constexpr int kCancel = 0;
constexpr int kConfirm = 1;

// Answers the button id pressed, or -1 when the box was closed or not shown.
int Ask(const char* title, const char* text, Uint32 flags, const char* confirm, const char* cancel) {
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if (cancel != nullptr)
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, cancel};
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kConfirm, confirm};
    SDL_MessageBoxData box = {};
    box.flags = flags;
    box.window = static_cast<SDL_Window*>(ShellSDL_Window());
    box.title = title;
    box.message = text;
    box.numbuttons = count;
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
    return pressed;
}

void StringPanel(const char*, const char* prompt, const char* text) {
    const MessageTextAnswer a = Message_AskText(prompt, text);
    if (a.confirmed) Dialog_TextEntered(a.text.c_str());
    else Dialog_WindowClosed();
}

void LoginPanel(const char* userName, const char* password) {
    MessageTextAnswer a = Message_AskLogin(userName, password);
    if (a.confirmed) Dialog_LoginEntered(a.text.c_str(), a.password.c_str());
    else Dialog_WindowClosed();
    std::fill(a.password.begin(), a.password.end(), '\0');
}

void QuestionPanel(const char* question) {
    const int pressed = Ask("", question, SDL_MESSAGEBOX_INFORMATION, "Yes", "No");
    if (pressed == kConfirm) Dialog_QuestionAnswered(true);
    else if (pressed == kCancel) Dialog_QuestionAnswered(false);
    else Dialog_WindowClosed();
}

void MessageWindow(const char* title, const char* message) {
    if (Ask(title, message, SDL_MESSAGEBOX_INFORMATION, "OK", nullptr) == kConfirm) Dialog_MessageClosed();
    else Dialog_WindowClosed();
}

void ErrorWindow(const char* title, const char* message) {
    Ask(title, message, SDL_MESSAGEBOX_ERROR, "OK", nullptr);
}

}  // namespace sdl_dialogs_detail

void ShellSDL_InstallDialogs() {
    namespace d = sdl_dialogs_detail;
    g_DialogPresenter = {d::StringPanel, d::QuestionPanel, d::MessageWindow, d::LoginPanel, d::ErrorWindow};
}
