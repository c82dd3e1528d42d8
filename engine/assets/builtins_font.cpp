// The font resource built-ins: queries of the font table, the TrueType
// settings, fonts from font files and sprites, replacing and deleting them.
#include "assets/builtins_font.h"

#include "assets/asset_tables.h"
#include "graphics/font.h"
#include "graphics/font_truetype.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_font_detail {

// The result is not marked as possibly unused, so functions that answer nothing cast it to void.
// The argument count is unnamed: each body reads a fixed set of arguments.
#define FONT_FN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* args)

void Real(RValue* result, double value) { RValue_SetReal(result, value); }

// Gives null for a font that is not in the table. The getters built on it test for that and choose
// their own fallback.
const CFontLW* FontArg(RValue* args) { return Font_Data(ZoGetInt32(args, 0)); }

FONT_FN(Exists) { Real(result, Font_Exists(ZoGetInt32(args, 0)) ? 1 : 0); }
FONT_FN(GetName) { RValue_SetString(result, Font_GetName(ZoGetInt32(args, 0))); }
FONT_FN(GetFontName) {
    const CFontLW* f = FontArg(args);
    // A missing font and a font without a face name both answer an empty string.
    RValue_SetString(result, f != nullptr && f->m_faceName != nullptr ? f->m_faceName : "");
}
FONT_FN(GetSize) {
    const CFontLW* f = FontArg(args);
    // A missing font answers 0, not the -1 of the character range getters.
    Real(result, f != nullptr ? f->m_size : 0);
}
FONT_FN(GetBold) {
    const CFontLW* f = FontArg(args);
    // Stored as a number, answered as 1 or 0. A missing font looks the same as one that is not
    // bold.
    Real(result, f != nullptr && f->m_bold != 0 ? 1 : 0);
}
FONT_FN(GetItalic) {
    const CFontLW* f = FontArg(args);
    Real(result, f != nullptr && f->m_italic != 0 ? 1 : 0);
}
FONT_FN(GetFirst) {
    const CFontLW* f = FontArg(args);
    // The cast makes both branches double, so -1 stays -1 whatever integer type the field has.
    Real(result, f != nullptr ? static_cast<double>(f->m_first) : -1);
}
FONT_FN(GetLast) {
    const CFontLW* f = FontArg(args);
    Real(result, f != nullptr ? static_cast<double>(f->m_last) : -1);
}

FONT_FN(EnableAA) {
    (void)result;
    // One setting for the whole program, not for a single font; GetEnableAA reads the same
    // variable.
    FontAddAntialias = ZoGetBool(args, 0) ? 1 : 0;
}
FONT_FN(GetEnableAA) { Real(result, FontAddAntialias != 0 ? 1 : 0); }
FONT_FN(SetTextureSize) {
    (void)result;
    // Stored as given, with no range check here, and GetTextureSize answers the same number.
    FontDynamicTextureSize = ZoGetInt32(args, 0);
}
FONT_FN(GetTextureSize) { Real(result, FontDynamicTextureSize); }

FONT_FN(Add) {
    // Nothing is checked here: the file name, size, two style flags and character range go
    // straight on, and the answer of Font_AddTrueTypeChecked becomes the result.
    Real(result, Font_AddTrueTypeChecked(ZoGetString(args, 0), ZoGetInt32(args, 1), ZoGetBool(args, 2),
                                         ZoGetBool(args, 3), ZoGetInt32(args, 4), ZoGetInt32(args, 5)));
}

FONT_FN(AddSprite) {
    const int32_t sprite = ZoGetInt32(args, 0);
    // Tested before the other arguments are read. Failure answers -1, since success answers a font
    // index.
    if (!Sprite_Exists(sprite)) {
        Error_ShowRuntime("Trying to create font from non-existing sprite.", false);
        return Real(result, -1);
    }
    Real(result, Font_AddSprite(sprite, ZoGetInt32(args, 1), ZoGetBool(args, 2), ZoGetInt32(args, 3)));
}

