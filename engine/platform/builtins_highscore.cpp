// The "HighScore" rows of the interaction family over the high-score table.
#include "platform/builtins_dialogs.h"
#include "platform/highscore.h"
#include "platform/input_state.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "world/game_state.h"

namespace builtins_highscore_detail {

// Gives scripts the high-score table and the settings for its look. The setters only store values
// in the shared g_Highscore record, while adding, clearing, reading and drawing go to the
// Highscore functions. The show calls open no window here: they clear the input state, and the
// extended one stores its settings first.
void Show(RValue*, CInstance*, CInstance*, int32_t, RValue*) { IO_Clear(); }
void SetBackground(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { g_Highscore.background = ZoGetInt32(a, 0); }
void SetBorder(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { g_Highscore.border = ZoGetBool(a, 0); }
void SetFont(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    const char* name = ZoGetString(a, 0);
    // A null or empty name leaves both font fields alone, so the size cannot be changed by passing
    // an empty name.
    if (name == nullptr || *name == '\0') return;
    g_Highscore.fontName = name;
    g_Highscore.fontSize = ZoGetInt32(a, 1);
}
void SetStrings(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    const char* caption = ZoGetString(a, 0);
    const char* placeholder = ZoGetString(a, 1);
    const char* hint = ZoGetString(a, 2);
    // Null texts become empty strings, so one call replaces all three and none keeps its earlier
    // value.
    g_Highscore.caption = caption != nullptr ? caption : "";
    g_Highscore.placeholder = placeholder != nullptr ? placeholder : "";
    g_Highscore.closeHint = hint != nullptr ? hint : "";
}
void SetColors(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_Highscore.backColour = ZoGetInt32(a, 0);
    g_Highscore.newColour = ZoGetInt32(a, 1);
    g_Highscore.otherColour = ZoGetInt32(a, 2);
}
void ShowExt(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The settings start at argument 1, which puts the font size at index 6, the last of the seven
    // arguments in this function's row.
    g_Highscore.background = ZoGetInt32(a, 1);
    g_Highscore.border = ZoGetBool(a, 2);
    g_Highscore.newColour = ZoGetInt32(a, 3);
    g_Highscore.otherColour = ZoGetInt32(a, 4);
    const char* font = ZoGetString(a, 5);
    // Differs from SetFont: an empty name is stored here, and the size is set even when the name
    // is null and the old font stays.
    if (font != nullptr) g_Highscore.fontName = font;
    g_Highscore.fontSize = ZoGetInt32(a, 6);
    IO_Clear();
}
void Clear(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Highscore_Clear(); }
void Add(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Highscore_Add(ZoGetString(a, 0), ZoGetInt32(a, 1)); }
void AddCurrent(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    // The cast drops any fraction, so a score of 99.9 is entered as 99. The entry gets a fixed
    // name because this call takes no arguments, and the input state is cleared afterwards.
    Highscore_Add("DEFAULT", static_cast<int32_t>(g_RunnerGlobals.m_score));
    IO_Clear();
}
void Value(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, Highscore_Value(ZoGetInt32(a, 0))); }
void Name(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // Highscore_Name's string lives until the end of this full expression, so its c_str() pointer
    // is valid during the call.
    RValue_SetString(r, Highscore_Name(ZoGetInt32(a, 0)).c_str());
}
void Draw(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Highscore_Draw(ZoGetFloat(a, 0), ZoGetFloat(a, 1), ZoGetFloat(a, 2), ZoGetFloat(a, 3));
}

constexpr BuiltinRegistration kRows[] = {
    {"highscore_show", Show, 1, 0},
    {"highscore_set_background", SetBackground, 1, 0},
    {"highscore_set_border", SetBorder, 1, 0},
    {"highscore_set_font", SetFont, 3, 0},
    {"highscore_set_strings", SetStrings, 3, 0},
    {"highscore_set_colors", SetColors, 3, 0},
    {"highscore_show_ext", ShowExt, 7, 0},
    {"highscore_clear", Clear, 0, 0},
    {"highscore_add", Add, 2, 0},
    {"highscore_add_current", AddCurrent, 0, 0},
    {"highscore_value", Value, 1, 0},
    {"highscore_name", Name, 1, 0},
    {"draw_highscore", Draw, 4, 0},
};

}  // namespace builtins_highscore_detail

void Function_Highscore_Init() {
    namespace d = builtins_highscore_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
