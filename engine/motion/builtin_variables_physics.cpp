// Instance built-in variables of the physics body (phy_*): positions and
// velocities in pixels and degrees over a body held in metres and radians.
#include <cmath>

#include "world/instance.h"
#include "script/value/rvalue.h"
#include "motion/physics_world.h"
#include "room/room.h"
#include "gamedata/general_info.h"
#include "world/object_kinds.h"
#include "world/game_state.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/builtin_variables_convert.h"
#include "world/builtin_variables_instance.h"
#include "script/vm/runtime_error.h"

namespace builtin_variables_physics_detail {

// Serves the phy_* variables of an instance by reading or changing its physics body, converting
// units on the way. Three macros produce the accessors: getters that need the body alone, getters
// that also need the room's world for its scale, and setters that run their checks and then one
// action. Dividing by m_pixelToMetre turns metres into pixels and multiplying turns them back. A
// getter with nothing to read answers undefined and still returns true, while a setter that fails
// its checks reports an error and returns false. The registration function at the end ties each
// script name to its accessors.
constexpr double kRadToDeg = 57.295776;

// Null covers both a missing room and a room without a physics world, so callers have one pointer
// to test.
CPhysicsWorld* World() {
    CRoom* room = g_RunRoom;
    return room != nullptr ? room->m_pPhysicsWorld : nullptr;
}

// An instance may have no physics object, or an object without a body; both come back as null. The
// instance itself must not be null.
b2Body* Body(CInstance* self) {
    return self->m_pPhysicsObject != nullptr ? self->m_pPhysicsObject->m_pBody : nullptr;
}

// Negative, infinite and NaN values all become 0, so writing -0.5 switches damping off. Box2D
// divides velocity by one plus time step times damping, and a negative value there would speed the
// body up.
float Damping(float v) { return std::isfinite(v) && v >= 0.0f ? v : 0.0f; }

// The step rate: the frame timer's rate for new-format games, else the room's speed.
float StepRate() {
    // The rate links velocities per second to speeds per step. The 0 for a missing room does not
    // reach a scaled getter, which has already answered undefined because there is no world
    // either.
    if (g_GeneralInfo.newFormat) return static_cast<float>(g_RunnerGlobals.m_frameTimer.GetFPS());
    CRoom* room = g_RunRoom;
    return room != nullptr ? static_cast<float>(room->m_speed) : 0.0f;
}

// Returning true from here lets a getter write its answer and report success in a single return
// statement.
bool Real(RValue* out, double d) {
    RValue_SetReal(out, d);
    return true;
}

// The return value is the same as for a real answer, so a caller can tell the two apart only by
// looking at the value.
bool Undefined(RValue* out) {
    RValue_Release(out);
    return true;
}

// The checks before a physics property is written; false after the report.
bool CanSet(CInstance* self, bool needsWorld) {
    // The setters that convert pixels pass needsWorld as true, because they need the world's
    // scale. This test comes first, so when both world and body are missing, the room is what gets
    // reported.
    if (needsWorld && World() == nullptr) {
        VM_Error("Can not set any physics properties as physics has not been in this room.");
        return false;
    }
    // This covers every setter, including those that skip the world test, since each action works
    // on the body or its object.
    if (Body(self) == nullptr) {
        VM_Error("Can not set the physics property for object \"%s\", as physics have not been enabled for this object.",
                 Object_GetName(self->i_objindex));
        return false;
    }
    return true;
}

}  // namespace builtin_variables_physics_detail

// Getter over the body alone; undefined without a physics object.
#define ZV_BODY_GETTER(Name, expression)                                              \
    bool GV_##Name(CInstance* self, uint32_t, RValue* out) {                          \
        b2Body* body = builtin_variables_physics_detail::Body(self);             \
        if (body == nullptr) return builtin_variables_physics_detail::Undefined(out); \
        return builtin_variables_physics_detail::Real(out, (expression));             \
    }
