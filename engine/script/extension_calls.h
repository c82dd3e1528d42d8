// Calls into native extension libraries: a function is defined once (library,
// symbol, argument and result kinds) and gets a small id; calling the id
// converts the script arguments to native doubles and text pointers and calls
// the function through a routine made for its exact signature.
//
// Libraries load only from the program's own folder (the executable's, or the
// one DLL_SetLibraryFolder names): never from the writable save area, and
// never by a name with a separator or "..".
#pragma once
#include <cstdint>
#include <string>

#include "script/value/rvalue.h"

// The calling conventions (dll_cdecl, dll_stdcall) and argument kinds.
constexpr uint32_t DLL_CDECL = 0;
constexpr uint32_t DLL_STDCALL = 1;
constexpr uint32_t DLL_TY_REAL = 0;
constexpr uint32_t DLL_TY_STRING = 1;
constexpr int32_t DLL_MAX_ARGS = 16;

typedef void (*TDllEntry)();

// One defined function.
struct DllFunction {
    char* m_path;        // the path text the library was opened with (memory manager)
    void* m_handle;      // dynamic loader handle; null once the library was freed
    char* m_symbol;      // the function's name (memory manager)
    TDllEntry m_entry;   // the symbol's address
    uint32_t m_callType;
    uint32_t m_argCount;  // 0 .. 16
    uint32_t m_argKinds[DLL_MAX_ARGS + 1];
    uint32_t m_resultKind;  // 0 real, 1 string
};

// Set by "-ext": no native function is called (calls give 0, or a string
// value without text for string results).
extern uint8_t g_ExternalCallsOff;

// The folder libraries are loaded from; null or empty restores the
// executable's folder. The loaded path text stays "@loader_path/<name>".
void DLL_SetLibraryFolder(const char* folder);
const char* DLL_GetLibraryFolder();

// The engine services handed to a library's "RegisterCallbacks" function, in
// this order. Until the runner installs the real ones, stand-ins that do
// nothing (and answer -1) are handed over.
struct DllCallbackServices {
    int32_t (*postMapEvent)(int32_t mapId, int32_t subKind);  // Async_PostMapEvent
    int32_t (*createMap)(int32_t n, ...);                     // CreateDsMap: n (key, real, text) triples
    void (*mapAddReal)(int32_t mapId, const char* key, double value);        // DS_MapAddReal
    void (*mapAddString)(int32_t mapId, const char* key, const char* text);  // DS_MapAddString
};
void DLL_SetCallbackServices(const DllCallbackServices& services);
// null pointers restore the stand-ins.
DllCallbackServices DLL_GetCallbackServices();

// Opens a library by name from the library folder; the path text it was
// opened with goes to *path ("@loader_path/<name>"). Reuses the handle a
// definition already holds for that path. Null (logged) on failure.
void* DLL_Load(const char* name, std::string* path);

// Defines a function; its id, or -1. n above 16, or n of 5 or more with a
// string argument, are refused. A library name that does not load is retried
// as "<base>.so" and "lib<base>.so", base being the name cut at its last '.'.
int32_t DLL_Define(const char* library, const char* symbol, uint32_t callType, int32_t n, const uint32_t* kinds,
                   bool resultIsString);

// Calls function id with count argument values; result is set to the real 0
// first and stays so for a bad id, a wrong count or a freed library.
void DLL_Call(int32_t id, int32_t count, const RValue* args, RValue* result);

// Closes the library opened with exactly this path text; its definitions stay
// (calling them gives 0).
void DLL_Free(const char* path);
// Frees every library a definition still holds.
void DLL_FreeAll();
// Empties the definition table (program exit; tests). Libraries stay open.
void DLL_ClearTable();

// Number of definitions, and a definition by id (null when out of range).
int32_t DLL_GetCount();
const DllFunction* DLL_Get(int32_t id);

// The signature code of a 0 .. 4 argument function: units digit 1 for a real
// and 2 for a string result; digit 10^(i+1) 1 for a real and 2 for a string
// argument i. -1 for other argument counts.
int32_t DLL_SignatureCode(int32_t n, const uint32_t* kinds, bool resultIsString);

// Calls extension function id - 500000 (the function-table id of extension
// functions) through the runner's extension table.
bool Extension_CallById(int32_t id, int32_t count, RValue* args, RValue* result);
