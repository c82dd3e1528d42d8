// Drawing one frame of the current room: the application surface kept in
// shape, the pre-draw events over the window, the room drawn once per visible
// view (or once for the whole room), the post-draw events, the application
// surface copied into the window and the GUI events on top. Also the per-frame
// view update, the view area of the default camera, the layer walk and the
// legacy depth-ordered drawing of rooms without layers.
#pragma once
#include <cstdint>

struct CInstance;
struct CLayer;
struct CLayerElement;
struct CRoom;
class CCamera;

// Draws the current room's frame.
void Room_Draw(CRoom* room);
// A colour background layer over the whole view is drawn as a clear of the
// viewport where that gives the same pixels (tests turn it off to compare).
extern bool g_RoomFillByClear;
// Draws the room inside the visible room rectangle (left, top, right, bottom).
void Room_DrawView(CRoom* room, const int32_t rect[4]);

// Runs the draw sub-event for every instance that has it, in drawing order.
void Room_PerformDrawEvent(CRoom* room, const int32_t rect[4], int32_t kind, int32_t sub);
// As Room_PerformDrawEvent; with clearFirst the target is cleared to the
// window colour just before the first instance's event. Answers whether it
// cleared.
bool Room_PerformPreDrawEvent(CRoom* room, const int32_t rect[4], int32_t kind, int32_t sub, bool clearFirst);

// The draw rule of one instance: its draw event, else its sprite.
void Room_DrawInstance(CInstance* instance);
// Rooms without layers: instances, legacy tiles and particle systems merged
// by depth (greatest first).
void Room_DrawDepthMerge(CRoom* room, const int32_t rect[4]);
void Room_DrawInstancesAndParticles(CRoom* room);
void Room_DrawInstances(CRoom* room);
// The eight legacy backgrounds of a room without layers (foreground or not).
void Room_DrawLegacyBackgrounds(CRoom* room, const int32_t rect[4], bool foreground);

// Layers from the greatest depth to the smallest, each element by kind.
void Room_DrawLayers(CRoom* room, const int32_t rect[4]);
// Opening and closing a layer: depth, shader and the begin or end script run
// for the event (kind, sub).
void Layer_Open(CLayer* layer, int32_t kind, int32_t sub);
// The element after `e` in a walk of the layer's elements once e's draw event
// has run; `next` is e's follower taken before the event. An event may move
// its instance (or another) to another layer: the walk neither skips an
// element of this layer nor walks into the other layer.
CLayerElement* Layer_NextElement(const CLayer* layer, const CLayerElement* e, CLayerElement* next);
void Layer_Close(CLayer* layer, int32_t kind, int32_t sub);
void Layer_RunScript(int32_t layerId, int32_t script, int32_t kind, int32_t sub);
void Room_DrawBackgroundElement(CRoom* room, const int32_t rect[4], CLayer* layer, CLayerElement* element);
void Room_DrawInstanceElement(CLayerElement* element);
void Room_DrawTileListElement(const int32_t rect[4], CLayer* layer, CLayerElement* element);
void Room_DrawTileElement(const int32_t rect[4], CLayer* layer, CLayerElement* element);

// Per-frame views: camera updates (new-format data) or the legacy following
// rule, the view-port records and the port scale.
void Room_UpdateViews(CRoom* room);
// The scale from the visible views' ports to a target of width x height: the
// ports' extent fills it.
void Room_PortScale(const CRoom* room, int32_t width, int32_t height, float* scaleX, float* scaleY);
// The legacy following rule for one view (exposed for tests).
void Room_FollowView(CRoom* room, int32_t view);
// Points the renderer at a room rectangle through the default camera.
void Room_SetViewArea(float x, float y, float width, float height, float angle);
// Built view cameras by rectangle and angle, stamped with the frame counter.
CCamera* ViewCameraCache_Find(float x, float y, float width, float height, float angle);
void ViewCameraCache_Store(const CCamera* camera);
void ViewCameraCache_Clear();

// Copies the application surface into the window rectangle, stretched or
// letterboxed; reset states switches the fixed-function states off around it.
void Room_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                                 bool resetStates);

// What the room drawing keeps between its steps and hands to the built-ins.
struct RoomDrawState {
    bool inUse = false;                       // the application surface as applied this frame
    int32_t widthInUse = 0, heightInUse = 0;  // size of the render target the room is drawn into
    bool skipCulling = false;                 // sprites are not culled (cursor)
    bool forcedDepth = false;                 // layer_force_draw_depth
    int32_t forcedDepthValue = 0;
};
extern RoomDrawState g_RoomDrawState;
