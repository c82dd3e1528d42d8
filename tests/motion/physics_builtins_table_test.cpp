// Every physics built-in is registered with its argument count; the joint
// and particle built-ins through the function table.
#include "motion/physics_test_support.h"

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "motion/builtins_motion.h"
#include "motion/physics_joint.h"
#include "motion/physics_particle_system.h"
#include "room/room.h"
#include "script/vm/builtin_functions.h"
#include "world/game_state.h"

using namespace physics_test;

namespace {

// The rows are checked against the function table from both sides. The total shows that nothing is
// registered beyond the rows, and the lookup by name shows that no row is absent. A built-in added
// to InitPhysicsFunctions therefore needs a row here and both counts raised, and a changed
// argument count needs its row changed. No world or instance is involved, so a plain TEST is
// enough.
TEST(PhysicsRegistrationTest, EveryBuiltinWithItsArgumentCount) {
    struct Row {
        const char* name;
        int32_t args;
    };
    static const Row rows[] = {
        {"physics_world_create", 1}, {"physics_world_gravity", 2}, {"physics_world_update_speed", 1},
        {"physics_world_update_iterations", 1}, {"physics_world_draw_debug", 1}, {"physics_pause_enable", 1},
        {"physics_fixture_create", 0}, {"physics_fixture_set_kinematic", 1}, {"physics_fixture_set_awake", 2},
        {"physics_fixture_set_density", 2}, {"physics_fixture_set_restitution", 2}, {"physics_fixture_set_friction", 2},
        {"physics_fixture_set_collision_group", 2}, {"physics_fixture_set_sensor", 2},
        {"physics_fixture_set_linear_damping", 2}, {"physics_fixture_set_angular_damping", 2},
        {"physics_fixture_set_circle_shape", 2}, {"physics_fixture_set_box_shape", 3},
        {"physics_fixture_set_edge_shape", 5}, {"physics_fixture_set_polygon_shape", 1},
        {"physics_fixture_set_chain_shape", 2}, {"physics_fixture_add_point", 3}, {"physics_fixture_bind", 2},
        {"physics_fixture_bind_ext", 4}, {"physics_fixture_delete", 1}, {"physics_apply_force", 4},
        {"physics_apply_impulse", 4}, {"physics_apply_angular_impulse", 1}, {"physics_apply_local_force", 4},
        {"physics_apply_local_impulse", 4}, {"physics_apply_torque", 1}, {"physics_mass_properties", 4},
        {"physics_draw_debug", 0}, {"physics_test_overlap", 4}, {"physics_remove_fixture", 2},
        {"physics_get_friction", 1}, {"physics_get_density", 1}, {"physics_get_restitution", 1},
        {"physics_set_friction", 2}, {"physics_set_density", 2}, {"physics_set_restitution", 2},
        {"physics_joint_distance_create", 7}, {"physics_joint_rope_create", 8}, {"physics_joint_revolute_create", 11},
        {"physics_joint_prismatic_create", 13}, {"physics_joint_pulley_create", 12}, {"physics_joint_wheel_create", 12},
        {"physics_joint_gear_create", 5}, {"physics_joint_weld_create", 8}, {"physics_joint_friction_create", 7},
        {"physics_joint_enable_motor", 2}, {"physics_joint_get_value", 2}, {"physics_joint_set_value", 3},
        {"physics_joint_delete", 1}, {"physics_particle_create", 8}, {"physics_particle_delete", 1},
        {"physics_particle_delete_region_circle", 3}, {"physics_particle_delete_region_box", 4},
        {"physics_particle_delete_region_poly", 1}, {"physics_particle_set_flags", 2},
        {"physics_particle_set_category_flags", 2}, {"physics_particle_draw", 4}, {"physics_particle_draw_ext", 9},
        {"physics_particle_count", 0}, {"physics_particle_get_data", 2}, {"physics_particle_get_data_particle", 3},
        {"physics_particle_group_begin", 12}, {"physics_particle_group_circle", 2}, {"physics_particle_group_box", 3},
        {"physics_particle_group_polygon", 1}, {"physics_particle_group_add_point", 3}, {"physics_particle_group_end", 0},
        {"physics_particle_group_join", 2}, {"physics_particle_group_delete", 1}, {"physics_particle_group_count", 1},
        {"physics_particle_group_get_data", 3}, {"physics_particle_group_get_mass", 1},
        {"physics_particle_group_get_inertia", 1}, {"physics_particle_group_get_centre_x", 1},
        {"physics_particle_group_get_centre_y", 1}, {"physics_particle_group_get_vel_x", 1},
        {"physics_particle_group_get_vel_y", 1}, {"physics_particle_group_get_ang_vel", 1},
        {"physics_particle_group_get_x", 1}, {"physics_particle_group_get_y", 1}, {"physics_particle_group_get_angle", 1},
        {"physics_particle_set_group_flags", 2}, {"physics_particle_get_group_flags", 1},
        {"physics_particle_get_max_count", 0}, {"physics_particle_get_radius", 0}, {"physics_particle_get_density", 0},
        {"physics_particle_get_damping", 0}, {"physics_particle_get_gravity_scale", 0},
        {"physics_particle_set_max_count", 1}, {"physics_particle_set_radius", 1}, {"physics_particle_set_density", 1},
        {"physics_particle_set_damping", 1}, {"physics_particle_set_gravity_scale", 1},
    };
    // Ties the literal to the number of rows, so that the count expected from the function table
    // below cannot drift from the list it stands for.
    static_assert(sizeof rows / sizeof rows[0] == 98);
    // Registrations left by an earlier test would be added to the total, so the table is emptied
    // before the physics functions go in.
    Function_Free();
    InitPhysicsFunctions();
    EXPECT_EQ(Function_Count(), 98);
    for (const Row& r : rows) {
        int32_t id = -1;
        // An assertion and not an expectation: on a missing name the test stops here, before the
        // id of -1 is passed to Function_GetArgCount.
        ASSERT_TRUE(Function_Find(r.name, &id)) << r.name;
        EXPECT_EQ(Function_GetArgCount(id), r.args) << r.name;
    }
    Function_Free();
}

// Calls go through the function table as a script's would. g_RunRoom is not set here: a test
// assigns m_room itself, which lets it first try a built-in with no room to work on.
class PhysicsJointParticleBuiltinsTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Function_Free();
        InitPhysicsFunctions();
        // The speed has to be in place before physics_world_create runs, because the new world
        // takes its update speed from the room.
        m_room.m_speed = 60;
    }
    void TearDown() override {
        // Instances go first, while the world holding their bodies still exists. The global room
        // pointer is cleared because m_room ends with the test object, and the world is deleted by
        // hand after that.
        m_instances.clear();
        g_RunRoom = nullptr;
        delete m_room.m_pPhysicsWorld;
        m_room.m_pPhysicsWorld = nullptr;
        Function_Free();
        PhysicsTest::TearDown();
    }
    // Wraps plain numbers as script values and hands back the numeric part of the result. A
    // built-in that refers to its caller needs self, and other as well when -2 is among the
    // arguments.
    double Call(const char* name, std::vector<double> values, CInstance* self = nullptr, CInstance* other = nullptr) {
        std::vector<Val> args;
        for (double v : values) args.emplace_back(v);
        return CallBuiltin(name, args, self, other).raw().val;
    }
    CRoom m_room;
};

