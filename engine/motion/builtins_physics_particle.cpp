// The physics_particle_* built-ins over the world's soft-body particles:
// each checks the room's world (reporting with its own prefix), reads its
// arguments and calls the particle layer; positions are room pixels.
#include <cmath>
#include <string>
#include <vector>

#include "data/buffer_table.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "motion/builtins_motion.h"
#include "motion/builtins_physics_common.h"
#include "motion/physics_particle_output.h"
#include "motion/physics_particle_system.h"
#include "motion/physics_world.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

using namespace builtins_physics_common;

namespace builtins_physics_particle_detail {

// The room's world, or null after "<prefix>() The current room does not ...".
CPhysicsWorld* World(const char* prefix) {
    // The prefix is the name shown to the script author, as in "physics_particle_count() The
    // current room does not have ...". Since the report is made here, callers only need to stop on
    // null.
    CPhysicsWorld* w = CurrentWorld();
    if (w == nullptr) Physics_Error("%s() The current room does not have a physics world representation", prefix);
    return w;
}

// Dereferences both pointers without a test, so call it only with the non-null result of World. It
// also relies on the world having its particle system in place.
CPhysicsParticleSystem& Particles(CPhysicsWorld* w) { return *w->m_pParticles; }

// Red is in the lowest byte: 0x336699 gives r = 0x99, g = 0x66 and b = 0x33. Bits above the low 24
// are ignored, as alpha comes separately.
PhysicsParticleColour Colour(int32_t colour, float alpha) {
    PhysicsParticleColour c;
    c.r = static_cast<uint8_t>(colour & 0xFF);
    c.g = static_cast<uint8_t>((colour >> 8) & 0xFF);
    c.b = static_cast<uint8_t>((colour >> 16) & 0xFF);
    // The low 8 bits of alpha × 255, truncated (1 gives 255, 2 gives 254).
    const float a = alpha * 255.0f;
    // The size test comes before the cast because turning a float outside the int32 range into an
    // integer is undefined in C++; 2e9 stays below the limit of 2147483647. Values beyond it, NaN
    // and infinity give 0. Within range the value wraps and is not clamped: 0.5 gives 127, and -1
    // gives -255, whose low byte is 1.
    c.a = std::isfinite(a) && std::fabs(a) < 2e9f ? static_cast<uint8_t>(static_cast<int32_t>(a) & 0xFF) : 0;
    return c;
}

// A list value as a coordinate: numbers by their kind, anything else none.
bool Number(const RValue* v, float* out) {
    // For a kind that is not listed *out is left unwritten, so the caller must test the return
    // value before reading it.
    switch (v->Kind()) {
        case VALUE_REAL: *out = static_cast<float>(v->val); break;
        case VALUE_INT32: *out = static_cast<float>(v->v32); break;
        case VALUE_INT64: *out = static_cast<float>(v->v64); break;
        case VALUE_BOOL: *out = static_cast<float>(v->val); break;
        default: return false;
    }
    // NaN and infinity count as no number, as does a real too large for a float that turns into
    // infinity in the cast.
    return std::isfinite(*out);
}

constexpr const char* kBadPolygon =
    "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";

// Runs the writer on the buffer argument (reporting a missing buffer).
void WriteData(CPhysicsWorld* w, int32_t bufferId, uint32_t flags, int32_t first, int32_t last) {
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr) {
        Physics_Error("Illegal Buffer Index");
        return;
    }
    // The range runs from first up to but not including last: callers pass 0 and the count for all
    // particles, or index and index + 1 for one.
    PhysicsParticles_WriteData(Particles(w), w->m_pixelToMetre, buffer, flags, first, last);
}

// The texture is looked at only after the lookup has succeeded and filled the frame. On false the
// draw built-ins return without drawing or reporting.
bool Frame(int32_t sprite, int32_t subImage, PhysicsParticleFrame* frame) {
    return g_PhysicsParticleSpriteFrame(sprite, subImage, frame) && frame->texture != nullptr;
}

}  // namespace builtins_physics_particle_detail

using namespace builtins_physics_particle_detail;

// Gives each built-in the same signature and names only result and args, since the particle calls
// act on the room's world and not on the calling instance. A body that leaves one of the two
// unused casts it to void to avoid a warning.
#define ZV_PARTICLE_BUILTIN(Name) void Name(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)

