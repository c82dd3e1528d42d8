// The background resource built-ins: queries, creation from files, colours,
// gradients, the screen and surfaces, copies, deletion, saving and texture
// residency, over the background table.
#include <memory>

#include "assets/background_table.h"
#include "assets/bitmap.h"
#include "assets/bitmap_transfer.h"
#include "assets/builtins_assets.h"
#include "assets/builtins_resource_support.h"
#include "base/console.h"
#include "graphics/vertex_batch.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_background_resource_detail {

using namespace builtins_resource;

// The instance pointers stay unnamed, so no built-in defined through this macro can depend on the
// calling instance. Results go out through r, and argc is there for bodies whose argument layout
// varies with the call.
#define BG_FN(name) \
    void name([[maybe_unused]] RValue* r, CInstance*, CInstance*, [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* a)

// Shared body of the plain getters: argument 0 is looked up once and the field function runs only
// on a record that was found. A missing background answers -1, so the yes/no queries have three
// results: 1, 0 and -1.
template <typename Field>
void Query(RValue* r, RValue* a, Field field) {
    const CBackground* b = Background_Data(I(a, 0));
    Real(r, b != nullptr ? static_cast<double>(field(*b)) : -1.0);
}
// Answers 0 for a missing background, not the -1 of the Query getters.
BG_FN(Exists) { Real(r, Background_Exists(I(a, 0)) ? 1 : 0); }
BG_FN(GetName) { RValue_SetString(r, Background_GetName(I(a, 0))); }
BG_FN(GetWidth) { Query(r, a, [](const CBackground& b) { return b.GetWidth(); }); }
BG_FN(GetHeight) { Query(r, a, [](const CBackground& b) { return b.GetHeight(); }); }
BG_FN(GetTransparent) { Query(r, a, [](const CBackground& b) { return b.GetTransparent() ? 1 : 0; }); }
BG_FN(GetSmooth) { Query(r, a, [](const CBackground& b) { return b.GetSmooth() ? 1 : 0; }); }
BG_FN(GetPreload) { Query(r, a, [](const CBackground& b) { return b.GetPreload() ? 1 : 0; }); }

// Creation: each makes exactly one background and answers its index.
// A size whose pixels do not fit a bitmap leaves the new background empty
// (sides below 1 count as 1, so only that makes it empty).
void CheckMade(const CBackground* b) {
    // A width of 0 is how an empty background is recognised. The callers run this before setting
    // their result, and they still answer the new index after the message.
    if (b->GetWidth() == 0) Error_ShowRuntime("Invalid background dimensions", false);
}
BG_FN(CreateColour) {
    // The slot is made first and then filled in place. The record is used without a null test, so
    // this relies on a fresh index being found by Background_Data.
    const int32_t index = Background_CreateEmpty();
    CBackground* b = Background_Data(index);
    // The fourth argument is read only for older data, where kOlder registers four. kCurrent
    // registers three, so reading a[3] there would go past the arguments; the flag is then fixed
    // to true.
    b->CreateColour(I(a, 0), I(a, 1), static_cast<uint32_t>(I(a, 2)), OlderFormat() ? B(a, 3) : true);
    CheckMade(b);
    Real(r, index);
}
BG_FN(CreateGradient) {
    const int32_t index = Background_CreateEmpty();
    CBackground* b = Background_Data(index);
    // Arguments 2 and 3 are the two colours and argument 4 is handed on as a plain integer. The
    // sixth argument follows the same format rule as the fourth in CreateColour.
    b->CreateGradient(I(a, 0), I(a, 1), static_cast<uint32_t>(I(a, 2)), static_cast<uint32_t>(I(a, 3)), I(a, 4),
                      OlderFormat() ? B(a, 5) : true);
    CheckMade(b);
    Real(r, index);
}
// Owns the grabbed image and frees it on return, so the pointer given to InitFromImage is good
// only for the length of that call. A null image means the grab gave nothing, and the background
// stays empty.
void FillFrom(int32_t index, std::unique_ptr<IBitmap> image, bool transparent, bool smooth, bool preload, bool copy) {
    if (image) Background_Data(index)->InitFromImage(image.get(), transparent, smooth, preload, copy);
}
BG_FN(CreateFromScreen) {
    const int32_t index = Background_CreateEmpty();
    // Answered before the grab, so the script gets the index even when no image comes back or when
    // argc is neither 6 nor 7. In those cases the index names an empty background.
    Real(r, index);
    // The argument count picks the layout here, not the data format. With seven arguments the last
    // three are transparent, smooth and preload, and copy is off.
    if (argc == 7) {
        FillFrom(index, GR_Screen_GrabBitmap(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), Pos(a, 4), Pos(a, 5), Pos(a, 6),
                 false);
    } else if (argc == 6) {
        // The six-argument form has no preload flag and passes it as off. Copy is the opposite of
        // remove: remove on gives transparent true and copy false, remove off gives transparent
        // false and copy true.
        const bool remove = Pos(a, 4);
        FillFrom(index, GR_Screen_GrabBitmap(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), remove, Pos(a, 5), false, !remove);
    }
}
BG_FN(CreateFromSurface) {
    const int32_t index = Background_CreateEmpty();
    // As in CreateFromScreen, the index is answered before the grab can fail.
    Real(r, index);
    const bool remove = B(a, 5);
    // The eighth argument exists only in the kOlder registration, so the format is tested before
    // a[7] is touched.
    const bool preload = OlderFormat() ? B(a, 7) : true;
    FillFrom(index, GR_Surface_GrabPixels(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4)), remove, B(a, 6), preload,
             !remove);
}
BG_FN(Add) { Real(r, Background_Add(S(a, 0), B(a, 1), B(a, 2), OlderFormat() ? B(a, 3) : true)); }
// Needs no format test, since only kOlder registers it.
BG_FN(AddAlpha) { Real(r, Background_AddAlpha(S(a, 0), B(a, 1))); }
BG_FN(Replace) {
    if (!Background_Exists(I(a, 0))) {
        Error_ShowRuntime("Trying to replace non-existing background.", false);
        // Real returns nothing, so this sets the result to 0 and leaves in one statement; the
        // other early exits do the same.
        return Real(r, 0);
    }
    // Engine callers may pass only the background and the file: flags not
    // passed are off, preload on.
    const bool transparent = argc > 2 && B(a, 2), smooth = argc > 3 && B(a, 3);
    // Both tests must hold before a[4] is read. An older-format call with five arguments uses its
    // own flag; a call with just a background and a file gets transparent off, smooth off and
    // preload on.
    const bool preload = OlderFormat() && argc > 4 ? B(a, 4) : true;
    Real(r, Background_Replace(I(a, 0), S(a, 1), transparent, smooth, preload) ? 1 : 0);
}
BG_FN(ReplaceAlpha) {
    if (!Background_Exists(I(a, 0))) {
        Error_ShowRuntime("Trying to replace non-existing background.", false);
        return Real(r, 0);
    }
    Real(r, Background_ReplaceAlpha(I(a, 0), S(a, 1), B(a, 2)) ? 1 : 0);
}
// Serves the two kCurrent names that take another background as their source. It writes to the
// console and answers -1 without raising a runtime error.
BG_FN(Unsupported) {
    g_pDebugConsole->Output("unsupported function\n");
    Real(r, -1);
}

