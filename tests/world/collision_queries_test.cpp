// The collision and instance query built-ins against a brute-force oracle
// over random rooms, with and without the collision tree; list ordering;
// targets that find nothing; the missing-list error; instances and queries
// far out or at NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/ds_list.h"
#include "world/collision_queries.h"
#include "world/instance_collision.h"
#include "world/instance_iterator.h"
#include "world/instance_queries.h"
#include "world/game_world_fixture.h"

namespace {

enum Shape { kPoint, kRect, kCircle, kEllipse, kLine };

class CollisionQueries : public GameWorld {
protected:
    // A room of random boxes of the three kinds; some marked or deactivated.
    void Populate(std::mt19937& rng, int count) {
        m_all.clear();
        for (int k = 0; k < count; ++k) {
            const int32_t object = static_cast<int32_t>(rng() % 3);
            CInstance* i = Box(object, static_cast<float>(rng() % 600), static_cast<float>(rng() % 440),
                               static_cast<int32_t>(rng() % 3));
            const unsigned state = rng() % 20;
            if (state == 0) i->i_marked() = 1;
            if (state == 1) i->i_deactivated() = 1;
            m_all.push_back(i);
        }
    }
    static bool Accepts(int32_t target, const CInstance* i) {
        if (target == -3) return true;
        if (target >= 100000) return i->i_id == target;
        if (target < 0) return false;
        return i->i_objindex == target || Object_InheritsFrom(i->i_objindex, target);
    }
    // What a query must find: every live instance of the target whose shape
    // meets the query shape, self left out under notme.
    std::set<int32_t> Oracle(Shape shape, const float* c, int32_t target, bool precise, bool notme,
                             CInstance* self) const {
        std::set<int32_t> ids;
        for (CInstance* i : m_all) {
            if (!i->IsLive() || !Accepts(target, i) || (notme && i == self)) continue;
            bool hit = false;
            switch (shape) {
                case kPoint: hit = CInstance_Collision_Point(i, precise, c[0], c[1]); break;
                case kRect: hit = CInstance_Collision_Rectangle(i, precise, c[0], c[1], c[2], c[3]); break;
                case kCircle:
                    hit = CInstance_Collision_Ellipse(i, precise, c[0] - c[2], c[1] - c[2], c[0] + c[2], c[1] + c[2]);
                    break;
                case kEllipse: hit = CInstance_Collision_Ellipse(i, precise, c[0], c[1], c[2], c[3]); break;
                case kLine: hit = CInstance_Collision_Line(i, precise, c[0], c[1], c[2], c[3]); break;
            }
            if (hit) ids.insert(i->i_id);
        }
        return ids;
    }
    std::vector<Val> Args(Shape shape, const float* c) const {
        switch (shape) {
            case kPoint: return {Val(c[0]), Val(c[1])};
            case kCircle: return {Val(c[0]), Val(c[1]), Val(c[2])};
            default: return {Val(c[0]), Val(c[1]), Val(c[2]), Val(c[3])};
        }
    }
    static const char* Name(Shape shape) {
        static const char* const names[] = {"collision_point", "collision_rectangle", "collision_circle",
                                            "collision_ellipse", "collision_line"};
        return names[shape];
    }
    std::vector<CInstance*> m_all;
};

TEST_F(CollisionQueries, AgreeWithBruteForceOverRandomRooms) {
    std::mt19937 rng(20261213);
    for (bool tree : {false, true}) {
        for (int room = 0; room < 6; ++room) {
            UseTree(tree);
            Populate(rng, 40 + room * 30);
            if (tree) {
                Collision_UpdateDirtyInstances();
                ASSERT_NE(g_Collision.tree, nullptr);
                EXPECT_GT(g_Collision.tree->Count(), 30);
            }
            const int32_t list = DS_NewList();
            for (int q = 0; q < 150; ++q) {
                const Shape shape = static_cast<Shape>(rng() % 5);
                float c[4] = {static_cast<float>(rng() % 640) + 0.5f, static_cast<float>(rng() % 480) + 0.25f,
                              static_cast<float>(rng() % 640), static_cast<float>(rng() % 480)};
                if (shape == kCircle) c[2] = static_cast<float>(rng() % 60);
                CInstance* self = m_all[rng() % m_all.size()];
                const int32_t targets[] = {-3, kA, kB, kC, self->i_id, m_all[rng() % m_all.size()]->i_id, 7, -1};
                const int32_t target = targets[rng() % 8];
                const bool precise = rng() % 2 != 0, notme = rng() % 2 != 0;
                const std::set<int32_t> expected = Oracle(shape, c, target, precise, notme, self);

                std::vector<Val> args = Args(shape, c);
                args.insert(args.end(), {Val(target), Val(precise), Val(notme)});
                const double first = Num(Name(shape), args, self);
                if (expected.empty()) {
                    EXPECT_EQ(first, -4.0) << Name(shape) << " tree " << tree << " query " << q;
                } else {
                    EXPECT_EQ(expected.count(static_cast<int32_t>(first)), 1u) << Name(shape) << " query " << q;
                }

                DS_GetList(list)->Clear();
                args.insert(args.end(), {Val(list), Val(rng() % 2 != 0)});
                const std::string listName = std::string(Name(shape)) + "_list";
                const double count = Num(listName.c_str(), args, self);
                std::set<int32_t> got;
                CDS_List* l = DS_GetList(list);
                for (int32_t k = 0; k < l->Size(); ++k) got.insert(static_cast<int32_t>(l->Get(k)->val));
                EXPECT_EQ(count, static_cast<double>(l->Size()));
                EXPECT_EQ(got, expected) << listName << " tree " << tree << " query " << q;
            }
            DS_DestroyListSlot(list);
            m_room->DeleteActiveInstances();
            m_all.clear();
        }
    }
}

TEST_F(CollisionQueries, InstancePositionAndPlaceAgreeWithBruteForce) {
    std::mt19937 rng(77);
    for (bool tree : {false, true}) {
        UseTree(tree);
        Populate(rng, 120);
        for (int q = 0; q < 200; ++q) {
            const float x = static_cast<float>(rng() % 640), y = static_cast<float>(rng() % 480);
            const int32_t targets[] = {-3, kA, kB, kC, m_all[rng() % m_all.size()]->i_id};
            const int32_t target = targets[rng() % 5];
            CInstance* self = m_all[rng() % m_all.size()];
            if (!self->IsLive()) continue;
            const float p[2] = {x, y};
            const std::set<int32_t> atPoint = Oracle(kPoint, p, target, true, false, nullptr);
            InstanceFoundList found;
            Command_InstancePosition(target, &found, x, y);
            std::set<int32_t> got;
            for (CInstance* i : found) got.insert(i->i_id);
            EXPECT_EQ(got, atPoint) << "instance_position tree " << tree;
            EXPECT_EQ(Command_PositionMeeting(target, x, y), !atPoint.empty());
            EXPECT_EQ(Num("position_meeting", {Val(x), Val(y), Val(target)}, self), atPoint.empty() ? 0.0 : 1.0);

            // instance_place: the instances self's box would meet at (x, y).
            const float oldX = self->i_x(), oldY = self->i_y();
            self->SetPosition(x, y);
            std::set<int32_t> meets;
            for (CInstance* i : m_all)
                if (i != self && i->IsLive() && Accepts(target, i) && CInstance_Collision_Instance(i, self, true))
                    meets.insert(i->i_id);
            self->SetPosition(oldX, oldY);
            found.clear();
            Command_InstancePlace(self, target, &found, x, y);
            got.clear();
            for (CInstance* i : found) got.insert(i->i_id);
            EXPECT_EQ(got, meets) << "instance_place tree " << tree;
            EXPECT_EQ(self->i_x(), oldX);
            EXPECT_EQ(Num("place_meeting", {Val(x), Val(y), Val(target)}, self), meets.empty() ? 0.0 : 1.0);
        }
        m_room->DeleteActiveInstances();
        m_all.clear();
    }
}

TEST_F(CollisionQueries, OrderedListsGrowByDistanceAndAppend) {
    CInstance* far = Box(kA, 300, 0);
    CInstance* near = Box(kA, 10, 0);
    CInstance* middle = Box(kB, 100, 0);
    const int32_t list = DS_NewList();
    const RValue keep = RValue_MakeReal(42);
    DS_GetList(list)->Add(&keep);
    // A line along y = 5 from the left meets all three; ordered from (0, 5).
    const double n = Num("collision_line_list", {Val(0.0), Val(5), Val(400), Val(5), Val(kA), Val(false), Val(false),
                                                  Val(list), Val(true)});
    EXPECT_EQ(n, 3.0);
    CDS_List* l = DS_GetList(list);
    ASSERT_EQ(l->Size(), 4);
    EXPECT_EQ(l->Get(0)->val, 42.0);
    EXPECT_EQ(l->Get(1)->val, near->i_id);
    EXPECT_EQ(l->Get(2)->val, middle->i_id);
    EXPECT_EQ(l->Get(3)->val, far->i_id);
    DS_DestroyListSlot(list);
}

TEST_F(CollisionQueries, TargetsThatFindNothing) {
    CInstance* self = Box(kA, 0, 0);
    Box(kA, 0, 0);
    const struct {
        int32_t target;
        bool notme;
        double expected;
    } cases[] = {
        {-1, false, -4},          // self is not resolved here
        {self->i_id, true, -4},   // notme with the caller's own id
        {self->i_id, false, static_cast<double>(self->i_id)},
        {kC, false, -4},          // no instance of the object
        {55, false, -4},          // no such object
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Num("collision_point", {Val(4), Val(4), Val(c.target), Val(false), Val(c.notme)}, self),
                  c.expected)
            << c.target;
    }
    CInstance* marked = Box(kC, 0, 0);
    marked->i_marked() = 1;
    EXPECT_EQ(Num("collision_point", {Val(4), Val(4), Val(marked->i_id), Val(false), Val(false)}, self), -4.0);
}

