// The physics_world_* and physics_fixture_* built-ins (binding included):
// each reads its arguments, checks the room, world and fixture, and calls
// the world or the fixture record.
#include "motion/builtins_motion.h"
#include "motion/builtins_physics_common.h"
#include "motion/physics_fixture.h"
#include "motion/physics_world.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "world/instance.h"
#include "world/instance_iterator.h"

using namespace builtins_physics_common;

namespace builtins_physics_detail {

// The fixture named by argument 0, or null after the report.
CPhysicsFixture* FixtureArg(RValue* args) {
    // The id is read as signed and then converted, so -1 is looked up as 4294967295.
    // F_PhysicsFixtureDelete converts in the same way, which keeps both talking about the same id.
    CPhysicsFixture* f = CPhysicsFixture::Find(static_cast<uint32_t>(ZoGetInt32(args, 0)));
    // The report is made here, so callers simply return on null; a second message there would be a
    // duplicate.
    if (f == nullptr) Physics_Error("The physics fixture does not exist");
    return f;
}

// The room's world for the shape built-ins, which need its scale.
CPhysicsWorld* ShapeWorld() {
    CPhysicsWorld* world = CurrentWorld();
    // Like FixtureArg, this reports before returning null, so the shape built-ins only need to
    // test the pointer.
    if (world == nullptr) Physics_Error("The current room does not have a physics world representation");
    return world;
}

// The world for the world settings: the room message first, then the world one.
CPhysicsWorld* SettingsWorld() {
    // With no room the function leaves after one message, so the world message is kept for a room
    // that has no world.
    if (!HasRoom()) {
        Physics_Error("No room is available to create a physics world for");
        return nullptr;
    }
    CPhysicsWorld* world = CurrentWorld();
    if (world == nullptr) Physics_Error("The current room does not have a physics world representation");
    return world;
}

// Shared by the plain and the extended bind. Argument 0 names the fixture and argument 1 the
// instances; ox and oy come as parameters because only the extended form has them among its
// arguments.
void Bind(RValue* result, CInstance* self, CInstance* other, RValue* args, float ox, float oy) {
    // Set before any check, so a missing fixture, a missing world and a search that binds nothing
    // all leave -1.
    RValue_SetReal(result, -1.0);
    CPhysicsFixture* f = FixtureArg(args);
    if (f == nullptr) return;
    // Looked up after the fixture, so a call that lacks both reports only the fixture.
    CPhysicsWorld* world = CurrentWorld();
    if (world == nullptr) {
        Physics_Error("Cannot bind a fixture if no physics world exists for the current room");
        return;
    }
    InstanceIterator it;
    // Argument 1 can select more than one instance, and self and other are passed along with it
    // for the iterator to use.
    InstanceIterator_Begin(&it, ZoGetInt32(args, 1), self, other, 0);
    // The step to the next instance sits in the loop header, so it still happens when the body
    // skips an instance with continue.
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        if (!i->IsLive()) continue;
        // The offsets are passed as given; unlike the shape built-ins, nothing here multiplies
        // them by m_pixelToMetre.
        const int32_t id = world->BindFixture(f, i, ox, oy);
        // One result serves the whole loop, so the last successful bind wins and a negative id
        // does not overwrite an earlier one: 4, -1, 6 answers 6, and 4, -1 answers 4.
        if (id >= 0) RValue_SetReal(result, id);
    }
}

}  // namespace builtins_physics_detail

using namespace builtins_physics_detail;

// ---- World ----

void F_PhysicsWorldCreate(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const float scale = ZoGetFloat(args, 0);
    // Tested before the scale, so a call without a room is reported even when its scale is
    // unusable. With a room, an unusable scale ends the call without a message.
    if (!HasRoom()) {
        Physics_Error("No room is available to create a physics world for");
        return;
    }
    // A scale that is not a positive finite number would put every body at
    // infinity or divide by zero on the way back.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    // The scale is positive and finite from here on. The negated comparison above also turns away
    // NaN, since NaN > 0 is false.
    World_Create(scale);
}