// Management.
BG_FN(SetAlphaFromBackground) {
    CBackground* d = Background_Data(I(a, 0));
    const CBackground* s = Background_Data(I(a, 1));
    // If either background is missing nothing happens: no message is shown and the result is left
    // as it was.
    if (d != nullptr && s != nullptr) d->SetAlphaFromBackground(*s);
}
BG_FN(Delete) {
    if (!Background_Exists(I(a, 0))) {
        Error_ShowRuntime("Trying to delete non-existing background.", false);
        return Real(r, 0);
    }
    // An answer of 0 covers both a missing background and a deletion that failed; only the missing
    // one is reported here.
    Real(r, Background_Delete(I(a, 0)) ? 1 : 0);
}
BG_FN(Duplicate) {
    if (!Background_Exists(I(a, 0))) {
        Error_ShowRuntime("Trying to duplicate non-existing background.", false);
        // Success answers an index, so failure is -1 here and not the 0 that Delete uses.
        return Real(r, -1);
    }
    Real(r, Background_Duplicate(I(a, 0)));
}
BG_FN(Assign) {
    // Existence is not tested beforehand: one message covers whatever reason Background_Assign has
    // for answering false.
    if (!Background_Assign(I(a, 0), I(a, 1))) Error_ShowRuntime("Error assigning a background.", false);
}
BG_FN(Save) {
    const CBackground* b = Background_Data(I(a, 0));
    const char* name = S(a, 1);
    // A missing file name shares the message for a missing background.
    if (b == nullptr || name == nullptr) return Error_ShowRuntime("Trying to save non-existing background bitmap.", false);
    // The background can exist without pixels to write. That case goes to the console only, unlike
    // the runtime error above.
    if (b->m_pBitmap == nullptr || !b->m_pBitmap->IsValid())
        return g_pDebugConsole->Output("background_save() failed - no bitmap data available\n");
    // The data is written as PNG whatever extension the name carries.
    Bitmap_WritePNG(*b->m_pBitmap, name);
}

