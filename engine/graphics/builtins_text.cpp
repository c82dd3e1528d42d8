// The text built-ins over the text layer: each makes its own copy of the
// text (the layer changes it in place), calls the layer and frees the copy.
#include <string>

#include "base/memory_manager.h"
#include "graphics/text_state.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_text_detail {

// An owned copy of a text; the memory manager's block is freed with it.
struct TextCopy {
    // Writable, because the text layer changes it in place. It must be a block from the memory
    // manager, since the destructor hands it to MemFree.
    char* text;
    // Takes over the block without copying. The constness of the pointer picks the constructor:
    // the char* from Printed lands here, a const char* goes to the copying one below. Passing a
    // writable pointer that somebody else will free would release it twice.
    explicit TextCopy(char* owned) : text(owned) {}
    explicit TextCopy(const char* borrowed) : text(RValue_CopyText(borrowed)) {}
    // Runs when the handler's scope ends, after the layer has finished with the text, so the
    // handlers need no cleanup of their own.
    ~TextCopy() { MemFree(text); }
    // Two objects holding the same pointer would both free it, so copying is ruled out.
    TextCopy(const TextCopy&) = delete;
    TextCopy& operator=(const TextCopy&) = delete;

    static char* RValue_CopyText(const char* s) {
        // Null is replaced by a literal so that length() gets a real string.
        if (s == nullptr) s = "";
        const size_t n = std::char_traits<char>::length(s);
        // The extra byte is for the terminator, which the copy below includes: for "abc", n is 3
        // and 4 bytes are allocated and copied.
        auto* out = static_cast<char*>(MemAlloc(n + 1));
        std::char_traits<char>::copy(out, s, n + 1);
        return out;
    }
};

void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
float F(RValue* a, int32_t i) { return ZoGetFloat(a, i); }
int32_t I(RValue* a, int32_t i) { return ZoGetInt32(a, i); }
// Colours are handed to the layer unsigned; the cast keeps the bits of the integer read.
uint32_t C(RValue* a, int32_t i) { return static_cast<uint32_t>(ZoGetInt32(a, i)); }
// The value drawn: any value, printed as the value printer writes it.
char* Printed(RValue* a, int32_t i) { return RValue_PrintToNewText(&a[i]); }

// The result may go unused because the setters and draw handlers never write it; only the four
// measuring handlers do.
#define TEXT_FN(name) void name([[maybe_unused]] RValue* r, CInstance*, CInstance*, int32_t, RValue* a)

TEXT_FN(SetFont) { Text_SetFont(I(a, 0)); }
TEXT_FN(SetHAlign) { Text_SetHAlign(I(a, 0)); }
TEXT_FN(SetVAlign) { Text_SetVAlign(I(a, 0)); }
TEXT_FN(StringWidth) {
    TextCopy t(ZoGetString(a, 0));
    // The two -1 values stand in for separation and width, which the ext forms read from arguments
    // 1 and 2.
    Real(r, Text_Width(t.text, -1, -1));
}
TEXT_FN(StringHeight) {
    TextCopy t(ZoGetString(a, 0));
    Real(r, Text_Height(t.text, -1, -1));
}
TEXT_FN(StringWidthExt) {
    TextCopy t(ZoGetString(a, 0));
    Real(r, Text_Width(t.text, I(a, 1), I(a, 2)));
}
TEXT_FN(StringHeightExt) {
    TextCopy t(ZoGetString(a, 0));
    Real(r, Text_Height(t.text, I(a, 1), I(a, 2)));
}
TEXT_FN(DrawText) {
    // Any value can be drawn, because it is printed to a new text first. That block is adopted by
    // t, not copied a second time.
    TextCopy t(Printed(a, 2));
    // The script gives the position before the text, while the layer wants it after separation and
    // width.
    Text_Draw(t.text, -1, -1, F(a, 0), F(a, 1));
}
TEXT_FN(DrawTextExt) {
    TextCopy t(Printed(a, 2));
    Text_Draw(t.text, I(a, 3), I(a, 4), F(a, 0), F(a, 1));
}
TEXT_FN(DrawTextTransformed) {
    TextCopy t(Printed(a, 2));
    Text_DrawTransformed(t.text, -1, -1, F(a, 0), F(a, 1), F(a, 3), F(a, 4), F(a, 5));
}
TEXT_FN(DrawTextExtTransformed) {
    TextCopy t(Printed(a, 2));
    // Separation and width occupy arguments 3 and 4, which pushes the scales and angle from 3 to 5
    // up to 5 to 7.
    Text_DrawTransformed(t.text, I(a, 3), I(a, 4), F(a, 0), F(a, 1), F(a, 5), F(a, 6), F(a, 7));
}
TEXT_FN(DrawTextColour) {
    TextCopy t(Printed(a, 2));
    Text_DrawColour(t.text, -1, -1, C(a, 3), C(a, 4), C(a, 5), C(a, 6), F(a, 0), F(a, 1), F(a, 7));
}
TEXT_FN(DrawTextTransformedColour) {
    TextCopy t(Printed(a, 2));
    // Scales and angle come first in the script, so the four colours start at argument 6 and alpha
    // is argument 10.
    Text_DrawTransformedColour(t.text, -1, -1, C(a, 6), C(a, 7), C(a, 8), C(a, 9), F(a, 0), F(a, 1), F(a, 3),
                               F(a, 4), F(a, 5), F(a, 10));
}
TEXT_FN(DrawTextExtColour) {
    TextCopy t(Printed(a, 2));
    Text_DrawColour(t.text, I(a, 3), I(a, 4), C(a, 5), C(a, 6), C(a, 7), C(a, 8), F(a, 0), F(a, 1), F(a, 9));
}
TEXT_FN(DrawTextExtTransformedColour) {
    TextCopy t(Printed(a, 2));
    // The longest layout: 0 and 1 are the position, 2 the text, 3 and 4 separation and width, 5 to
    // 7 scales and angle, 8 to 11 the colours and 12 alpha, 13 arguments in all.
    Text_DrawTransformedColour(t.text, I(a, 3), I(a, 4), C(a, 8), C(a, 9), C(a, 10), C(a, 11), F(a, 0), F(a, 1),
                               F(a, 5), F(a, 6), F(a, 7), F(a, 12));
}

