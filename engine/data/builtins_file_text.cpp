// file_text_* and the older file_open_* / file_read_* / file_write_* built-ins.
#include <string>

#include "data/file_builtins.h"
#include "data/text_file.h"
#include "script/vm/arguments.h"

namespace builtins_file_text_detail {

// Adapts script calls to the TextFile_* and SingleFile_* functions and lists the adapters in two
// tables for registration. The first group carries a file id: an open returns it, and the other
// calls take it as argument 0. The S group has no id and works on state kept behind the
// SingleFile_* functions, so its opens return nothing. Readers in both groups fill a local and set
// the result only when the call reports success; otherwise the result stays as the caller prepared
// it. Text results are passed without a length, so they end at the first zero byte.
void SetText(RValue* result, const std::string& s) { RValue_SetString(result, s.c_str()); }

// The id goes back to the script as a real, and the other calls turn it back into an integer with
// ZoGetInt32.
void OpenRead(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, TextFile_OpenRead(ZoGetString(a, 0))); }
void OpenWrite(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, TextFile_OpenWrite(ZoGetString(a, 0))); }
void OpenAppend(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, TextFile_OpenAppend(ZoGetString(a, 0))); }
void OpenFromString(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, TextFile_OpenFromString(RValue_GetString(&a[0])));
}
void Close(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { TextFile_Close(ZoGetInt32(a, 0)); }

void ReadString(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    std::string s;
    // The string dies when the function returns, so the result must not keep a pointer into it.
    if (TextFile_ReadString(ZoGetInt32(a, 0), &s)) SetText(r, s);
}
void ReadLine(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    std::string s;
    if (TextFile_ReadLine(ZoGetInt32(a, 0), &s)) SetText(r, s);
}
void ReadReal(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    double v = 0;
    // The starting 0 does not reach the script: on failure the result is left alone, so a failed
    // read differs from reading a 0.
    if (TextFile_ReadReal(ZoGetInt32(a, 0), &v)) RValue_SetReal(r, v);
}
void Eof(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    bool v = false;
    // The flag becomes real 1 or 0; a failed query stores neither.
    if (TextFile_Eof(ZoGetInt32(a, 0), &v)) RValue_SetReal(r, v ? 1 : 0);
}
void Eoln(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    bool v = false;
    if (TextFile_Eoln(ZoGetInt32(a, 0), &v)) RValue_SetReal(r, v ? 1 : 0);
}
void WriteString(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    TextFile_WriteString(ZoGetInt32(a, 0), ZoGetString(a, 1));
}
void WriteReal(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { TextFile_WriteReal(ZoGetInt32(a, 0), ZoGetReal(a, 1)); }
void WriteLine(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { TextFile_WriteLine(ZoGetInt32(a, 0)); }

void SOpenRead(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { SingleFile_OpenRead(ZoGetString(a, 0)); }
void SOpenWrite(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { SingleFile_OpenWrite(RValue_GetString(&a[0])); }
void SOpenAppend(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { SingleFile_OpenAppend(RValue_GetString(&a[0])); }
// Takes no argument, because there is only one file this group can mean.
void SClose(RValue*, CInstance*, CInstance*, int32_t, RValue*) { SingleFile_Close(); }
void SEof(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    bool v = false;
    if (SingleFile_Eof(&v)) RValue_SetReal(r, v ? 1 : 0);
}
void SReadString(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    std::string s;
    if (SingleFile_ReadString(&s)) SetText(r, s);
}
void SReadLine(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    std::string s;
    if (SingleFile_ReadLine(&s)) SetText(r, s);
}
void SReadReal(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    double v = 0;
    if (SingleFile_ReadReal(&v)) RValue_SetReal(r, v);
}
void SWriteString(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { SingleFile_WriteString(RValue_GetString(&a[0])); }
void SWriteReal(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { SingleFile_WriteReal(ZoGetReal(a, 0)); }
void SWriteLine(RValue*, CInstance*, CInstance*, int32_t, RValue*) { SingleFile_WriteLine(); }

// The third column matches the arguments each adapter reads: WriteString uses a[0] and a[1], so
// its row says 2. The adapters ignore the argument count they are passed, so a row with too small
// a number would let one read past the supplied arguments.
constexpr BuiltinRegistration kText[] = {
    {"file_text_open_from_string", OpenFromString, 1, 0},
    {"file_text_open_read", OpenRead, 1, 0},
    {"file_text_open_write", OpenWrite, 1, 0},
    {"file_text_open_append", OpenAppend, 1, 0},
    {"file_text_close", Close, 1, 0},
    {"file_text_read_string", ReadString, 1, 0},
    {"file_text_read_real", ReadReal, 1, 0},
    {"file_text_readln", ReadLine, 1, 0},
    {"file_text_eof", Eof, 1, 0},
    {"file_text_eoln", Eoln, 1, 0},
    {"file_text_write_string", WriteString, 2, 0},
    {"file_text_write_real", WriteReal, 2, 0},
    {"file_text_writeln", WriteLine, 1, 0},
};

// Without an id the counts are one lower than in kText for the same operation, except for the
// opens: file_write_string takes 1 argument where file_text_write_string takes 2.
constexpr BuiltinRegistration kSingle[] = {
    {"file_open_read", SOpenRead, 1, 0},
    {"file_open_write", SOpenWrite, 1, 0},
    {"file_open_append", SOpenAppend, 1, 0},
    {"file_close", SClose, 0, 0},
    {"file_read_string", SReadString, 0, 0},
    {"file_read_real", SReadReal, 0, 0},
    {"file_readln", SReadLine, 0, 0},
    {"file_eof", SEof, 0, 0},
    {"file_write_string", SWriteString, 1, 0},
    {"file_write_real", SWriteReal, 1, 0},
    {"file_writeln", SWriteLine, 0, 0},
};

}  // namespace builtins_file_text_detail

const BuiltinRegistration* File_TextBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(std::size(builtins_file_text_detail::kText));
    return builtins_file_text_detail::kText;
}

const BuiltinRegistration* File_SingleBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(std::size(builtins_file_text_detail::kSingle));
    // The table has static storage, so the pointer stays valid for the whole run and must not be
    // freed.
    return builtins_file_text_detail::kSingle;
}