// Texture residency.
void ApplyBackground(int32_t index, bool prefetch) {
    // Matches the callback shape PrefetchMulti expects and also serves Single. An index without a
    // record is skipped silently, because both callers have already checked and reported it.
    if (const CBackground* b = Background_Data(index)) ApplyTextureHandle(b->GetTexture(), prefetch);
}
// Gives the codes PrefetchMulti switches on: 0 to go ahead, 1 for missing. Code 2 never comes from
// here, which is why the last text in both tables below is null.
int32_t CheckBackground(int32_t index) { return Background_Exists(index) ? 0 : 1; }
// One body for prefetch and flush. A missing background and a completed call both end with 0, so
// the console line is the only sign of a bad index.
void Single(RValue* r, RValue* a, bool flush) {
    Real(r, -1);
    const int32_t index = I(a, 0);
    if (!Background_Exists(index)) {
        g_pDebugConsole->Output("%s: Background id %d not found\n", flush ? "background_flush" : "background_prefetch",
                                index);
        return Real(r, 0);
    }
    // Queued vertices may still need the texture that is about to be deleted, so they are sent out
    // first. A prefetch deletes nothing and skips this.
    if (flush) FlushVerts();
    ApplyBackground(index, !flush);
    Real(r, 0);
}
BG_FN(Prefetch) { Single(r, a, false); }
BG_FN(Flush) { Single(r, a, true); }
BG_FN(PrefetchMultiFn) {
    // The texts are used as formats: the third receives the position in the array, the fourth the
    // background index.
    static const MultiTexts kTexts{"background_prefetch_multi: parameter should be array of sprite indices\n",
                                   "background_prefetch_multi: array parameter invalid\n",
                                   "background_prefetch_multi: array entry %d has wrong type\n",
                                   "background_prefetch_multi: Background id %d not found\n", nullptr};
    PrefetchMulti(r, a, kTexts, false, CheckBackground, ApplyBackground);
}
BG_FN(FlushMultiFn) {
    static const MultiTexts kTexts{"background_flush_multi: parameter should be array of sprite indices\n",
                                   "background_flush_multi: array parameter invalid\n",
                                   "background_flush_multi: array entry %d has wrong type\n",
                                   "background_flush_multi: Background id %d not found\n", nullptr};
    PrefetchMulti(r, a, kTexts, true, CheckBackground, ApplyBackground);
}

#undef BG_FN

// Names whose argument count is the same in both formats. Each row gives the script name, the
// function and its argument count; background_name is a second name for background_get_name.
const BuiltinRegistration kAlways[] = {
    {"background_exists", Exists, 1, 0},
    {"background_get_name", GetName, 1, 0},
    {"background_name", GetName, 1, 0},
    {"background_get_width", GetWidth, 1, 0},
    {"background_get_height", GetHeight, 1, 0},
    {"background_get_transparent", GetTransparent, 1, 0},
    {"background_get_smooth", GetSmooth, 1, 0},
    {"background_get_preload", GetPreload, 1, 0},
    {"background_set_alpha_from_background", SetAlphaFromBackground, 2, 1},
    {"background_delete", Delete, 1, 1},
    {"background_duplicate", Duplicate, 1, 1},
    {"background_assign", Assign, 2, 1},
    {"background_save", Save, 2, 1},
    {"background_prefetch", Prefetch, 1, 1},
    {"background_prefetch_multi", PrefetchMultiFn, 1, 1},
    {"background_flush", Flush, 1, 1},
    {"background_flush_multi", FlushMultiFn, 1, 1},
};

// The counts here include the trailing flag that the functions read under OlderFormat. A count and
// the highest index its function reads must change together.
const BuiltinRegistration kOlder[] = {
    {"background_create_color", CreateColour, 4, 1},
    {"background_create_colour", CreateColour, 4, 1},
    {"background_replace", Replace, 5, 1},
    {"background_create_from_screen", CreateFromScreen, 7, 1},
    {"background_create_from_surface", CreateFromSurface, 8, 1},
    {"background_create_gradient", CreateGradient, 6, 1},
    {"background_add", Add, 4, 1},
    {"background_add_alpha", AddAlpha, 2, 1},
    {"background_replace_alpha", ReplaceAlpha, 3, 1},
};

// Names shared with kOlder take one argument fewer, for example 3 instead of 4 for background_add.
// The two alpha-file built-ins have no row here.
const BuiltinRegistration kCurrent[] = {
    {"background_create_color", CreateColour, 3, 1},
    {"background_create_colour", CreateColour, 3, 1},
    {"background_replace", Replace, 4, 1},
    {"background_create_from_screen", CreateFromScreen, 6, 1},
    {"background_create_from_surface", CreateFromSurface, 7, 1},
    {"background_create_gradient", CreateGradient, 5, 1},
    {"background_add", Add, 3, 1},
    {"background_add_background", Unsupported, 1, 1},
    {"background_replace_background", Unsupported, 2, 1},
};

// Taking the array by reference lets the compiler deduce N, so the row count passed on follows the
// table when rows are added or removed.
template <size_t N>
void AddAll(const BuiltinRegistration (&table)[N]) {
    Function_AddTable(table, static_cast<int32_t>(N));
}

}  // namespace builtins_background_resource_detail

// The format is read here to choose a table and again inside the functions when they run. The game
// data's format must therefore be known before this call, or the registered counts and the
// arguments read would disagree.
void InitBackgroundResourceFunctions() {
    using namespace builtins_background_resource_detail;
    AddAll(kAlways);
    if (OlderFormat())
        AddAll(kOlder);
    else
        AddAll(kCurrent);
}
