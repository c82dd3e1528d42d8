// steam_ugc_ built-ins: workshop items, updates, subscriptions and queries.
#include <string>
#include <vector>

#include "script/value/ref_array.h"
#include "script/vm/arguments.h"
#include "services/steam/builtins_steam.h"
#include "services/steam/steam.h"
#include "services/steam/steam_services.h"

namespace builtins_steam_ugc_detail {

constexpr uint32_t kUgc = kSteamNeedsUgc;
// 64 | 1 | 4 = 69. The short user query has no account or app arguments, so it asks for the user
// and utils interfaces too.
constexpr uint32_t kQueryUser = kSteamNeedsUgc | kSteamNeedsUser | kSteamNeedsUtils;
// 64 | 4 = 68. A query over all items concerns no particular user, so the user interface isn't
// needed.
constexpr uint32_t kQueryAll = kSteamNeedsUgc | kSteamNeedsUtils;

// Reads an item id or handle as int64, since a real holds integers exactly only up to 2^53. The
// cast keeps all 64 bits: -1 becomes 0xFFFFFFFFFFFFFFFF, and a handle given to the script as int64
// comes back unchanged.
uint64_t Id(const RValue* a, int32_t index) { return static_cast<uint64_t>(ZoGetInt64(a, index)); }
// Looks the pointer up on each call instead of caching it. Call it only after SteamBuiltinReady
// has passed with kUgc.
SteamApi* Ugc() { return Steam_Interfaces().ugc; }

// The texts of the first row of an array (other kinds skipped); none for a
// value that is not an array.
std::vector<std::string> RowTexts(const RValue* v) {
    std::vector<std::string> texts;
    // The order of the tests matters: the kind says whether pRefArray may be used, the null test
    // protects the row count, and the row count protects m_rows[0].
    if (v->Kind() != VALUE_ARRAY || v->pRefArray == nullptr || v->pRefArray->m_rowCount < 1) return texts;
    const RefArrayRow& row = v->pRefArray->m_rows[0];
    // A row of "co-op", 5, "maps" gives two texts, "co-op" and "maps"; later entries close up over
    // the skipped one.
    for (int32_t i = 0; i < row.m_length; ++i) {
        const char* text = RValue_GetString(&row.m_elements[i]);
        // A string entry without text still counts and is added as "", because std::string can't
        // be built from a null pointer.
        if (row.m_elements[i].Kind() == VALUE_STRING) texts.emplace_back(text != nullptr ? text : "");
    }
    return texts;
}

}  // namespace builtins_steam_ugc_detail

using builtins_steam_ugc_detail::Id;
using builtins_steam_ugc_detail::kUgc;
using builtins_steam_ugc_detail::Ugc;

STEAM_BUILTIN(F_SteamUGCDownload) {
    // Asks for storage rather than UGC: Steam offers the download of shared files through its
    // remote storage interface.
    if (!SteamBuiltinReady(r, kSteamNeedsStorage)) return;
    // The 64-bit handle is read before the text argument, which is read inside the call.
    const uint64_t handle = Id(a, 0);
    RValue_SetReal(r, Steam_UGCDownload(handle, SteamText(a, 1)));
}

STEAM_BUILTIN(F_SteamUGCCreateItem) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    // The app id is read as a signed number and cast to the unsigned type Steam uses.
    const int32_t app = ZoGetInt32(a, 0);
    RValue_SetReal(r, Steam_UGCCreateItem(static_cast<uint32_t>(app), ZoGetInt32(a, 1)));
}