FONT_FN(AddSpriteExt) {
    const int32_t sprite = ZoGetInt32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Error_ShowRuntime("Trying to create font from non-existing sprite.", false);
        return Real(result, -1);
    }
    // Differs from AddSprite in the second argument: a string here, an integer there.
    Real(result, Font_AddSpriteExt(sprite, ZoGetString(args, 1), ZoGetBool(args, 2), ZoGetInt32(args, 3)));
}

// The font slot is told about first and the replacement still runs: a
// deleted slot inside the table takes the new font.
bool CheckReplace(int32_t font, int32_t sprite) {
    // Only the sprite decides the answer. With both missing, two messages appear and the result is
    // false; with just the font missing, one message appears and the result is true.
    if (!Font_Exists(font)) Error_ShowRuntime("Trying to replace non-existing font.", false);
    if (Sprite_Exists(sprite)) return true;
    Error_ShowRuntime("Trying to replace font from non-existing sprite.", false);
    return false;
}

FONT_FN(ReplaceSprite) {
    const int32_t font = ZoGetInt32(args, 0), sprite = ZoGetInt32(args, 1);
    if (!CheckReplace(font, sprite)) return Real(result, 0);
    // Turns success into 1 and failure into 0. A refusal by CheckReplace also answers 0, so
    // scripts cannot tell the two apart by the result.
    Real(result, Font_ReplaceSprite(font, sprite, ZoGetInt32(args, 2), ZoGetBool(args, 3), ZoGetInt32(args, 4)) ? 1 : 0);
}

FONT_FN(ReplaceSpriteExt) {
    const int32_t font = ZoGetInt32(args, 0), sprite = ZoGetInt32(args, 1);
    if (!CheckReplace(font, sprite)) return Real(result, 0);
    // The third argument is a string where ReplaceSprite takes an integer; the remaining two are
    // read the same way.
    const bool ok = Font_ReplaceSpriteExt(font, sprite, ZoGetString(args, 2), ZoGetBool(args, 3), ZoGetInt32(args, 4));
    Real(result, ok ? 1 : 0);
}

FONT_FN(Delete) {
    const int32_t font = ZoGetInt32(args, 0);
    if (!Font_Exists(font)) {
        Error_ShowRuntime("Trying to delete non-existing font.", false);
        return Real(result, 0);
    }
    // An answer of 1 means the font was deleted. Both a missing font and a failed deletion give 0.
    Real(result, Font_Delete(font) ? 1 : 0);
}

// Accepts its two arguments, ignores them and answers 0.
FONT_FN(SetCacheSize) { Real(result, 0); }

#undef FONT_FN

// Each count equals the number of arguments its function reads, except for font_set_cache_size,
// whose function reads none. font_name is a second name for font_get_name.
const BuiltinRegistration kTable[] = {
    {"font_exists", Exists, 1, 0},
    {"font_get_name", GetName, 1, 0},
    {"font_name", GetName, 1, 0},
    {"font_get_fontname", GetFontName, 1, 0},
    {"font_get_size", GetSize, 1, 0},
    {"font_get_bold", GetBold, 1, 0},
    {"font_get_italic", GetItalic, 1, 0},
    {"font_get_first", GetFirst, 1, 0},
    {"font_get_last", GetLast, 1, 0},
    {"font_add_enable_aa", EnableAA, 1, 1},
    {"font_add_get_enable_aa", GetEnableAA, 0, 1},
    {"font_set_dynamic_texture_size", SetTextureSize, 1, 1},
    {"font_get_dynamic_texture_size", GetTextureSize, 0, 1},
    {"font_add", Add, 6, 1},
    {"font_add_sprite", AddSprite, 4, 1},
    {"font_add_sprite_ext", AddSpriteExt, 4, 1},
    {"font_replace_sprite", ReplaceSprite, 5, 1},
    {"font_replace_sprite_ext", ReplaceSpriteExt, 5, 1},
    {"font_delete", Delete, 1, 1},
    {"font_set_cache_size", SetCacheSize, 2, 0},
};

}  // namespace builtins_font_detail

void InitFontResourceFunctions() {
    using namespace builtins_font_detail;
    // Adding a row to the table is enough; the count is taken from its size.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