// Getter that also needs the world's scale (`scale`) and the step rate (`k`).
#define ZV_SCALED_GETTER(Name, expression)                                                         \
    bool GV_##Name(CInstance* self, uint32_t, RValue* out) {                                       \
        b2Body* body = builtin_variables_physics_detail::Body(self);                          \
        CPhysicsWorld* world = builtin_variables_physics_detail::World();                          \
        if (body == nullptr || world == nullptr) return builtin_variables_physics_detail::Undefined(out); \
        const float scale = world->m_pixelToMetre;                                                 \
        const float k = builtin_variables_physics_detail::StepRate();                              \
        (void)k;                                                                                   \
        return builtin_variables_physics_detail::Real(out, (expression));                          \
    }
// Setter: checks, then the action with `body`, `object`, `scale`, `k` and `v` (the single).
#define ZV_SETTER(Name, needsWorld, action)                                                         \
    bool SV_##Name(CInstance* self, uint32_t, RValue* value) {                                     \
        if (!builtin_variables_physics_detail::CanSet(self, needsWorld)) return false;             \
        CPhysicsObject* object = self->m_pPhysicsObject;                                           \
        b2Body* body = object->m_pBody;                                                            \
        if (body == nullptr) return false;                                                         \
        CPhysicsWorld* world = builtin_variables_physics_detail::World();                          \
        const float scale = world != nullptr ? world->m_pixelToMetre : 1.0f;                       \
        const float k = builtin_variables_physics_detail::StepRate();                              \
        const double d = builtin_convert::Number(value);                                           \
        const float v = static_cast<float>(d);                                                     \
        (void)body, (void)scale, (void)k, (void)d, (void)v;                                        \
        action;                                                                                    \
        return true;                                                                               \
    }

// In this block a vector is written one axis at a time: the other component is read back from the
// body and passed along unchanged. With a scale of 0.1, a body at x 3.2 metres reads as 32 pixels,
// and writing 50 places it at 5.0 metres. Rotation and angular velocity are multiplied by
// kRadToDeg when read, but a written value goes to the physics object as given. The on/off
// properties count anything above 0.5 as on, so 0.5 itself is off.
ZV_BODY_GETTER(PhyRotation, body->GetAngle() * builtin_variables_physics_detail::kRadToDeg)
ZV_SETTER(PhyRotation, false, object->SetRotation(v))
ZV_SCALED_GETTER(PhyPositionX, body->GetPosition().x / scale)
ZV_SETTER(PhyPositionX, true, object->SetPosition(v * scale, body->GetPosition().y))
ZV_SCALED_GETTER(PhyPositionY, body->GetPosition().y / scale)
ZV_SETTER(PhyPositionY, true, object->SetPosition(body->GetPosition().x, v * scale))
ZV_BODY_GETTER(PhyAngularVelocity, body->GetAngularVelocity() * builtin_variables_physics_detail::kRadToDeg)
ZV_SETTER(PhyAngularVelocity, false, object->SetAngularVelocity(v))
ZV_SCALED_GETTER(PhyLinearVelocityX, body->GetLinearVelocity().x / scale)
ZV_SETTER(PhyLinearVelocityX, true, object->SetLinearVelocity(v * scale, body->GetLinearVelocity().y))
ZV_SCALED_GETTER(PhyLinearVelocityY, body->GetLinearVelocity().y / scale)
ZV_SETTER(PhyLinearVelocityY, true, object->SetLinearVelocity(body->GetLinearVelocity().x, v * scale))
ZV_SCALED_GETTER(PhySpeedX, body->GetLinearVelocity().x / scale / k)
ZV_SETTER(PhySpeedX, true, object->SetLinearVelocity(v * scale * k, body->GetLinearVelocity().y))
ZV_SCALED_GETTER(PhySpeedY, body->GetLinearVelocity().y / scale / k)
ZV_SETTER(PhySpeedY, true, object->SetLinearVelocity(body->GetLinearVelocity().x, v * scale * k))
ZV_BODY_GETTER(PhyAngularDamping, body->GetAngularDamping())
ZV_SETTER(PhyAngularDamping, false, body->SetAngularDamping(builtin_variables_physics_detail::Damping(v)))
ZV_BODY_GETTER(PhyLinearDamping, body->GetLinearDamping())
ZV_SETTER(PhyLinearDamping, false, body->SetLinearDamping(builtin_variables_physics_detail::Damping(v)))
ZV_BODY_GETTER(PhyBullet, body->IsBullet() ? 1 : 0)
ZV_SETTER(PhyBullet, false, body->SetBullet(d > 0.5))
ZV_BODY_GETTER(PhyFixedRotation, body->IsFixedRotation() ? 1 : 0)
ZV_SETTER(PhyFixedRotation, false, body->SetFixedRotation(d > 0.5))
ZV_BODY_GETTER(PhyActive, body->IsEnabled() ? 1 : 0)
ZV_SETTER(PhyActive, false, body->SetEnabled(d > 0.5))
ZV_BODY_GETTER(PhyMass, body->GetMass())
// Box2D's inertia is already about the body origin.
ZV_BODY_GETTER(PhyInertia, body->GetInertia())
ZV_SCALED_GETTER(PhyComX, body->GetWorldCenter().x / scale)
ZV_SCALED_GETTER(PhyComY, body->GetWorldCenter().y / scale)
ZV_SCALED_GETTER(PhySpeed, std::sqrt(std::pow(body->GetLinearVelocity().x / (scale * k), 2.0f) +
                                     std::pow(body->GetLinearVelocity().y / (scale * k), 2.0f)))
