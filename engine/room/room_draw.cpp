// One frame of the current room: the application surface, the pre-draw
// events, each visible view (or the whole room), the post-draw events, the
// surface stack check, the application surface into the window, the GUI
// events and the cursor.
#include "room/room_draw.h"

#include <deque>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/skeleton_sprites.h"
#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/d3d_mode.h"
#include "graphics/graphics_backend.h"
#include "graphics/graphics_state.h"
#include "graphics/matrix_state.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_table.h"
#include "graphics/surfaces.h"
#include "graphics/texture_handles.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "graphics/window_mapping.h"
#include "motion/particle_draw.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "script/vm/runtime_error.h"
#include "services/gui_projection.h"
#include "services/gui_settings.h"
#include "world/event_tables.h"
#include "world/events.h"
#include "world/game_state.h"
#include "world/instance_lists.h"
#include "world/instance.h"
#include "world/object_kinds.h"

RoomDrawState g_RoomDrawState;

namespace room_draw_detail {

constexpr int32_t kDrawEvent = 8;
constexpr int32_t kDrawBegin = 72, kDrawEnd = 73, kPreDraw = 76, kPostDraw = 77;
constexpr int32_t kDrawGuiBegin = 74, kDrawGui = 64, kDrawGuiEnd = 75;

uint32_t WindowClearColour() { return GR_GetWindowColour() | 0xFF000000u; }

// Step 1 of the frame: the application surface made, resized or freed, and
// the size of the target the room is drawn into.
void PrepareApplicationSurface() {
    RoomDrawState& st = g_RoomDrawState;
    const bool wanted = g_DisplayMapping.appSurfaceWanted;
    int32_t screenW = 0, screenH = 0;
    GR_GetScreenSize(&screenW, &screenH);
    if (wanted) {
        if (!st.inUse) st.widthInUse = screenW, st.heightInUse = screenH;
        if (g_ApplicationSurface < 0 || !GR_Surface_Exists(g_ApplicationSurface)) {
            g_CreatingApplicationSurface = true;
            const int32_t id = GR_Surface_Create(screenW, screenH, -1);
            g_CreatingApplicationSurface = false;
            g_ApplicationSurface = id >= 0 ? id : kNoApplicationSurface;
            st.widthInUse = screenW, st.heightInUse = screenH;
        }
        if (g_ApplicationSurfaceResize.pending) {
            g_ApplicationSurfaceResize.pending = false;
            GR_Surface_Resize(g_ApplicationSurface, g_ApplicationSurfaceResize.width,
                              g_ApplicationSurfaceResize.height);
            st.widthInUse = g_ApplicationSurfaceResize.width, st.heightInUse = g_ApplicationSurfaceResize.height;
        }
    } else {
        st.widthInUse = g_BackBufferWidth, st.heightInUse = g_BackBufferHeight;
        if (GR_Surface_Exists(g_ApplicationSurface)) GR_Surface_Free(g_ApplicationSurface, true);
        g_ApplicationSurface = kNoApplicationSurface;
    }
    // Without a surface (it could not be made) the room goes to the window.
    st.inUse = wanted && GR_Surface_Exists(g_ApplicationSurface);
    g_DisplayMapping.appSurfaceInUse = st.inUse;
}

// The window's back buffer can hold what the surface holds.
// Without stencil the window serves while no draw uses the stencil test: one
// that did (its frame drawn through the window without it) ends the window's
// standing in for good.
bool WindowBitsSuffice() {
    int32_t* bits = g_GraphicsBackEnd.windowBits;
    if (bits[0] < 0) Textures_WindowBits(&bits[0], &bits[1], &bits[2]);
    const bool stencil = bits[2] >= 8 || (g_GraphicsBackEnd.windowStencilDraws == 0 &&
                                          RenderStateManager::GetRenderState(RS_STENCILENABLE) == 0);
    return bits[0] >= 8 && bits[1] >= 24 && stencil;
}

// A view's port in the pixels of the target the room is drawn into.
void ScaledPort(const RoomView* view, float scaleX, float scaleY, int32_t port[4]) {
    port[0] = static_cast<int32_t>(static_cast<float>(view->xport) * scaleX);
    port[1] = static_cast<int32_t>(static_cast<float>(view->yport) * scaleY);
    port[2] = static_cast<int32_t>(static_cast<float>(view->wport) * scaleX);
    port[3] = static_cast<int32_t>(static_cast<float>(view->hport) * scaleY);
}

// Whether the room can be drawn straight into the window in the application
// surface's place: the surface is the window's size, its copy would be an
// opaque unblended draw of every texel as it is (no letterbox, the automatic
// draw on, no shader other than a plain textured one), nothing is drawn into
// the window between the room and the copy (no post-draw event), and the room
// starts with a clear of the whole surface, since the window does not keep
// the last frame as the surface does.
bool DrawInWindow(const CRoom* room, int32_t bbw, int32_t bbh) {
    const RoomDrawState& st = g_RoomDrawState;
    if (!g_AppSurfaceInWindow || !st.inUse || !g_GuiSettings.surfaceDrawAutomatically ||
        g_GraphicsBackEnd.quadClear)
        return false;
    if (!GR_Surface_Exists(g_ApplicationSurface) || GR_Surface_GetWidth(g_ApplicationSurface) != bbw ||
        GR_Surface_GetHeight(g_ApplicationSurface) != bbh || st.widthInUse != bbw || st.heightInUse != bbh)
        return false;
    if (!Shader_DrawsTextureAsIs(Shader_Wanted()) || EventObjectLists[kDrawEvent][kPostDraw].m_count > 0) return false;
    bool cleared = room->m_enableViews && room->m_clearViews;
    if (!cleared && room->m_showColour) {
        if (!room->m_enableViews) {
            cleared = true;
        } else {
            // The first view drawn must clear it all: its port as the view's
            // draw scales it to the surface.
            float sx = 1.0f, sy = 1.0f;
            Room_PortScale(room, st.widthInUse, st.heightInUse, &sx, &sy);
            for (const RoomView* view : room->m_pViews) {
                if (view == nullptr || !view->visible || view->surfaceId != -1) continue;
                int32_t port[4];
                ScaledPort(view, sx, sy, port);
                cleared = port[0] <= 0 && port[1] <= 0 && port[0] + port[2] >= bbw && port[1] + port[3] >= bbh;
                break;
            }
        }
    }
    return cleared && WindowBitsSuffice();
}

void SetArea(float x, float y, float w, float h) {
    if (g_GeneralInfo.newFormat) Room_SetViewArea(x, y, w, h, 0.0f);
    else GR_SetViewArea(x, y, w, h, 0.0f);
}

void CurrentRect(int32_t rect[4]) { GR_GetViewCullRect(rect); }

void DrawOneView(CRoom* room, int32_t v) {
    const RoomView* view = room->m_pViews[v];
    const float psx = g_DisplayMapping.portScaleX, psy = g_DisplayMapping.portScaleY;
    bool surfaceSet = false;
    if (view->surfaceId != -1 && GR_Surface_Exists(view->surfaceId)) {
        FlushVerts();
        surfaceSet = GR_Surface_SetTarget(0, view->surfaceId);
        GR_SetViewport(0, 0, GR_Surface_GetWidth(view->surfaceId), GR_Surface_GetHeight(view->surfaceId));
    } else {
        int32_t port[4];
        ScaledPort(view, psx, psy, port);
        GR_SetViewport(port[0], port[1], port[2], port[3]);
    }
    if (g_GeneralInfo.newFormat) {
        if (CCamera* camera = g_CameraManager.SetActiveCamera(view->cameraId)) {
            camera->RunBeginScript();
            camera->Apply();
        }
    } else {
        GR_SetViewArea(view->xview, view->yview, view->wview, view->hview, view->angle);
    }
    int32_t rect[4];
    CurrentRect(rect);
    Room_DrawView(room, rect);
    if (surfaceSet) GR_Surface_ResetTarget();
    g_DisplayMapping.portScaleX = psx, g_DisplayMapping.portScaleY = psy;
    if (g_GeneralInfo.newFormat) {
        if (CCamera* camera = g_CameraManager.GetActiveCamera()) camera->RunEndScript();
        g_CameraManager.SetActiveCamera(-1);
    }
}

void DrawCursor() {
    const int32_t sprite = g_RunnerGlobals.m_cursorSprite;
    if (!Sprite_Exists(sprite)) return;
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -static_cast<float>(g_BackBufferWidth) / 2.0f,
                            -static_cast<float>(g_BackBufferHeight) / 2.0f, 16000.0f, 1};
    GR_Matrix_Set(MATRIX_VIEW, view);
    // The cursor is drawn in window space: no culling against the room view.
    const bool saved = g_RendererState.projectionOverride;
    g_RendererState.projectionOverride = true;
    g_RoomDrawState.skipCulling = true;
    Sprite_Data(sprite)->Draw(g_RunnerGlobals.m_cursorImage, 0xFFFFFF, static_cast<float>(GR_MouseGetX()),
                              static_cast<float>(GR_MouseGetY()), 1.0f, 1.0f, 0.0f, 1.0f);
    g_RoomDrawState.skipCulling = false;
    g_RendererState.projectionOverride = saved;
}

