// The physics world's debug drawing on Mesa: a static box drawn through the
// world's debug renderer reads back in the library's static-body colour.
#include <box2d/b2_polygon_shape.h>

#include "graphics_gl/gl_context.h"
#include "motion/physics_world.h"

namespace {

TEST_F(GLTest, PhysicsWorldDebugDrawShowsTheShapes) {
    // Scale 1: one metre is one unit of the identity view, so the box spans
    // the middle half of the window.
    CPhysicsWorld world(30, 1.0f);
    b2BodyDef def;
    b2Body* body = world.m_pWorld->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 0.0f);
    struct Case {
        uint32_t flags;
        bool drawn;
    };
    for (const Case& c : {Case{16 | 32, false}, Case{1, true}}) {
        Clear();
        world.DrawDebug(c.flags);
        FlushVerts();
        const auto centre = Pixel(kSize / 2, kSize / 2);
        const auto corner = Pixel(2, 2);
        if (c.drawn) {
            EXPECT_EQ(centre[0], 128) << c.flags;  // the static body colour (0.5, 0.9, 0.5)
            EXPECT_EQ(centre[1], 230) << c.flags;
            EXPECT_EQ(centre[2], 128) << c.flags;
        } else {
            EXPECT_EQ(centre[1], 0) << c.flags;
        }
        EXPECT_EQ(corner[1], 0) << c.flags;
    }
    world.m_pWorld->DestroyBody(body);
}

}  // namespace