// Only the "colour" spelling is listed, so this table must be registered through the call that
// deals with colour names, not the plain Function_AddTable.
const BuiltinRegistration kTable[] = {
    {"draw_set_font", SetFont, 1, 0},
    {"draw_set_halign", SetHAlign, 1, 0},
    {"draw_set_valign", SetVAlign, 1, 0},
    {"string_width", StringWidth, 1, 0},
    {"string_height", StringHeight, 1, 0},
    {"string_width_ext", StringWidthExt, 3, 0},
    {"string_height_ext", StringHeightExt, 3, 0},
    {"draw_text", DrawText, 3, 0},
    {"draw_text_ext", DrawTextExt, 5, 0},
    {"draw_text_transformed", DrawTextTransformed, 6, 0},
    {"draw_text_ext_transformed", DrawTextExtTransformed, 8, 0},
    {"draw_text_colour", DrawTextColour, 8, 0},
    {"draw_text_transformed_colour", DrawTextTransformedColour, 11, 0},
    {"draw_text_ext_colour", DrawTextExtColour, 10, 0},
    {"draw_text_ext_transformed_colour", DrawTextExtTransformedColour, 13, 0},
};

}  // namespace builtins_text_detail

void InitTextFunctions() {
    using namespace builtins_text_detail;
    Function_AddTableWithColorSpelling(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}

// The _Direct functions reach the same text layer with typed parameters, without script values or
// a result.
void DrawSetFont_Direct(int32_t font) { Text_SetFont(font); }
void DrawSetHAlign_Direct(int32_t alignment) { Text_SetHAlign(alignment); }
void DrawSetVAlign_Direct(int32_t alignment) { Text_SetVAlign(alignment); }

void DrawText_Direct(const char* text, float x, float y) {
    // The parameter is const, so the text is copied: the caller keeps its own string unchanged and
    // still owns it. Null is accepted, because the copy handles it.
    builtins_text_detail::TextCopy t(text);
    Text_Draw(t.text, -1, -1, x, y);
}

void DrawTextTransformed_Direct(const char* text, float x, float y, float xScale, float yScale, float angle) {
    builtins_text_detail::TextCopy t(text);
    Text_DrawTransformed(t.text, -1, -1, x, y, xScale, yScale, angle);
}

void DrawTextColour_Direct(const char* text, float x, float y, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                           float alpha) {
    builtins_text_detail::TextCopy t(text);
    // The parameters are reordered for the layer, which takes the colours before the position.
    Text_DrawColour(t.text, -1, -1, c1, c2, c3, c4, x, y, alpha);
}

void DrawTextTransformedColour_Direct(const char* text, float x, float y, float xScale, float yScale, float angle,
                                      uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    builtins_text_detail::TextCopy t(text);
    Text_DrawTransformedColour(t.text, -1, -1, c1, c2, c3, c4, x, y, xScale, yScale, angle, alpha);
}

void DrawTextExtColour_Direct(const char* text, float x, float y, int32_t separation, int32_t width, uint32_t c1,
                              uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    builtins_text_detail::TextCopy t(text);
    // Separation and width come from the caller here, where DrawTextColour_Direct fixes both at
    // -1.
    Text_DrawColour(t.text, separation, width, c1, c2, c3, c4, x, y, alpha);
}

void DrawTextExtTransformedColour_Direct(const char* text, float x, float y, int32_t separation, int32_t width,
                                         float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                         uint32_t c3, uint32_t c4, float alpha) {
    builtins_text_detail::TextCopy t(text);
    // Several neighbouring parameters share a type, so a swapped pair would compile without
    // complaint; keep this order in step with the layer's declaration.
    Text_DrawTransformedColour(t.text, separation, width, c1, c2, c3, c4, x, y, xScale, yScale, angle, alpha);
}