STEAM_BUILTIN(F_SteamUGCStartItemUpdate) {
    // The answer is a handle, so the failure value is an int64 as well. Its bits, all ones, are
    // also Steam's invalid update handle.
    if (!SteamBuiltinReady(r, kUgc, SteamNotStarted::Int64MinusOne)) return;
    const int32_t app = ZoGetInt32(a, 0);
    // The unsigned 64-bit handle is stored as int64 with its bits unchanged, and Id() reverses
    // this when the script passes it to a setter.
    RValue_SetInt64(r, static_cast<int64_t>(Ugc()->StartItemUpdate(static_cast<uint32_t>(app), Id(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCSetItemTitle) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    // This handle comes from F_SteamUGCStartItemUpdate. The setters change only that pending
    // update, and F_SteamUGCSubmitItemUpdate sends it.
    const uint64_t update = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Ugc()->SetItemTitle(update, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCSetItemDescription) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t update = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Ugc()->SetItemDescription(update, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCSetItemVisibility) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t update = Id(a, 0);
    // The visibility number goes to Steam as given, with no range test here.
    RValue_SetReal(r, SteamFlag(Ugc()->SetItemVisibility(update, ZoGetInt32(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCSetItemTags) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t update = Id(a, 0);
    // The argument itself is passed, not a converted value, because RowTexts has to look at its
    // kind. A value that isn't an array still reaches the wrapper, as an empty list.
    RValue_SetReal(r, SteamFlag(Steam_UGCSetItemTags(update, builtins_steam_ugc_detail::RowTexts(&a[1]))));
}

STEAM_BUILTIN(F_SteamUGCSetItemContent) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t update = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Steam_UGCSetItemContent(update, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCSetItemPreview) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t update = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Steam_UGCSetItemPreview(update, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCSubmitItemUpdate) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t update = Id(a, 0);
    // Stores the wrapper's number rather than a flag, like the other calls here that create,
    // subscribe, request or send.
    RValue_SetReal(r, Steam_UGCSubmitItemUpdate(update, SteamText(a, 1)));
}

STEAM_BUILTIN(F_SteamUGCGetItemUpdateProgress) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t update = Id(a, 0);
    // The wrapper's outcome isn't looked at, so the 1 below says only that the call was made. The
    // second argument is passed on as an integer.
    Steam_UGCGetItemUpdateProgress(update, ZoGetInt32(a, 1));
    RValue_SetReal(r, 1.0);
}

STEAM_BUILTIN(F_SteamUGCSubscribeItem) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    RValue_SetReal(r, Steam_UGCSubscribeItem(Id(a, 0)));
}

STEAM_BUILTIN(F_SteamUGCUnsubscribeItem) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    RValue_SetReal(r, Steam_UGCUnsubscribeItem(Id(a, 0)));
}

STEAM_BUILTIN(F_SteamUGCNumSubscribedItems) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    // A 32-bit count fits a real exactly.
    RValue_SetReal(r, Ugc()->GetNumSubscribedItems());
}

STEAM_BUILTIN(F_SteamUGCGetSubscribedItems) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    RValue_SetReal(r, Steam_UGCGetSubscribedItems(ZoGetInt32(a, 0)));
}