ZV_PARTICLE_BUILTIN(F_PhysicsParticleCreate) {
    // Stays in place when there is no world or when the position or velocity is refused below.
    RValue_SetReal(result, -1.0);
    CPhysicsWorld* w = World("physics_particle_create");
    if (w == nullptr) return;
    // Positions and velocities both hold a length, so both are scaled: at 0.1, x = 50 pixels
    // becomes 5 metres and 20 pixels per second becomes 2 metres per second.
    const float k = w->m_pixelToMetre;
    PhysicsParticleDef def;
    def.flags = ZoGetUint32(args, 0);
    def.position.Set(ZoGetFloat(args, 1) * k, ZoGetFloat(args, 2) * k);
    def.velocity.Set(ZoGetFloat(args, 3) * k, ZoGetFloat(args, 4) * k);
    def.colour = Colour(ZoGetInt32(args, 5), ZoGetFloat(args, 6));
    // A negative number is widened with its sign. physics_particle_set_category_flags and
    // physics_particle_group_begin convert in the same way, so the same script number gives the
    // same stored value in all three.
    def.userData = static_cast<uintptr_t>(static_cast<intptr_t>(ZoGetInt32(args, 7)));
    // Tested after scaling, so NaN and infinity are caught whether they came from the script or
    // from the multiplication.
    if (!def.position.IsValid() || !def.velocity.IsValid()) return;
    RValue_SetReal(result, Particles(w).CreateParticle(def));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleDelete) {
    (void)result;
    if (CPhysicsWorld* w = World("physics_particle_delete")) Particles(w).DestroyParticle(ZoGetInt32(args, 0));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleDeleteRegionCircle) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_delete_region_circle");
    if (w == nullptr) return;
    const float k = w->m_pixelToMetre;
    // The absolute value makes a radius of -30 act as 30.
    Particles(w).DestroyParticlesInCircle(b2Vec2(ZoGetFloat(args, 0) * k, ZoGetFloat(args, 1) * k),
                                          std::fabs(ZoGetFloat(args, 2) * k));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleDeleteRegionBox) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_delete_region_box");
    if (w == nullptr) return;
    const float k = w->m_pixelToMetre;
    const float x = ZoGetFloat(args, 0) * k, y = ZoGetFloat(args, 1) * k;
    // Arguments 2 and 3 are half sizes measured from the centre: centre (100, 50) with 20 and 10
    // covers x from 80 to 120 and y from 40 to 60, in pixels before scaling. The absolute value
    // keeps the corners in the same order for negative sizes.
    const float hw = std::fabs(ZoGetFloat(args, 2) * k), hh = std::fabs(ZoGetFloat(args, 3) * k);
    Particles(w).DestroyParticlesInPolygon({{x - hw, y - hh}, {x + hw, y - hh}, {x + hw, y + hh}, {x - hw, y + hh}});
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleDeleteRegionPoly) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_delete_region_poly");
    if (w == nullptr) return;
    CDS_List* list = DS_GetList(ZoGetInt32(args, 0));
    if (list == nullptr) {
        Physics_Error("Data structure with index does not exist.");
        return;
    }
    // An empty list is a quiet no-op; without this return it would go on to the polygon report
    // below.
    if (list->Size() == 0) return;
    // Pairs (x, y) in room pixels, scaled like the circle and box forms; a
    // trailing odd value is ignored, a pair with a value that is not a
    // number is skipped.
    const float k = w->m_pixelToMetre;
    std::vector<b2Vec2> points;
    // i + 1 keeps the second read inside the list: with 7 values the pairs start at 0, 2 and 4,
    // and the value at 6 is left. The limit of 8 counts the points kept, not the pairs read, so a
    // skipped pair makes room for a later one, while a ninth good pair is dropped without a
    // report.
    for (int32_t i = 0; i + 1 < list->Size() && points.size() < 8; i += 2) {
        float x, y;
        // x and y are uninitialised until Number succeeds, so they are used only when both calls
        // give true. Dropping the whole pair keeps an x from being matched with the y of another
        // point.
        if (Number(list->Get(i), &x) && Number(list->Get(i + 1), &y)) points.emplace_back(x * k, y * k);
    }
    // Runs on the points that were kept, so a list of three pairs with one unreadable value leaves
    // two points and is refused. Nothing has been destroyed by then.
    if (!CPhysicsParticleSystem::ValidPolygon(points)) {
        Physics_Error("%s", kBadPolygon);
        return;
    }
    Particles(w).DestroyParticlesInPolygon(points);
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleSetFlags) {
    (void)result;
    // Argument 0 picks a single particle, and argument 1 is passed on as its flags.
    if (CPhysicsWorld* w = World("physics_particle_group_delete"))
        Particles(w).SetParticleFlags(ZoGetInt32(args, 0), ZoGetUint32(args, 1));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleSetCategoryFlags) {
    (void)result;
    // Addresses particles by the number stored in their userData and not by index, so one call can
    // reach several of them.
    if (CPhysicsWorld* w = World("physics_particle_group_delete"))
        Particles(w).SetCategoryFlags(static_cast<uintptr_t>(static_cast<intptr_t>(ZoGetInt32(args, 0))), ZoGetUint32(args, 1));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleDraw) {
    (void)result;
    CPhysicsWorld* w = World("physics_particles_draw");
    if (w == nullptr) return;
    PhysicsParticleFrame frame;
    // Arguments 2 and 3 are the sprite and its sub-image. Without a usable texture the call ends
    // here, before the particle layer is asked to draw.
    if (!Frame(ZoGetInt32(args, 2), ZoGetInt32(args, 3), &frame)) return;
    PhysicsParticles_Draw(Particles(w), w->m_pixelToMetre, ZoGetUint32(args, 0), ZoGetInt32(args, 1), frame);
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleDrawExt) {
    (void)result;
    CPhysicsWorld* w = World("physics_particles_draw");
    if (w == nullptr) return;
    PhysicsParticleFrame frame;
    if (!Frame(ZoGetInt32(args, 2), ZoGetInt32(args, 3), &frame)) return;
    const float alpha = ZoGetFloat(args, 8) * 255.0f;
    // Alpha is clamped here, where Colour wraps it: 2 gives 255 and -1 gives 0. NaN fails both
    // comparisons and also gives 0, so the cast sees only values it can hold.
    const uint32_t a = alpha >= 255.0f ? 255u : alpha > 0.0f ? static_cast<uint32_t>(alpha) : 0u;
    // The mask clears the top byte before alpha is put there: colour 0x336699 with alpha 1 gives
    // 0xFF336699. The shift binds tighter than the bitwise or, so no further brackets are needed.
    const uint32_t colour = (static_cast<uint32_t>(ZoGetInt32(args, 7)) & 0xFFFFFFu) | a << 24;
    // The angle is the only one of these three numbers converted, from degrees to radians;
    // arguments 4 and 5 go through as given.
    PhysicsParticles_DrawExt(Particles(w), w->m_pixelToMetre, ZoGetUint32(args, 0), ZoGetInt32(args, 1), frame,
                             ZoGetFloat(args, 4), ZoGetFloat(args, 5), ZoGetFloat(args, 6) * kPhysicsDegToRad, colour);
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleCount) {
    (void)args;
    // Tells a room without a world (-1) from a world that holds no particles (0).
    RValue_SetReal(result, -1.0);
    if (CPhysicsWorld* w = World("physics_particle_count")) RValue_SetReal(result, Particles(w).Count());
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGetData) {
    // The result is -1 in every case; what the script reads is the data written to the buffer.
    RValue_SetReal(result, -1.0);
    if (CPhysicsWorld* w = World("physics_particle_data"))
        WriteData(w, ZoGetInt32(args, 0), ZoGetUint32(args, 1), 0, Particles(w).Count());
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGetDataParticle) {
    RValue_SetReal(result, -1.0);
    CPhysicsWorld* w = World("physics_particle_get_data_particle");
    if (w == nullptr) return;
    const int32_t index = ZoGetInt32(args, 0);
    // Passes a range one particle long, so a single particle goes through the same writer as the
    // full set.
    WriteData(w, ZoGetInt32(args, 1), ZoGetUint32(args, 2), index, index + 1);
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupBegin) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_group_begin");
    if (w == nullptr) return;
    const float k = w->m_pixelToMetre;
    // The definition lives in the world's particle system and keeps its values between script
    // calls. The script calls this first, then a shape call, then any points, and
    // physics_particle_group_end builds the group from what has been gathered.
    PhysicsParticleGroupDef& def = Particles(w).m_groupDef;
    // Every field but the shape is set here. The shape stays as the previous group left it until a
    // circle, box or polygon call replaces it.
    def.flags = ZoGetUint32(args, 0);
    def.groupFlags = ZoGetUint32(args, 1);
    def.position.Set(ZoGetFloat(args, 2) * k, ZoGetFloat(args, 3) * k);
    // The angle changes sign as it becomes radians: 90 from the script is stored as the radians of
    // -90.
    def.angle = ZoGetFloat(args, 4) * -kPhysicsDegToRad;
    def.linearVelocity.Set(ZoGetFloat(args, 5) * k, ZoGetFloat(args, 6) * k);
    def.angularVelocity = ZoGetFloat(args, 7) * kPhysicsDegToRad;
    def.colour = Colour(ZoGetInt32(args, 8), ZoGetFloat(args, 9));
    def.strength = ZoGetFloat(args, 10);
    def.destroyAutomatically = true;
    def.userData = static_cast<uintptr_t>(static_cast<intptr_t>(ZoGetInt32(args, 11)));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupCircle) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_group_circle");
    if (w == nullptr) return;
    PhysicsParticleShape& shape = Particles(w).m_groupDef.shape;
    shape.kind = PhysicsParticleShape::kCircle;
    shape.radius = std::fabs(ZoGetFloat(args, 0) * w->m_pixelToMetre);
    // Corners left from an earlier box or polygon are dropped, so the circle does not carry them
    // along.
    shape.points.clear();
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupBox) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_group_box");
    if (w == nullptr) return;
    float hw = ZoGetFloat(args, 0), hh = ZoGetFloat(args, 1);
    // A half size of 0 would give a box without area, which physics_particle_group_end refuses, so
    // it becomes 1 pixel. This has to happen before scaling: at 0.1 the stored half size is then
    // 0.1 metres.
    if (hw == 0.0f) hw = 1.0f;
    if (hh == 0.0f) hh = 1.0f;
    const float k = w->m_pixelToMetre;
    hw = std::fabs(hw * k);
    hh = std::fabs(hh * k);
    PhysicsParticleShape& shape = Particles(w).m_groupDef.shape;
    shape.kind = PhysicsParticleShape::kPolygon;
    // The corners lie around (0, 0), as the group's place comes from the position set in
    // physics_particle_group_begin. The assignment replaces any earlier points.
    shape.points = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupPolygon) {
    (void)result;
    (void)args;
    CPhysicsWorld* w = World("physics_particle_group_polygon");
    if (w == nullptr) return;
    PhysicsParticleShape& shape = Particles(w).m_groupDef.shape;
    shape.kind = PhysicsParticleShape::kPolygon;
    // Starts the outline empty, so points of an earlier shape do not mix with those added next.
    shape.points.clear();
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupAddPoint) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_group_add_point");
    if (w == nullptr) return;
    PhysicsParticleShape& shape = Particles(w).m_groupDef.shape;
    const float k = w->m_pixelToMetre;
    const b2Vec2 p(ZoGetFloat(args, 0) * k, ZoGetFloat(args, 1) * k);
    // A point is dropped without a report when the shape is a circle, when 8 points are already
    // held or when a coordinate is not finite. A box is also stored as a polygon, so after
    // physics_particle_group_box its four corners count and at most four more points fit.
    if (shape.kind == PhysicsParticleShape::kPolygon && shape.points.size() < 8 && p.IsValid()) shape.points.push_back(p);
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupEnd) {
    (void)args;
    RValue_SetReal(result, -1.0);
    CPhysicsWorld* w = World("physics_particle_group_end");
    if (w == nullptr) return;
    // The outline is checked here and not as points arrive, because an unfinished polygon has too
    // few points to judge. A circle skips the check.
    CPhysicsParticleSystem& s = Particles(w);
    // A polygon of fewer than 3 points (or none with an area) is refused.
    if (s.m_groupDef.shape.kind == PhysicsParticleShape::kPolygon && !CPhysicsParticleSystem::ValidPolygon(s.m_groupDef.shape.points)) {
        Physics_Error("%s", kBadPolygon);
        return;
    }
    // Nothing in this function clears the definition, so the next group should begin with its own
    // settings and shape.
    RValue_SetReal(result, s.CreateGroup(s.m_groupDef));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupJoin) {
    (void)result;
    // Both arguments are groups, passed on in script order.
    if (CPhysicsWorld* w = World("physics_particle_group_join"))
        Particles(w).JoinGroups(ZoGetInt32(args, 0), ZoGetInt32(args, 1));
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupDelete) {
    (void)result;
    if (CPhysicsWorld* w = World("physics_particle_group_delete")) Particles(w).DestroyGroup(ZoGetInt32(args, 0));
}

