// load_csv: a comma-separated text file into a new grid.
#include "data/csv_load.h"
#include "data/ds_builtins.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

// A null name means the argument gave no text. That is a non-fatal error: the script gets -1 and
// CSV_Load is not called. Otherwise whatever CSV_Load returns goes straight to the script as the
// result.
void F_LoadCsv(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const char* name = RValue_GetString(&args[0]);
    if (name == nullptr) {
        Error_ShowRuntime("load_csv - parameter should be a filename", false);
        RValue_SetReal(result, -1);
        return;
    }
    RValue_SetReal(result, CSV_Load(name));
}

namespace builtins_csv_detail {
constexpr BuiltinRegistration kRows[] = {
    {"load_csv", F_LoadCsv, 1, 1},
};
}  // namespace builtins_csv_detail

void InitCsvFunctions() {
    namespace d = builtins_csv_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
