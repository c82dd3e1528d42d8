// http_get, http_post_string, http_get_file and http_request.
#include "platform/http_load_save.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

// Starts HTTP requests for scripts: a handler unpacks its arguments, passes them to the matching
// Http function and returns that function's number as the result. Only http_request has to choose,
// since its last argument may be text or a buffer.
void F_HttpGet(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Http_Get(ZoGetString(args, 0)));
}

void F_HttpPostString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Http_PostString(ZoGetString(args, 0), ZoGetString(args, 1)));
}

void F_HttpGetFile(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Http_GetFile(ZoGetString(args, 0), ZoGetString(args, 1)));
}

void F_HttpRequest(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* body = RValue_GetString(&args[3]);
    // Text and buffer exclude each other. The text "x=1" is passed on with buffer -1, while the
    // number 5 gives no string and is passed as a null body with buffer 5.
    const int32_t buffer = body != nullptr ? -1 : ZoGetInt32(args, 3);
    RValue_SetReal(result, Http_Request(ZoGetString(args, 0), ZoGetString(args, 1), ZoGetInt32(args, 2), body,
                                        body != nullptr && body[0] != '\0' ? -1 : buffer));
}

namespace builtins_http_detail {
constexpr BuiltinRegistration kRows[] = {
    {"http_get", F_HttpGet, 1, 0},
    {"http_post_string", F_HttpPostString, 2, 0},
    {"http_get_file", F_HttpGetFile, 2, 0},
    {"http_request", F_HttpRequest, 4, 0},
};
}  // namespace builtins_http_detail

void InitHttpFunctions() {
    namespace d = builtins_http_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