bool DrawsThisEvent(const CInstance* i, int32_t kind, int32_t sub) {
    return i->i_marked() == 0 && i->i_deactivated() == 0 && i->i_visible != 0 && Object_HasEvent(i->i_objindex, kind, sub);
}

// How many instances the kinds of an event list have between them; `alone`
// is given the first instance of the last kind that has any (the one
// instance when the count is 1).
int32_t InstancesOfListedKinds(const EventObjectList& list, CInstance** alone) {
    int32_t instances = 0;
    *alone = nullptr;
    for (int32_t k = 0; k < list.m_count; ++k) {
        const CObject* object = Object_Get(list.m_pObjects[k]);
        if (object == nullptr || object->m_instanceCount <= 0) continue;
        instances += object->m_instanceCount;
        *alone = object->m_pInstancesFirst != nullptr ? object->m_pInstancesFirst->m_pInstance : nullptr;
    }
    return instances;
}

// Whether each kind has one event, asked of the kind's parent chain once per
// walk: a room's walk meets thousands of instances of a few kinds.
// The answers live in a table kept for each depth of walks under way (an
// event may draw the room again), so that a walk allocates nothing.
class EventKnown {
public:
    EventKnown(int32_t kind, int32_t sub) : m_kind(kind), m_sub(sub), m_table(Tables().Take()), m_known(m_table.known) {
        m_known.assign(static_cast<size_t>(g_ObjectCount > 0 ? g_ObjectCount : 0), kUnknown);
        m_table.gathered.clear();
    }
    ~EventKnown() { Tables().Give(); }
    EventKnown(const EventKnown&) = delete;
    EventKnown& operator=(const EventKnown&) = delete;
    // The kind is asked first: it lies beside the list link the walk reads
    // anyway, and most instances' kinds lack the event, so their hot part is
    // not read.
    bool Draws(const CInstance* i) {
        return KindHas(i->i_objindex) && i->i_marked() == 0 && i->i_deactivated() == 0 && i->i_visible != 0;
    }
    // Whether the instance's kind has the event, from its hot part alone (the
    // kind record there stands for its index; without one, the index is read).
    bool KindHasHot(const CInstance* i) {
        const CObject* object = i->m_pObject();
        return KindHas(object != nullptr ? object->m_index : i->i_objindex);
    }
    // This walk's own list of gathered instances.
    std::vector<CInstance*>& Gathered() { return m_table.gathered; }

private:
    bool KindHas(int32_t object) {
        if (object < 0 || static_cast<size_t>(object) >= m_known.size()) return Object_HasEvent(object, m_kind, m_sub);
        int8_t& k = m_known[static_cast<size_t>(object)];
        if (k == kUnknown) k = Object_HasEvent(object, m_kind, m_sub) ? 1 : 0;
        return k != 0;
    }

