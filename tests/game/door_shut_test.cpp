// No door shuts over the hero. Every door of planets 2 to 5 (the six kinds
// that turn solid when their source says so: camera, node, green node with
// its 90-step timer, lever, red nodes, pipe connector; the lock never turns
// solid, it is only taken away) is opened by its source, the hero is put in
// its doorway (his box over its left edge, its middle, its right edge) and
// the source shuts it. The door stays open while his box overlaps it, he
// walks out by keys (to either side), and once he is clear it shuts. The
// rooms are entered by the menus from a slot holding all twenty tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace door_shut_test {

namespace {

using game_test::GameHost;

double V(CInstance* i, const char* name) { return GameHost::Var(i, name); }

class DoorShutTest : public ::testing::TestWithParam<int> {
protected:
    CInstance* Hero() const {
        const auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    // The door's sources: the instances of its source kind with its `num`.
    std::vector<CInstance*> Sources(CInstance* door, const char* kind) const {
        std::vector<CInstance*> v;
        for (CInstance* s : host.Instances(kind))
            if (V(s, "num") == V(door, "num")) v.push_back(s);
        return v;
    }
    // Sets the door's source to open it (or to shut it); the green door is
    // shut by its nodes' own timer, the camera door by the camera seeing the
    // hero (its blind spot taken away).
    void Drive(CInstance* door, bool open) {
        const int kind = static_cast<int>(V(door, "object_index"));
        const auto set = [&](const char* source, double value) {
            for (CInstance* s : Sources(door, source)) host.SetVar(s, "active", value);
        };
        if (kind == game_idx::obj_door_blue) set("obj_node", open ? 1 : 0);
        else if (kind == game_idx::obj_door_black) set("obj_pipe_connector", open ? 1 : 0);
        else if (kind == game_idx::obj_door_red) set("obj_node_red", open ? 1 : 0);
        else if (kind == game_idx::obj_door_green) {
            if (open) {
                const auto nodes = Sources(door, "obj_node_green");
                ASSERT_FALSE(nodes.empty());
                for (CInstance* n : nodes) host.SetVar(n, "active", 1);
                host.Call("alarm_set", {0, 90}, nodes.front());
            }
        } else if (kind == game_idx::obj_door_yellow) {
            for (CInstance* lever : Sources(door, "obj_lever")) {
                const bool opens = V(lever, "active") == V(door, "check");
                if (opens != open) host.SetVar(lever, "move", V(lever, "active") > 0.5 ? 2 : 1);
            }
        } else if (kind == game_idx::obj_door) {
            // Open while the camera does not see him: he stands far off.
            if (open) host.SetVar(Hero(), "x", V(door, "x") - 300);
        }
    }
    bool Overlaps(CInstance* door) const {
        CInstance* h = Hero();
        return V(h, "bbox_right") >= V(door, "bbox_left") && V(h, "bbox_left") <= V(door, "bbox_right") &&
               V(h, "bbox_bottom") >= V(door, "bbox_top") && V(h, "bbox_top") <= V(door, "bbox_bottom");
    }
    GameHost host;
};

TEST_P(DoorShutTest, ADoorWaitsForTheHeroInItsDoorwayAndHeWalksOut) {
    const int planet = GetParam();
    const game_test::PlanetEntry entry = game_test::AllToolsEntry(planet);  // no pixels are read
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun start =
        game_test::RunRoute(host, "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 20\n", "start");
    ASSERT_TRUE(start.ok) << start.error;
    for (CInstance* zone : host.Instances("obj_blind_zone")) host.Call("instance_destroy", {}, zone);
    int doors = 0;
    for (const char* kind : {"obj_door", "obj_door_blue", "obj_door_red", "obj_door_green", "obj_door_yellow",
                             "obj_door_black"}) {
        for (CInstance* door : host.Instances(kind)) {
            ++doors;
            const double left = V(door, "bbox_left"), right = V(door, "bbox_right"), bottom = V(door, "bbox_bottom");
            const std::string name = std::string(kind) + " " + std::to_string(static_cast<int>(V(door, "x"))) + " " +
                                     std::to_string(static_cast<int>(V(door, "y")));
            // The hero's box (columns 4 to 11) over the door's left edge, its
            // middle and its right edge; out to the left and to the right.
            for (const double x : {left - 11, (left + right) / 2 - 7, right - 4}) {
                for (const char* out : {"left", "right"}) {
                    SCOPED_TRACE(name + " hero x " + std::to_string(x) + " out " + out);
                    Drive(door, true);
                    if (HasFatalFailure()) return;
                    for (int k = 0; k < 120 && (V(door, "solid") > 0.5 || V(door, "image_index") < 1.5); ++k)
                        host.Step();
                    ASSERT_FALSE(V(door, "solid") > 0.5) << "the door did not open";
                    CInstance* h = Hero();
                    host.SetVar(h, "x", x);
                    host.SetVar(h, "y", bottom - 23);
                    host.SetVar(h, "vspeed", 0);
                    host.SetVar(h, "hspeed", 0);
                    // A place where his box meets another solid (a cracked
                    // rock beside the door) is no doorway to stand in, nor
                    // a side with no room beside the door a way out.
                    const double beside = std::string(out) == "left" ? left - 12 : right - 3;
                    if (!(host.Call("place_free", {x, bottom - 23}, h) > 0.5) ||
                        !(host.Call("place_free", {beside, bottom - 23}, h) > 0.5)) {
                        std::printf("%s: no room for the hero at x %g or beside the door on the %s\n", name.c_str(),
                                    x, out);
                        continue;
                    }
                    ASSERT_TRUE(Overlaps(door)) << "the hero at " << V(h, "x") << ", " << V(h, "y");
                    Drive(door, false);
                    // The source shuts it (the green nodes' timer runs out):
                    // the door stays open over him.
                    const int wait = kind == std::string("obj_door_green") ? 120 : 30;
                    for (int k = 0; k < wait; ++k) {
                        host.Step();
                        ASSERT_FALSE(V(door, "solid") > 0.5 && Overlaps(door))
                            << "the door shut over the hero at " << V(h, "x") << ", " << V(h, "y");
                    }
                    // The camera door's own contact moves a hero it holds
                    // shut on along his way, 8 pixels a step, out of it;
                    // any other door leaves him where he stands.
                    if (kind != std::string("obj_door")) {
                        ASSERT_TRUE(Overlaps(door)) << "the hero left the doorway: at " << V(h, "x") << ", "
                                                    << V(h, "y");
                    }
                    // Out by keys, held until his box is clear of it (lava
                    // may lie a few steps further on).
                    for (int k = 0; k < 20 && Overlaps(door); ++k) {
                        const game_test::RouteRun walk =
                            game_test::RunRoute(host, std::string("hold ") + out + " 1\n", name);
                        ASSERT_TRUE(walk.ok) << walk.error;
                    }
                    const game_test::RouteRun rest = game_test::RunRoute(host, "wait 2\n", name);
                    ASSERT_TRUE(rest.ok) << rest.error;
                    EXPECT_FALSE(Overlaps(door)) << "the hero could not walk out: at " << V(h, "x") << ", "
                                                 << V(h, "y");
                    // Clear of it, it shuts.
                    for (int k = 0; k < 60 && !(V(door, "solid") > 0.5); ++k) host.Step();
                    EXPECT_TRUE(V(door, "solid") > 0.5) << "the door did not shut once he was out";
                }
            }
        }
    }
    EXPECT_GT(doors, 0);
    EXPECT_EQ(host.PixelReadsWithoutDrawing(), 0);
    host.Stop();
}

INSTANTIATE_TEST_SUITE_P(EachPlanet, DoorShutTest, ::testing::Values(2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "planet_" + std::to_string(info.param);
                         });

}  // namespace

}  // namespace door_shut_test