TEST_F(CollisionQueries, MissingListRaisesTheErrorAndLeavesTheResult) {
    Box(kA, 0, 0);
    const Val r =
        Call("collision_point_list", {Val(4), Val(4), Val(-3), Val(false), Val(false), Val(9999), Val(false)});
    EXPECT_EQ(r.kind() & 0xFFFFFFu, VALUE_UNDEFINED);
    EXPECT_NE(TakeError().find("Data structure with index does not exist."), std::string::npos);
}

// An instance far out (past the int range, or pushed there by a huge sprite
// origin) has its box held at the edge of the int range, never wrapped round
// to cover the room: nothing near meets it, with or without the tree. An
// instance at NaN is nowhere: its box is not taken to be at the origin.
TEST_F(CollisionQueries, FarInstancesMeetNothingNear) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CSprite farOrigin;
    farOrigin.m_width = farOrigin.m_height = 16;
    farOrigin.m_bboxRight = farOrigin.m_bboxBottom = 15;
    farOrigin.m_xOrigin = farOrigin.m_yOrigin = INT32_MAX;
    const int32_t farSprite = Sprite_AddRecord("spr_far_origin", farOrigin);
    const struct {
        const char* name;
        float x, y, scale, angle;
        bool farOriginSprite;
    } cases[] = {
        {"x -3e9", -3e9f, 100, 1, 0, false},
        {"x 3e9", 3e9f, 100, 1, 0, false},
        {"y -3e9", 100, -3e9f, 1, 0, false},
        {"x -3e9 mirrored", -3e9f, 100, -1, 0, false},
        {"x -3e9 turned", -3e9f, 100, 1, 90, false},
        {"y -3e9 turned", 100, -3e9f, 1, 45, false},
        {"origin 2147483647", -100, -100, 1, 0, true},
        {"origin 2147483647 turned", 100, 100, 1, 30, true},
        {"x NaN", nan, 0, 1, 0, false},
        {"y NaN", 0, nan, 1, 0, false},
        {"x and y NaN", nan, nan, 1, 0, false},
        {"x NaN mirrored", nan, 0, -1, 0, false},
        {"y NaN turned", 0, nan, 1, 30, false},
        {"x and y NaN turned", nan, nan, 1, 90, false},
        {"x NaN, origin 2147483647", nan, 0, 1, 0, true},
    };
    for (bool tree : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (tree ? ", tree" : ", lists"));
            UseTree(tree);
            CInstance* far = Box(kA, c.x, c.y);
            if (c.farOriginSprite) far->SetSpriteIndex(farSprite);
            far->SetImageScaleX(c.scale);
            far->SetImageAngle(c.angle);
            CInstance* near = Box(kC, 96, 96);
            far->Compute_BoundingBox(1);
            // The box spans no more than the sprite could at its scale.
            EXPECT_LE(static_cast<int64_t>(far->i_bbox[2]) - far->i_bbox[0], 64);
            EXPECT_LE(static_cast<int64_t>(far->i_bbox[3]) - far->i_bbox[1], 64);
            for (const float p : {0.0f, 100.0f, -100.0f, 1e6f})
                EXPECT_EQ(Num("collision_point", {Val(p), Val(p), Val(kA), Val(false), Val(false)}, near), -4.0)
                    << p;
            EXPECT_EQ(Num("collision_rectangle", {Val(-1e6f), Val(-1e6f), Val(1e6f), Val(1e6f), Val(kA), Val(false),
                                                  Val(false)},
                          near),
                      -4.0);
            for (const float r : {8.0f, 64.0f, 1e6f})
                EXPECT_EQ(Num("collision_circle", {Val(0.0), Val(0.0), Val(r), Val(kA), Val(false), Val(false)}, near),
                          -4.0)
                    << r;
            for (const bool precise : {false, true})
                EXPECT_EQ(Num("collision_line", {Val(-1e6f), Val(-1e6f), Val(1e6f), Val(1e6f), Val(kA), Val(precise),
                                                 Val(false)},
                              near),
                          -4.0)
                    << precise;
            EXPECT_EQ(Num("collision_line", {Val(-16.0), Val(0.0), Val(16.0), Val(0.0), Val(kA), Val(false), Val(false)}, near),
                      -4.0);
            EXPECT_EQ(Num("place_meeting", {Val(100), Val(100), Val(kA)}, near), 0.0);
            EXPECT_EQ(Num("place_meeting", {Val(-1e6f), Val(-1e6f), Val(kA)}, near), 0.0);
            m_room->DeleteActiveInstances();
        }
    }
}

