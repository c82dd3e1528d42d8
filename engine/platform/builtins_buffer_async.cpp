// buffer_save_async, buffer_load_async and the buffer_async_group_* built-ins.
#include "platform/buffer_async.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

// Connects the script names of the asynchronous buffer functions to their typed forms. Each
// wrapper unpacks its arguments, calls the BufferAsync_ function and stores any answer as a real,
// and InitBufferAsyncFunctions adds the table of names that makes them callable.
void F_BufferSaveAsync(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result,
                   BufferAsync_Save(ZoGetInt32(args, 0), ZoGetString(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3)));
}

void F_BufferLoadAsync(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result,
                   BufferAsync_Load(ZoGetInt32(args, 0), ZoGetString(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3)));
}

void F_BufferAsyncGroupBegin(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    BufferAsync_GroupBegin(ZoGetString(args, 0));
}

void F_BufferAsyncGroupEnd(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, BufferAsync_GroupEnd());
}

void F_BufferAsyncGroupOption(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* text = RValue_GetString(&args[1]);
    // Text and number travel separately. A string argument gives its text and the value 0, so
    // ZoGetReal is not asked to convert it; anything else gives null text and its number.
    const double value = text != nullptr ? 0.0 : ZoGetReal(args, 1);
    RValue_SetReal(result, BufferAsync_GroupOption(ZoGetString(args, 0), text, value));
}

namespace builtins_buffer_async_detail {
constexpr BuiltinRegistration kRows[] = {
    {"buffer_save_async", F_BufferSaveAsync, 4, 0},
    {"buffer_load_async", F_BufferLoadAsync, 4, 0},
    {"buffer_async_group_begin", F_BufferAsyncGroupBegin, 1, 0},
    {"buffer_async_group_end", F_BufferAsyncGroupEnd, 0, 0},
    {"buffer_async_group_option", F_BufferAsyncGroupOption, 2, 0},
};
}  // namespace builtins_buffer_async_detail

void InitBufferAsyncFunctions() {
    namespace d = builtins_buffer_async_detail;
    // The count comes from the array itself, so a new row in kRows needs no change here.
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
