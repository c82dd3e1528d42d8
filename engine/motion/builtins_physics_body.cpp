// The body built-ins on the calling instance: forces and impulses, mass,
// overlap tests, removing bound fixtures, per-fixture material and the
// outline of the body.
#include <box2d/b2_body.h>

#include "graphics/primitives.h"
#include "motion/builtins_motion.h"
#include "motion/builtins_physics_common.h"
#include "motion/physics_error.h"
#include "motion/physics_world.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "world/instance.h"
#include "world/instance_iterator.h"

using namespace builtins_physics_common;

namespace builtins_physics_body_detail {

// Script calls arrive at the F_ functions, which pass most of their work to shared helpers: Object
// and ObjectInWorld find the body and world or report what is missing, Apply handles pushes at a
// point, and GetMaterial and SetMaterial handle fixture values. Positions come in as room pixels
// and are multiplied by the world's m_pixelToMetre before the library sees them, while forces,
// masses and inertia go through unscaled. Physics_AddBodyFunctions ties each function to its
// script name.
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
constexpr const char* kNoWorld = "The current room does not have a physics world representation";

// The calling instance's body (reported when missing).
CPhysicsObject* Object(CInstance* self) {
    // A null self, an instance with no physics object and an object whose m_pBody is null all
    // count as having no body, so a caller that gets a pointer back may use m_pBody without
    // testing it again.
    CPhysicsObject* o = self != nullptr ? self->m_pPhysicsObject : nullptr;
    if (o == nullptr || o->m_pBody == nullptr) {
        Physics_Error("%s", kNoBody);
        return nullptr;
    }
    return o;
}

// Body and world, in that order of checks.
CPhysicsObject* ObjectInWorld(CInstance* self, CPhysicsWorld** world) {
    CPhysicsObject* o = Object(self);
    // The body is checked first, so with neither body nor world only the body message appears.
    // *world may be unset or null when this returns null, so callers test the returned object
    // before using it.
    if (o == nullptr) return nullptr;
    *world = CurrentWorld();
    if (*world == nullptr) {
        Physics_Error("%s", kNoWorld);
        return nullptr;
    }
    return o;
}

// The library asserts that vectors and scalars it is given are valid numbers.
bool Finite(std::initializer_list<float> values) {
    // Stops at the first NaN or infinity and hands back what Physics_Assert returns; callers go on
    // only when this function gives true.
    for (float v : values)
        if (!std::isfinite(v)) return Physics_Assert(L"b2IsValid(value)");
    return true;
}

// Force or impulse at a point, in world or body coordinates.
void Apply(CInstance* self, RValue* args, bool impulse, bool local) {
    CPhysicsWorld* w = nullptr;
    CPhysicsObject* o = ObjectInWorld(self, &w);
    if (o == nullptr) return;
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1), fx = ZoGetFloat(args, 2), fy = ZoGetFloat(args, 3);
    if (!Finite({x, y, fx, fy})) return;
    b2Body* b = o->m_pBody;
    // Only the point is scaled: with m_pixelToMetre at 0.1, an x of 320 becomes 32 metres, while
    // fx and fy are used as they are.
    b2Vec2 point(x * w->m_pixelToMetre, y * w->m_pixelToMetre), force(fx, fy);
    // Body coordinates are metres, so the point has to be scaled before this. GetWorldPoint turns
    // and shifts, GetWorldVector only turns: for a body at (10, 5) rotated by 90 degrees, local
    // point (1, 0) becomes (10, 6) and local force (2, 0) becomes (0, 2).
    if (local) {
        point = b->GetWorldPoint(point);
        force = b->GetWorldVector(force);
    }
    // An impulse changes the velocity at once, while a force is gathered and acts over the next
    // step. The final true wakes a sleeping body, which would otherwise ignore the push.
    if (impulse) b->ApplyLinearImpulse(force, point, true);
    else b->ApplyForce(force, point, true);
}

}  // namespace builtins_physics_body_detail

using namespace builtins_physics_body_detail;

void F_PhysicsApplyForce(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) { Apply(self, args, false, false); }
void F_PhysicsApplyImpulse(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) { Apply(self, args, true, false); }
void F_PhysicsApplyLocalForce(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) { Apply(self, args, false, true); }
void F_PhysicsApplyLocalImpulse(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Apply(self, args, true, true);
}

