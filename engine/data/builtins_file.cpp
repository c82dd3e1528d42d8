// file_bin_*, files and folders, file search, file names, programs and the
// environment, zip_unzip; and the registration of the whole file family.
#include <iterator>
#include <string>

#include "base/console.h"
#include "base/file_names.h"
#include "base/memory_manager.h"
#include "data/bin_file.h"
#include "data/ds_builtins.h"
#include "data/file_builtins.h"
#include "data/file_find.h"
#include "data/file_ops.h"
#include "data/text_file.h"
#include "data/zip_unzip.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_families.h"
#include "script/vm/runtime_error.h"

FileCommandLineHooks g_FileCommandLineHooks;

namespace builtins_file_detail {

void SetText(RValue* result, const std::string& s) { RValue_SetString(result, s.c_str()); }
void SetTaken(RValue* result, char* text) {
    RValue_SetString(result, text ? text : "");
    MemFree(text);
}

void BinOpen(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, BinFile_Open(ZoGetString(a, 0), ZoGetInt32(a, 1)));
}
void BinRewrite(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { BinFile_Rewrite(ZoGetInt32(a, 0)); }
void BinClose(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { BinFile_Close(ZoGetInt32(a, 0)); }
void BinPosition(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    int64_t v = BinFile_Position(ZoGetInt32(a, 0));
    if (v >= 0) RValue_SetReal(r, static_cast<double>(v));
}
void BinSize(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    int64_t v = BinFile_Size(ZoGetInt32(a, 0));
    if (v >= 0) RValue_SetReal(r, static_cast<double>(v));
}
void BinSeek(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { BinFile_Seek(ZoGetInt32(a, 0), ZoGetInt64(a, 1)); }
void BinReadByte(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, BinFile_ReadByte(ZoGetInt32(a, 0))); }
void BinWriteByte(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { BinFile_WriteByte(ZoGetInt32(a, 0), ZoGetInt32(a, 1)); }

void Exists(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, FileOps_Exists(ZoGetString(a, 0)) ? 1 : 0); }
void Delete(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, FileOps_Delete(ZoGetString(a, 0)) ? 1 : 0); }
void Rename(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, FileOps_Rename(ZoGetString(a, 0), ZoGetString(a, 1)) ? 1 : 0);
}
void Copy(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, FileOps_Copy(ZoGetString(a, 0), ZoGetString(a, 1))); }
void DirExists(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, Directory_Exists(ZoGetString(a, 0)) ? 1 : 0); }
void DirCreate(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, Directory_Create(ZoGetString(a, 0)) ? 1 : 0); }
void DirDestroy(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Directory_Destroy(ZoGetString(a, 0)); }