    struct Table {
        std::vector<int8_t> known;
        std::vector<CInstance*> gathered;
    };
    // One table a depth; a deque keeps each in place as deeper ones are added.
    struct TablePool {
        std::deque<Table> tables;
        size_t inUse = 0;
        Table& Take() {
            if (inUse == tables.size()) tables.emplace_back();
            return tables[inUse++];
        }
        void Give() { --inUse; }
    };
    static TablePool& Tables() {
        static TablePool pool;
        return pool;
    }

    static constexpr int8_t kUnknown = -1;
    int32_t m_kind, m_sub;
    Table& m_table;
    std::vector<int8_t>& m_known;
};

// The instances of a room's active list whose kind has one draw event, kept
// from frame to frame: a room's list seldom changes while it is played, and
// gathering them again read every instance's hot part for each draw event of
// each frame. The list holds while the active list (a link, a depth or a kind
// changed), the event lists and the room are those it was gathered from. A
// walk of the same event inside another (an event that draws the room again)
// gathers its own.
struct KeptGather {
    const CRoom* room = nullptr;
    uint64_t listChanges = 0;
    uint64_t builds = 0;
    bool busy = false;
    std::vector<CInstance*> instances;
};

KeptGather* KeptGatherFor(int32_t kind, int32_t sub) {
    static KeptGather kept[EVENT_LIST_SUBKINDS];
    if (kind != kDrawEvent || sub < 0 || sub >= EVENT_LIST_SUBKINDS || kept[sub].busy) return nullptr;
    return &kept[sub];
}

