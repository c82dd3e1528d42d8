// Extension packages: functions implemented in native libraries beside the
// game, listed by the EXTN chunk, bound to their library functions before the
// game starts and called by id (function-table ids from 500000).
#pragma once

struct CInstance;
#include <cstdint>

#include "script/value/rvalue.h"

// A counted list of owned members made with new. Setting the count destroys
// the members beyond it and makes default members for new places.
template <typename T>
struct ExtensionList {
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    T** m_pItems = nullptr;

    ExtensionList() = default;
    ~ExtensionList() { SetCount(0); }
    ExtensionList(const ExtensionList&) = delete;
    ExtensionList& operator=(const ExtensionList&) = delete;
    void SetCount(int32_t n);
    T* Get(int32_t i) const { return (i >= 0 && i < m_count) ? m_pItems[i] : nullptr; }
};

class CExtensionConstant {
public:
    CExtensionConstant() = default;
    virtual ~CExtensionConstant();
    CExtensionConstant(const CExtensionConstant&) = delete;
    CExtensionConstant& operator=(const CExtensionConstant&) = delete;
    void SetName(const char* text);
    void SetValue(const char* text);

    char* m_pName = nullptr;
    char* m_pValue = nullptr;
};

class CExtensionPackage;

class CExtensionFunction {
public:
    static constexpr int32_t kTypedArguments = 16;
    CExtensionFunction();
    virtual ~CExtensionFunction();
    CExtensionFunction(const CExtensionFunction&) = delete;
    CExtensionFunction& operator=(const CExtensionFunction&) = delete;
    void SetName(const char* text);
    void SetExternalName(const char* text);
    // Type of argument i: 1 a string, anything else a number; 2 beyond 15.
    int32_t GetArgumentType(int32_t i) const { return (i >= 0 && i < kTypedArguments) ? m_argTypes[i] : 2; }

    char* m_pName = nullptr;
    char* m_pExternalName = nullptr;
    int32_t m_kind = 0;  // 12: convention 0, else 1
    int32_t m_id = 0;
    int32_t m_argCount = -1;
    int32_t m_argTypes[kTypedArguments];
    int32_t m_returnType = 2;  // 1: returns a string
    CExtensionPackage* m_pPackage = nullptr;
};

class CExtensionFile {
public:
    CExtensionFile() = default;
    virtual ~CExtensionFile();
    CExtensionFile(const CExtensionFile&) = delete;
    CExtensionFile& operator=(const CExtensionFile&) = delete;
    void SetFileName(const char* text);
    void SetInitName(const char* text);
    void SetFinalName(const char* text);

    char* m_pFileName = nullptr;
    int32_t m_kind = 0;
    char* m_pInitName = nullptr;
    char* m_pFinalName = nullptr;
    ExtensionList<CExtensionFunction> m_functions;
    ExtensionList<CExtensionConstant> m_constants;
};

class CExtensionPackage {
public:
    CExtensionPackage();  // named "temp%d" with a random number below 999
    virtual ~CExtensionPackage();
    CExtensionPackage(const CExtensionPackage&) = delete;
    CExtensionPackage& operator=(const CExtensionPackage&) = delete;
    void SetName(const char* text);
    void SetText2(const char* text);
    void SetText3(const char* text);

    char* m_pText2 = nullptr;  // kept, not read
    char* m_pText3 = nullptr;
    char* m_pName = nullptr;
    ExtensionList<CExtensionFile> m_files;
};

// Function ids above this are refused at prepare time: the handle table has
// one entry per id up to the largest.
constexpr int32_t EXTENSION_MAX_FUNCTION_ID = 65535;

// The package table (empty slots hold null).
int32_t Extension_GetPackageCount();
CExtensionPackage* Extension_GetPackage(int32_t index);
// Appends a package to the table (tests and tools); the table owns it.
void Extension_AddPackage(CExtensionPackage* package);

// The EXTN reader.
bool Extension_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
// Drops "ZokoGames", adds the constants, binds every function to its library.
bool Extension_Prepare();
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();
bool Extension_CallFunction(int32_t id, int32_t argc, RValue* args, RValue* result);
int32_t Extension_FindFunction(const char* name);
int32_t Extension_GetArgCount(int32_t id);
// The largest bound id, and whether an id is bound.
int32_t Extension_GetMaxId();
bool Extension_IsBound(int32_t id);
// Destroys every package and the handle table.
void Extension_FreeAll();

// Registers the EXTN reader and the table reset with the chunk loop.
void Extension_RegisterChunkReader();

// Extension init and final functions run with a temporary instance as self
// and other; the world layer makes it (without it they run with none).
struct ExtensionInstanceHooks {
    CInstance* (*make)();
    void (*destroy)(CInstance* instance);
};
extern ExtensionInstanceHooks g_ExtensionInstanceHooks;
