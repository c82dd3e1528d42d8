// The place and move built-ins: contact, outside, bounce, snap, wrap, random
// places and the free tests, each with and without the collision tree.
#include <gtest/gtest.h>

#include "base/random.h"
#include "world/instance_place_move.h"
#include "world/game_world_fixture.h"

namespace {

class PlaceMove : public GameWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        UseTree(GetParam());
    }
    // A solid 16 by 16 wall (obj_c) at (x, y).
    CInstance* Wall(float x, float y) {
        CInstance* w = Box(kC, x, y);
        w->i_solid = 1;
        return w;
    }
};

TEST_P(PlaceMove, FreeAndEmptyTests) {
    CInstance* self = Box(kA, 0, 0);
    Wall(100, 0);
    CInstance* soft = Box(kB, 200, 0);
    EXPECT_EQ(Num("place_free", {Val(90), Val(0.0)}, self), 0.0);
    EXPECT_EQ(Num("place_free", {Val(195), Val(0.0)}, self), 1.0);  // not solid
    EXPECT_EQ(Num("place_empty", {Val(195), Val(0.0)}, self), 0.0);
    EXPECT_EQ(Num("place_empty", {Val(150), Val(0.0)}, self), 1.0);
    EXPECT_EQ(self->i_x(), 0.0f) << "put back after the test";
    EXPECT_EQ(Num("place_meeting", {Val(195), Val(0.0), Val(kA)}, self), 1.0);  // obj_b is a child of obj_a
    EXPECT_EQ(Num("place_meeting", {Val(195), Val(0.0), Val(soft->i_id)}, self), 1.0);
    EXPECT_EQ(Num("place_meeting", {Val(195), Val(0.0), Val(-4)}, self), 0.0);
    EXPECT_EQ(Num("place_meeting", {Val(0.0), Val(0.0), Val(-1)}, self), 0.0) << "never meets itself";
}

TEST_P(PlaceMove, ContactAndOutside) {
    const struct {
        const char* name;
        float startX, maxdist;
        float endX;
    } cases[] = {
        {"move_contact_solid", 0, 0.4f, 0},   // rounds to no step
        {"move_contact_solid", 0, 0, 84},     // 0 means up to 1000 steps
        {"move_contact_solid", 0, 10, 10},
        {"move_contact_solid", 90, 0, 90},    // already blocked: nothing
        {"move_outside_solid", 90, 0, 116},   // wall covers 100..115
        {"move_contact_all", 0, 0, 84},
    };
    Wall(100, 0);
    for (const auto& c : cases) {
        CInstance* self = Box(kA, c.startX, 0);
        Call(c.name, {Val(0.0), Val(c.maxdist)}, self);
        EXPECT_NEAR(self->i_x(), c.endX, 1e-3) << c.name << " from " << c.startX << " max " << c.maxdist;
        self->i_marked() = 1;
    }
    // move_contact from a blocked place steps outside instead.
    CInstance* stuck = Box(kA, 90, 0);
    Call("move_contact", {Val(0.0)}, stuck);
    EXPECT_NEAR(stuck->i_x(), 116, 1e-3);
}

TEST_P(PlaceMove, BounceReversesTheBlockedComponents) {
    Wall(0, 40);  // a floor below
    CInstance* self = Box(kA, 0, 20);
    self->SetHspeed(0);
    self->SetVspeed(8);
    Call("move_bounce_solid", {Val(false)}, self);
    EXPECT_EQ(self->i_vspeed(), -8.0f);
    EXPECT_EQ(self->i_hspeed(), 0.0f);
    self->SetVspeed(8);
    Call("move_bounce", {Val(false)}, self);
    EXPECT_EQ(self->i_vspeed(), -8.0f) << "move_bounce is move_bounce_solid";

    // Precise, with room on both sides of the motion: unchanged.
    CInstance* free = Box(kA, 300, 300);
    free->SetDirection(30);
    free->SetSpeed(4);
    Call("move_bounce_solid", {Val(true)}, free);
    EXPECT_FLOAT_EQ(free->i_direction(), 30.0f);
    EXPECT_FLOAT_EQ(free->i_speed(), 4.0f);
}