// A draw event of one instance; the skeleton renderer sends its animation
// events to the instance being drawn.
void DrawEvent(CInstance* i, int32_t kind, int32_t sub) {
    CInstance* previous = g_pDrawingInstance;
    g_pDrawingInstance = i;
    Perform_Event(i, i, kind, sub);
    g_pDrawingInstance = previous;
}

}  // namespace room_draw_detail

void Room_Draw(CRoom* room) {
    using namespace room_draw_detail;
    // Without a renderer (headless runs, tests without GL) there is nothing to
    // draw into.
    if (room == nullptr || !g_RendererState.initialised) return;
    RoomDrawState& st = g_RoomDrawState;
    const int32_t bbw = g_BackBufferWidth, bbh = g_BackBufferHeight;
    const auto fbw = static_cast<float>(bbw), fbh = static_cast<float>(bbh);

    PrepareApplicationSurface();
    const bool mode3D = g_RendererState.mode3D;
    if (g_GeneralInfo.newFormat) g_RendererState.mode3D = false;

    GR_SetViewport(0, 0, bbw, bbh);
    SetArea(0.0f, 0.0f, fbw, fbh);
    g_DisplayMapping.portScaleX = g_DisplayMapping.portScaleY = 1.0f;
    const int32_t windowRect[4] = {0, 0, bbw, bbh};
    // The pre-draw events run as they do before a copied surface, so what
    // they read is the same; when they draw or clear the window, the room
    // goes into the surface (a frame that falls back to the copy later keeps
    // their drawing under it).
    const bool clearFirst = room->m_clearDisplay != 0 && st.inUse;
    const uint64_t writesBefore = g_GraphicsBackEnd.windowWrites;
    const bool cleared = Room_PerformPreDrawEvent(room, windowRect, kDrawEvent, kPreDraw, clearFirst);
    FlushVerts();   // what they drew counts as written
    bool inWindow = g_GraphicsBackEnd.windowWrites - writesBefore <= (cleared ? 1u : 0u) && DrawInWindow(room, bbw, bbh);
    if (g_GeneralInfo.newFormat) g_RendererState.mode3D = mode3D;

    if (inWindow) inWindow = GR_Surface_SetWindowTarget(g_ApplicationSurface);
    if (st.inUse && !inWindow) GR_Surface_SetTarget(0, g_ApplicationSurface);
    Room_UpdateViews(room);
    if (room->m_Layers.m_pFirst == nullptr) room->SortTilesByDepth();

    if (room->m_enableViews) {
        if (room->m_clearViews) GR_DrawClear(WindowClearColour());
        for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
            g_CurrentView = v;
            if (room->m_pViews[v] == nullptr || !room->m_pViews[v]->visible) continue;
            DrawOneView(room, v);
        }
        FlushVerts();
    } else {
        g_CurrentView = 0;
        FlushVerts();
        GR_SetViewport(0, 0, st.widthInUse, st.heightInUse);
        SetArea(0.0f, 0.0f, static_cast<float>(room->m_width), static_cast<float>(room->m_height));
        int32_t rect[4];
        CurrentRect(rect);
        Room_DrawView(room, rect);
    }
    // Anything the draw events did that the straight draw cannot stand for
    // (a shader, the automatic draw switched off, a size change): the surface,
    // filled from the window, is copied as it would have been, over the
    // window as it would have been.
    const bool stillExact = inWindow && GR_Surface_WindowStandsFor() == g_ApplicationSurface &&
                            DrawInWindow(room, bbw, bbh);
    if (inWindow) GR_Surface_EndWindowTarget();
    else if (st.inUse) GR_Surface_ResetTarget();
    if (inWindow && !stillExact) {
        // The window as the copy would find it: the pre-draw clear, or the
        // frame's own black.
        inWindow = false;
        GR_SetViewport(0, 0, bbw, bbh);
        GR_DrawClear(cleared ? WindowClearColour() : 0xFF000000u);
    }

    const bool saved3D = g_RendererState.mode3D;
    g_RendererState.mode3D = false;
    GR_SetViewport(0, 0, bbw, bbh);
    GR_SetViewArea(0.0f, 0.0f, fbw, fbh, 0.0f);
    const float psx = g_DisplayMapping.portScaleX, psy = g_DisplayMapping.portScaleY;
    g_DisplayMapping.portScaleX = g_DisplayMapping.portScaleY = 1.0f;
    if (clearFirst && !cleared && !inWindow) GR_DrawClear(WindowClearColour());
    Room_PerformDrawEvent(room, windowRect, kDrawEvent, kPostDraw);

    if (GR_Surface_StackDepth() != 0) {
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        g_CurrentView = 0;
        return;
    }
    g_DisplayMapping.portScaleX = psx, g_DisplayMapping.portScaleY = psy;
    if (g_GeneralInfo.newFormat) GR_SetDepth(0.0f);
    if (inWindow) RenderStateManager::ForceAll();   // as after the copy it stands for
    else if (g_GuiSettings.surfaceDrawAutomatically && st.inUse)
        Room_DrawApplicationSurface(g_ApplicationSurface, 0.0f, 0.0f, fbw, fbh, g_GraphicsBackEnd.keepAspect, true);

    g_RendererState.mode3D = saved3D;
    const bool perspective = g_RenderSideState.perspective;
    GR_D3D_Enable(false);
    if (!g_GeneralInfo.newFormat) GR_SetDepth(0.0f);

    g_GuiSettings.guiPhase = true;
    GUI_BeginDraw();
    int32_t guiRect[4];
    CurrentRect(guiRect);
    for (int32_t sub : {kDrawGuiBegin, kDrawGui, kDrawGuiEnd}) {
        int32_t copy[4] = {guiRect[0], guiRect[1], guiRect[2], guiRect[3]};
        Room_PerformDrawEvent(room, copy, kDrawEvent, sub);
    }
    g_GuiSettings.guiPhase = false;
    DrawCursor();

    GR_D3D_Enable(saved3D);
    g_RenderSideState.perspective = perspective;
    g_CameraManager.SetActiveCamera(-1);
    g_CurrentView = 0;
}

