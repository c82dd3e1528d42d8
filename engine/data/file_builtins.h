// The file family of built-ins: binary and text files, the older single-file
// interface, files and folders, file search, file names, programs and the
// environment, INI files and zip_unzip. One table per group; InitFileFunctions
// registers them all in that order under the runner's "File" family.
#pragma once
#include <cstdint>

#include "script/vm/builtin_functions.h"

void InitFileFunctions();

// The runner's command-line arguments behind parameter_count and
// parameter_string; filled at start-up (none until then).
struct FileCommandLineHooks {
    int32_t (*count)() = []() -> int32_t { return 0; };
    const char* (*argument)(int32_t index) = [](int32_t) -> const char* { return nullptr; };
};
extern FileCommandLineHooks g_FileCommandLineHooks;

const BuiltinRegistration* File_BinBuiltins(int32_t* count);
const BuiltinRegistration* File_TextBuiltins(int32_t* count);
const BuiltinRegistration* File_SingleBuiltins(int32_t* count);
const BuiltinRegistration* File_OpsBuiltins(int32_t* count);
const BuiltinRegistration* File_IniBuiltins(int32_t* count);

// Closes every open binary, text and single file (writing back those open
// for writing); the runner calls it when the game ends.
void File_CloseAll();
