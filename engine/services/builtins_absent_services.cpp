// Built-ins of services this desktop platform does not offer: advertising,
// clickables and store ratings, a social network, an older social gaming
// network, analytics, Windows Phone tiles and two extension placeholders.
// They check what the services would check and answer fixed values.
#include <cstring>

#include "base/console.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "services/zoko_builtins.h"

namespace builtins_absent_services_detail {

// Holds script functions that do no work beyond argument checks, messages and storing a fixed
// result through their first parameter. Where that parameter is unnamed, the result stays as the
// caller prepared it. The advertising functions that check anything share one slot test, and the
// tile functions share one console text; the tile text function also looks at the running
// built-in's record to word its error. Nothing is kept between calls, so their order does not
// matter.
constexpr const char* kNoTiles = "Windows Phone functionality not supported on this platform\n";

// Slots 0 .. 4; a missing argument is undefined, which is no slot either.
bool SlotOk(int32_t argc, const RValue* args, int32_t index) {
    // argc is tested first, so args is not read past its end. The cast folds both bounds into one
    // comparison: -1 becomes 4294967295 and fails, 4 passes, 5 fails.
    bool ok = argc > index && static_cast<uint32_t>(ZoGetInt32(args, index)) <= 4u;
    if (!ok) Error_ShowRuntime("Illegal advertising slot number", false);
    return ok;
}

}  // namespace builtins_absent_services_detail

// Touches neither the result nor the arguments, so it fits a built-in with any argument count.
void F_NoAnswer(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_ReturnZero(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_ReturnOne(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 1.0); }

// ---- Advertising: no banner or interstitial service; only the slots are checked.

void F_ZokoEnableAds(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AdsEnable(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AdsEvent(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AdsEventPreload(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_AdsSetup(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_ShopLeaveRating(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

void F_AdsDisable(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // The answer of SlotOk is dropped; the check matters here just for the error it shows.
    builtins_absent_services_detail::SlotOk(argc, a, 0);
}

void F_AdsMove(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // The slot is the third argument here, so a call with fewer than three is reported as an
    // illegal slot.
    builtins_absent_services_detail::SlotOk(argc, a, 2);
}

void F_AdsGetDisplayWidth(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // Set before the check, so that an illegal slot still leaves 0 as the answer.
    RValue_SetReal(r, 0.0);
    builtins_absent_services_detail::SlotOk(argc, a, 0);
}

void F_AdsGetDisplayHeight(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    RValue_SetReal(r, 0.0);
    builtins_absent_services_detail::SlotOk(argc, a, 0);
}

// ---- Social network.

void F_FacebookInit(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_FacebookLogin(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
// The text is the same on every call, so a script that polls it sees no change after
// F_FacebookLogin.
void F_FacebookStatus(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, "IDLE"); }
void F_FacebookGraphRequest(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_FacebookDialog(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_FacebookLogout(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_FacebookUserId(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, ""); }
void F_FacebookAccessToken(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, ""); }
void F_FacebookPostMessage(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_FacebookSendInvite(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_FacebookPermission(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }

// ---- Older social gaming network.

void F_OFStart(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_OFSendChallenge(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_OFSendInvite(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_OFSendSocial(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_OFSetURL(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
void F_OFAcceptChallenge(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, ""); }
void F_OFSendResult(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// ---- Analytics: checked pairs, then nothing is sent.

void F_AnalyticsEvent(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

void F_AnalyticsEventExt(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // a[0] stands outside the pairs and is not checked. With argc 6 there are (6 - 1) / 2 = 2
    // pairs, a[1] to a[4], and the unpaired a[5] is ignored; with argc 0 or 1 there are none.
    const int32_t pairs = argc > 1 ? (argc - 1) / 2 : 0;
    bool malformed = false;
    for (int32_t i = 0; i < pairs; ++i) {
        const RValue& name = a[1 + 2 * i];
        const RValue& value = a[2 + 2 * i];
        // Just a flag is set, so several bad pairs still give one message. VALUE_REAL is the one
        // number kind accepted.
        if (name.Kind() != VALUE_STRING || value.Kind() != VALUE_REAL) malformed = true;
    }
    if (malformed) Error_Show("malformed analytics parameter must be string, number pair", false);
}

// ---- Windows Phone tiles.

// The one-string tiles; the message names the built-in that runs and its
// parameter.
void F_WinphoneTileText(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    if (argc == 1 && a[0].Kind() == VALUE_STRING) {
        RValue_SetReal(r, 0.0);
        // Passing the text through "%s" keeps a percent sign in it from being read as a format.
        g_pDebugConsole->Output("%s", builtins_absent_services_detail::kNoTiles);
        return;
    }
    // The record of the running built-in supplies the name, as one function serves several.
    // Without a record the fallback "winphone_tile" contains neither word searched for below
    // ("tile" is not "title"), so the message reads winphone_tile( filename ). This path leaves r
    // unwritten.
    const char* name = g_pRunningBuiltin != nullptr ? g_pRunningBuiltin->name : "winphone_tile";
    const char* parameter = std::strstr(name, "title") != nullptr     ? "title"
                            : std::strstr(name, "content") != nullptr ? "content"
                                                                      : "filename";
    g_pDebugConsole->Output("incorrect arguments to %s( %s )\n", name, parameter);
}

void F_WinphoneTileCycleImages(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // The count is tested first, so a[0] is not read when there are no arguments. Of the one to
    // nine names, just the first has its kind checked.
    if (argc >= 1 && argc <= 9 && a[0].Kind() == VALUE_STRING) {
        RValue_SetReal(r, 0.0);
        g_pDebugConsole->Output("%s", builtins_absent_services_detail::kNoTiles);
        return;
    }
    g_pDebugConsole->Output(
        "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    Error_ShowRuntime("Illegal argument count", false);
}

void F_WinphoneTileUnset(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_pDebugConsole->Output("%s", builtins_absent_services_detail::kNoTiles);
}

// Takes any arguments unchecked and, unlike F_WinphoneTileUnset, also answers 0.
void F_WinphoneTileWideContent(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(r, 0.0);
    g_pDebugConsole->Output("%s", builtins_absent_services_detail::kNoTiles);
}

// ---- Extension placeholders.

void F_ExtensionStubReal(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_ExtensionStubString(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetString(r, ""); }