// A query far past the int range gives the answer its shape gives (no
// overflow, no precision lost to the size of its ends), tree on and off, as
// a first-found and as a list: round a box at (60, 60) whose precise twin has
// one solid pixel, its corner (75, 75). Arguments of 1e39 and 1e300 become
// infinities as floats; an infinity stands for the largest float. Circles
// whose box passes the float range (or whose centre or radius do) keep their
// centre and radius: they meet the box when it lies within the radius of the
// centre; one centred at infinity is nowhere, whatever its radius.
TEST_F(CollisionQueries, FarQueriesGiveTheGeometricAnswer) {
    CSprite corner;
    corner.m_width = corner.m_height = 16;
    corner.m_bboxRight = corner.m_bboxBottom = 15;
    corner.m_precise = 1;
    corner.m_masks.assign(1, std::vector<uint8_t>(256, 0));
    corner.m_masks[0][255] = 1;
    const int32_t cornerSprite = Sprite_AddRecord("spr_corner_pixel", corner);
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        Shape shape;
        double c[4];  // v stands for the row's magnitude
        bool box, pixel;  // meets the box; precisely, the corner pixel
    };
    const auto rows = [](double v) {
        return std::vector<Row>{
            {kCircle, {60, 60, v}, true, true},
            {kCircle, {60, 60, -v}, true, true},
            {kEllipse, {-v, -v, v, v}, true, true},
            {kEllipse, {v, v, -v, -v}, true, true},
            // The box lies in the corner the ellipse leaves out.
            {kEllipse, {-v, -v, 120, 120}, false, false},
            // The box crosses the ellipse's middle row, the pixel lies past
            // its right end.
            {kEllipse, {-v, 0, 68, 150}, true, false},
            {kRect, {-v, -v, v, v}, true, true},
            {kRect, {v, -v, -v, v}, true, true},
            {kRect, {-v, -v, 59, v}, false, false},
            {kLine, {-v, -v, v, v}, true, true},
            {kLine, {v, v, -v, -v}, true, true},
            {kLine, {-v, 75, v, 75}, true, true},
            {kLine, {-v, 64, v, 64}, true, false},
            {kLine, {75, v, 75, -v}, true, true},
            {kLine, {-v, v, v, -v}, false, false},
        };
    };
    const std::vector<Row> circles = {
        // The box lies 2.19e38 from the centre; y + r passes 3.4e38.
        {kCircle, {1.148e38, 1.867e38, 2.171e38}, false, false},
        {kCircle, {1.148e38, 1.867e38, 2.21e38}, true, true},
        {kCircle, {-1.148e38, -1.867e38, 2.171e38}, false, false},
        {kCircle, {-1.148e38, -1.867e38, 2.21e38}, true, true},
        // x + r passes 3.4e38.
        {kCircle, {3e38, 60, 3.1e38}, true, true},
        {kCircle, {3e38, 60, 2.9e38}, false, false},
        // Centres past the float range.
        {kCircle, {1e39, 60, 2e39}, true, true},
        {kCircle, {1e39, 60, 0.5e39}, false, false},
        {kCircle, {60, -1e39, 2e39}, true, true},
        {kCircle, {-1e300, -1e300, 2e300}, true, true},
        {kCircle, {-1e300, -1e300, 1.4e300}, false, false},
        {kCircle, {1e300, 60, 1e39}, false, false},
        {kCircle, {1e300, 1e300, inf}, true, true},
        // Centres at infinity.
        {kCircle, {inf, 60, 1e39}, false, false},
        {kCircle, {-inf, 60, 5}, false, false},
        {kCircle, {60, inf, inf}, false, false},
    };
    std::vector<Row> table = circles;
    // 2e9: sides inside the int range, the width past it.
    for (const double v : {1e9, 2e9, 3e9, 1e39, 1e300, inf})
        for (const Row& r : rows(v)) table.push_back(r);
    for (const bool tree : {false, true}) {
        UseTree(tree);
        CInstance* box = Box(kA, 60, 60);
        CInstance* pixel = Box(kC, 60, 60);
        pixel->SetSpriteIndex(cornerSprite);
        CInstance* self = Box(kB, 500, 400);
        if (tree) Collision_UpdateDirtyInstances();
        const int32_t list = DS_NewList();
        {
            for (const Row& r : table) {
                for (const auto& [target, precise] : {std::pair{box, false}, std::pair{box, true},
                                                      std::pair{pixel, false}, std::pair{pixel, true}}) {
                    const bool hit = precise && target == pixel ? r.pixel : r.box;
                    char shown[96];
                    std::snprintf(shown, sizeof shown, "%s (%g, %g, %g, %g)", Name(r.shape), r.c[0], r.c[1], r.c[2],
                                  r.c[3]);
                    SCOPED_TRACE(std::string(shown) + (tree ? ", tree" : ", lists") +
                                 (target == pixel ? ", corner pixel" : ", box") + (precise ? ", precise" : ""));
                    std::vector<Val> args;
                    for (int a = 0; a < (r.shape == kCircle ? 3 : 4); ++a) args.push_back(Val(r.c[a]));
                    args.insert(args.end(), {Val(target->i_objindex), Val(precise), Val(true)});
                    EXPECT_EQ(Num(Name(r.shape), args, self), hit ? target->i_id : kTargetNoone);
                    DS_GetList(list)->Clear();
                    args.insert(args.end(), {Val(list), Val(true)});
                    const std::string listName = std::string(Name(r.shape)) + "_list";
                    EXPECT_EQ(Num(listName.c_str(), args, self), hit ? 1.0 : 0.0);
                }
            }
        }
        DS_DestroyListSlot(list);
        m_room->DeleteActiveInstances();
    }
}