// The group readings: 0 for a slot that holds no group.
#define ZV_GROUP_READING(Name, prefix, expression)                       \
    ZV_PARTICLE_BUILTIN(Name) {                                           \
        RValue_SetReal(result, -1.0);                                     \
        CPhysicsWorld* w = World(prefix);                                 \
        if (w == nullptr) return;                                         \
        const int32_t g = ZoGetInt32(args, 0);                            \
        const CPhysicsParticleSystem& s = Particles(w);                   \
        const float inv = 1.0f / w->m_pixelToMetre;                       \
        (void)inv;                                                        \
        const PhysicsParticleGroup* group = s.Group(g);                   \
        RValue_SetReal(result, group != nullptr ? (expression) : 0.0);    \
    }

// The expression is evaluated only when the group exists, which is what allows group-> in it. A
// missing world leaves -1, a missing group gives 0. Lengths and velocities are multiplied by inv
// to return to pixels: at a scale of 0.1, 5 metres reads as 50. Mass and inertia are returned as
// the particle system gives them, and angles are turned back into degrees.
ZV_GROUP_READING(F_PhysicsParticleGroupCount, "physics_particle_group_count", group->count)
ZV_GROUP_READING(F_PhysicsParticleGroupGetMass, "physics_particle_group_get_mass", s.GroupMass(g))
ZV_GROUP_READING(F_PhysicsParticleGroupGetInertia, "physics_particle_group_get_inertia", s.GroupInertia(g))
ZV_GROUP_READING(F_PhysicsParticleGroupGetCentreX, "physics_particle_group_get_centre_x", s.GroupCentre(g).x * inv)
ZV_GROUP_READING(F_PhysicsParticleGroupGetCentreY, "physics_particle_group_get_centre_y", s.GroupCentre(g).y * inv)
ZV_GROUP_READING(F_PhysicsParticleGroupGetVelX, "physics_particle_group_get_vel_x", s.GroupLinearVelocity(g).x * inv)
ZV_GROUP_READING(F_PhysicsParticleGroupGetVelY, "physics_particle_group_get_vel_y", s.GroupLinearVelocity(g).y * inv)
ZV_GROUP_READING(F_PhysicsParticleGroupGetAngVel, "physics_particle_group_get_x", s.GroupAngularVelocity(g) * kPhysicsRadToDeg)
ZV_GROUP_READING(F_PhysicsParticleGroupGetX, "physics_particle_group_get_x", group->transform.p.x * inv)
ZV_GROUP_READING(F_PhysicsParticleGroupGetY, "physics_particle_group_get_y", group->transform.p.y * inv)
ZV_GROUP_READING(F_PhysicsParticleGroupGetAngle, "physics_particle_group_get_angle",
                 std::atan2(group->transform.q.s, group->transform.q.c) * kPhysicsRadToDeg)
