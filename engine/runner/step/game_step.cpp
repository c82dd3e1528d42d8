// The game step and the application of the pending-change lists.
#include "runner/step/game_step.h"

#include <bit>

#include "assets/asset_tables.h"
#include "assets/sprite_playback.h"
#include "assets/sprite_record.h"
#include "world/instance.h"
#include "base/profiler.h"
#include "base/timing.h"
#include "graphics/frame.h"
#include "graphics/frame_statistics.h"
#include "motion/motion_step.h"
#include "net/network_step.h"
#include "platform/input_step.h"
#include "room/layer_runtime.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "runner/step/async_events.h"
#include "runner/step/boundary_events.h"
#include "runner/step/collision_events.h"
#include "runner/step/input_events.h"
#include "gamedata/general_info.h"
#include "world/instance_bbox.h"
#include "world/instance_motion.h"
#include "world/instance_pending_lists.h"
#include "world/game_state.h"
#include "script/vm/host.h"
#include "runner/app/saved_game.h"
#include "runner/step/step_events.h"
#include "world/events.h"
#include "script/vm/garbage_collector.h"
#include "services/services_step.h"

int32_t g_GameStepCount = 0;
int64_t g_StepClockStart = 0;

namespace game_step_detail {

constexpr int32_t kAnimationEnd = 7;
constexpr int32_t kWindowResize = 65;

bool g_windowResized = false;
bool g_usageReportSent = false;

// Runs one phase, applies the pending changes; true when a room change now
// ends the step.
template <typename Phase>
bool RunPhase(Phase&& phase) {
    phase();
    Run_ApplyPendingChanges();
    return New_Room != -1;
}

// A phase inside a runner section of the profiler.
void Profiled(uint32_t section, void (*phase)()) {
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, section);
    phase();
    if (profiled) Profiler::Pop();
}

// Every marking of an instance for deletion is counted: with none counted
// there is nothing to sweep, and the walk of the whole list is skipped.
void RemoveDead() {
    if (g_RunRoom != nullptr && g_PendingDeletionCount > 0) g_RunRoom->RemoveDeadInstances();
}

}  // namespace game_step_detail

void GameStep_StartClock() { g_StepClockStart = Timing_Time(); }

void Run_WindowResized() { game_step_detail::g_windowResized = true; }

namespace game_step_detail {

// The object kinds last seen without an animation-end event of their own or
// inherited (their records, which lie on the instance's first line where the
// index does not; a few, as kinds of one depth interleave), and the sprite
// record last looked up with the frame rate of the step and what the sprite's
// playback speed makes of an instance's image speed. Only running an event
// can change the event tables or the sprites, so the answers hold until an
// event runs.
struct AnimationEndLookup {
    enum StepRule : uint8_t { kImageSpeed, kScaled, kStill };
    static constexpr int kKindsKept = 4;
    const CObject* without[kKindsKept] = {};
    int32_t spriteIndex = INT32_MIN;
    const CSprite* sprite = nullptr;
    StepRule rule = kImageSpeed;
    float scale = 0.0f;  // the factor of the image speed under kScaled
    bool haveFps = false;
    float fps = 0.0f;
    const CSprite* Sprite(int32_t index) {
        if (index != spriteIndex) {
            spriteIndex = index;
            sprite = Sprite_Data(index);
            rule = kImageSpeed;
            if (g_GeneralInfo.newFormat && sprite != nullptr) {
                const float speed = sprite->m_playbackSpeed;
                rule = kScaled;
                if (sprite->m_playbackSpeedType == SPRITE_SPEED_FRAMES_PER_GAME_FRAME) {
                    scale = speed;
                } else if (const float perSecond = Fps(); perSecond == 0.0f) {
                    rule = kStill;
                } else {
                    scale = speed / perSecond;
                }
            }
        }
        return sprite;
    }
    // How far the image of an instance with this image speed moves in a step.
    float ImageStep(float imageSpeed) const {
        return rule == kImageSpeed ? imageSpeed : (rule == kScaled ? scale * imageSpeed : 0.0f);
    }
    float Fps() {
        if (!haveFps) {
            fps = static_cast<float>(g_RunnerGlobals.m_frameTimer.GetFPS());
            haveFps = true;
        }
        return fps;
    }
    // The latest kind is asked first, inline; the others only when it differs.
    bool Lacks(const CObject* object) const {
        return object == without[0] || (object != nullptr && LacksOlder(object));
    }
    [[gnu::noinline]] bool LacksOlder(const CObject* object) const {
        for (int k = 1; k < kKindsKept; ++k)
            if (without[k] == object) return true;
        return false;
    }
    // Kept latest first: the rest move down one, the oldest falls off.
    void KeepWithout(const CObject* object) {
        for (int k = kKindsKept - 1; k > 0; --k) without[k] = without[k - 1];
        without[0] = object;
    }
    void Forget() {
        for (const CObject*& o : without) o = nullptr;
        spriteIndex = INT32_MIN;
        sprite = nullptr;
    }
};

void AdvanceImage(CInstance* instance, InstanceHot& hot, AnimationEndLookup& lookup);
void AnimationEnded(CInstance* instance, AnimationEndLookup& lookup);

}  // namespace game_step_detail

