// The physics_joint_* built-ins: the creators check both instances, their
// bodies and the room's world in a fixed order, then call the world's
// creator; the value, motor and delete built-ins work on a joint by id.
#include "motion/builtins_motion.h"
#include "motion/builtins_physics_common.h"
#include "motion/physics_joint.h"
#include "motion/physics_world.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "world/instance.h"
#include "world/instance_iterator.h"

using namespace builtins_physics_common;

namespace builtins_physics_joint_detail {

// Each creator runs Prepare, which turns the first two script arguments into bodies and returns
// the world only when the checks pass, then hands the remaining arguments to the matching Create
// call and stores the id through SetId. Later calls find the joint again from that id with
// JointArg, except deletion, which goes through the current world. Prepare sets the result to -1
// first and SetId replaces it only with an id of 0 or more, so a creator that fails at any stage
// gives the script -1.
constexpr const char* kJointNoWorld = "The current room does not have a physics world representation";
constexpr const char* kJointMissing = "A joint does not exist";

// -1 self, -2 other, an object index the first live instance of it, else an instance id.
CInstance* FindInstance(int32_t which, CInstance* self, CInstance* other) {
    // self or other may itself be null here; the null is passed on and Prepare reports it as an
    // instance that was not found.
    if (which == -1) return self;
    if (which == -2) return other;
    // 0 to 99999 is searched as an object index, skipping instances that are not live. 100000 and
    // above go to the id map, and so do -3 and below.
    if (which >= 0 && which < 100000) {
        InstanceIterator it;
        InstanceIterator_Begin(&it, which, self, other, 0);
        for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it))
            if (i->IsLive()) return i;
        return nullptr;
    }
    return InstanceIdMap::Find(which);
}

// Needs a non-null instance, which Prepare makes sure of first. A missing physics object and a
// missing body both give null.
b2Body* BodyOf(CInstance* i) { return i->m_pPhysicsObject != nullptr ? i->m_pPhysicsObject->m_pBody : nullptr; }

// The checks every creator makes, in order; the world when the joint may be
// made (bodies in *a and *b), else null after the report.
CPhysicsWorld* Prepare(RValue* result, CInstance* self, CInstance* other, RValue* args, const char* noBody, b2Body** a,
                       b2Body** b, bool gear = false) {
    // Stored before the first check, so the returns below need not touch the result.
    RValue_SetReal(result, -1.0);
    CInstance* ia = FindInstance(ZoGetInt32(args, 0), self, other);
    if (ia == nullptr) {
        Physics_Error("Unable to find instance: %d", ZoGetInt32(args, 0));
        return nullptr;
    }
    CInstance* ib = FindInstance(ZoGetInt32(args, 1), self, other);
    if (ib == nullptr) {
        Physics_Error("Unable to find instance: %d", ZoGetInt32(args, 1));
        return nullptr;
    }
    *a = BodyOf(ia);
    *b = BodyOf(ib);
    // Fetched before the bodies are tested because it picks the message: without a world, a
    // missing body is reported as the missing world, otherwise with the caller's noBody text.
    CPhysicsWorld* world = CurrentWorld();
    if (*a == nullptr || *b == nullptr) {
        Physics_Error("%s", world != nullptr ? noBody : kJointNoWorld);
        return nullptr;
    }
    // Only the gear creator has joint ids in args 2 and 3; the others keep plain numbers there, so
    // the test depends on the flag. It comes before the world test, so an unknown joint is what
    // gets reported if both are missing.
    if (gear && (CPhysicsJoint::Find(static_cast<uint32_t>(ZoGetInt32(args, 2))) == nullptr ||
                 CPhysicsJoint::Find(static_cast<uint32_t>(ZoGetInt32(args, 3))) == nullptr)) {
        Physics_Error("%s", kJointMissing);
        return nullptr;
    }
    // Reached when both instances have bodies but the current room has no world.
    if (world == nullptr) {
        Physics_Error("%s", kJointNoWorld);
        return nullptr;
    }
    // Both bodies must live in the room's world.
    if ((*a)->GetWorld() != world->m_pWorld || (*b)->GetWorld() != world->m_pWorld) return nullptr;
    // Bodies from another world were turned away just above without a report, leaving -1. The
    // library needs both ends of a joint in the world that creates it.
    return world;
}

constexpr const char* kPulleyNoBody = "physics_joint_pulley_create: An instance does not have an associated physics representation";

// 0 is a usable id. A negative one from the world's creator is dropped, which keeps the -1 stored
// by Prepare.
void SetId(RValue* result, int32_t id) {
    if (id >= 0) RValue_SetReal(result, id);
}

float F(RValue* args, int32_t i) { return ZoGetFloat(args, i); }
bool B(RValue* args, int32_t i) { return ZoGetBool(args, i); }

// The lookup goes through CPhysicsJoint and not the current world, so the callers need no room
// check. The id is cast to unsigned, so -1 is looked up as 4294967295. Null means the report has
// been made and the caller just stops.
CPhysicsJoint* JointArg(RValue* args) {
    CPhysicsJoint* j = CPhysicsJoint::Find(static_cast<uint32_t>(ZoGetInt32(args, 0)));
    if (j == nullptr) Physics_Error("%s", kJointMissing);
    return j;
}

}  // namespace builtins_physics_joint_detail