ZV_GROUP_READING(F_PhysicsParticleGetGroupFlags, "physics_particle_create", group->groupFlags)
#undef ZV_GROUP_READING

ZV_PARTICLE_BUILTIN(F_PhysicsParticleGroupGetData) {
    RValue_SetReal(result, -1.0);
    CPhysicsWorld* w = World("physics_particle_group_get_data");
    if (w == nullptr) return;
    const PhysicsParticleGroup* g = Particles(w).Group(ZoGetInt32(args, 0));
    // A group with first 40 and count 12 gives the range 40 to 52. A missing group gives -1 to -1,
    // an empty range, and WriteData still runs, so a missing buffer is reported either way.
    const int32_t first = g != nullptr ? g->first : -1, count = g != nullptr ? g->count : 0;
    WriteData(w, ZoGetInt32(args, 1), ZoGetUint32(args, 2), first, first + count);
}

ZV_PARTICLE_BUILTIN(F_PhysicsParticleSetGroupFlags) {
    (void)result;
    CPhysicsWorld* w = World("physics_particle_group_delete");
    if (w == nullptr) return;
    // The flags are written straight into the group and replace the old set; bits the script wants
    // to keep must be in the new value. An unknown group is ignored.
    if (PhysicsParticleGroup* g = Particles(w).Group(ZoGetInt32(args, 0))) g->groupFlags = ZoGetUint32(args, 1);
}