void F_PhysicsWorldGravity(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1);
    // SettingsWorld runs in the initialiser, so a missing room or world is reported before the
    // values are tested. If either value is infinite or NaN the old gravity is kept, with no
    // message.
    if (CPhysicsWorld* w = SettingsWorld(); w != nullptr && std::isfinite(x) && std::isfinite(y)) w->SetGravity(x, y);
}

void F_PhysicsWorldUpdateSpeed(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t speed = ZoGetInt32(args, 0);
    // Stored directly in the world with no range check, so whatever reads m_updateSpeed has to
    // cope with zero or a negative number.
    if (CPhysicsWorld* w = SettingsWorld(); w != nullptr) w->m_updateSpeed = speed;
}

void F_PhysicsWorldUpdateIterations(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t iterations = ZoGetInt32(args, 0);
    // Also stored as given; zero and negative counts are not filtered here.
    if (CPhysicsWorld* w = SettingsWorld(); w != nullptr) w->m_iterations = iterations;
}

void F_PhysicsWorldDrawDebug(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Read as unsigned so that all 32 bits can be used as flags, the top one included.
    const uint32_t flags = ZoGetUint32(args, 0);
    CPhysicsWorld* w = CurrentWorld();
    if (w == nullptr) {
        Physics_Error("The current room does not have a physics world representation");
        return;
    }
    w->DrawDebug(flags);
}

void F_PhysicsPauseEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const bool pause = ZoGetBool(args, 0);
    CPhysicsWorld* w = CurrentWorld();
    if (w == nullptr) {
        Physics_Error("physics_pause_enable() The current room does not have a physics world representation");
        return;
    }
    // Only the flag is changed here: true sets the pause and a later call with false lifts it.
    w->m_paused = pause;
}

// ---- Fixture definitions ----

void F_PhysicsFixtureCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    // The id is stored as a real and comes back through FixtureArg in later calls. Create needs no
    // room or world; those are checked by the shape setters that convert lengths and by the bind.
    RValue_SetReal(result, CPhysicsFixture::Create()->m_id);
}

// The value is read only after the fixture is found, and action refers to it as v, so that name
// must stay. Its type follows the reader. The cast to void keeps the compiler quiet in rows whose
// action does not use v.
#define ZV_FIXTURE_SETTER(Name, read, action)                                   \
    void Name(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {         \
        CPhysicsFixture* f = FixtureArg(args);                                  \
        if (f == nullptr) return;                                               \
        const auto v = read;                                                    \
        (void)v;                                                                \
        action;                                                                 \
    }

// Rows that read 0 take nothing but the fixture, so kinematic can be switched on here but not off.
// Density, restitution, friction and the sensor flag go into m_def, while kinematic, awake and the
// two dampings are fields of the record itself. None of the values is range-checked in these rows.
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetKinematic, 0, f->m_kinematic = true)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetAwake, ZoGetBool(args, 1), f->m_awake = v)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetDensity, ZoGetFloat(args, 1), f->m_def.density = v)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetRestitution, ZoGetFloat(args, 1), f->m_def.restitution = v)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetFriction, ZoGetFloat(args, 1), f->m_def.friction = v)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetCollisionGroup, ZoGetInt32(args, 1), f->SetCollisionGroup(v))
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetSensor, ZoGetBool(args, 1), f->m_def.isSensor = v)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetLinearDamping, ZoGetFloat(args, 1), f->m_linearDamping = v)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetAngularDamping, ZoGetFloat(args, 1), f->m_angularDamping = v)
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetPolygonShape, 0, f->SetPolygonShape())
ZV_FIXTURE_SETTER(F_PhysicsFixtureSetChainShape, ZoGetBool(args, 1), f->SetChainShape(v))
#undef ZV_FIXTURE_SETTER

void F_PhysicsFixtureSetCircleShape(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CPhysicsFixture* f = FixtureArg(args);
    // The world is asked for only when the fixture was found, so one call gives at most one
    // message from these checks.
    CPhysicsWorld* w = f != nullptr ? ShapeWorld() : nullptr;
    // Lengths are converted with the scale of the current world at this moment, which is why the
    // world must exist before the shape is set. With m_pixelToMetre at 0.5, a radius of 32 is
    // passed on as 16.
    if (w != nullptr) f->SetCircleShape(ZoGetFloat(args, 1) * w->m_pixelToMetre);
}