ZV_BODY_GETTER(PhyDynamic, body->GetType() == b2_dynamicBody ? 1 : 0)
ZV_BODY_GETTER(PhyKinematic, body->GetType() == b2_kinematicBody ? 1 : 0)
ZV_BODY_GETTER(PhySleeping, body->IsAwake() ? 0 : 1)
ZV_SCALED_GETTER(PhyPositionXPrevious, self->m_pPhysicsObject->m_prevX / scale)
ZV_SCALED_GETTER(PhyPositionYPrevious, self->m_pPhysicsObject->m_prevY / scale)

#undef ZV_BODY_GETTER
#undef ZV_SCALED_GETTER
#undef ZV_SETTER

// ---- The contact being reported: these need only the room's world ----

bool GV_PhyCollisionPoints(CInstance* self, uint32_t, RValue* out) {
    CPhysicsWorld* world = builtin_variables_physics_detail::World();
    if (world == nullptr) return builtin_variables_physics_detail::Undefined(out);
    // The instance needs no body for this; the world is asked directly, and a missing world is the
    // one case that answers undefined.
    return builtin_variables_physics_detail::Real(out, world->GetCollisionPointCount(self));
}

namespace builtin_variables_physics_detail {

// Contact point or normal `index`; the result stays as it was when there is none.
bool ContactPart(CInstance* self, uint32_t index, RValue* out, bool normal, bool wantY) {
    CPhysicsWorld* world = World();
    if (world == nullptr) return Undefined(out);
    float x = 0.0f, y = 0.0f;
    // No range check is made on the index here; whether the lookup found something decides what
    // happens next.
    const int32_t i = static_cast<int32_t>(index);
    const bool found = normal ? world->GetCollisionNormal(self, i, &x, &y) : world->GetCollisionPoint(self, i, &x, &y);
    // A failed lookup still returns true, so the caller sees success with its old value in place.
    // The coordinates are passed on as the world delivers them, with no scaling at this point.
    if (found) RValue_SetReal(out, wantY ? y : x);
    return true;
}

}  // namespace builtin_variables_physics_detail

// The two flags choose the quantity and the axis: false, false is the x of a contact point and
// true, true is the y of a normal. The four getters differ in nothing else.
bool GV_PhyCollisionX(CInstance* self, uint32_t index, RValue* out) {
    return builtin_variables_physics_detail::ContactPart(self, index, out, false, false);
}

bool GV_PhyCollisionY(CInstance* self, uint32_t index, RValue* out) {
    return builtin_variables_physics_detail::ContactPart(self, index, out, false, true);
}

bool GV_PhyColNormalX(CInstance* self, uint32_t index, RValue* out) {
    return builtin_variables_physics_detail::ContactPart(self, index, out, true, false);
}

bool GV_PhyColNormalY(CInstance* self, uint32_t index, RValue* out) {
    return builtin_variables_physics_detail::ContactPart(self, index, out, true, true);
}

