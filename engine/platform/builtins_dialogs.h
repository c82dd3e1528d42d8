// Registration of the dialog, splash and message-window built-ins, and the
// settings they keep for windows this platform does not show.
#pragma once
#include <cstdint>
#include <string>

struct DialogSettings {
    int32_t messageBackground = -1;    // background index for the in-game message box
    int32_t messageButtonSprite = -1;  // sprite index of its buttons
    std::string splashCaption;
    bool splashFullScreen = false;
};
extern DialogSettings g_DialogSettings;

// The messages, questions, message-window and splash rows (url_open is a
// platform-service built-in: services/builtins_system.cpp).
void Function_Dialogs_Init();
void Function_Highscore_Init();
