// The script layer's calls into the layers above it. Values, built-in calls,
// runtime errors and the collector need answers that only higher layers have
// (script and object names, the error window, the script object library). Each is an entry of one table that starts out with a
// do-nothing default and is filled by the owning layer at start-up
// (Host_Install* in each layer; the runner calls them all), so the script
// layer never includes a folder above it and never checks for null.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;
struct CScript;
struct ErrorMessageRecord;

// Compiled script shape: (self, other, result, argument count, argument pointers).
typedef RValue* (*TCompiledScriptFunction)(CInstance* self, CInstance* other, RValue* result,
                                           int32_t argc, RValue** args);

// Asset kinds searched by name, in the order Asset_FindIndex tries them.
enum HostAssetKind : int32_t {
    HOST_ASSET_SPRITE,
    HOST_ASSET_SOUND,
    HOST_ASSET_OBJECT,
    HOST_ASSET_AUDIO,
    HOST_ASSET_BACKGROUND,
    HOST_ASSET_PATH,
    HOST_ASSET_FONT,
    HOST_ASSET_TIMELINE,
    HOST_ASSET_SCRIPT,
    HOST_ASSET_ROOM,
    HOST_ASSET_SHADER,
    HOST_ASSET_KIND_COUNT,
};

struct ScriptHost {
    // ---- Game data: scripts, extension functions, names ----
    int32_t (*scriptFind)(const char* name);
    CScript* (*scriptGet)(int32_t index);
    int32_t (*scriptCodeIndex)(const CScript* script);  // negative: no code
    TCompiledScriptFunction (*scriptCompiledFunction)(const CScript* script);
    int32_t (*extensionFind)(const char* name);      // -1 when none
    int32_t (*extensionArgCount)(int32_t index);      // -100 when unknown
    // Calls extension function `index`; false when there is none.
    bool (*extensionCall)(int32_t index, int32_t argc, RValue* args, RValue* result);
    const char* (*objectName)(int32_t objectIndex);   // "<undefined>" when none
    const char* (*timelineName)(int32_t timelineIndex);
    // Index of an asset of one kind by name, or -1.
    int32_t (*assetFind[HOST_ASSET_KIND_COUNT])(const char* name);

    // ---- Game end ----
    // Called when an error ends the game.
    void (*onGameEnded)();

    // ---- Error window, input, debugger link ----
    void (*beforeMessageBox)();
    void (*clearInput)();
    // Modal error window with the record's text; also logs it to the system log.
    void (*showErrorWindow)(const ErrorMessageRecord* message);
    bool (*debugIsConnected)();
    bool (*debugPollWhilePaused)();
    // The message published to the debugger link while an error is shown (null clears it).
    void (*debugSetPendingMessage)(const char* text);
    // Around the wait of a blocking message box: while the debugger link is
    // attached it keeps the IDE served from a thread of its own meanwhile.
    void (*debugModalBegin)();
    void (*debugModalEnd)();
    // An event tag for the debugger's frame data (kind 1 user and dialog, 2
    // game flow, 4 graphics); the text is taken as it is.
    void (*debugEventTag)(int32_t kind, const char* text);

    // ---- Script object library ----
    bool (*isFunctionObject)(const ZoObjectBase* object);
    bool (*isCallable)(const RValue* v);
    // Reads a property through the prototype chain; out is unset when absent.
    void (*getProperty)(ZoObjectBase* object, RValue* out, const char* name);
    // Calls fn on self when it is callable; answers 1 without a call otherwise.
    int32_t (*callIfCallable)(ZoObjectBase* self, RValue* result, const RValue* fn, int32_t argc, RValue* args);
    // Primitive value of a value (hint 0 default, 1 number, 2 string); conversion answer.
    int32_t (*toPrimitive)(RValue* out, const RValue* v, int32_t hint);
};

extern ScriptHost g_ScriptHost;

// Puts every entry back to its do-nothing default (tests).
void ScriptHost_Reset();

// Pending room change: -1 none, a room, or -100 end, -200 restart, -300 load, -400 quit.
extern int32_t New_Room;
// The game was launched by a game change that names a game to return to.
extern bool GameChangeFlag;
// Ends the game after the current step (pending room change -100).
void Game_End();