void FindFirst(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { SetText(r, FileFind_First(ZoGetString(a, 0))); }
void FindNext(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { SetText(r, FileFind_Next()); }
void FindClose(RValue*, CInstance*, CInstance*, int32_t, RValue*) { FileFind_Close(); }
void Attributes(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0); }

void NameName(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { SetTaken(r, File_GetName(RValue_GetString(&a[0]))); }
void NamePath(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const char* name = RValue_GetString(&a[0]);
    if (name == nullptr) {
        Error_ShowRuntime("null string passed to filename_path", true);
        return;
    }
    SetText(r, FileName_Path(name));
}
void NameDir(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const char* name = RValue_GetString(&a[0]);
    if (name == nullptr) {
        Error_ShowRuntime("null string passed to filename_dir", true);
        return;
    }
    SetText(r, FileName_Dir(name));
}
void NameDrive(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { SetTaken(r, File_GetDrive(RValue_GetString(&a[0]))); }
void NameExt(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { SetTaken(r, File_GetExtension(RValue_GetString(&a[0]))); }
void NameChangeExt(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetText(r, FileName_ChangeExt(RValue_GetString(&a[0]), RValue_GetString(&a[1])));
}

void ExecuteProgram(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const char* program = RValue_GetString(&a[0]);
    g_pDebugConsole->Output("Cannot execute %s\n", program ? program : "");
    RValue_SetReal(r, -1);
}
void ExecuteShell(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const char* program = RValue_GetString(&a[0]);
    if (program == nullptr) {
        RValue_SetReal(r, 0);
        return;
    }
    g_pDebugConsole->Output("Cannot execute %s\n", program);
    RValue_SetReal(r, -1);
}
void ParameterCount(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, g_FileCommandLineHooks.count()); }
void ParameterString(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    int32_t n = ZoGetInt32(a, 0);
    const char* p = n >= 0 && n < g_FileCommandLineHooks.count() ? g_FileCommandLineHooks.argument(n) : nullptr;
    RValue_SetString(r, p ? p : "");
}
void EnvironmentGet(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetTaken(r, Platform_GetEnv(ZoGetString(a, 0)));
}

void ZipUnzip(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Zip_Unzip(ZoGetString(a, 0), ZoGetString(a, 1)));
}

constexpr BuiltinRegistration kBin[] = {
    {"file_bin_open", BinOpen, 2, 0},          {"file_bin_rewrite", BinRewrite, 1, 0},
    {"file_bin_close", BinClose, 1, 0},        {"file_bin_position", BinPosition, 1, 0},
    {"file_bin_size", BinSize, 1, 0},          {"file_bin_seek", BinSeek, 2, 0},
    {"file_bin_read_byte", BinReadByte, 1, 0}, {"file_bin_write_byte", BinWriteByte, 2, 0},
};

constexpr BuiltinRegistration kOps[] = {
    {"file_exists", Exists, 1, 0},
    {"file_delete", Delete, 1, 0},
    {"file_rename", Rename, 2, 0},
    {"file_copy", Copy, 2, 0},
    {"directory_exists", DirExists, 1, 0},
    {"directory_create", DirCreate, 1, 0},
    {"directory_destroy", DirDestroy, 1, 0},
    {"file_find_first", FindFirst, 2, 0},
    {"file_find_next", FindNext, 0, 0},
    {"file_find_close", FindClose, 0, 0},
    {"file_attributes", Attributes, 2, 0},
    {"filename_name", NameName, 1, 0},
    {"filename_path", NamePath, 1, 0},
    {"filename_dir", NameDir, 1, 0},
    {"filename_drive", NameDrive, 1, 0},
    {"filename_ext", NameExt, 1, 0},
    {"filename_change_ext", NameChangeExt, 2, 0},
    {"execute_program", ExecuteProgram, 3, 0},
    {"execute_shell", ExecuteShell, 2, 0},
    {"parameter_count", ParameterCount, 0, 0},
    {"parameter_string", ParameterString, 1, 0},
    {"environment_get_variable", EnvironmentGet, 1, 0},
};

constexpr BuiltinRegistration kZip[] = {
    {"zip_unzip", ZipUnzip, 2, 0},
};

void Add(const BuiltinRegistration* (*table)(int32_t*)) {
    int32_t count = 0;
    const BuiltinRegistration* rows = table(&count);
    Function_AddTable(rows, count);
}

}  // namespace builtins_file_detail

const BuiltinRegistration* File_BinBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(std::size(builtins_file_detail::kBin));
    return builtins_file_detail::kBin;
}

const BuiltinRegistration* File_OpsBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(std::size(builtins_file_detail::kOps));
    return builtins_file_detail::kOps;
}

void InitFileFunctions() {
    namespace d = builtins_file_detail;
    d::Add(File_BinBuiltins);
    d::Add(File_TextBuiltins);
    d::Add(File_SingleBuiltins);
    d::Add(File_OpsBuiltins);
    d::Add(File_IniBuiltins);
    Function_AddTable(d::kZip, static_cast<int32_t>(std::size(d::kZip)));
}

void File_CloseAll() {
    BinFile_CloseAll();
    TextFile_CloseAll();
    FileFind_Close();
}