void Run_AdvanceImage(CInstance* instance) {
    game_step_detail::AnimationEndLookup lookup;
    game_step_detail::AdvanceImage(instance, instance->Hot(), lookup);
}

// Inlined into the image pass's walk; the rare parts (a skeleton's frame
// count, the animation-end event) are calls.
[[gnu::always_inline]] inline void game_step_detail::AdvanceImage(CInstance* instance, InstanceHot& hot,
                                                                  AnimationEndLookup& lookup) {
    const CSprite* sprite = lookup.Sprite(hot.i_spriteindex);
    const float step = lookup.ImageStep(hot.i_imagespeed);
    // Worked out apart and stored when its bits change: an image that stays
    // (one frame, or a speed of 0) leaves the instance's line clean.
    const float before = hot.i_imageindex;
    float index = before + step;
    const auto n = static_cast<int32_t>(index);
    // A skeleton's frame count comes from its pose state (read with the
    // index as stored so far).
    int32_t count = 0;
    if (sprite != nullptr && sprite->m_type == SPRITE_TYPE_SKELETON) {
        hot.i_imageindex = index;
        count = instance->GetImageNumber();
        index = hot.i_imageindex;
    } else if (sprite != nullptr) {
        count = sprite->m_frameCount;
    }
    bool wrapped = true;
    if (n >= count) {
        index -= static_cast<float>(count);
    } else if (index < 0.0f) {
        index += static_cast<float>(count);
    } else {
        wrapped = false;
    }
    if (std::bit_cast<uint32_t>(index) != std::bit_cast<uint32_t>(hot.i_imageindex)) hot.i_imageindex = index;
    if (!wrapped || (hot.m_pObject != nullptr && lookup.Lacks(hot.m_pObject))) return;
    AnimationEnded(instance, lookup);
}

[[gnu::noinline]] void game_step_detail::AnimationEnded(CInstance* instance, AnimationEndLookup& lookup) {
    // Perform_Event does nothing for a kind with no such event.
    const int32_t object = instance->i_objindex;
    int32_t found = object;
    if (Event_FindInherited(object, EVENT_OTHER, kAnimationEnd, &found) == nullptr) {
        // A kind's record stands for its index while the instance has one.
        if (instance->m_pObject() != nullptr) lookup.KeepWithout(instance->m_pObject());
        return;
    }
    lookup.Forget();
    Perform_Event(instance, instance, EVENT_OTHER, kAnimationEnd);
}

void Run_ResortDepthChanges() {
    CRoom* room = g_RunRoom;
    if (room != nullptr) {
        // Take the changed instances off the active list (those elsewhere
        // have nothing to move), then put them back by depth in one merge.
        InstancePointerList& list = PendingDepthChanges;
        int32_t moved = 0;
        for (int32_t i = 0; i < list.m_count; ++i) {
            CInstance* e = list.m_pItems[i];
            if (e->i_deactivated() || !room->OnActiveList(e)) continue;
            list.m_pItems[moved++] = e;
        }
        // Every active instance changed (depth = -y for all): one relink.
        if (!room->RelinkAllByDepth(list.m_pItems, moved)) {
            for (int32_t i = 0; i < moved; ++i) room->RemoveActive(list.m_pItems[i]);
            room->InsertActiveManyByDepth(list.m_pItems, moved);
        }
    }
    PendingDepthChanges.Clear();
}

