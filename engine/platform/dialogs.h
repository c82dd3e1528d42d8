// The asynchronous dialogs: text input, yes/no question, message and login.
// Each request becomes a record in the asynchronous request list and in the
// dialog queue; dialogs are shown one at a time, oldest first, and the user's
// answer reaches the game as event 63 with a map when the asynchronous phase
// takes the finished record. The next dialog is shown only after that.
//
// The windows themselves come from g_DialogPresenter, which a back end fills
// (sdl/ gives message boxes); the default answers every dialog as cancelled so
// that nothing ever waits for a window that does not exist. An auto-responder
// (Dialog_SetAutoResponder, or the environment variable ZIVUZO_DIALOG_ANSWER)
// answers dialogs at once without showing anything: tests use it, since real
// message boxes block.
#pragma once
#include <cstdint>
#include <string>

#include "platform/http_requests.h"

constexpr int32_t kDialogAsyncEvent = 63;

// Dialog kinds.
constexpr int32_t DIALOG_TEXT = 0;
constexpr int32_t DIALOG_QUESTION = 1;
constexpr int32_t DIALOG_MESSAGE = 2;
constexpr int32_t DIALOG_LOGIN = 3;

struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT* m_pNextDialog = nullptr;
    char* m_pText1 = nullptr;  // memory manager, owned; null when not given
    char* m_pText2 = nullptr;
    char* m_pText3 = nullptr;
    int32_t m_kind = 0;

    DIALOG_REQ_CONTEXT(int32_t kind, const char* text1, const char* text2, const char* text3);
    // Releases the texts and leaves the dialog queue (a record dropped at
    // shutdown must not stay linked there).
    ~DIALOG_REQ_CONTEXT() override;
};

// The windows of a back end. Each shows its window and returns; the answer
// comes later through Dialog_TextEntered / Dialog_QuestionAnswered /
// Dialog_MessageClosed / Dialog_LoginEntered, or Dialog_WindowClosed when the
// user closed the window (a cancel). A back end that blocks may answer before
// it returns.
struct DialogPresenter {
    void (*showStringPanel)(const char* caption, const char* prompt, const char* text);
    void (*showQuestionPanel)(const char* question);
    void (*showMessageWindow)(const char* title, const char* message);
    void (*showLoginPanel)(const char* userName, const char* password);
    // The blocking error window of show_message: returns once it is closed.
    void (*showErrorWindow)(const char* title, const char* message);
};
extern DialogPresenter g_DialogPresenter;
// Puts the default (cancel everything, show nothing) back.
void Dialog_ResetPresenter();

// How the auto-responder answers. confirm: OK / yes / the text below (or the
// default text when useText is false) / the given user name and password;
// otherwise every dialog is answered as a closed window.
struct DialogAutoAnswer {
    bool confirm = true;
    bool useText = false;
    std::string text;
};
// Turns the auto-responder on (a copy of the answer) or off (null).
void Dialog_SetAutoResponder(const DialogAutoAnswer* answer);
// Reads ZIVUZO_DIALOG_ANSWER: "cancel" answers as closed, "ok" confirms with
// the defaults, "text:WORDS" confirms with WORDS as the entered text. Unset or
// empty leaves the responder as it is. Answers whether it is on.
bool Dialog_AutoResponderFromEnvironment();
bool Dialog_AutoResponderActive();
// The auto-responder's answer, or null while it is off (the file choosers
// answer through it too).
const DialogAutoAnswer* Dialog_AutoResponder();

// The window caption: the error window's title and text 1 of the dialogs.
void Dialog_SetWindowCaption(const char* caption);
const char* Dialog_GetWindowCaption();

// Queue a dialog; each answers its request id.
int32_t Dialog_AskString(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_AskQuestion(const char* caption, const char* text);
int32_t Dialog_ShowMessage(const char* caption, const char* text);
int32_t Dialog_AskLogin(const char* userName, const char* password);

// The older question action's blocking question: shows the question panel at
// once (outside the queue) and answers yes or no; a closed panel is a no. The
// auto-responder answers it too.
bool Dialog_AskQuestionModal(const char* text);

// Shows the oldest queued dialog, if any (or lets the auto-responder answer it).
void Dialog_ShowNext();
// Finishes the request with that id: status 7, the answer status, the text
// as its data (copied; length bytes, a terminator is added).
void Dialog_Answer(int32_t id, int32_t status, const char* text, int32_t length);
// Answers of the windows for the shown dialog; nothing when none is shown.
void Dialog_TextEntered(const char* text);
void Dialog_QuestionAnswered(bool yes);
void Dialog_MessageClosed();  // the OK button of the message window
void Dialog_LoginEntered(const char* userName, const char* password);
// The shown dialog's window was closed without an answer: answered as a cancel.
void Dialog_WindowClosed();

// The id of the dialog shown and awaiting its answer (-1 none).
int32_t Dialog_ShownId();
// Number of queued dialogs (shown one included).
int32_t Dialog_QueueLength();

// The blocking error window (show_message): through the presenter, unless the
// auto-responder is on. The debug console gets "Loomwright: <text>".
void Dialog_ShowErrorWindow(const char* message);

// Drops every queued dialog (shutdown and tests); the records leave the
// request list too.
void Dialog_FreeAll();
