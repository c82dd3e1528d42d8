// The platform-service library: the built-ins through which a game reaches
// the services of its host (achievements, cloud files, virtual keys, device
// mouse and GUI size, system queries, URLs, text digests, and the services
// this desktop platform lacks, which stay registered with fixed answers).
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// Registers every platform-service built-in (the "Zoko" family), after
// emptying the achievement cache and asking the platform whether achievements
// are available. Ends with the script-object operators.
void InitZokoFunctions();
// The game's save folder is set: loads the achievement cache from it.
void Zoko_SaveFolderReady();
// Adds the library's constants (os_, device_, browser_, achievement_ ...)
// that the constant table does not hold yet.
void Zoko_InitConstants();
// Once per step, right after the input is latched: the achievement poster
// and the pause event.
void Zoko_Step();
// At every runner shutdown: writes the achievement cache.
void Zoko_Shutdown();

// The answer of the 276 console-platform names: -1, whatever the arguments.
void Zoko_Unsupported(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// 1: this runner answers as the Mac platform.
double Zoko_GetOSType();
// The window's size in pixels.
double Zoko_GetBrowserWidth();
double Zoko_GetBrowserHeight();

// Hands the library's families to the runner's registration order.
void Services_AddBuiltinFamilies();

// Every name the library registers with its argument count, in registration
// order (the table test reads it).
struct ZokoRegistration {
    const char* name;
    int32_t argCount;
};
int32_t Zoko_RegistrationCount();
ZokoRegistration Zoko_RegistrationAt(int32_t index);
