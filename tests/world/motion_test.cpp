// Instance motion: speed/direction against the components, snapping, the
// direction wrap, friction and gravity, the per-step move, alarms and the
// no-change guard of the setters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "world/instance.h"
#include "world/builtin_variables_instance.h"
#include "world/collision_tree.h"
#include "world/instance_copy.h"
#include "world/instance_motion.h"
#include "world/instance_save.h"
#include "world/variable_access.h"
#include "gamedata/options_chunk.h"
#include "script/value/value_serialise.h"
#include "script/vm/builtin_variables.h"

namespace {

// Object index -1 gives the instance no object kind, so these tests need no object table. The
// caller owns the instance, and destroying it also takes it out of the collision lists.
std::unique_ptr<CInstance> MakeInstance(float x = 0.0f, float y = 0.0f) {
    return std::make_unique<CInstance>(0, -1, false, x, y);
}

TEST(MotionTest, ComponentsToSpeedAndDirection) {
    struct Case {
        float h, v, direction, speed;
    };
    // Vertical speed grows downward while directions turn counter-clockwise, so h 0, v 3 is 270
    // degrees and (3, -4) is 53.13. For (2, 2) the angle is 360 - 45 = 315 and the speed is the
    // root of 8. In the last row the raw angle is about -0.00005 degrees, or 359.99995 after
    // wrapping, which is close enough to 360 to become 0.
    const Case cases[] = {
        {0.0f, 3.0f, 270.0f, 3.0f},   {0.0f, 0.0f, 0.0f, 0.0f},     {3.0f, -4.0f, 53.130100f, 5.0f},
        {0.0f, -2.0f, 90.0f, 2.0f},   {-1.0f, 0.0f, 180.0f, 1.0f},  {2.0f, 2.0f, 315.0f, 2.828427f},
        // A direction within 0.0001 of 360 snaps and wraps to 0.
        {1.0f, 8.7e-7f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        auto a = MakeInstance();
        // Writing through the accessors bypasses the setters, so speed and direction have to be
        // worked out by the explicit call below.
        a->i_hspeed() = c.h;
        a->i_vspeed() = c.v;
        CInstance_Compute_SpeedDirection(a.get());
        EXPECT_NEAR(a->i_direction(), c.direction, 1e-4) << c.h << "," << c.v;
        EXPECT_NEAR(a->i_speed(), c.speed, 1e-5) << c.h << "," << c.v;
        // The setters reach the same state.
        auto b = MakeInstance();
        // Vertical goes first here, so the result may depend only on the final pair and not on the
        // order of the calls. In the row (0, 3) the second call passes a value already held and
        // must leave the 270 from the first one alone.
        b->SetVspeed(c.v);
        b->SetHspeed(c.h);
        EXPECT_NEAR(b->i_direction(), c.direction, 1e-4) << c.h << "," << c.v;
        EXPECT_NEAR(b->i_speed(), c.speed, 1e-5) << c.h << "," << c.v;
    }
    auto exact = MakeInstance();
    exact->i_hspeed() = 3.0f;
    exact->i_vspeed() = -4.0f;
    CInstance_Compute_SpeedDirection(exact.get());
    EXPECT_EQ(exact->i_speed(), 5.0f);  // exactly, after snapping
}

TEST(MotionTest, SpeedToComponentsSnaps) {
    struct Case {
        float speed, direction, h, v;
    };
    const Case cases[] = {
        {2.0f, 90.0f, 0.0f, -2.0f}, {2.0f, 180.0f, -2.0f, 0.0f}, {3.0f, 270.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        auto a = MakeInstance();
        // The direction comes first in this call, the reverse of the order in Case.
        a->SetPolarKept(c.direction, c.speed);
        CInstance_SpeedToComponents(a.get());
        // Exact comparison is the point: a cosine of 90 degrees taken in floating point is a tiny
        // non-zero number, and without snapping an instance moving straight up would drift
        // sideways.
        EXPECT_EQ(a->i_hspeed(), c.h) << c.direction;  // exact
        EXPECT_EQ(a->i_vspeed(), c.v) << c.direction;
        auto b = MakeInstance();
        // The direction is set while the speed is still 0, when both components are 0 and say
        // nothing about an angle. It has to be remembered for SetSpeed to build the components
        // from it.
        b->SetDirection(c.direction);
        b->SetSpeed(c.speed);
        EXPECT_EQ(b->i_hspeed(), c.h) << c.direction;
        EXPECT_EQ(b->i_vspeed(), c.v) << c.direction;
    }
}

TEST(MotionTest, DirectionWrap) {
    struct Case {
        float in, out;
    };
    // Whole turns end at 0, not 360, and -30 becomes 330. Wrapping alone does not snap: 359.99995
    // stays as it is, although the same angle worked out from components would become 0.
    const Case cases[] = {{-30.0f, 330.0f}, {360.0f, 0.0f}, {720.0f, 0.0f}, {359.99995f, 359.99995f},
                          {-720.0f, 0.0f},  {45.5f, 45.5f},  {1.0e30f, std::fmod(1.0e30f, 360.0f)}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Motion_WrapDirection(c.in), c.out) << c.in;
        if (std::fabs(c.in) > 1.0e6f) continue;  // the setter's own wrap loops are unbounded
        auto a = MakeInstance();
        a->SetDirection(c.in);
        EXPECT_FLOAT_EQ(a->i_direction(), c.out) << c.in;
    }
    // Values that are not numbers or infinite end without looping.
    EXPECT_TRUE(std::isnan(Motion_WrapDirection(std::numeric_limits<float>::quiet_NaN())));
    // Infinity has no remainder, so it comes out as not-a-number rather than as some angle.
    EXPECT_TRUE(std::isnan(Motion_WrapDirection(std::numeric_limits<float>::infinity())));
    const float huge = -1.0e20f;
    // fmod keeps the sign of its first operand, so a negative input needs one more turn added. The
    // float nearest -1e20 leaves -272, which gives 88.
    EXPECT_FLOAT_EQ(Motion_WrapDirection(huge), static_cast<float>(std::fmod(static_cast<double>(huge), 360.0) + 360.0));
}

TEST(MotionTest, FrictionAndGravity) {
    struct Case {
        float speed, direction, friction, gravity, gravityDir;
        float outSpeed, outDirection, outH, outV;
    };
    // The last row fixes the order. Friction takes speed 2 to 1, then gravity adds (0, -1), giving
    // (1, -1): speed 1.414 at 45 degrees. Gravity first would give (2, -1), length 2.236, and then
    // 1.236 after friction. The second row shows that a negative speed keeps its sign and its
    // direction 0, rather than turning into 1.5 at 180.
    const Case cases[] = {
        // Friction larger than the speed stops it; the direction stays.
        {1.0f, 45.0f, 3.0f, 0.0f, 270.0f, 0.0f, 45.0f, 0.0f, 0.0f},
        // A negative speed loses magnitude toward zero.
        {-2.0f, 0.0f, 0.5f, 0.0f, 270.0f, -1.5f, 0.0f, -1.5f, 0.0f},
        // Negative friction speeds the instance up.
        {2.0f, 0.0f, -1.0f, 0.0f, 270.0f, 3.0f, 0.0f, 3.0f, 0.0f},
        // Gravity on a resting instance.
        {0.0f, 0.0f, 0.0f, 0.5f, 270.0f, 0.5f, 270.0f, 0.0f, 0.5f},
        // Friction first, then gravity.
        {2.0f, 0.0f, 1.0f, 1.0f, 90.0f, 1.414214f, 45.0f, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        auto a = MakeInstance();
        a->SetPolarKept(c.direction, c.speed);
        CInstance_SpeedToComponents(a.get());
        // Plain field writes are enough here because the function is called directly; a full step
        // looks at these values only for an instance flagged as having them.
        a->i_friction = c.friction;
        a->i_gravity = c.gravity;
        a->i_gravitydir = c.gravityDir;
        CInstance_ApplyFrictionAndGravity(a.get());
        EXPECT_NEAR(a->i_speed(), c.outSpeed, 1e-5) << c.speed << " " << c.friction;
        EXPECT_NEAR(a->i_direction(), c.outDirection, 1e-4) << c.speed << " " << c.friction;
        EXPECT_NEAR(a->i_hspeed(), c.outH, 1e-5) << c.speed << " " << c.friction;
        EXPECT_NEAR(a->i_vspeed(), c.outV, 1e-5) << c.speed << " " << c.friction;
    }
}

// A component's setter leaves speed and direction to be worked out when
// read: whatever reads or builds on them afterwards sees the values the
// components give, as if they had been worked out at once.
TEST(MotionTest, SpeedAndDirectionAfterAComponentSetterFollowTheComponents) {
    struct Case {
        const char* what;
        void (*after)(CInstance*);  // run after SetHspeed(3), SetVspeed(-4)
        float direction, speed, h, v;
    };
    // Each row starts from (3, -4), which is speed 5 at 53.13 degrees. Friction 1 leaves speed 4,
    // so the components scale to (2.4, -3.2). Adding speed 1 at direction 0 gives (4, -4), which
    // is 45 degrees and the root of 32. An operation that used the speed from before the setters,
    // 0, would miss these numbers.
    const Case cases[] = {
        {"read", [](CInstance*) {}, 53.130100f, 5.0f, 3.0f, -4.0f},
        {"direction set: the speed stays 5", [](CInstance* a) { a->SetDirection(90.0f); }, 90.0f, 5.0f, 0.0f, -5.0f},
        {"speed set: the direction stays", [](CInstance* a) { a->SetSpeed(10.0f); }, 53.130100f, 10.0f, 6.0f, -8.0f},
        {"friction takes from the speed 5",
         [](CInstance* a) {
             a->i_friction = 1.0f;
             CInstance_ApplyFrictionAndGravity(a);
         },
         53.130100f, 4.0f, 2.4f, -3.2f},
        {"motion added to the components", [](CInstance* a) { CInstance_AddMotion(a, 0.0f, 1.0f); }, 45.0f,
         5.656854f, 4.0f, -4.0f},
        {"a second setter", [](CInstance* a) { a->SetHspeed(0.0f); }, 90.0f, 4.0f, 0.0f, -4.0f},
    };
    for (const Case& c : cases) {
        auto a = MakeInstance();
        a->SetHspeed(3.0f);
        a->SetVspeed(-4.0f);
        // Nothing reads speed or direction before this call, so the callback itself meets the
        // values still waiting to be worked out.
        c.after(a.get());
        EXPECT_NEAR(a->i_direction(), c.direction, 1e-4) << c.what;
        EXPECT_NEAR(a->i_speed(), c.speed, 1e-5) << c.what;
        EXPECT_NEAR(a->i_hspeed(), c.h, 1e-5) << c.what;
        EXPECT_NEAR(a->i_vspeed(), c.v, 1e-5) << c.what;
    }
    // A copy and a saved record carry the worked-out values.
    auto source = MakeInstance();
    source->SetHspeed(-2.0f);
    auto copy = MakeInstance();
    // The source's speed and direction have not been read since its setter ran, so the copy has to
    // come out with 180 and 2, not the values from before.
    CInstance_CopyFrom(copy.get(), source.get(), false);
    EXPECT_EQ(copy->i_direction(), 180.0f);
    EXPECT_EQ(copy->i_speed(), 2.0f);
    MemoryValueBuffer out;
    CInstance_SaveToBuffer(source.get(), &out);
    MemoryValueBuffer in(out.Data(), out.Size());
    SavedInstance record;
    ASSERT_TRUE(Instance_ReadRecord(&in, record));
    // Slot 6 of the record's motion array is the direction and slot 7 the speed.
    EXPECT_EQ(record.motion[6], 180.0f);
    EXPECT_EQ(record.motion[7], 2.0f);
}

TEST(MotionTest, AddMotionAndStep) {
    auto a = MakeInstance(10.0f, 20.0f);
    CInstance_AddMotion(a.get(), 90.0f, 2.0f);
    // The components are not snapped here; speed and direction are.
    EXPECT_NEAR(a->i_hspeed(), 0.0f, 1e-6);
    EXPECT_EQ(a->i_vspeed(), -2.0f);
    EXPECT_EQ(a->i_direction(), 90.0f);
    EXPECT_EQ(a->i_speed(), 2.0f);
    // The new motion is added to the one already there: (0, -2) plus (2, 0) is (2, -2), hence 45
    // degrees.
    CInstance_AddMotion(a.get(), 0.0f, 2.0f);
    EXPECT_NEAR(a->i_direction(), 45.0f, 1e-4);

    auto b = MakeInstance(10.0f, 20.0f);
    b->SetGravity(1.0f);  // down
    // Previous values are recorded once, before both steps, which is why yprevious is still 20 at
    // the end.
    CInstance_RecordPrevious(b.get());
    // Gravity changes the speed before the move: the first step makes vspeed 1 and y 21, the
    // second makes 2 and 23. Moving first would end at 21.
    CInstance_MotionStep(b.get(), 0);
    CInstance_MotionStep(b.get(), 0);
    EXPECT_EQ(b->i_x(), 10.0f);
    EXPECT_EQ(b->i_y(), 23.0f);  // 1 then 2
    EXPECT_EQ(b->i_yprevious(), 20.0f);
}

TEST(MotionTest, AlarmsAndPathPositionBounds) {
    auto a = MakeInstance();
    a->SetTimer(3, 7);
    // Index 12 is out of range: the write is dropped and reading it gives -1, the same answer as
    // for an alarm that is not set. Slot 11 is checked as well, so the write has not landed in its
    // neighbour.
    a->SetTimer(12, 9);
    EXPECT_EQ(a->GetTimer(3), 7);
    EXPECT_EQ(a->GetTimer(12), -1);
    EXPECT_EQ(a->GetTimer(11), -1);
    // Both setters clamp to the range 0 to 1 and leave values inside it alone.
    const float positions[][2] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& p : positions) {
        a->SetPathPosition(p[0]);
        EXPECT_EQ(a->i_pathposition, p[1]);
        a->SetPathPositionPrevious(p[0]);
        EXPECT_EQ(a->i_pathpositionprevious, p[1]);
    }
}

TEST(MotionTest, UnchangedValuesMarkNothing) {
    const bool savedTree = g_Options.collisionTree;
    g_Options.collisionTree = true;
    auto a = MakeInstance(5.0f, 6.0f);
    // A scale set before the lists are emptied lets the later call with 2 count as unchanged.
    a->SetImageScaleX(2.0f);
    Collision_UpdateDirtyInstances();  // the box is fresh and the dirty list empty
    Collision_ClearMovedList();
    a->m_bboxDirty() = 0;
    // Each of these five calls passes the value already held, from the constructor, the defaults
    // or the scale set above, so none may mark the instance.
    a->SetPosition(5.0f, 6.0f);
    a->SetHspeed(0.0f);
    a->SetImageScaleX(2.0f);
    a->SetImageAngle(0.0f);
    a->SetMaskIndex(-1);
    EXPECT_EQ(a->m_bboxDirty(), 0);
    EXPECT_FALSE(g_Collision.dirty.Contains(a.get()));
    // A change in one coordinate is enough to mark the box and enter both lists.
    a->SetPosition(5.0f, 7.0f);
    EXPECT_EQ(a->m_bboxDirty(), 1);
    EXPECT_TRUE(g_Collision.dirty.Contains(a.get()));
    EXPECT_TRUE(g_Collision.moved.Contains(a.get()));
    // The lists hold plain pointers to instances, so destruction has to remove the entries or they
    // would dangle.
    a.reset();  // leaves both lists
    EXPECT_TRUE(g_Collision.dirty.Empty());
    EXPECT_TRUE(g_Collision.moved.Empty());
    // The tree is torn down while the option is still on; only then does the global go back to its
    // earlier value for the tests that follow.
    Collision_DestroyTree();
    g_Options.collisionTree = savedTree;
}

void SetVariable(CInstance* i, const char* name, double value) {
    RValue v = RValue_MakeReal(value);
    // This goes through the variable table rather than an instance setter, so the name resolves
    // only once the instance built-ins are registered.
    Variable_SetValue(i, BuiltInVariable_Find(name), 0x80000000u, &v);
}

// Friction, gravity and a path position of the instance's own reach the
// step's walks however they were given (the walks read them only for an
// instance flagged as having any).
TEST(MotionTest, EveryWayOfGivingFrictionGravityOrPathPositionReachesTheStep) {
    BuiltInVariable_Free();
    Variable_RegisterInstanceBuiltins();
    struct Case {
        const char* way;
        void (*give)(CInstance* self);
        float x, y, pathPrevious;  // after one step from (10, 20), hspeed 3
    };
    // With hspeed 3 the plain result is x 13. Gravity 1 adds one to the vertical speed before the
    // move, giving y 21, and friction 1 cuts the speed to 2, giving x 12. A path position shows up
    // as the previous one after the step.
    const Case cases[] = {
        {"nothing", [](CInstance*) {}, 13.0f, 20.0f, 0.0f},
        {"gravity variable", [](CInstance* i) { SetVariable(i, "gravity", 1.0); }, 13.0f, 21.0f, 0.0f},
        {"friction variable", [](CInstance* i) { SetVariable(i, "friction", 1.0); }, 12.0f, 20.0f, 0.0f},
        {"gravity setter", [](CInstance* i) { i->SetGravity(1.0f); }, 13.0f, 21.0f, 0.0f},
        {"path position variable", [](CInstance* i) { SetVariable(i, "path_position", 0.5); }, 13.0f, 20.0f, 0.5f},
        {"copy",
         [](CInstance* i) {
             // The source stands where the target does, so the expected x of 12 comes from speed
             // and friction alone. It is destroyed when the callback returns, before the step
             // runs, so the target must hold everything it needs by itself.
             const std::unique_ptr<CInstance> source(new CInstance(0, -1, false, 10.0f, 20.0f));  // pooled
             source->SetHspeed(3.0f);
             source->SetFriction(1.0f);
             source->SetPathPosition(0.25f);
             CInstance_CopyFrom(i, source.get(), false);
         },
         12.0f, 20.0f, 0.25f},
        {"saved record",
         [](CInstance* i) {
             SavedInstance record;
             record.objectIndex = -1;
             // Direction 0 and speed 3 in slots 6 and 7 agree with the components 3 and 0 at the
             // end. The 270 and 1 in slots 9 and 10 are a downward gravity, which accounts for y
             // 21.
             const float motion[13] = {10.0f, 20.0f, 0.0f, 0.0f, 10.0f, 20.0f, 0.0f, 3.0f, 0.0f, 270.0f, 1.0f, 3.0f, 0.0f};
             for (int k = 0; k < 13; ++k) record.motion[k] = motion[k];
             record.path[0] = 0.75f;
             Instance_ApplyRecord(i, record, false);
         },
         13.0f, 21.0f, 0.75f},
    };
    for (const Case& c : cases) {
        auto a = MakeInstance(10.0f, 20.0f);
        a->SetHspeed(3.0f);
        c.give(a.get());
        CInstance_RecordPrevious(a.get());
        CInstance_MotionStep(a.get(), 0);
        EXPECT_EQ(a->i_x(), c.x) << c.way;
        EXPECT_EQ(a->i_y(), c.y) << c.way;
        EXPECT_EQ(a->i_pathpositionprevious, c.pathPrevious) << c.way;
        // Once the step has taken it all in, a plain instance walks as one.
        a->SetFriction(0.0f);
        a->SetGravity(0.0f);
        // Path position is not reset here: in its own row it stays 0.5. The previous one has
        // already caught up with it, so nothing is left to carry over and the flag has to drop to
        // 0.
        CInstance_RecordPrevious(a.get());
        EXPECT_EQ(a->Hot().m_stepExtras, 0) << c.way;
    }
    BuiltInVariable_Free();
}

}  // namespace