// The checks are met one after another by removing their causes: first an instance that cannot be
// found, then a room without a world, then instances without bodies. After that both instances get
// bodies and the joints themselves can be created, read, changed and deleted.
TEST_F(PhysicsJointParticleBuiltinsTest, JointCreatorsCheckInstancesBodiesAndTheWorld) {
    g_RunRoom = &m_room;
    CInstance* a = Add(0, 100, 100);
    CInstance* b = Add(1, 200, 100);
    // There is no world at this point either, yet the message is about the instance, so the lookup
    // of the instances comes before the world check.
    EXPECT_EQ(Call("physics_joint_distance_create", {-4, -1, 0, 0, 0, 0, 0}, a), -1);
    EXPECT_EQ(TakeError().find("Unable to find instance: -4") != std::string::npos, true);
    // No bodies and no world: the world message.
    EXPECT_EQ(Call("physics_joint_distance_create", {-1, -2, 0, 0, 0, 0, 0}, a, b), -1);
    EXPECT_NE(TakeError().find("The current room does not have a physics world representation"), std::string::npos);
    // With a world present, the next call gets as far as the bodies, which neither a nor b has
    // yet.
    Call("physics_world_create", {0.1});
    EXPECT_EQ(Call("physics_joint_rope_create", {-1, -2, 0, 0, 0, 0, 10, 0}, a, b), -1);
    EXPECT_NE(TakeError().find("physics_rope_distance_create: An instance does not have"), std::string::npos);

    const double f = Call("physics_fixture_create", {});
    Call("physics_fixture_set_box_shape", {f, 10, 10});
    // One definition serves both bodies because binding uses the settings of that moment. A new
    // fixture has density 0, which gives a a static body; the density is then raised to 1, so b
    // gets a dynamic one.
    Call("physics_fixture_bind", {f, -1}, a);
    Call("physics_fixture_set_density", {f, 1});
    Call("physics_fixture_bind", {f, -1}, b);
    const double r1 = Call("physics_joint_revolute_create", {-1, -2, 150, 100, -30, 30, 1, 0, 0, 0, 0}, a, b);
    const double r2 = Call("physics_joint_prismatic_create", {-1, -2, 150, 100, 1, 0, 0, 0, 0, 0, 0, 0, 0}, a, b);
    EXPECT_GT(r1, 0);
    // Joint ids come from one counter shared by the different kinds of joint, so the prismatic
    // joint follows directly on the revolute one.
    EXPECT_EQ(r2, r1 + 1);
    // A gear needs two existing joints. The first id is valid here, so the refusal comes from the
    // second.
    EXPECT_EQ(Call("physics_joint_gear_create", {-1, -2, r1, 999999, 1}, a, b), -1);
    EXPECT_NE(TakeError().find("A joint does not exist"), std::string::npos);
    // Value 20 reads back the 30 passed as the sixth argument of the revolute joint, and it can be
    // written through the same number. The tolerance allows for float rounding.
    EXPECT_NEAR(Call("physics_joint_get_value", {r1, 20}), 30, 1e-3);
    Call("physics_joint_set_value", {r1, 20, 45});
    EXPECT_NEAR(Call("physics_joint_get_value", {r1, 20}), 45, 1e-3);
    Call("physics_joint_get_value", {999999, 0});
    EXPECT_NE(TakeError().find("A joint does not exist"), std::string::npos);
    Call("physics_joint_delete", {r1});
    Call("physics_joint_delete", {r1});  // silently nothing
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<uint32_t>(r1)), nullptr);
    // The previous message was already taken, so an empty text here covers both deletions,
    // including the one whose joint was gone.
    EXPECT_EQ(TakeError(), "");
    Call("physics_fixture_delete", {f});
}