void F_PhysicsFixtureSetBoxShape(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CPhysicsFixture* f = FixtureArg(args);
    CPhysicsWorld* w = f != nullptr ? ShapeWorld() : nullptr;
    // Both sizes are converted by the same factor: 16 and 8 at a factor of 0.5 become 8 and 4.
    if (w != nullptr) f->SetBoxShape(ZoGetFloat(args, 1) * w->m_pixelToMetre, ZoGetFloat(args, 2) * w->m_pixelToMetre);
}

void F_PhysicsFixtureSetEdgeShape(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CPhysicsFixture* f = FixtureArg(args);
    CPhysicsWorld* w = f != nullptr ? ShapeWorld() : nullptr;
    if (w == nullptr) return;
    // One factor for both coordinates of both ends, so the edge keeps its direction when
    // converted.
    const float k = w->m_pixelToMetre;
    f->SetEdgeShape(ZoGetFloat(args, 1) * k, ZoGetFloat(args, 2) * k, ZoGetFloat(args, 3) * k, ZoGetFloat(args, 4) * k);
}

void F_PhysicsFixtureAddPoint(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CPhysicsFixture* f = FixtureArg(args);
    CPhysicsWorld* w = f != nullptr ? ShapeWorld() : nullptr;
    if (w == nullptr) return;
    const float k = w->m_pixelToMetre;
    // AddPoint answers a single false for whatever it refuses, so the message lists all the
    // conditions together. The point is converted first, so AddPoint works in the world's units.
    if (!f->AddPoint(ZoGetFloat(args, 1) * k, ZoGetFloat(args, 2) * k))
        Physics_Error("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
}

void F_PhysicsFixtureBind(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    // The two-argument form is the extended one with zero offsets.
    Bind(result, self, other, args, 0.0f, 0.0f);
}

void F_PhysicsFixtureBindExt(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    // The offsets are read before Bind checks the fixture, and they are the reason this row is
    // registered with 4 arguments.
    Bind(result, self, other, args, ZoGetFloat(args, 2), ZoGetFloat(args, 3));
}

void F_PhysicsFixtureDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Does not go through FixtureArg, so an id with no fixture gets no message from this function.
    CPhysicsFixture::Delete(static_cast<uint32_t>(ZoGetInt32(args, 0)));
}

// The entry point for all the physics built-ins: its own table of world and fixture rows first,
// then the body, joint and particle groups, which add theirs through separate calls.
void InitPhysicsFunctions() {
    // The counts include the fixture id: set_kinematic and set_polygon_shape need nothing else and
    // say 1, while set_edge_shape reads four coordinates after it and says 5.
    static const BuiltinRegistration rows[] = {
        {"physics_world_create", F_PhysicsWorldCreate, 1, 1},
        {"physics_world_gravity", F_PhysicsWorldGravity, 2, 1},
        {"physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1, 1},
        {"physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1, 1},
        {"physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1, 1},
        {"physics_pause_enable", F_PhysicsPauseEnable, 1, 1},
        {"physics_fixture_create", F_PhysicsFixtureCreate, 0, 1},
        {"physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1, 1},
        {"physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2, 1},
        {"physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2, 1},
        {"physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2, 1},
        {"physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2, 1},
        {"physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2, 1},
        {"physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2, 1},
        {"physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2, 1},
        {"physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2, 1},
        {"physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2, 1},
        {"physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3, 1},
        {"physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5, 1},
        {"physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1, 1},
        {"physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2, 1},
        {"physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3, 1},
        {"physics_fixture_bind", F_PhysicsFixtureBind, 2, 1},
        {"physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4, 1},
        {"physics_fixture_delete", F_PhysicsFixtureDelete, 1, 1},
    };
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
    // Dropping one of these three calls would leave that group's names out of this registration.
    Physics_AddBodyFunctions();
    Physics_AddJointFunctions();
    Physics_AddParticleFunctions();
}
