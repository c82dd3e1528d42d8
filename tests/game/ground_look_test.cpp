// The ground's look on the real game: in every planet room a ground cell with
// another ground cell or a lava or water pool right above it shows the deep
// soil picture, the others
// the grass-topped surface, with the same collision box; on planet 1's screen
// no grass colour shows in the top rows of a deep cell while the surface
// cells show their grass. A picture of the screen is kept for review
// (screenshots/deep_ground_planet_1.png). On a 1920 x 1080 window no camera
// position shows a dark seam through the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "graphics/pixel_transfer.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

namespace ground_look_test {

namespace {

using game_test::GameHost;

void SetGlobalAt(const char* name, int index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
}

class GroundLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.draw = true;  // its screenshots and pixel checks read the window
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        host.GotoRoom(game_idx::rm_space);
        host.SetGlobal("music", 0);
        host.SetGlobal("fx_volume", 0);
        host.SetGlobal("profile", 3);
        host.SetGlobal("is_spanish", 0);
        host.SetGlobal("touch_cons", 0);
        host.SetGlobal("equip", -1);
        for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, t < 2 ? 1 : 0);
        host.SetGlobal("total_tools", 2);  // no instructions pop-up
    }
    void TearDown() override { host.Stop(); }

    // The ground cells of the current room by place, and whether each has a
    // ground cell exactly one cell (16 px) above it or lies under a pool.
    struct Cell {
        CInstance* inst;
        double x, y;
        bool deep;
    };
    std::vector<Cell> Cells() const {
        std::set<std::pair<double, double>> at;
        const std::vector<CInstance*> ground = host.Instances(game_idx::obj_ground);
        for (CInstance* g : ground) at.emplace(GameHost::Var(g, "x"), GameHost::Var(g, "y"));
        // A pool's bed: lava or water covering the middle of the cell above.
        std::vector<CInstance*> pools = host.Instances(game_idx::obj_lava);
        for (CInstance* w : host.Instances(game_idx::obj_water)) pools.push_back(w);
        auto pooled = [&](double px, double py) {
            for (CInstance* p : pools)
                if (px >= GameHost::Var(p, "bbox_left") && px <= GameHost::Var(p, "bbox_right") &&
                    py >= GameHost::Var(p, "bbox_top") && py <= GameHost::Var(p, "bbox_bottom"))
                    return true;
            return false;
        };
        std::vector<Cell> out;
        for (CInstance* g : ground) {
            const double x = GameHost::Var(g, "x"), y = GameHost::Var(g, "y");
            out.push_back({g, x, y, at.count({x, y - 16}) > 0 || pooled(x + 8, y - 8)});
        }
        return out;
    }

    GameHost host;
};

// Every planet room: deep cells draw spr_ground_deep, the others spr_ground,
// and both keep the 16 x 16 collision box at their place; the breakable
// blocks keep their own pictures.
TEST_F(GroundLookTest, DeepCellsDrawTheDeepSoilInEveryPlanetRoom) {
    for (int room = game_idx::rm_planet_1; room <= game_idx::rm_planet_5; ++room) {
        SCOPED_TRACE(room);
        host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        host.ClearLogs();
        host.Step(1);
        const std::vector<Cell> cells = Cells();
        std::map<std::pair<double, double>, bool> deepAt;
        int deep = 0, surface = 0, wrongPicture = 0, wrongBox = 0;
        for (const Cell& c : cells) {
            deepAt[{c.x, c.y}] = c.deep;
            (c.deep ? deep : surface) += 1;
            const double want = c.deep ? game_idx::spr_ground_deep : game_idx::spr_ground;
            if (GameHost::Var(c.inst, "sprite_index") != want && wrongPicture++ == 0)
                ADD_FAILURE() << "the cell at " << c.x << "," << c.y << " shows sprite "
                              << GameHost::Var(c.inst, "sprite_index") << ", not " << want;
            const bool box = GameHost::Var(c.inst, "bbox_left") == c.x && GameHost::Var(c.inst, "bbox_top") == c.y &&
                             GameHost::Var(c.inst, "bbox_right") == c.x + 15 &&
                             GameHost::Var(c.inst, "bbox_bottom") == c.y + 15;
            if (!box && wrongBox++ == 0) ADD_FAILURE() << "the cell at " << c.x << "," << c.y << " moved its box";
        }
        EXPECT_EQ(wrongPicture, 0);
        EXPECT_EQ(wrongBox, 0);
        EXPECT_GT(deep, 0);
        EXPECT_GT(surface, 0);
        // What the frame drew for them.
        int drawn = 0, wrongDrawn = 0;
        for (const game_test::DrawCall& d : host.DrawLog()) {
            if (d.function != "default" || d.object != game_idx::obj_ground) continue;
            ++drawn;
            const auto c = deepAt.find({d.x, d.y});
            ASSERT_NE(c, deepAt.end()) << d.x << "," << d.y;
            wrongDrawn += d.sprite != (c->second ? game_idx::spr_ground_deep : game_idx::spr_ground);
        }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(wrongDrawn, 0);
        // Dirt and rock are kinds of ground, with pictures of their own.
        for (const auto& [kind, sprite] : {std::pair{game_idx::obj_hard_dirt, game_idx::spr_hard_dirt},
                                           std::pair{game_idx::obj_cracked_rock, game_idx::spr_cracked_rock}})
            for (CInstance* b : host.Instances(kind)) EXPECT_EQ(GameHost::Var(b, "sprite_index"), sprite);
    }
}