TEST_P(PlaceMove, SnapWrapAndSnapped) {
    CInstance* self = Box(kA, 0, 0);
    const struct {
        float x, y;
        double hsnap, vsnap;
        double snapped;
    } snapped[] = {{50, 50, 0, 0, 1}, {32.0005f, 16, 16, 16, 1}, {32.01f, 16, 16, 16, 0}, {64, 17, 32, 16, 0}};
    for (const auto& c : snapped) {
        self->SetPosition(c.x, c.y);
        EXPECT_EQ(Num("place_snapped", {Val(c.hsnap), Val(c.vsnap)}, self), c.snapped) << c.x << "," << c.y;
    }
    self->SetPosition(37, 9);
    Call("move_snap", {Val(16), Val(16)}, self);
    EXPECT_EQ(self->i_x(), 32.0f);
    EXPECT_EQ(self->i_y(), 16.0f);

    const struct {
        float x, y, margin;
        float endX, endY;
    } wraps[] = {{-1, 10, 0, 639, 10}, {641, 10, 0, 1, 10}, {-5, 10, 10, -5, 10}, {10, 490, 5, 10, 0}};
    for (const auto& c : wraps) {
        self->SetPosition(c.x, c.y);
        Call("move_wrap", {Val(true), Val(true), Val(c.margin)}, self);
        EXPECT_EQ(self->i_x(), c.endX);
        EXPECT_EQ(self->i_y(), c.endY);
    }
}

TEST_P(PlaceMove, TowardsPointAndMotion) {
    CInstance* self = Box(kA, 0, 0);
    Call("move_towards_point", {Val(0.0), Val(-10), Val(3)}, self);
    EXPECT_NEAR(self->i_direction(), 90.0f, 1e-4);
    EXPECT_NEAR(self->i_speed(), 3.0f, 1e-5);
    Call("motion_set", {Val(180), Val(2)}, self);
    EXPECT_NEAR(self->i_hspeed(), -2.0f, 1e-5);
    Call("motion_add", {Val(180), Val(2)}, self);
    EXPECT_NEAR(self->i_hspeed(), -4.0f, 1e-5);
}

TEST_P(PlaceMove, RandomPlaceStaysInTheRoomOrStaysPut) {
    Random_Seed(5);
    CInstance* self = Box(kA, 5, 5, 2);  // 30 by 30
    for (int k = 0; k < 50; ++k) {
        Call("move_random", {Val(8), Val(1)}, self);
        EXPECT_GE(self->i_x(), 0.0f);
        EXPECT_LE(self->i_x() + 30, 640.0f);
        EXPECT_EQ(static_cast<int32_t>(self->i_x()) % 8, 0);
    }
    // An instance as wide and tall as the room: the empty ranges take their
    // minimum (no division by a zero range).
    m_room->m_width = 30;
    m_room->m_height = 30;
    Call("move_random", {Val(0.0), Val(0.0)}, self);
    EXPECT_EQ(self->i_x(), 0.0f);
    EXPECT_EQ(self->i_y(), 0.0f);
    // No free place anywhere: the instance stays after the tries.
    m_room->m_width = 640;
    m_room->m_height = 480;
    Wall(0, 0)->SetImageScaleX(40);
    m_room->m_pActiveLast->SetImageScaleY(30);
    self->SetPosition(300, 300);
    Call("move_random", {Val(0.0), Val(0.0)}, self);
    EXPECT_EQ(self->i_x(), 300.0f);
}

INSTANTIATE_TEST_SUITE_P(ListsAndTree, PlaceMove, ::testing::Bool(), ::testing::PrintToStringParamName());

}  // namespace