void F_PhysicsApplyAngularImpulse(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    CPhysicsWorld* w = nullptr;
    CPhysicsObject* o = ObjectInWorld(self, &w);
    const float v = ZoGetFloat(args, 0);
    // A value that is not finite is dropped without a report here, unlike in Apply, which goes
    // through Finite.
    if (o != nullptr && std::isfinite(v)) o->m_pBody->ApplyAngularImpulse(v, true);
}

void F_PhysicsApplyTorque(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    CPhysicsObject* o = Object(self);
    const float v = ZoGetFloat(args, 0);
    if (o != nullptr && std::isfinite(v)) o->m_pBody->ApplyTorque(v, true);
}

void F_PhysicsMassProperties(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    CPhysicsWorld* w = nullptr;
    CPhysicsObject* o = ObjectInWorld(self, &w);
    if (o == nullptr) return;
    b2MassData data;
    data.mass = ZoGetFloat(args, 0);
    // The centre is relative to the body origin. Inertia is not converted, so the script gives it
    // in the library's own units and about the body origin, not the centre of mass.
    data.center.Set(ZoGetFloat(args, 1) * w->m_pixelToMetre, ZoGetFloat(args, 2) * w->m_pixelToMetre);
    data.I = ZoGetFloat(args, 3);
    // The library asserts on an inertia that does not exceed the mass's share
    // about the centre; such a value (or a non-finite one) changes nothing.
    if (!Finite({data.mass, data.center.x, data.center.y, data.I})) return;
    // For mass 2 and a centre 0.5 metres from the origin, the mass's share is 2 * 0.25 = 0.5: an
    // inertia of 0.4 or 0.5 is refused, and 0.6 leaves 0.1 about the centre. Bodies that are not
    // dynamic skip the test, since the library ignores mass data for them.
    if (o->m_pBody->GetType() == b2_dynamicBody && data.mass > 0.0f && data.I > 0.0f &&
        data.I - data.mass * b2Dot(data.center, data.center) <= 0.0f)
        return;
    o->m_pBody->SetMassData(&data);
}

void F_PhysicsDrawDebug(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    CPhysicsWorld* w = CurrentWorld();
    // The world is fetched only to report its absence; an instance without a physics object draws
    // nothing and gets no report.
    if (w == nullptr) {
        Physics_Error("%s", kNoWorld);
        return;
    }
    // Outlines in the draw colour and alpha, at the 2-D depth.
    if (self != nullptr && self->m_pPhysicsObject != nullptr)
        self->m_pPhysicsObject->DrawDebug(GR_GetDrawColour());
}

void F_PhysicsTestOverlap(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    // Set before the checks, so a failed check and a plain miss both read as 0.
    RValue_SetReal(result, 0.0);
    if (Object(self) == nullptr) return;
    CPhysicsWorld* w = CurrentWorld();
    if (w == nullptr) {
        Physics_Error("%s", kNoWorld);
        return;
    }
    const float x = ZoGetFloat(args, 0) * w->m_pixelToMetre, y = ZoGetFloat(args, 1) * w->m_pixelToMetre;
    const float angle = ZoGetFloat(args, 2) * kPhysicsDegToRad;
    if (!Finite({x, y, angle})) return;
    InstanceIterator it;
    InstanceIterator_Begin(&it, ZoGetInt32(args, 3), self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        if (!i->IsLive()) continue;
        // The first hit settles the answer, so the remaining instances are not tested.
        if (w->TestOverlap(self, i, x, y, angle)) {
            RValue_SetReal(result, 1.0);
            return;
        }
    }
}

void F_PhysicsRemoveFixture(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    // This -1 survives when there is no world, or when no live instance with a physics object
    // matches the selector.
    RValue_SetReal(result, -1.0);
    if (CurrentWorld() == nullptr) {
        Physics_Error("Cannot bind a fixture if no physics world exists for the current room");
        return;
    }
    const int32_t id = ZoGetInt32(args, 1);
    InstanceIterator it;
    InstanceIterator_Begin(&it, ZoGetInt32(args, 0), self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        if (!i->IsLive() || i->m_pPhysicsObject == nullptr) continue;
        // The id is removed from each matching instance and the result is overwritten each time,
        // so the last one visited decides it: outcomes true, true, false leave 0.
        RValue_SetReal(result, i->m_pPhysicsObject->RemoveFixture(id) ? 1.0 : 0.0);
    }
}