TEST_F(PhysicsJointParticleBuiltinsTest, ParticleGroupsDataAndMessages) {
    Call("physics_particle_group_get_ang_vel", {0});
    EXPECT_NE(TakeError().find("physics_particle_group_get_x() The current room does not have a physics world"),
              std::string::npos);
    g_RunRoom = &m_room;
    Call("physics_world_create", {0.1});
    Call("physics_particle_set_radius", {5});
    EXPECT_NEAR(Call("physics_particle_get_radius", {}), 5, 1e-4);
    // Particle indices start at 0. The alpha of 2 is not limited to 1: 2 * 255 = 510, and the low
    // byte of that is 510 - 256 = 254.
    EXPECT_EQ(Call("physics_particle_create", {0, 10, 20, 0, 0, 0xFF, 2, 3}), 0);
    EXPECT_EQ(m_room.m_pPhysicsWorld->m_pParticles->m_colour[0].a, 254);  // 510 in 8 bits
    // A group is made by begin, then a shape, then end, and end returns its slot. The groups stand
    // 100 pixels apart, and their slots fill in order from 0.
    for (int slot = 0; slot < 3; ++slot) {
        Call("physics_particle_group_begin", {0, 0, 100.0 * slot, 100, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0});
        Call("physics_particle_group_box", {0, 5});  // a half width of 0 counts as 1
        EXPECT_EQ(Call("physics_particle_group_end", {}), slot);
    }
    Call("physics_particle_group_delete", {1});
    // The next group ends with the previous shape and takes the freed slot.
    EXPECT_EQ(Call("physics_particle_group_end", {}), 1);
    // Two points enclose no area. The refusal shows at the end call, which returns -1 in place of
    // a slot.
    Call("physics_particle_group_polygon", {0});
    Call("physics_particle_group_add_point", {0, 0, 0});
    Call("physics_particle_group_add_point", {10, 0, 0});
    EXPECT_EQ(Call("physics_particle_group_end", {}), -1);
    EXPECT_NE(TakeError().find("no more than 8 points"), std::string::npos);
    // Joining a group to itself must leave it intact, so it still has to report particles.
    Call("physics_particle_group_join", {0, 0});
    EXPECT_GT(Call("physics_particle_group_count", {0}), 0);

    const int32_t buffer = Buffer_Create(16, BUFFER_GROW, 1);
    // Starting at 3 shows that the data goes in at the current position and that the position is
    // left there afterwards. At 8 bytes a particle, two particles already need 3 + 16 = 19 bytes,
    // more than the initial 16, so the buffer has to grow.
    Buffer_Get(buffer)->Seek(0, 3);
    const int32_t count = static_cast<int32_t>(Call("physics_particle_count", {}));
    EXPECT_EQ(Call("physics_particle_get_data", {static_cast<double>(buffer), 2}), -1);
    EXPECT_EQ(Buffer_Get(buffer)->m_position, 3);
    EXPECT_EQ(Buffer_Get(buffer)->m_usedSize, 3 + 8 * count);
    Buffer_Free(buffer);
    // The number of the freed buffer is used again on purpose: it must be reported as an illegal
    // index.
    Call("physics_particle_get_data", {static_cast<double>(buffer), 2});
    EXPECT_NE(TakeError().find("Illegal Buffer Index"), std::string::npos);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
