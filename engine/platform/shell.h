// The application shell's services read by the built-in variables. Until the
// subsystem is built, null/shell.cpp stands in.
#pragma once

// The executable's path (cached, at most 2048 bytes, not owned by the caller).
const char* Mac_GetExecutablePath();

// The application's main window object and the game view's GL context (null
// without a window).
void* Mac_GetMainWindow();
void* Mac_GetGLContext();
