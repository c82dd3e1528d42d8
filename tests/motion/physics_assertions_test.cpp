// The physics library's assertions: a call the library would assert on is
// refused; it is silent by default and a runtime error once reports are on
// (explicitly or by the runner's debug option), and the game goes on.
#include <box2d/b2_distance_joint.h>

#include <cmath>

#include "gamedata/command_line.h"
#include "motion/physics_error.h"
#include "motion/physics_joint.h"
#include "physics_test_support.h"

namespace {

class PhysicsAssertionsTest : public physics_test::PhysicsTest {
protected:
    void TearDown() override {
        Physics_DisableBox2DLog();
        g_RunnerSettings.debugMode = false;
        PhysicsTest::TearDown();
    }
};

TEST_F(PhysicsAssertionsTest, RefusedCallsAreReportedOnlyWithReportsOn) {
    MakeWorld(30);
    CInstance* box = Add(0, 50, 50);
    BindBox(box, 8, 8, 1.0f);
    CPhysicsObject* body = box->m_pPhysicsObject;
    ASSERT_NE(body, nullptr);
    const float nan = std::nanf("");
    b2DistanceJointDef self;
    self.bodyA = self.bodyB = body->m_pBody;
    const struct {
        const char* what;
        std::function<void()> call;
        std::string report;
    } cases[] = {
        {"position", [&] { body->SetPosition(nan, 1.0f); }, "position.IsValid() "},
        {"rotation", [&] { body->SetRotation(INFINITY); }, "b2IsValid(angle) "},
        {"velocity", [&] { body->SetLinearVelocity(0.0f, nan); }, "v.IsValid() "},
        {"joint", [&] { EXPECT_EQ(CPhysicsJoint::Create(m_world.get(), self, 0), nullptr); }, "def->bodyA != def->bodyB "},
    };
    const b2Vec2 before = body->m_pBody->GetPosition();
    TakeError();   // whatever an earlier test left
    for (int mode = 0; mode < 3; ++mode) {
        Physics_DisableBox2DLog();
        g_RunnerSettings.debugMode = mode == 2;
        if (mode == 1) Physics_EnableBox2DLog();
        for (const auto& c : cases) {
            c.call();
            const std::string error = TakeError();
            if (mode == 0) EXPECT_EQ(error, "") << c.what;
            else EXPECT_NE(error.find("\n" + c.report + "\n"), std::string::npos) << c.what << " mode " << mode << error;
        }
    }
    // Nothing reached the library: the body is where it was.
    EXPECT_EQ(body->m_pBody->GetPosition().x, before.x);
    EXPECT_EQ(body->m_pBody->GetPosition().y, before.y);
}

}  // namespace