void Room_DrawView(CRoom* room, const int32_t rect[4]) {
    using namespace room_draw_detail;
    if (room == nullptr) return;
    GR_SetViewCullRectExact(rect);
    GR_SetWorldMatrixDirty();
    if (room->m_showColour) GR_Clear(room->m_colour | 0xFF000000u, 0, 7, 1.0f);
    else if (g_GeneralInfo.newFormat || g_RendererState.mode3D) GR_Clear(0, 0, 6, 1.0f);
    Room_PerformDrawEvent(room, rect, kDrawEvent, kDrawBegin);
    if (room->m_Layers.m_pFirst != nullptr) {
        Room_DrawLayers(room, rect);
    } else {
        GR_SetDepth(12000.0f);
        Room_DrawLegacyBackgrounds(room, rect, false);
        const bool particles = ParticleSystem_GetMaxDepth() > -1000000000.0f;
        if (room->m_tileCount > 0) Room_DrawDepthMerge(room, rect);
        else if (particles && room->m_pActiveFirst != nullptr) Room_DrawInstancesAndParticles(room);
        else if (!particles && room->m_pActiveFirst != nullptr) Room_DrawInstances(room);
        else Room_DrawDepthMerge(room, rect);
        GR_SetDepth(-12000.0f);
        Room_DrawLegacyBackgrounds(room, rect, true);
        GR_SetDepth(-13000.0f);
    }
    Room_PerformDrawEvent(room, rect, kDrawEvent, kDrawEnd);
}