// The system settings.
#define ZV_SETTING_GET(Name, prefix, expression)                 \
    ZV_PARTICLE_BUILTIN(Name) {                                   \
        (void)args;                                               \
        RValue_SetReal(result, -1.0);                             \
        CPhysicsWorld* w = World(prefix);                         \
        if (w != nullptr) RValue_SetReal(result, (expression));   \
    }
// The statement runs only with a world and can use both w and args. It may itself be an if, as the
// radius setter shows, where a bad value leaves the old radius. The maximum count is raised to 0
// when negative, so -5 is stored as 0.
#define ZV_SETTING_SET(Name, prefix, statement)                  \
    ZV_PARTICLE_BUILTIN(Name) {                                   \
        (void)result;                                             \
        CPhysicsWorld* w = World(prefix);                         \
        if (w != nullptr) statement;                              \
    }

// Of these settings only the radius is a length, so it alone is divided by the scale: 0.5 metres
// at 0.1 reads as 5 pixels, undoing the multiplication in its setter. The others are returned as
// stored.
ZV_SETTING_GET(F_PhysicsParticleGetMaxCount, "physics_particle_max_count", Particles(w).m_maxCount)
ZV_SETTING_GET(F_PhysicsParticleGetRadius, "physics_particle_radius", Particles(w).m_radius / w->m_pixelToMetre)
ZV_SETTING_GET(F_PhysicsParticleGetDensity, "physics_particle_density", Particles(w).m_density)
ZV_SETTING_GET(F_PhysicsParticleGetDamping, "physics_particle_damping", Particles(w).m_damping)
ZV_SETTING_GET(F_PhysicsParticleGetGravityScale, "physics_particle_gravity_scale", Particles(w).m_gravityScale)
ZV_SETTING_SET(F_PhysicsParticleSetMaxCount, "physics_particle_set_max_count",
               Particles(w).m_maxCount = std::max(0, ZoGetInt32(args, 0)))
