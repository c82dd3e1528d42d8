// The in-game message box of show_message_ext and action_message: the
// message and up to three buttons drawn in the game's own view, with a
// waiting loop of its own that sleeps 50 ms, lets window events in, keeps
// HTTP transfers and the debugger link going and draws and shows a frame,
// until a button is clicked or the window is closed. The game step that
// asked for it waits; game steps are paused.
//
// The platform sits below the drawing code, so the box draws through
// g_MessageBoxDrawHooks (filled by the runner); a null hook draws nothing.
#pragma once
#include <cstdint>
#include <string>

struct MessageBoxRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct MessageBoxButton {
    bool mouseWasDownOver = false;  // a mouse button was down at the previous frame
    std::string text;
};

// Kinds of box.
constexpr int32_t kMessageModeButtons = 0;   // a message with up to three buttons
constexpr int32_t kMessageModeText = 1;      // a prompt and one text field, OK and Cancel
constexpr int32_t kMessageModeLogin = 2;     // user name and (masked) password fields
constexpr int32_t kMessageModeFile = 3;      // the file chooser (file_chooser.h)

struct MessageBoxRecord {
    bool inMessageMode = false;
    int32_t messageMode = 0;                 // one of the kinds above
    int32_t positionX = 0, positionY = 0;    // 0: the default place
    int32_t width = 0, height = 0;           // 0: the default size
    int32_t background = -1;                 // background index drawn behind the box
    std::string message;
    std::string getStringText;               // the text field (the user name at login)
    std::string passwordText;                // the login's second field, drawn masked
    int32_t focusField = 0;                  // 0 the first field, 1 the password
    int32_t answer = -1;                     // text entry: 1 confirmed, 0 cancelled
    int32_t buttonSprite = -1;               // frames 0 normal, 1 hover, 2 pressed
    MessageBoxButton button[3];
};
extern MessageBoxRecord g_MessageBox;

struct MessageBoxDrawHooks {
    // The renderer's frame: the box runs inside a game step, whose frame it
    // ends (not shown) before its own frames and starts again after them.
    void (*frameStart)() = nullptr;
    void (*frameEnd)(bool present) = nullptr;
    // The view's render size in points.
    void (*renderSize)(int32_t* width, int32_t* height) = nullptr;
    // Makes the whole render area the drawing area (called once per frame).
    void (*beginDrawing)(int32_t width, int32_t height) = nullptr;
    void (*fillRect)(const MessageBoxRect& r, uint32_t colour) = nullptr;    // 0xBBGGRR, alpha 1
    void (*outlineRect)(const MessageBoxRect& r, uint32_t colour) = nullptr;
    // Background stretched over r in white; false when there is none to draw.
    bool (*drawBackground)(int32_t background, const MessageBoxRect& r) = nullptr;
    // A sprite's size and frame count; false when the sprite does not exist.
    bool (*spriteInfo)(int32_t sprite, int32_t* width, int32_t* height, int32_t* frames) = nullptr;
    void (*drawSprite)(int32_t sprite, int32_t frame, const MessageBoxRect& r) = nullptr;
    int32_t (*textWidth)(const char* text, int32_t separation, int32_t maxWidth) = nullptr;
    void (*drawText)(const char* text, int32_t separation, int32_t maxWidth, float x, float y,
                     uint32_t colour) = nullptr;
};
extern MessageBoxDrawHooks g_MessageBoxDrawHooks;

// Shows the box and waits for a click; always answers 0. While the game is
// quitting nothing is shown. With the dialog auto-responder on, the box is
// drawn once and answered at once (tests: nothing blocks).
int32_t Mac_ShowMessage(const char* message, const char* button1, const char* button2, const char* button3);
void Mac_SetMessageBackground(int32_t background);
void Mac_SetMessageButtonSprite(int32_t sprite);

// Text entry in the box (get_string_async, get_integer_async and
// get_login_async): a prompt, one text field fed by typed text (two at login:
// user name, and the password drawn masked), OK and Cancel. Enter or OK
// confirms, Escape or Cancel cancels; closing the window cancels. Without a
// view it answers cancelled at once.
struct MessageTextAnswer {
    bool confirmed = false;
    std::string text;       // the field, or the user name at login
    std::string password;   // login only
};
MessageTextAnswer Message_AskText(const char* prompt, const char* text);
MessageTextAnswer Message_AskLogin(const char* userName, const char* password);
// True while a text-entry box is up: typed text and keys go to its field.
bool Message_TextEntryActive();
// A typed character (Unicode code point; 127 deletes the last one) and a key
// press (engine key code: 13 Enter, 27 Escape, 9 Tab, 8 Backspace).
void Message_TypeCharacter(uint32_t c);
void Message_TypeKey(int32_t key);
// The rectangle of text field `field` (0, or 1 at login) in the box r.
MessageBoxRect Message_FieldRect(const MessageBoxRect& r, int32_t field);

void Message_EnterMessageWindowMode(int32_t mode);
void Message_ExitMessageWindowMode();
// The box's rectangle in the render area.
MessageBoxRect Message_GetWindowRect();
// One frame's drawing and click test; exits message mode on a click.
void Message_UpdateRender();
// The waiting loop of a box that is up: runs until it is answered or a quit
// arrives (the quit is then carried out by the shell after the step).
void Message_WaitLoop();
// One frame of the waiting loop: frame brackets of the view and the renderer
// around the box's drawing.
void Message_PerformStep();
// Draws and tests the shown buttons; true when one was clicked (its index
// 0..2 in `which` when given).
bool Message_RenderButtons(const MessageBoxRect& r, int32_t* which = nullptr);
// The rectangle of shown button `index` of `count` (layout only).
MessageBoxRect Message_ButtonRect(const MessageBoxRect& r, int32_t index, int32_t count);