// The last argument is true for the rows that have a setter and false for those that pass a null
// one; keep the two in step when adding a row.
void InstanceBuiltins_RegisterPhysicsRows() {
    BuiltInVariable_Add("phy_rotation", GV_PhyRotation, SV_PhyRotation, true);
    BuiltInVariable_Add("phy_position_x", GV_PhyPositionX, SV_PhyPositionX, true);
    BuiltInVariable_Add("phy_position_y", GV_PhyPositionY, SV_PhyPositionY, true);
    BuiltInVariable_Add("phy_angular_velocity", GV_PhyAngularVelocity, SV_PhyAngularVelocity, true);
    // Linear velocity is in pixels per second, while phy_speed_x and phy_speed_y are in pixels per
    // step. At scale 0.1 and 60 steps a second, a body moving at 6 metres per second reads 60 here
    // and 1 there. Both pairs write the same body velocity, so the later write wins.
    BuiltInVariable_Add("phy_linear_velocity_x", GV_PhyLinearVelocityX, SV_PhyLinearVelocityX, true);
    BuiltInVariable_Add("phy_linear_velocity_y", GV_PhyLinearVelocityY, SV_PhyLinearVelocityY, true);
    BuiltInVariable_Add("phy_speed_x", GV_PhySpeedX, SV_PhySpeedX, true);
    BuiltInVariable_Add("phy_speed_y", GV_PhySpeedY, SV_PhySpeedY, true);
    BuiltInVariable_Add("phy_angular_damping", GV_PhyAngularDamping, SV_PhyAngularDamping, true);
    BuiltInVariable_Add("phy_linear_damping", GV_PhyLinearDamping, SV_PhyLinearDamping, true);
    // A bullet body gets Box2D's continuous collision checks against other moving bodies too,
    // which keeps fast small bodies from passing through them at extra cost.
    BuiltInVariable_Add("phy_bullet", GV_PhyBullet, SV_PhyBullet, true);
    // Box2D sets the angular velocity to zero and recomputes the mass data when this flag changes,
    // so phy_angular_velocity and phy_inertia can read differently afterwards.
    BuiltInVariable_Add("phy_fixed_rotation", GV_PhyFixedRotation, SV_PhyFixedRotation, true);
    // A disabled body keeps its fixtures but neither moves nor collides until it is enabled again.
    BuiltInVariable_Add("phy_active", GV_PhyActive, SV_PhyActive, true);
    BuiltInVariable_Add("phy_mass", GV_PhyMass, nullptr, false);
    BuiltInVariable_Add("phy_inertia", GV_PhyInertia, nullptr, false);
    // The centre of mass is in room pixels and differs from phy_position_x and phy_position_y when
    // the fixtures are not balanced around the body's origin.
    BuiltInVariable_Add("phy_com_x", GV_PhyComX, nullptr, false);
    BuiltInVariable_Add("phy_com_y", GV_PhyComY, nullptr, false);
    // This is the length of the two per-step speeds: 3 along x and 4 along y read as 5. It carries
    // no direction and is never negative.
    BuiltInVariable_Add("phy_speed", GV_PhySpeed, nullptr, false);
    BuiltInVariable_Add("phy_dynamic", GV_PhyDynamic, nullptr, false);
    BuiltInVariable_Add("phy_kinematic", GV_PhyKinematic, nullptr, false);
    BuiltInVariable_Add("phy_sleeping", GV_PhySleeping, nullptr, false);
    // The previous position comes from the physics object's own m_prevX and m_prevY, not from the
    // Box2D body, and is scaled to pixels like the current one.
    BuiltInVariable_Add("phy_position_xprevious", GV_PhyPositionXPrevious, nullptr, false);
    BuiltInVariable_Add("phy_position_yprevious", GV_PhyPositionYPrevious, nullptr, false);
    BuiltInVariable_Add("phy_collision_points", GV_PhyCollisionPoints, nullptr, false);
    // The last four rows use the array index that the other getters ignore; phy_collision_points
    // tells how many contact points there are.
    BuiltInVariable_Add("phy_collision_x", GV_PhyCollisionX, nullptr, false);
    BuiltInVariable_Add("phy_collision_y", GV_PhyCollisionY, nullptr, false);
    BuiltInVariable_Add("phy_col_normal_x", GV_PhyColNormalX, nullptr, false);
    BuiltInVariable_Add("phy_col_normal_y", GV_PhyColNormalY, nullptr, false);
}