// A radius that is not positive would make the fills endless.
ZV_SETTING_SET(F_PhysicsParticleSetRadius, "physics_particle_set_radius",
               if (const float r = ZoGetFloat(args, 0) * w->m_pixelToMetre; r > 0.0f && std::isfinite(r)) Particles(w).m_radius = r)
ZV_SETTING_SET(F_PhysicsParticleSetDensity, "physics_particle_set_radius", Particles(w).m_density = ZoGetFloat(args, 0))
ZV_SETTING_SET(F_PhysicsParticleSetDamping, "physics_particle_set_damping", Particles(w).m_damping = ZoGetFloat(args, 0))
ZV_SETTING_SET(F_PhysicsParticleSetGravityScale, "physics_particle_set_gravity_scale",
               Particles(w).m_gravityScale = ZoGetFloat(args, 0))
#undef ZV_SETTING_GET
#undef ZV_SETTING_SET
#undef ZV_PARTICLE_BUILTIN

void Physics_AddParticleFunctions() {
    // The third entry must cover the highest args index a function reads, as the functions do not
    // look at the count they are given: physics_particle_group_begin reads up to 11 and has 12.
    static const BuiltinRegistration rows[] = {
        {"physics_particle_create", F_PhysicsParticleCreate, 8, 1},
        {"physics_particle_delete", F_PhysicsParticleDelete, 1, 1},
        {"physics_particle_delete_region_circle", F_PhysicsParticleDeleteRegionCircle, 3, 0},
        {"physics_particle_delete_region_box", F_PhysicsParticleDeleteRegionBox, 4, 0},
        {"physics_particle_delete_region_poly", F_PhysicsParticleDeleteRegionPoly, 1, 0},
        {"physics_particle_set_flags", F_PhysicsParticleSetFlags, 2, 0},
        {"physics_particle_set_category_flags", F_PhysicsParticleSetCategoryFlags, 2, 0},
        {"physics_particle_draw", F_PhysicsParticleDraw, 4, 1},
        {"physics_particle_draw_ext", F_PhysicsParticleDrawExt, 9, 1},
        {"physics_particle_count", F_PhysicsParticleCount, 0, 1},
        {"physics_particle_get_data", F_PhysicsParticleGetData, 2, 1},
        {"physics_particle_get_data_particle", F_PhysicsParticleGetDataParticle, 3, 1},
        {"physics_particle_group_begin", F_PhysicsParticleGroupBegin, 12, 1},
        {"physics_particle_group_circle", F_PhysicsParticleGroupCircle, 2, 1},
        {"physics_particle_group_box", F_PhysicsParticleGroupBox, 3, 1},
        {"physics_particle_group_polygon", F_PhysicsParticleGroupPolygon, 1, 1},
        {"physics_particle_group_add_point", F_PhysicsParticleGroupAddPoint, 3, 1},
        {"physics_particle_group_end", F_PhysicsParticleGroupEnd, 0, 1},
        {"physics_particle_group_join", F_PhysicsParticleGroupJoin, 2, 1},
        {"physics_particle_group_delete", F_PhysicsParticleGroupDelete, 1, 1},
        {"physics_particle_group_count", F_PhysicsParticleGroupCount, 1, 1},
        {"physics_particle_group_get_data", F_PhysicsParticleGroupGetData, 3, 1},
        {"physics_particle_group_get_mass", F_PhysicsParticleGroupGetMass, 1, 0},
        {"physics_particle_group_get_inertia", F_PhysicsParticleGroupGetInertia, 1, 0},
        {"physics_particle_group_get_centre_x", F_PhysicsParticleGroupGetCentreX, 1, 0},
        {"physics_particle_group_get_centre_y", F_PhysicsParticleGroupGetCentreY, 1, 0},
        {"physics_particle_group_get_vel_x", F_PhysicsParticleGroupGetVelX, 1, 0},
        {"physics_particle_group_get_vel_y", F_PhysicsParticleGroupGetVelY, 1, 0},
        {"physics_particle_group_get_ang_vel", F_PhysicsParticleGroupGetAngVel, 1, 0},
        {"physics_particle_group_get_x", F_PhysicsParticleGroupGetX, 1, 0},
        {"physics_particle_group_get_y", F_PhysicsParticleGroupGetY, 1, 0},
        {"physics_particle_group_get_angle", F_PhysicsParticleGroupGetAngle, 1, 0},
        {"physics_particle_set_group_flags", F_PhysicsParticleSetGroupFlags, 2, 0},
        {"physics_particle_get_group_flags", F_PhysicsParticleGetGroupFlags, 1, 0},
        {"physics_particle_get_max_count", F_PhysicsParticleGetMaxCount, 0, 0},
        {"physics_particle_get_radius", F_PhysicsParticleGetRadius, 0, 0},
        {"physics_particle_get_density", F_PhysicsParticleGetDensity, 0, 0},
        {"physics_particle_get_damping", F_PhysicsParticleGetDamping, 0, 0},
        {"physics_particle_get_gravity_scale", F_PhysicsParticleGetGravityScale, 0, 0},
        {"physics_particle_set_max_count", F_PhysicsParticleSetMaxCount, 1, 0},
        {"physics_particle_set_radius", F_PhysicsParticleSetRadius, 1, 0},
        {"physics_particle_set_density", F_PhysicsParticleSetDensity, 1, 0},
        {"physics_particle_set_damping", F_PhysicsParticleSetDamping, 1, 0},
        {"physics_particle_set_gravity_scale", F_PhysicsParticleSetGravityScale, 1, 0},
    };
    // The row count comes from the array itself, so a new row needs no other change here.
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
