// The in-game message box of show_message_ext and action_message: the
// message and up to three buttons drawn in the game's own view, with a
// waiting loop of its own that draws a frame every 50 ms until a button is
// clicked. The game step that asked for it waits; game steps are paused.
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

struct MessageBoxRecord {
    bool inMessageMode = false;
    int32_t messageMode = 0;                 // 0: message with buttons
    int32_t positionX = 0, positionY = 0;    // 0: the default place
    int32_t width = 0, height = 0;           // 0: the default size
    int32_t background = -1;                 // background index drawn behind the box
    std::string message;
    std::string getStringText;
    int32_t buttonSprite = -1;               // frames 0 normal, 1 hover, 2 pressed
    MessageBoxButton button[3];
};
extern MessageBoxRecord g_MessageBox;

struct MessageBoxDrawHooks {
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

void Message_EnterMessageWindowMode(int32_t mode);
void Message_ExitMessageWindowMode();
// The box's rectangle in the render area.
MessageBoxRect Message_GetWindowRect();
// One frame's drawing and click test; exits message mode on a click.
void Message_UpdateRender();
// Draws and tests the shown buttons; true when one was clicked.
bool Message_RenderButtons(const MessageBoxRect& r);
// The rectangle of shown button `index` of `count` (layout only).
MessageBoxRect Message_ButtonRect(const MessageBoxRect& r, int32_t index, int32_t count);
