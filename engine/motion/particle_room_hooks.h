// What the particle module needs of rooms and layers, which live above this
// folder: the current room's speed and size, the game speed and the measured
// frame rate for the effects, and the layer manager's particle-system
// elements for systems in layer mode. The runner fills the table at
// start-up; the defaults answer as for no room and no layers.
#pragma once
#include <cstdint>

struct CRoom;

struct ParticleRoomHooks {
    int32_t (*roomSpeed)();                 // steps per second of the current room (30 without one)
    int32_t (*roomWidth)();
    int32_t (*roomHeight)();
    double (*gameSpeed)();                  // the frame timer's frames per second
    int32_t (*measuredFps)();               // the `fps` built-in variable

    CRoom* (*currentRoom)();                // null before the first room
    CRoom* (*targetRoom)();                 // the room the layer built-ins act on
    // The layer of that id in the room: true with its depth, false when absent.
    bool (*layerFromID)(CRoom* room, int32_t layerId, int32_t* depth);
    // Id of the layer of that name (case ignored), -1 when absent.
    int32_t (*layerIDFromName)(CRoom* room, const char* name);
    // A fresh particle-system element carrying the system id (null when the
    // layer manager has none to give).
    void* (*newElement)(int32_t systemId);
    // An element that was never added (or whose add failed) is given back.
    void (*freeElement)(void* element);
    // Adds the element to the layer: its element id, or -1.
    int32_t (*addElement)(CRoom* room, int32_t layerId, void* element);
    // Adds the element to a dynamic layer at that depth (made when missing).
    int32_t (*addElementAtDepth)(CRoom* room, int32_t depth, void* element);
    void (*removeElement)(CRoom* room, int32_t elementId);
};

extern ParticleRoomHooks g_ParticleRoomHooks;

// Every entry back to its default.
void ParticleRoomHooks_Reset();