namespace builtins_physics_body_detail {

enum class Material { Friction, Density, Restitution };

void GetMaterial(RValue* result, CInstance* self, RValue* args, Material m) {
    // Gives -1 without a body, 0 when no fixture has the id, else the value. A fixture whose
    // friction really is 0 reads the same as a missing one.
    RValue_SetReal(result, -1.0);
    CPhysicsObject* o = Object(self);
    if (o == nullptr) return;
    const b2Fixture* f = o->FindFixture(ZoGetInt32(args, 0));
    if (f == nullptr) {
        RValue_SetReal(result, 0.0);
        return;
    }
    const float v = m == Material::Friction ? f->GetFriction() : m == Material::Density ? f->GetDensity() : f->GetRestitution();
    RValue_SetReal(result, v);
}

void SetMaterial(RValue* result, CInstance* self, RValue* args, Material m) {
    CPhysicsObject* o = Object(self);
    if (o == nullptr) return;
    RValue_SetReal(result, 0.0);
    const int32_t id = ZoGetInt32(args, 0);
    const float v = ZoGetFloat(args, 1);
    if (o->FindFixture(id) == nullptr || !std::isfinite(v)) return;
    // Every library fixture of the binding (a chain has one per edge).
    for (const auto& [fixtureId, f] : o->m_fixtures) {
        if (fixtureId != id) continue;
        // The library mixes friction and restitution into a contact when the contact is made, so
        // bodies already touching keep the old values for that contact.
        if (m == Material::Friction) f->SetFriction(v);
        else if (m == Material::Restitution) f->SetRestitution(v);
        else if (v >= 0.0f) f->SetDensity(v);  // the library asserts on a negative density
    }
    // SetDensity leaves the body's mass alone, so mass, centre and inertia are recomputed here,
    // once after the loop. This also replaces values set earlier through physics_mass_properties.
    if (m == Material::Density && v >= 0.0f) o->m_pBody->ResetMassData();
}

}  // namespace builtins_physics_body_detail

void F_PhysicsGetFriction(RValue* r, CInstance* self, CInstance*, int32_t, RValue* args) { GetMaterial(r, self, args, Material::Friction); }
void F_PhysicsGetDensity(RValue* r, CInstance* self, CInstance*, int32_t, RValue* args) { GetMaterial(r, self, args, Material::Density); }
void F_PhysicsGetRestitution(RValue* r, CInstance* self, CInstance*, int32_t, RValue* args) {
    GetMaterial(r, self, args, Material::Restitution);
}
void F_PhysicsSetFriction(RValue* r, CInstance* self, CInstance*, int32_t, RValue* args) { SetMaterial(r, self, args, Material::Friction); }
void F_PhysicsSetDensity(RValue* r, CInstance* self, CInstance*, int32_t, RValue* args) { SetMaterial(r, self, args, Material::Density); }
void F_PhysicsSetRestitution(RValue* r, CInstance* self, CInstance*, int32_t, RValue* args) {
    SetMaterial(r, self, args, Material::Restitution);
}

void Physics_AddBodyFunctions() {
    // The third entry of a row equals the number of args its function reads, for example 4 for
    // args 0 to 3 in Apply. The functions ignore the count they are called with, so change this
    // number together with the indices.
    static const BuiltinRegistration rows[] = {
        {"physics_apply_force", F_PhysicsApplyForce, 4, 1},
        {"physics_apply_impulse", F_PhysicsApplyImpulse, 4, 1},
        {"physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1, 1},
        {"physics_apply_local_force", F_PhysicsApplyLocalForce, 4, 1},
        {"physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4, 1},
        {"physics_apply_torque", F_PhysicsApplyTorque, 1, 1},
        {"physics_mass_properties", F_PhysicsMassProperties, 4, 1},
        {"physics_draw_debug", F_PhysicsDrawDebug, 0, 1},
        {"physics_test_overlap", F_PhysicsTestOverlap, 4, 1},
        {"physics_remove_fixture", F_PhysicsRemoveFixture, 2, 1},
        {"physics_get_friction", F_PhysicsGetFriction, 1, 1},
        {"physics_get_density", F_PhysicsGetDensity, 1, 1},
        {"physics_get_restitution", F_PhysicsGetRestitution, 1, 1},
        {"physics_set_friction", F_PhysicsSetFriction, 2, 1},
        {"physics_set_density", F_PhysicsSetDensity, 2, 1},
        {"physics_set_restitution", F_PhysicsSetRestitution, 2, 1},
    };
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
