// The keyboard and mouse state that the window's event handlers write and the
// built-in variables read. Until the subsystem is built, null/input_state.cpp
// stands in.
#pragma once
#include <cstdint>

int32_t IO_GetCurrentButton(int32_t device);
int32_t IO_GetLastButton(int32_t device);
// Stored only for device 0 .. 9 and button 1 .. 3.
void IO_SetCurrentButton(int32_t button, int32_t device);
void IO_SetLastButton(int32_t button, int32_t device);
int32_t IO_GetCurrentKey();
// Stored only when the key, taken as unsigned, is below 256.
void IO_SetCurrentKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetKeyboardKey(int32_t key);
uint16_t IO_GetLastChar();
void IO_SetKeyboardLastKey(uint16_t character);
// The typed characters as UTF-8 (runner-owned text).
const char* IO_GetKeyboardString();
// Replaces the typed characters by at most the first 1024 characters of the
// text; null empties them.
void IO_SetKeyboardString(const char* text);
// Clears keys, buttons and the remembered last key and character.
void IO_Clear();