// A query whose coordinates or radius are NaN is nowhere: every kind, as a
// first-found and as a list, with the tree and without, against a target it
// would meet were the NaN a number (checked first, so the table cannot pass
// by missing the target anyway).
TEST_F(CollisionQueries, QueriesAtNaNMeetNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Coordinates that meet a box at (60, 60) on every kind: point, rectangle
    // from (0, 0), circle round (64, 64), ellipse over it, line through it.
    const struct {
        Shape shape;
        int arity;
        float c[4];
    } kinds[] = {
        {kPoint, 2, {64, 64, 0, 0}},
        {kRect, 4, {0, 0, 320, 240}},
        {kCircle, 3, {64, 64, 8, 0}},
        {kEllipse, 4, {0, 0, 320, 240}},
        {kLine, 4, {0, 0, 240, 240}},
    };
    for (const bool tree : {false, true}) {
        UseTree(tree);
        CInstance* target = Box(kA, 60, 60);
        CInstance* self = Box(kC, 500, 400);
        if (tree) Collision_UpdateDirtyInstances();
        const int32_t list = DS_NewList();
        for (const auto& k : kinds) {
            // Which arguments are NaN: none (the check above), each one alone,
            // the first corner, all of them.
            std::vector<unsigned> masks = {0u, 3u, (1u << k.arity) - 1};
            for (int a = 0; a < k.arity; ++a) masks.push_back(1u << a);
            for (const unsigned mask : masks) {
                float c[4];
                for (int a = 0; a < 4; ++a) c[a] = (mask >> a & 1u) != 0 ? nan : k.c[a];
                for (const int32_t who : {static_cast<int32_t>(kA), static_cast<int32_t>(kTargetAll)}) {
                    for (const bool precise : {false, true}) {
                        SCOPED_TRACE(std::string(Name(k.shape)) + (tree ? ", tree" : ", lists") + ", NaN mask " +
                                     std::to_string(mask) + ", target " + std::to_string(who) +
                                     (precise ? ", precise" : ""));
                        const double expected = mask == 0 ? target->i_id : kTargetNoone;
                        std::vector<Val> args = Args(k.shape, c);
                        args.insert(args.end(), {Val(who), Val(precise), Val(true)});
                        EXPECT_EQ(Num(Name(k.shape), args, self), expected);
                        DS_GetList(list)->Clear();
                        args.insert(args.end(), {Val(list), Val(true)});
                        const std::string listName = std::string(Name(k.shape)) + "_list";
                        EXPECT_EQ(Num(listName.c_str(), args, self), mask == 0 ? 1.0 : 0.0);
                        EXPECT_EQ(DS_GetList(list)->Size(), mask == 0 ? 1 : 0);
                    }
                }
            }
        }
        for (const float x : {nan, 64.0f}) {
            const double expected = std::isnan(x) ? 0.0 : 1.0;
            EXPECT_EQ(Num("position_meeting", {Val(x), Val(64), Val(kA)}, self), expected) << tree;
            EXPECT_EQ(Num("position_meeting", {Val(64), Val(x), Val(kA)}, self), expected) << tree;
        }
        DS_DestroyListSlot(list);
        m_room->DeleteActiveInstances();
    }
}