// Planet 1 on the screen: the grass colours (green over teal) show in the top
// rows of the surface cells in view and nowhere in the top rows of the deep
// ones.
TEST_F(GroundLookTest, NoGrassLineOnDeepCellsOnTheScreen) {
    host.GotoRoom(game_idx::rm_planet_1);
    ASSERT_EQ(host.Room(), game_idx::rm_planet_1);
    host.Step(3);
    const double vx = host.Global("view_xview", 0), vy = host.Global("view_yview", 0);
    const double vw = host.Global("view_wview", 0), vh = host.Global("view_hview", 0);
    ASSERT_GT(vw, 0);
    ASSERT_GT(vh, 0);
    const int W = host.WindowWidth(), H = host.WindowHeight();
    uint8_t* px = GR_ReadBackbufferPixels(0, 0, W, H);
    ASSERT_NE(px, nullptr);
    auto grass = [&](int x, int y) {
        const uint8_t* p = px + (static_cast<size_t>(y) * W + x) * 4;
        auto near = [&](int r, int g, int b) {
            return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12;
        };
        return near(56, 183, 100) || near(37, 113, 121);
    };
    // Grass pixels in a cell's top four rows (inside its edges on screen).
    auto grassInTop = [&](double cx, double cy) {
        const int x0 = static_cast<int>(std::ceil((cx - vx) * W / vw)) + 1;
        const int x1 = static_cast<int>(std::floor((cx + 16 - vx) * W / vw)) - 2;
        const int y0 = static_cast<int>(std::ceil((cy - vy) * H / vh));
        const int y1 = static_cast<int>(std::floor((cy + 4 - vy) * H / vh)) - 1;
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += grass(x, y);
        return n;
    };
    int deepSeen = 0, surfaceSeen = 0, surfaceGreen = 0;
    for (const Cell& c : Cells()) {
        if (c.x < vx || c.y < vy || c.x + 16 > vx + vw || c.y + 16 > vy + vh) continue;
        const int n = grassInTop(c.x, c.y);
        if (c.deep) {
            ++deepSeen;
            EXPECT_EQ(n, 0) << "grass on the deep cell at " << c.x << "," << c.y;
        } else {
            ++surfaceSeen;
            surfaceGreen += n > 0;
        }
    }
    EXPECT_GT(deepSeen, 4);
    EXPECT_GT(surfaceSeen, 4);
    EXPECT_GE(surfaceGreen * 2, surfaceSeen);  // most of the surface shows its grass (some is covered)

    game_test::KeepScreenshot("deep_ground_planet_1", px, W, H);
    std::free(px);
}

// Planet 1 on a 1920 x 1080 window (the room's view drawn at about 5.4
// screen pixels to a room pixel, through a 1366-pixel surface): the camera
// walked over three tiles' width of positions, no column of the grass and
// soil band is a dark line between two ground-coloured ones. Tiles sampled
// past their frame's edge on the texture page once drew one at screen
// columns 327 and 328 for one camera position a tile.
TEST_F(GroundLookTest, NoSeamThroughTheGroundOnAFullHdWindow) {
    host.Call("window_set_fullscreen", {0});
    host.Step(2);
    host.SetWindowSize(1920, 1080);
    host.Step(2);
    host.GotoRoom(game_idx::rm_planet_1);
    host.Step(5);
    const int W = host.WindowWidth(), H = host.WindowHeight();
    ASSERT_EQ(W, 1920);
    ASSERT_EQ(H, 1080);
    const std::vector<CInstance*> heroes = host.Instances(game_idx::obj_hero);
    ASSERT_EQ(heroes.size(), 1u);
    CInstance* hero = heroes[0];
    const double x0 = GameHost::Var(hero, "x"), y0 = GameHost::Var(hero, "y");
    std::set<double> views;
    int seamed = 0;
    for (int i = 0; i < 48; ++i) {
        GameHost::SetVar(hero, "x", x0 + 60 + i);
        GameHost::SetVar(hero, "y", y0);
        GameHost::SetVar(hero, "hspeed", 0);
        GameHost::SetVar(hero, "vspeed", 0);
        host.Step(1);
        views.insert(host.Global("view_xview", 0));
        uint8_t* px = GR_ReadBackbufferPixels(0, 0, W, H);
        ASSERT_NE(px, nullptr);
        const auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * W + x) * 4; };
        const auto lum = [&](int x, int y) {
            const uint8_t* p = at(x, y);
            return p[0] * 0.3 + p[1] * 0.59 + p[2] * 0.11;
        };
        // Soil (red above blue) or grass (green above both).
        const auto ground = [&](int x, int y) {
            const uint8_t* p = at(x, y);
            return p[0] > p[2] + 10 || (p[1] > p[0] + 30 && p[1] > p[2]);
        };
        int firstSeam = -1;
        for (int x = 3; x < W - 3 && firstSeam < 0; ++x) {
            // The longest run of rows where this column is darker than the
            // ground three pixels either side.
            int run = 0, longest = 0;
            for (int y = 0; y < H; ++y) {
                const bool dark = ground(x - 3, y) && ground(x + 3, y) &&
                                  lum(x, y) < 0.8 * std::min(lum(x - 3, y), lum(x + 3, y));
                run = dark ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest >= 30) firstSeam = x;
        }
        if (firstSeam >= 0 && seamed++ == 0) {
            game_test::KeepScreenshot("ground_seam_planet_1", px, W, H);
            ADD_FAILURE() << "a seam at screen column " << firstSeam << " with the view at "
                          << host.Global("view_xview", 0);
        }
        std::free(px);
    }
    EXPECT_EQ(seamed, 0) << "camera positions with a seam";
    EXPECT_GE(views.size(), 30u) << "the camera did not move";
}

}  // namespace

}  // namespace ground_look_test
