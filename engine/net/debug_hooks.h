// What the debugger link needs from the runner, the world and the rooms,
// which sit above the network layer. The runner fills the table at start-up
// (runner/app/debug_link_install.cpp); the defaults keep a paused flag of
// their own and report an empty world.
#pragma once
#include <cstdint>

class DebugWriter;
struct CInstance;
struct ZoObjectBase;

struct DebugLinkHooks {
    bool (*isPaused)();
    void (*setPaused)(bool paused);
    // The main loop's wait for the frame time (off while the IDE profiles).
    void (*setFrameWait)(bool wait);
    int32_t (*framesPerSecond)();
    float (*realFrameRate)();
    void (*restartGame)();
    // Starts the first room once a waiting start is released.
    void (*startFirstRoom)();
    // Writes one {u32 id, u32 object index} per instance of the current room;
    // answers the number written.
    uint32_t (*writeInstanceList)(DebugWriter& w);
    // Writes the instance record of a live instance; false (nothing written)
    // when the id names none.
    bool (*writeInstance)(int32_t id, DebugWriter& w);
    // The id of an instance (0 for none), and the instance record of an
    // instance pointer: false (nothing written) when it is not a game
    // instance.
    int32_t (*instanceId)(const CInstance* instance);
    ZoObjectBase* (*objectOfInstance)(CInstance* instance);
    bool (*writeInstanceOf)(CInstance* instance, DebugWriter& w);
    // The instance that stands in as self and other for watch code run
    // while no script is running; null when none can be had.
    CInstance* (*watchInstance)();
    // The object-kind and room-creation-code sections of the game structure
    // (their bodies, after the section tag).
    void (*writeObjectsSection)(DebugWriter& w);
    void (*writeCreationCodeSection)(DebugWriter& w);
};

extern DebugLinkHooks g_DebugLinkHooks;
void DebugLinkHooks_Reset();