void Run_ApplyPendingChanges() {
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_UpdateActiveLists);
    if (PendingActivations.m_count > 0) {
        if (g_RunRoom != nullptr) g_RunRoom->ProcessActivationChanges();
        PendingActivations.Clear();
    }
    // Relinking may not add to the list, but walk by index all the same.
    for (int32_t i = 0; i < PendingObjectChanges.m_count; ++i) CInstance_RelinkByDepth(PendingObjectChanges.m_pItems[i]);
    PendingObjectChanges.Clear();
    if (PendingDepthChanges.m_count > 0) Run_ResortDepthChanges();
    if (profiled) Profiler::Pop();
}

void Run_ForgetInstance(CInstance* instance) {
    const bool activationsPending = PendingActivations.m_count > 0;
    PendingObjectChanges.Remove(instance);
    PendingDepthChanges.Remove(instance);
    PendingActivations.Remove(instance);
    if (activationsPending && g_RunRoom != nullptr) g_RunRoom->UnlinkInstance(instance);
}

void GameStep() {
    using namespace game_step_detail;
    const int64_t now = Timing_Time();
    g_DeltaTime = now - g_StepClockStart;
    g_StepClockStart = now;

    GR_TimingBarBegin(kBarGarbageCollector, "Garbage Collector");
    ObjectGC_Collect();
    GR_TimingBarEnd();
    RenderState_ForceAll();
    Game_LoadPending();
    GR_TimingBarBegin(kBarInput, "IO&Zoko");
    IO_Update();
    Platform_StepHook();
    GR_TimingBarEnd();

    if (g_windowResized) {
        g_windowResized = false;
        RemoveDead();
        Perform_Event_All(EVENT_DRAW, kWindowResize);
        RemoveDead();
    }

    bool anyTimeline = false, anyPath = false;
    if (g_RunRoom != nullptr) {
        AnimationEndLookup lookup;
        // The walk reads only the instances' hot parts, which lie in a row
        // in creation order: the processor's own prefetch follows them.
        EventPhase_WalkLinks(g_RunRoom->m_pActiveFirst, [&](CInstance* i, InstanceHot& hot) {
            CInstance_RecordPrevious(i, hot);
            AdvanceImage(i, hot, lookup);
            anyTimeline = anyTimeline || hot.i_timelinerunning;
            anyPath = anyPath || (hot.m_stepExtras && i->i_pathindex >= 0);
        });
        Room_UpdateLayers(g_RunRoom);
    }

    bool physicsRoom = false;
    GR_TimingBarBegin(kBarUpdate, "Update");
    const bool roomChange =
        RunPhase([] { Run_StepEvents(EVENT_STEP_BEGIN); }) || RunPhase([] {
            Network_ProcessEvents();
            Steam_Process();
        }) || RunPhase([anyTimeline] {
            if (anyTimeline) Run_TimelineEvents();
        }) || RunPhase(Run_AlarmEvents) || RunPhase(Event_HandleKeyboard) || RunPhase(Run_EmptyPhase) ||
        RunPhase(Event_HandleMouse) || RunPhase([] { Run_StepEvents(EVENT_STEP_NORMAL); }) ||
        RunPhase([anyPath, &physicsRoom] { physicsRoom = Run_Motion(anyPath); }) || RunPhase([] { Profiled(PROFILE_HandleOther, Run_OtherEvents); }) ||
        RunPhase(Run_AsyncEvents) || RunPhase([&physicsRoom] {
            if (!physicsRoom) Profiled(PROFILE_HandleCollision, Collision_ProcessEvents);
        }) || RunPhase([] { Run_StepEvents(EVENT_STEP_END); });
    GR_TimingBarEnd();
    if (roomChange) return;
    Particle_UpdateAll();

    RemoveDead();
    if (g_DrawEventsEnabled) {
        GR_TimingBarBegin(kBarDraw, "Draw");
        Room_Draw(g_RunRoom);
        GR_TimingBarEnd();
        Run_ApplyPendingChanges();
    }
    if (!g_usageReportSent) {
        g_usageReportSent = true;
        UsageReport_Send();
    }
    GR_TimingBarBegin(kBarScroll, "Scroll");
    Room_ScrollBackgrounds(g_RunRoom);
    GR_TimingBarEnd();
    Run_ApplyPendingChanges();
    ++g_GameStepCount;
}
