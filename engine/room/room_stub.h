// Least stand-in for the parts of the room record that the built-in variables
// read (caption, speed, size, colour, the eight legacy backgrounds and eight
// views, the physics world), the room change, and the layer bookkeeping. The runner's CRoom stand-in (runner/instance_lists_stub.h)
// holds the instance lists; the fields below sit beside it, one record per
// room, until the room record of this folder replaces both.
#pragma once
#include <cstdint>

struct CInstance;
struct CPhysicsWorld;
struct CRoom;

struct RoomBackground {
    uint8_t visible = 0;
    uint8_t foreground = 0;
    int32_t index = -1;
    float x = 0.0f, y = 0.0f;
    uint8_t htiled = 0, vtiled = 0;
    float hspeed = 0.0f, vspeed = 0.0f;
    float xscale = 1.0f, yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
};

struct RoomView {
    uint8_t visible = 0;
    float xview = 0.0f, yview = 0.0f, wview = 0.0f, hview = 0.0f;
    int32_t xport = 0, yport = 0, wport = 0, hport = 0;
    float angle = 0.0f;
    int32_t hborder = 0, vborder = 0, hspeed = 0, vspeed = 0, object = -4;
    int32_t surfaceId = -1;
    int32_t cameraId = -1;
};

constexpr int32_t ROOM_BACKGROUND_COUNT = 8;
constexpr int32_t ROOM_VIEW_COUNT = 8;

struct CLayer {
    int32_t m_id = -1;
    int32_t m_depth = 0;
    uint8_t m_dynamic = 0;  // made by the runner for a depth
};

struct RoomFields {
    char* m_pCaption = nullptr;  // memory-manager text, may be null
    int32_t m_speed = 30;
    int32_t m_width = 0, m_height = 0;
    uint8_t m_persistent = 0;
    uint32_t m_colour = 0;
    uint8_t m_showColour = 0;
    RoomBackground* m_pBackgrounds[ROOM_BACKGROUND_COUNT] = {};
    uint8_t m_enableViews = 0;
    RoomView* m_pViews[ROOM_VIEW_COUNT] = {};
    CPhysicsWorld* m_pPhysicsWorld = nullptr;  // not owned
    CLayer* m_pLayers = nullptr;
    int32_t m_layerCount = 0;
};

// The fields of a room, made (with eight backgrounds and views) on first
// use; null for a null room.
RoomFields* Room_Fields(CRoom* room);
// Forgets a room's fields; and the fields of every room.
void Room_FreeFields(CRoom* room);
void Room_ClearFields();
// Adds a layer to the room.
CLayer* Room_AddLayer(CRoom* room, int32_t id, int32_t depth, bool dynamic);

struct CLayerManager {
    static CLayer* GetLayerFromID(CRoom* room, int32_t id);
    static void RemoveInstance(CRoom* room, CInstance* instance);
    static void AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance);
    static void ChangeInstanceDepth(CRoom* room, CInstance* instance);
};

// Asks for a room change at the end of the step (transition kind ignored).
void Command_RoomGoto(int32_t room, int32_t transitionKind);