bool Room_PerformPreDrawEvent(CRoom* room, const int32_t rect[4], int32_t kind, int32_t sub, bool clearFirst) {
    using namespace room_draw_detail;
    GR_SetViewCullRectExact(rect);
    GR_SetWorldMatrixDirty();
    if (room == nullptr) return false;
    bool cleared = false;
    // No instance can run an event that no kind has (layers still open and
    // close all the same).
    const bool listed = kind >= 0 && kind < OBJECT_EVENT_KINDS && sub >= 0 && sub < EVENT_LIST_SUBKINDS;
    const bool anyKind = !listed || EventObjectLists[kind][sub].m_count > 0;
    EventKnown known(kind, sub);
    auto run = [&](CInstance* i) {
        if (clearFirst && !cleared) {
            GR_DrawClear(WindowClearColour());
            cleared = true;
        }
        DrawEvent(i, kind, sub);
    };
    if (room->m_Layers.m_pFirst == nullptr) {
        // No instance of a kind that has the event: nothing to walk. One
        // such instance: it alone, without walking every other.
        CInstance* alone = nullptr;
        if (anyKind && listed) {
            const int32_t count = InstancesOfListedKinds(EventObjectLists[kind][sub], &alone);
            if (count == 0) return cleared;
            if (count == 1) {
                if (alone != nullptr && known.Draws(alone)) run(alone);
                return cleared;
            }
        }
        // The instances run from the last. The walk first reads only each
        // instance's hot part, first to last (those parts lie in a row in
        // creation order), and gathers the instances whose kind has the
        // event; the others could not run it. Should an event change the
        // list or a kind, the rest goes link by link from where the walk
        // would have gone next, as if nothing had been gathered.
        KeptGather* kept = anyKind ? KeptGatherFor(kind, sub) : nullptr;
        const bool fresh = kept != nullptr && kept->room == room &&
                           kept->listChanges == g_ActiveListChanges && kept->builds == g_EventListBuilds;
        std::vector<CInstance*>& gathered = kept != nullptr ? kept->instances : known.Gathered();
        if (!fresh) {
            gathered.clear();
            for (CInstance* i = anyKind ? room->m_pActiveFirst : nullptr; i != nullptr; i = i->m_pNext())
                if (known.KindHasHot(i)) gathered.push_back(i);
        }
        struct Hold {
            KeptGather* kept;
            ~Hold() {
                if (kept != nullptr) kept->busy = false;
            }
        } hold{kept};
        if (kept != nullptr) {
            kept->room = room;
            kept->listChanges = g_ActiveListChanges;
            kept->builds = g_EventListBuilds;
            kept->busy = true;
        }
        const uint64_t changes = g_ActiveListChanges;
        for (size_t k = gathered.size(); k-- > 0;) {
            CInstance* prev = gathered[k]->m_pPrev;
            if (known.Draws(gathered[k])) run(gathered[k]);
            if (g_ActiveListChanges == changes) continue;
            for (CInstance* i = prev; i != nullptr; i = prev) {
                prev = i->m_pPrev;
                if (known.Draws(i)) run(i);
            }
            break;
        }
        return cleared;
    }
    for (CLayer* layer = room->m_Layers.m_pLast; layer != nullptr; layer = layer->m_pPrev) {
        if (!layer->m_visible) continue;
        Layer_Open(layer, kind, sub);
        for (CLayerElement* e = anyKind ? layer->m_elements.First() : nullptr, *next = nullptr; e != nullptr;
             e = Layer_NextElement(layer, e, next)) {
            next = e->m_pNext;
            if (e->m_type != kLayerElementInstance) continue;
            CInstance* i = static_cast<CInstanceElement*>(e)->m_pInstance;
            if (i == nullptr) continue;
            if (i->i_deactivated()) break;
            if (known.Draws(i)) run(i);
        }
        Layer_Close(layer, kind, sub);
    }
    return cleared;
}

void Room_PerformDrawEvent(CRoom* room, const int32_t rect[4], int32_t kind, int32_t sub) {
    using namespace room_draw_detail;
    if (room != nullptr && room->m_Layers.m_pFirst != nullptr && CLayerManager::GetScriptInstance() == nullptr &&
        kind >= 0 && kind < OBJECT_EVENT_KINDS && sub >= 0 && sub < EVENT_LIST_SUBKINDS) {
        GR_SetViewCullRectExact(rect);
        GR_SetWorldMatrixDirty();
        // Only the kinds that have the event can run it; one instance of one
        // kind is reached through its own layer alone.
        CInstance* i = nullptr;
        const int32_t instances = InstancesOfListedKinds(EventObjectLists[kind][sub], &i);
        if (instances == 0) return;
        if (instances == 1) {
            CLayer* layer = i != nullptr ? CLayerManager::GetLayerFromID(room, i->m_layerId) : nullptr;
            if (layer == nullptr || !layer->m_visible) return;
            Layer_Open(layer, kind, sub);
            if (DrawsThisEvent(i, kind, sub)) DrawEvent(i, kind, sub);
            Layer_Close(layer, kind, sub);
            return;
        }
    }
    Room_PerformPreDrawEvent(room, rect, kind, sub, false);
}