STEAM_BUILTIN(F_SteamUGCGetItemInstallInfo) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t item = Id(a, 0);
    // A flag answers whether the call worked; the integer in argument 1 goes to the wrapper along
    // with the item id.
    RValue_SetReal(r, SteamFlag(Steam_UGCGetItemInstallInfo(item, ZoGetInt32(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCGetItemUpdateInfo) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t item = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Steam_UGCGetItemUpdateInfo(item, ZoGetInt32(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCRequestItemDetails) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t item = Id(a, 0);
    // The cast wraps negative input: -1 becomes 4294967295.
    RValue_SetReal(r, Steam_UGCRequestItemDetails(item, static_cast<uint32_t>(ZoGetInt32(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCCreateQueryUser) {
    // The handle is an int64, so the not-started answer is an int64 -1 too, which has the same
    // bits as Steam's invalid query handle.
    if (!SteamBuiltinReady(r, builtins_steam_ugc_detail::kQueryUser, SteamNotStarted::Int64MinusOne)) return;
    int32_t v[4];
    // The loop reads the arguments strictly from 0 to 3 before the call, an order that reads
    // written inside the call wouldn't guarantee.
    for (int32_t i = 0; i < 4; ++i) v[i] = ZoGetInt32(a, i);
    RValue_SetInt64(r, static_cast<int64_t>(Steam_UGCCreateQueryUser(v[0], v[1], v[2], v[3])));
}

STEAM_BUILTIN(F_SteamUGCCreateQueryUserEx) {
    // The UGC interface is enough here, because account and app ids come from the script.
    if (!SteamBuiltinReady(r, kUgc, SteamNotStarted::Int64MinusOne)) return;
    int32_t v[7];
    // The script's order differs from Steam's, which wants the account first and the page last.
    // Arguments 0, 1, 2, 3, 77, 10, 20 are passed on as account 77, list 0, matching 1, sort 2,
    // creator 10, consumer 20, page 3.
    for (int32_t i = 0; i < 7; ++i) v[i] = ZoGetInt32(a, i);
    // (list type, matching type, sort order, page, account, creator app, consumer app)
    RValue_SetInt64(r, static_cast<int64_t>(Ugc()->CreateQueryUserUGCRequest(
                           static_cast<uint32_t>(v[4]), v[0], v[1], v[2], static_cast<uint32_t>(v[5]),
                           static_cast<uint32_t>(v[6]), static_cast<uint32_t>(v[3]))));
}

STEAM_BUILTIN(F_SteamUGCCreateQueryAll) {
    if (!SteamBuiltinReady(r, builtins_steam_ugc_detail::kQueryAll, SteamNotStarted::Int64MinusOne)) return;
    int32_t v[3];
    for (int32_t i = 0; i < 3; ++i) v[i] = ZoGetInt32(a, i);
    // The values keep the script's order here; only the Ex form rearranges them.
    RValue_SetInt64(r, static_cast<int64_t>(Steam_UGCCreateQueryAll(v[0], v[1], v[2])));
}

STEAM_BUILTIN(F_SteamUGCCreateQueryAllEx) {
    // Needs no utils interface, unlike the short form, since both app ids are arguments.
    if (!SteamBuiltinReady(r, kUgc, SteamNotStarted::Int64MinusOne)) return;
    int32_t v[5];
    // The page moves from third place to last: 1, 0, 3, 10, 20 is passed on as type 1, matching 0,
    // creator 10, consumer 20, page 3.
    for (int32_t i = 0; i < 5; ++i) v[i] = ZoGetInt32(a, i);
    // (query type, matching type, page, creator app, consumer app)
    RValue_SetInt64(r, static_cast<int64_t>(Ugc()->CreateQueryAllUGCRequest(
                           v[0], v[1], static_cast<uint32_t>(v[3]), static_cast<uint32_t>(v[4]),
                           static_cast<uint32_t>(v[2]))));
}

STEAM_BUILTIN(F_SteamUGCQuerySetCloudFilenameFilter) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    // Names a query made by a create built-in. Steam takes such settings only before the query is
    // sent, so these setters belong ahead of F_SteamUGCSendQuery.
    const uint64_t query = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Ugc()->SetCloudFileNameFilter(query, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCQuerySetMatchAnyTag) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    // Any nonzero integer counts as true, so 2 or -1 turns the option on just as 1 does.
    RValue_SetReal(r, SteamFlag(Ugc()->SetMatchAnyTag(query, ZoGetInt32(a, 1) != 0)));
}

STEAM_BUILTIN(F_SteamUGCQuerySetSearchText) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Ugc()->SetSearchText(query, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCQuerySetRankedByTrendDays) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    // The day count is cast to unsigned, so a negative number turns into a very large one.
    RValue_SetReal(r, SteamFlag(Ugc()->SetRankedByTrendDays(query, static_cast<uint32_t>(ZoGetInt32(a, 1)))));
}

STEAM_BUILTIN(F_SteamUGCQueryAddRequiredTag) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    // Adds one tag per call, so a script calls this again for each further tag, unlike
    // F_SteamUGCSetItemTags, which takes a whole array.
    RValue_SetReal(r, SteamFlag(Ugc()->AddRequiredTag(query, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCQueryAddExcludedTag) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Ugc()->AddExcludedTag(query, SteamText(a, 1))));
}

STEAM_BUILTIN(F_SteamUGCQuerySetReturnLongDescription) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Ugc()->SetReturnLongDescription(query, ZoGetInt32(a, 1) != 0)));
}

STEAM_BUILTIN(F_SteamUGCQuerySetReturnTotalOnly) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    RValue_SetReal(r, SteamFlag(Ugc()->SetReturnTotalOnly(query, ZoGetInt32(a, 1) != 0)));
}

STEAM_BUILTIN(F_SteamUGCQuerySetAllowCachedResponse) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    const uint64_t query = Id(a, 0);
    // Unlike the two on/off settings above, this value is a number: the greatest age, in seconds,
    // of a cached answer Steam may return.
    RValue_SetReal(r, SteamFlag(Ugc()->SetAllowCachedResponse(query, static_cast<uint32_t>(ZoGetInt32(a, 1)))));
}

STEAM_BUILTIN(F_SteamUGCSendQuery) {
    if (!SteamBuiltinReady(r, kUgc)) return;
    // Last step of a query. The wrapper's number is stored as a real, while the query handle
    // itself stays an int64.
    RValue_SetReal(r, Steam_UGCSendQuery(Id(a, 0)));
}