using namespace builtins_physics_joint_detail;

void F_PhysicsJointDistanceCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    // Left uninitialised on purpose of the call below: Prepare may return before writing them, so
    // they may be read only when w is not null. The same holds in the other creators.
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args,
                               "physics_joint_distance_create: An instance does not have an associated physics representation", &a, &b);
    // Arguments 2 to 6 are passed in script order with no m_pixelToMetre applied here, in this
    // creator and the others.
    if (w != nullptr) SetId(result, w->CreateDistanceJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6)));
}

void F_PhysicsJointRopeCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args,
                               "physics_rope_distance_create: An instance does not have an associated physics representation", &a, &b);
    if (w != nullptr)
        SetId(result, w->CreateRopeJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), B(args, 7)));
}

void F_PhysicsJointRevoluteCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args,
                               "physics_joint_revolute_create: An instance does not have an associated physics representation", &a, &b);
    // The yes/no arguments sit between the numbers, at 6, 9 and 10, so each must keep its B or F:
    // reading a number through B would reduce it to true or false.
    if (w != nullptr)
        SetId(result, w->CreateRevoluteJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6), F(args, 7),
                                             F(args, 8), B(args, 9), B(args, 10)));
}

void F_PhysicsJointPrismaticCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args,
                               "physics_joint_prismatic_create: An instance does not have an associated physics representation", &a, &b);
    // Here the yes/no arguments are 8, 11 and 12; the rest from 2 to 10 are numbers.
    if (w != nullptr)
        SetId(result, w->CreatePrismaticJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                                              B(args, 8), F(args, 9), F(args, 10), B(args, 11), B(args, 12)));
}

void F_PhysicsJointPulleyCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args, kPulleyNoBody, &a, &b);
    if (w != nullptr)
        SetId(result, w->CreatePulleyJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                                           F(args, 8), F(args, 9), F(args, 10), B(args, 11)));
}

void F_PhysicsJointWheelCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args, kPulleyNoBody, &a, &b);
    if (w != nullptr)
        SetId(result, w->CreateWheelJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6), F(args, 7),
                                          F(args, 8), F(args, 9), F(args, 10), B(args, 11)));
}

void F_PhysicsJointGearCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    // The final true turns on the check of the two joint ids. They are cast below just as Prepare
    // casts them, so the ids handed on are the ones that were found.
    CPhysicsWorld* w = Prepare(result, self, other, args,
                               "physics_joint_gear_create: An instance does not have an associated physics representation", &a, &b, true);
    if (w != nullptr)
        SetId(result, w->CreateGearJoint(a, b, static_cast<uint32_t>(ZoGetInt32(args, 2)),
                                         static_cast<uint32_t>(ZoGetInt32(args, 3)), F(args, 4)));
}

void F_PhysicsJointWeldCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args, kPulleyNoBody, &a, &b);
    if (w != nullptr)
        SetId(result, w->CreateWeldJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), B(args, 7)));
}

void F_PhysicsJointFrictionCreate(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    b2Body *a, *b;
    CPhysicsWorld* w = Prepare(result, self, other, args, kPulleyNoBody, &a, &b);
    if (w != nullptr) SetId(result, w->CreateFrictionJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6)));
}

void F_PhysicsJointEnableMotor(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPhysicsJoint* j = JointArg(args)) j->EnableMotor(ZoGetBool(args, 1));
}

void F_PhysicsJointGetValue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The result is written only when the joint exists; for an unknown id it keeps what it held on
    // entry.
    if (CPhysicsJoint* j = JointArg(args)) RValue_SetReal(result, j->GetValue(ZoGetInt32(args, 1)));
}

void F_PhysicsJointSetValue(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPhysicsJoint* j = JointArg(args)) j->SetValue(ZoGetInt32(args, 1), ZoGetFloat(args, 2));
}

void F_PhysicsJointDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const uint32_t id = static_cast<uint32_t>(ZoGetInt32(args, 0));
    // Unlike the other calls that take an id, deletion needs the current room's world, and the id
    // is passed to it without a lookup here.
    CPhysicsWorld* w = CurrentWorld();
    if (w == nullptr) {
        Physics_Error("%s", kJointNoWorld);
        return;
    }
    w->DeleteJoint(id);
}

void Physics_AddJointFunctions() {
    // The third entry is the number of args read, the first two being the instances: 7 for the
    // distance joint, whose last index is 6. It has to grow with any argument added to a creator.
    static const BuiltinRegistration rows[] = {
        {"physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7, 1},
        {"physics_joint_rope_create", F_PhysicsJointRopeCreate, 8, 1},
        {"physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11, 1},
        {"physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13, 1},
        {"physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12, 1},
        {"physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12, 1},
        {"physics_joint_gear_create", F_PhysicsJointGearCreate, 5, 1},
        {"physics_joint_weld_create", F_PhysicsJointWeldCreate, 8, 1},
        {"physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7, 0},
        {"physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2, 1},
        {"physics_joint_get_value", F_PhysicsJointGetValue, 2, 1},
        {"physics_joint_set_value", F_PhysicsJointSetValue, 3, 1},
        {"physics_joint_delete", F_PhysicsJointDelete, 1, 1},
    };
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
