// The record of one game instance: a script object (class kind 1) whose
// variables live in its slot map, plus the built-in state the runner keeps for
// every instance. Also the map from instance id to instance.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>

#include "script/value/script_object.h"
#include "world/instance_pool.h"

struct CObject;
struct CPhysicsObject;
struct CSkeletonInstance;
struct CCode;
struct InstanceLists;
struct CInstance;
struct ObjectInstanceNode;

// An intrusive link: next, previous and the list that holds it (null when
// none). An unlinked link points at itself.
struct InstanceLink {
    InstanceLink* m_pNext;
    InstanceLink* m_pPrev;
    void* m_pList;
    CInstance* m_pInstance;  // the instance that carries the link

    void Reset() {
        m_pNext = m_pPrev = this;
        m_pList = nullptr;
    }
    bool IsLinked() const { return m_pList != nullptr; }
};

// Runner-wide values the record reads (runner core).
extern uint64_t EventPassNumber;
extern uint32_t InstanceVariableCount;

constexpr int32_t INSTANCE_ALARM_COUNT = 12;
// User variable slots below this go into an instance's dense cell array.
constexpr int32_t INSTANCE_DENSE_SLOT_LIMIT = 4096;

// What the step's walks read of every instance, kept apart from the record
// in the instance pool's packed array of hot parts (one cache line each, in
// creation order): the image pass, the step events (with what a Step
// handler's position and speed reads and writes touch) and the motion phase
// each read only this line of an instance that has no friction, gravity,
// path, moved path position or skeleton (m_stepExtras clear), and the lines
// of instances made in a row lie in a row. The record reaches its hot part
// by its address alone (CInstance::Hot).
struct InstanceHot {
    CInstance* m_pNext = nullptr;  // room instance list, in depth order
    CObject* m_pObject = nullptr;
    uint64_t m_creationPass = 0;
    float i_x = 0.0f, i_y = 0.0f;
    float i_hspeed = 0.0f, i_vspeed = 0.0f;
    float i_xprevious = 0.0f, i_yprevious = 0.0f;
    float i_imageindex = 0.0f;
    float i_imagespeed = 1.0f;
    int32_t i_spriteindex = -1;
    uint8_t i_marked = 0;
    uint8_t i_deactivated = 0;
    uint8_t m_bboxDirty = 1;
    uint8_t i_timelinerunning : 1 = 0;
    // Set whenever the instance may have friction, gravity, a path, a
    // skeleton or a path position unlike its previous one: only then do the
    // walks read those fields (in the record). Any write of one of them sets
    // it; the image pass works it out afresh after recording the previous
    // path position.
    uint8_t m_stepExtras : 1 = 0;
    // Set by the speed components' setters: speed and direction are worked
    // out from the components when next read (CInstance::SettlePolar), not
    // at every change, so that a bounce writes only this line.
    uint8_t m_polarStale : 1 = 0;
};
static_assert(sizeof(InstanceHot) == INSTANCE_POOL_HOT);

// The hot fields' accessors: a reference into the instance's hot part.
#define ZIVUZO_HOT_FIELD(type, name)                      \
    type& name() { return Hot().name; }                   \
    type const& name() const { return Hot().name; }

struct CInstance : ZoObjectBase {
    // The hot part (InstanceHot), found from the record's address. Made by
    // the constructor; the record is only ever made by new (the pool).
    InstanceHot& Hot() const {
        return *static_cast<InstanceHot*>(InstancePool_HotOf<sizeof(CInstance)>(this));
    }
    ZIVUZO_HOT_FIELD(CInstance*, m_pNext)
    ZIVUZO_HOT_FIELD(CObject*, m_pObject)
    ZIVUZO_HOT_FIELD(uint64_t, m_creationPass)
    ZIVUZO_HOT_FIELD(float, i_x)
    ZIVUZO_HOT_FIELD(float, i_y)
    ZIVUZO_HOT_FIELD(float, i_hspeed)
    ZIVUZO_HOT_FIELD(float, i_vspeed)
    ZIVUZO_HOT_FIELD(float, i_xprevious)
    ZIVUZO_HOT_FIELD(float, i_yprevious)
    ZIVUZO_HOT_FIELD(float, i_imageindex)
    ZIVUZO_HOT_FIELD(float, i_imagespeed)
    ZIVUZO_HOT_FIELD(int32_t, i_spriteindex)
    ZIVUZO_HOT_FIELD(uint8_t, i_marked)
    ZIVUZO_HOT_FIELD(uint8_t, i_deactivated)
    ZIVUZO_HOT_FIELD(uint8_t, m_bboxDirty)
    // The two flag bits: Hot().i_timelinerunning, Hot().m_stepExtras.