TEST_F(CollisionQueries, InstanceCountsFindNearestAndDistances) {
    CInstance* a = Box(kA, 0, 0, 0);
    CInstance* b = Box(kB, 100, 0, 0);
    Box(kC, 50, 50, 0);
    CInstance* gone = Box(kA, 10, 10, 0);
    gone->i_marked() = 1;
    const struct {
        int32_t target;
        double number;
    } counts[] = {{-3, 3}, {kA, 2}, {kB, 1}, {kC, 1}, {-1, 1}, {-4, 0}, {b->i_id, 1}, {gone->i_id, 0}, {99, 0}};
    for (const auto& k : counts)
        EXPECT_EQ(Num("instance_number", {Val(k.target)}, a), k.number) << k.target;
    EXPECT_EQ(Num("instance_exists", {Val(kC)}, a), 1.0);
    EXPECT_EQ(Num("instance_exists", {Val(gone->i_id)}, a), 0.0);
    EXPECT_EQ(Num("instance_find", {Val(kA), Val(0.0)}, a), a->i_id);
    EXPECT_EQ(Num("instance_find", {Val(kA), Val(1)}, a), b->i_id);
    EXPECT_EQ(Num("instance_find", {Val(kA), Val(2)}, a), -4.0);
    EXPECT_EQ(Num("instance_nearest", {Val(90), Val(0.0), Val(-3)}, a), b->i_id);
    EXPECT_EQ(Num("instance_nearest", {Val(0.0), Val(0.0), Val(kA)}, a), a->i_id);
    EXPECT_EQ(Num("instance_nearest", {Val(0.0), Val(0.0), Val(b->i_id)}, a), -4.0);
    EXPECT_EQ(Num("instance_furthest", {Val(0.0), Val(0.0), Val(-3)}, a), b->i_id);
    // Boxes 8 by 8: a covers 0..7, c 50..57.
    EXPECT_EQ(Num("distance_to_point", {Val(3), Val(3)}, a), 0.0);
    EXPECT_EQ(Num("distance_to_point", {Val(10), Val(11)}, a), 5.0);
    EXPECT_FLOAT_EQ(static_cast<float>(Num("distance_to_object", {Val(kC)}, a)),
                    std::sqrt(43.0f * 43.0f * 2.0f));
    EXPECT_EQ(Num("distance_to_object", {Val(a->i_id)}, a), 1000000.0);
    EXPECT_EQ(Num("position_empty", {Val(3), Val(3)}, a), 0.0);
    EXPECT_EQ(Num("position_empty", {Val(30), Val(30)}, a), 1.0);
    EXPECT_EQ(Call("position_meeting", {Val(3), Val(3), Val(-1)}, a).kind() & 0xFFFFFFu, VALUE_BOOL);
}

}  // namespace