    // What the draw walk and the rarer motion work read come first.
    CSkeletonInstance* m_pSkeleton = nullptr;
    float i_pathposition = 0.0f, i_pathpositionprevious = 0.0f;
    int32_t i_pathindex = -1;
    float i_friction = 0.0f, i_gravity = 0.0f;
    // Speed and direction as last worked out (read them through i_direction()
    // and i_speed(), which settle them first).
    mutable float m_directionKept = 0.0f, m_speedKept = 0.0f;
    int32_t i_objindex = 0;
    uint8_t i_visible = 1;
    uint8_t i_solid = 0;
    uint8_t i_persistent = 0;
    uint8_t m_destroyed = 0;
    uint8_t m_carriedOver = 0;
    uint8_t m_created = 0;
    // The box is stale only because the collision phase left it so: its
    // value is the box at m_bboxDeferredAt (the position then), which lies
    // inside the tree entry. m_bboxDirty stays set, so every reader still
    // computes it (at that position); any later change ends the deferral.
    uint8_t m_bboxDeferred = 0;
    uint8_t i_precise = 0;
    float i_imagescalex = 1.0f;
    float i_imagescaley = 1.0f;
    float i_imageangle = 0.0f;
    int32_t i_id = 0;
    // Read by fewer phases.
    CInstance* m_pPrev = nullptr;
    CPhysicsObject* m_pPhysicsObject = nullptr;
    float i_imagealpha = 1.0f;
    uint32_t i_imageblend = 0xFFFFFF;
    int32_t i_maskindex = -1;
    int32_t i_bbox[4] = {0, 0, 0, 0};  // left, top, right, bottom
    // The collision tree's state of the instance, beside the box it is made
    // from so that the collision phase reads few cache lines. m_treeBox is
    // the rectangle the instance has in the tree: its box grown by a margin,
    // so that small moves inside it leave the tree alone. Valid while
    // m_treeGeneration is the tree's generation.
    int32_t m_treeBox[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
    uint32_t m_treeGeneration = 0;
    // Slot numbers (from 1) in the collision tree's two work lists.
    uint32_t m_workSlot[2] = {0, 0};
    // The positions for which the box is known to stay inside the tree entry
    // (min x, min y, max x, max y), with the shape they were worked out for:
    // collision sprite, scale, angle, the sprites' shape generation and the
    // rounding mode. Valid while m_boxHoldTree is the tree's generation.
    float m_boxHold[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_boxHoldTree = 0;
    float m_bboxDeferredAt[2] = {0.0f, 0.0f};  // see m_bboxDeferred
    uint32_t m_boxHoldShapes = 0;
    float m_boxHoldScale[2] = {0.0f, 0.0f};
    float m_boxHoldAngle = 0.0f;
    int32_t m_boxHoldSprite = -1;
    uint8_t m_boxHoldTruncates = 0;
    float i_xstart = 0.0f, i_ystart = 0.0f;
    float i_gravitydir = 270.0f;
    int32_t m_collisionPass = -1;
    int32_t i_timer[INSTANCE_ALARM_COUNT];
    float i_pathspeed = 0.0f;
    float i_pathscale = 1.0f;
    float i_pathorientation = 0.0f;
    int32_t i_pathend = 0;
    float i_pathxstart = 0.0f, i_pathystart = 0.0f;
    int32_t i_timelineindex = -1;
    float m_timelinePrevious = 0.0f;
    float i_timelineposition = 0.0f;
    float i_timelinespeed = 1.0f;
    uint8_t i_timelineloop = 0;
    uint8_t m_outsideRoom = 0;
    // Pointer over the instance at the last evaluation: bits 0-1 where it was
    // (1 over, 2 not over), bits 2-3 which of those changed then.
    uint8_t m_mouseOver = 2;
    CCode* m_pCreationCode = nullptr;
    CCode* m_pPreCreationCode = nullptr;
    CObject* m_pPreviousObject = nullptr;
    int32_t m_layerId = -1;
    uint8_t m_onLayer = 0;
    float i_depth = 0.0f;
    float m_listDepth = 0.0f;
    // The room list holding the instance (kept by the list primitives), so
    // that finding it costs nothing: its owner and which of the two lists.
    InstanceLists* m_pListOwner = nullptr;
    uint8_t m_listKind = 0;  // INSTANCE_LIST_NONE / _ACTIVE / _DEACTIVATED
    InstanceLink m_collectLink;        // collection list of the with-iteration
    // Membership of the three pending-change lists (see InstancePointerList).
    uint32_t m_pendingStamp[3] = {0, 0, 0};
    // The nodes of the object kinds' instance lists that hold this instance.
    ObjectInstanceNode* m_pKindNodes = nullptr;
    // The user variables' cells by slot, a dense array in front of the slot
    // map: filled as variables are first reached, so that the game's known
    // variables cost one index after that. The cells belong to the slot map
    // (whose cells never move); the array is valid for m_pDenseMap only.
    RValue** m_pDenseCells = nullptr;  // memory manager
    int32_t m_denseCount = 0;
    const SlotMap* m_pDenseMap = nullptr;

    CInstance(int32_t id, int32_t objectIndex, bool addToObjectList, float x, float y);
    ~CInstance() override;

    static void* operator new(std::size_t size) { return InstancePool_Allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t) { return InstancePool_Allocate(size); }
    static void operator delete(void* slot) noexcept { InstancePool_Free(slot); }
    static void operator delete(void* slot, std::align_val_t) noexcept { InstancePool_Free(slot); }

    void SetObjectIndex(int32_t objectIndex, bool addToObjectList);
    void SetDeactivated(bool deactivated);
    bool IsLive() const { return i_marked() == 0 && i_deactivated() == 0; }

    // State changes that belong to the runner core (motion, sprite, alarms).
    void SetSpriteIndex(int32_t sprite);
    void SetPosition(float x, float y);
    void SetHspeed(float value);
    void SetVspeed(float value);
    void SetDirection(float degrees);
    void SetSpeed(float value);
    int32_t GetTimer(uint32_t index) const;
    void SetTimer(uint32_t index, int32_t value);
    void Compute_BoundingBox(int32_t flag);
    int32_t GetImageNumber();
    // The cell of user variable `slot` when the dense array has it, else null.
    RValue* KnownUserCell(int32_t slot) const {
        if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(m_denseCount) || m_pDenseMap != m_slotMap ||
            m_numSlots == 0 || m_slots != nullptr)
            return nullptr;
        return m_pDenseCells[slot];
    }
    // The cell of user variable `slot` (made when missing, as SlotCell does),
    // entered in the dense array.
    RValue* UserVariableCell(int32_t slot);
    void SetImageScaleX(float value);
    void SetImageScaleY(float value);
    void SetImageAngle(float value);
    void SetMaskIndex(int32_t mask);
    void SetPathPosition(float value);
    void SetPathPositionPrevious(float value);
    void SetPathSpeed(float value);
    void SetFriction(float value) {
        i_friction = value;
        Hot().m_stepExtras = 1;
    }
    void SetGravity(float value) {
        i_gravity = value;
        Hot().m_stepExtras = 1;
    }
    // Works m_stepExtras out from the fields it stands for (after they were
    // written wholesale, as by a copy or a load).
    void RefreshStepExtras() {
        Hot().m_stepExtras = i_friction != 0.0f || i_gravity != 0.0f || i_pathindex >= 0 || m_pSkeleton != nullptr ||
                       std::bit_cast<uint32_t>(i_pathposition) != std::bit_cast<uint32_t>(i_pathpositionprevious);
    }

    // Direction (degrees) and speed, from the speed components when a
    // component's setter changed them since.
    float i_direction() const {
        SettlePolar();
        return m_directionKept;
    }
    float i_speed() const {
        SettlePolar();
        return m_speedKept;
    }
    void SettlePolar() const {
        if (Hot().m_polarStale) RecomputeDirectionAndSpeed();
    }
    // Direction and speed as worked out by the caller, in step with the
    // components.
    void SetPolarKept(float direction, float speed) {
        m_directionKept = direction;
        m_speedKept = speed;
        Hot().m_polarStale = 0;
    }

private:
    void RecomputeDirectionAndSpeed() const;
    void RecomputeSpeeds();
};

// Map from instance id to instance: 512 chained buckets.
struct InstanceIdNode {
    InstanceIdNode* m_pPrev;
    InstanceIdNode* m_pNext;
    int32_t m_id;
    CInstance* m_pInstance;
};

struct InstanceIdMap {
    static void Add(CInstance* instance);
    static CInstance* Find(int32_t id);
    static void Remove(CInstance* instance);
    static int32_t Count();
    // Calls fn for every instance, bucket by bucket, each bucket's chain in order.
    static void ForEach(void (*fn)(CInstance* instance, void* context), void* context);
    // Deletes every instance in the map and empties it.
    static void DeleteAll();
};

// Collision and activation services of the runner core.
void Collision_MarkInstanceDirty(CInstance* instance);
void Collision_KindChanged(CInstance* instance);
void Collision_RemoveInstance(CInstance* instance);
bool Collision_TreeInUse();
void Instance_RemovePendingActivation(CInstance* instance);

// Set by the script-object library: with the script-object model on, a new
// instance gets one accessor per built-in variable that is not a global name.
typedef ZoObjectBase* (*TMakeAccessorHook)(const char* name, int32_t builtinId);
extern TMakeAccessorHook g_pMakeAccessorHook;
