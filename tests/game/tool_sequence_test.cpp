// Every tool strung together as a player strings them, by keys, at the places
// where a tool's second use can go wrong: each planet's open floor by the
// ship, a ledge's edge, a doorway with its door open, the Levitation Pad's
// wind and water. For each of the twenty tools: taken by the gear keys and
// used twice over; used and then the next tool taken; and the Shrinking
// Device used, left to fall and settle small, and used again to grow. After
// each, the keys walk him both ways and jump him, and in no step does his
// box meet a solid. The room is started again between sequences. The
// rooms are entered by the menus from a slot holding all twenty tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace tool_sequence_test {

namespace {

using game_test::GameHost;

double V(CInstance* i, const char* name) { return GameHost::Var(i, name); }

enum class Place { kOpenFloor, kLedgeEdge, kDoorway, kWind, kWater };

const char* PlaceName(Place p) {
    switch (p) {
        case Place::kOpenFloor: return "OpenFloor";
        case Place::kLedgeEdge: return "LedgeEdge";
        case Place::kDoorway: return "Doorway";
        case Place::kWind: return "PadWind";
        case Place::kWater: return "Water";
    }
    return "";
}

// The ways a player strings a tool's uses together.
enum class Sequence { kUseTwice, kUseThenTakeAnother, kShrinkLandGrow };

constexpr int kPad = 0, kJetpack = 6, kShrink = 11;
// The tools put away under water and not taken there.
const std::set<int> kWaterLocked = {6, 0, 11, 12, 17, 8, 16};

// One place of one planet, and what does not apply there.
struct Case {
    int planet;
    Place place;
    const char* absent = nullptr;  // why the planet has no such place
};

// Where the hero is put (facing right, where the tools go) and the door held
// open there.
struct Spot {
    double x = 0, y = 0;
    int32_t door = -1;  // the door's id (a doorway)
};

class ToolSequenceTest : public ::testing::TestWithParam<Case> {
protected:
    CInstance* Hero() const {
        const auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    void Enter(int planet) {
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, game_test::AllToolsEntry(planet), &error)) << error;
        Play("wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 20\n");
    }
    // The room started again, every tool's work undone, no tool in hand.
    void Restart() {
        host.SetGlobal("equip", -1);
        host.GotoRoom(host.Room());
        Play("wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 10\n");
    }
    // Keys played as a route text; in every step his box is checked against
    // the solids.
    void Play(const std::string& text) {
        const game_test::RouteRun r = game_test::RunRoute(host, text, "keys", [&] {
            host.Step();
            CInstance* h = Hero();
            if (h != nullptr && firstStuck.empty() && !Free(V(h, "x"), V(h, "y"))) {
                std::ostringstream o;
                o << "his box met a solid at (" << V(h, "x") << ", " << V(h, "y") << "), scale "
                  << V(h, "image_xscale") << ", after " << sequenceSteps << " steps";
                firstStuck = o.str();
            }
            ++sequenceSteps;
            if (h != nullptr) lowestY = std::min(lowestY, V(h, "y"));
        });
        ASSERT_TRUE(r.ok) << r.error;
    }
    bool Free(double x, double y) { return host.Call("place_free", {x, y}, Hero()) > 0.5; }
    bool Standing(double x, double y) { return Free(x, y) && !Free(x, y + 1); }
    void Put(const Spot& s) {
        CInstance* h = Hero();
        GameHost::SetVar(h, "x", s.x);
        GameHost::SetVar(h, "y", s.y);
        GameHost::SetVar(h, "vspeed", 0);
        GameHost::SetVar(h, "hspeed", 0);
        GameHost::SetVar(h, "sprite_index", game_idx::spr_hero_right);
    }
    static std::string Take(int tool) {
        return "press 2 until global.equip == " + std::to_string(tool) + " max 60\nwait 2\n";
    }

    // ---- The places, found in the running room ----

    // A flat stretch of the floor by the ship: he stands at every 5 pixels
    // for 60 pixels either way.
    bool FindOpenFloor(Spot* s) {
        CInstance* h = Hero();
        const double y = V(h, "y");
        for (double x = V(h, "x") + 32; x < V(h, "x") + 600; x += 4) {
            bool flat = true;
            for (double k = -60; k <= 60 && flat; k += 5) flat = Standing(x + k, y);
            if (flat) {
                *s = Spot{x, y, -1};
                return true;
            }
        }
        return false;
    }
    // Hazards a fall may end in.
    bool NearHazard(double x0, double x1, double y0, double y1) {
        for (const char* kind : {"obj_lava", "obj_fire", "obj_fire_sprinning", "obj_fire_tube", "obj_shock",
                                 "obj_sucurity_lazer_beam", "obj_lazer_maker", "obj_species"})
            for (CInstance* i : host.Instances(kind))
                if (V(i, "bbox_right") >= x0 && V(i, "bbox_left") <= x1 && V(i, "bbox_bottom") >= y0 &&
                    V(i, "bbox_top") <= y1)
                    return true;
        return false;
    }
    // The left end of a ledge nearest the ship with no hazard under its drop:
    // standing with half his box over the drop, facing the 30 pixels of the
    // ledge's floor, where the tools go.
    bool FindLedgeEdge(Spot* s) {
        CInstance* h = Hero();
        const double hx = V(h, "x"), hy = V(h, "y");
        std::set<std::pair<int, int>> solid;
        for (int object : {game_idx::obj_ground, game_idx::obj_block})
            for (CInstance* i : host.Instances(object, true)) {
                if (!(V(i, "solid") > 0.5)) continue;
                for (int cy = static_cast<int>(V(i, "bbox_top")) / 16; cy <= static_cast<int>(V(i, "bbox_bottom")) / 16;
                     ++cy)
                    for (int cx = static_cast<int>(V(i, "bbox_left")) / 16;
                         cx <= static_cast<int>(V(i, "bbox_right")) / 16; ++cx)
                        solid.insert({cx, cy});
            }
        const auto open = [&](int cx, int cy) { return solid.count({cx, cy}) == 0; };
        const int cw = static_cast<int>(host.Global("room_width")) / 16;
        // The widest clearance of hazards that some ledge has.
        for (const double clear : {240.0, 160.0, 96.0, 48.0}) {
        double best = 1e18;
        for (const auto& [cx, cy] : solid) {
            if (cx < 2 || cy < 4 || cx > cw - 4) continue;
            if (!open(cx, cy - 1) || !open(cx, cy - 2) || !open(cx, cy - 3)) continue;
            if (!open(cx - 1, cy) || !open(cx - 1, cy - 1) || !open(cx - 1, cy + 1)) continue;
            // His box, columns x+4 to x+11, half over the drop.
            const double x = cx * 16 - 8, y = cy * 16 - 24;
            const double d = std::hypot(x - hx, y - hy);
            if (d >= best || !Standing(x, y)) continue;
            bool floor = true;
            for (int k = 1; k <= 6 && floor; ++k) floor = Standing(x + 5 * k, y);
            if (!floor || NearHazard(x - clear, x + clear, y - clear, y + 600)) continue;
            best = d;
            *s = Spot{x, y, -1};
        }
        if (best < 1e18) return true;
        }
        return false;
    }
    // A door of the planet, opened by its source, the hero in its doorway.
    bool FindDoorway(Spot* s) {
        for (const char* kind : {"obj_door_blue", "obj_door_yellow", "obj_door_red"})
            for (CInstance* door : host.Instances(kind)) {
                const double x = (V(door, "bbox_left") + V(door, "bbox_right")) / 2 - 7, y = V(door, "bbox_bottom") - 23;
                *s = Spot{x, y, static_cast<int32_t>(V(door, "id"))};
                return true;
            }
        return false;
    }
    // Opens the door by its source and waits until it stands open.
    void OpenDoor(CInstance* door) {
        const int kind = static_cast<int>(V(door, "object_index"));
        const auto sources = [&](const char* k) {
            std::vector<CInstance*> v;
            for (CInstance* i : host.Instances(k))
                if (V(i, "num") == V(door, "num")) v.push_back(i);
            return v;
        };
        if (kind == game_idx::obj_door_blue)
            for (CInstance* n : sources("obj_node")) GameHost::SetVar(n, "active", 1);
        if (kind == game_idx::obj_door_red)
            for (CInstance* n : sources("obj_node_red")) GameHost::SetVar(n, "active", 1);
        if (kind == game_idx::obj_door_yellow)
            for (CInstance* lever : sources("obj_lever"))
                if (V(lever, "active") != V(door, "check"))
                    GameHost::SetVar(lever, "move", V(lever, "active") > 0.5 ? 2 : 1);
        for (int k = 0; k < 150 && (V(door, "solid") > 0.5 || V(door, "image_index") < 1.5); ++k) host.Step();
        ASSERT_FALSE(V(door, "solid") > 0.5) << "the door did not open";
    }
    // The water's surface nearest the ship where his box is free, half in it.
    bool FindWater(Spot* s) {
        CInstance* h = Hero();
        std::set<std::pair<double, double>> tiles;
        for (CInstance* w : host.Instances(game_idx::obj_water)) tiles.insert({V(w, "x"), V(w, "y")});
        double best = 1e18;
        for (const auto& [wx, wy] : tiles) {
            if (tiles.count({wx, wy - 16}) != 0) continue;
            const double x = wx - 4, y = wy - 8;
            const double d = std::hypot(x - V(h, "x"), y - V(h, "y"));
            if (d >= best || !Free(x, y) || !Free(x - 20, y) || !Free(x + 20, y)) continue;
            best = d;
            *s = Spot{x, y, -1};
        }
        return best < 1e18;
    }

    GameHost host;
    Spot floor, spot;
    std::string firstStuck;
    int64_t sequenceSteps = 0;
    double lowestY = 0;
};

// What happens to the tool in hand at the place: "" it is used; else why it
// is not (the sequence is still played, and that checked).
std::string NotUsedThere(Place place, int tool) {
    if (place == Place::kWater && kWaterLocked.count(tool) != 0)
        return "locked under water: put away as he enters it, not taken there";
    if (place == Place::kWind && tool == kShrink)
        return "refused in the wind: he rises, or his head is held against a ceiling";
    return "";
}

// The keys of a sequence after the tool is in hand.
std::string SequenceKeys(Sequence seq) {
    switch (seq) {
        case Sequence::kUseTwice: return "press use\npress use\nwait 30\n";
        case Sequence::kUseThenTakeAnother: return "press use\nwait 10\n";
        case Sequence::kShrinkLandGrow: return "press use\n";
    }
    return "";
}

TEST_P(ToolSequenceTest, EveryToolUsedTwiceThenAnotherTakenLeavesHimFreeToWalkAndJump) {
    const Case c = GetParam();
    if (c.absent != nullptr) GTEST_SKIP() << c.absent;
    ASSERT_NO_FATAL_FAILURE(Enter(c.planet));
    ASSERT_TRUE(FindOpenFloor(&floor)) << "no open floor by the ship";
    bool found = true;
    switch (c.place) {
        case Place::kOpenFloor:
        case Place::kWind: spot = floor; break;
        case Place::kLedgeEdge: found = FindLedgeEdge(&spot); break;
        case Place::kDoorway: found = FindDoorway(&spot); break;
        case Place::kWater: found = FindWater(&spot); break;
    }
    ASSERT_TRUE(found) << "no " << PlaceName(c.place) << " found on planet " << c.planet;
    std::printf("planet %d %s at (%g, %g)\n", c.planet, PlaceName(c.place), spot.x, spot.y);

    for (int tool = 0; tool < 20; ++tool) {
        for (Sequence seq : {Sequence::kUseTwice, Sequence::kUseThenTakeAnother, Sequence::kShrinkLandGrow}) {
            if (seq == Sequence::kShrinkLandGrow && tool != kShrink) continue;
            const char* seqName = seq == Sequence::kUseTwice             ? "use, use again"
                                  : seq == Sequence::kUseThenTakeAnother ? "use, take another"
                                                                         : "shrink, land, grow";
            SCOPED_TRACE("tool " + std::to_string(tool) + ": " + seqName);
            const std::string why = NotUsedThere(c.place, tool);
            ASSERT_NO_FATAL_FAILURE(Restart());
            // To the place, the tool taken by the gear keys.
            if (c.place == Place::kDoorway) {
                ASSERT_NO_FATAL_FAILURE(OpenDoor(host.Find(spot.door)));
            }
            if (c.place == Place::kWind) {
                // The pad set down beside him and walked onto: the wind lifts him.
                Put(floor);
                ASSERT_NO_FATAL_FAILURE(Play("wait 5\n" + Take(kPad) + "press use\nwait 20\nhold right 4\nwait 20\n"));
                ASSERT_LT(V(Hero(), "y"), floor.y - 8) << "not lifted by the pad's wind";
                ASSERT_NO_FATAL_FAILURE(Play(Take(tool)));
            } else if (c.place == Place::kWater) {
                Put(floor);
                ASSERT_NO_FATAL_FAILURE(Play("wait 5\n" + Take(tool)));
                Put(spot);
                ASSERT_NO_FATAL_FAILURE(Play("wait 60\n"));
                if (!why.empty()) {
                    EXPECT_EQ(host.Global("equip"), -1) << why;
                }
            } else {
                Put(spot);
                ASSERT_NO_FATAL_FAILURE(Play("wait 5\n" + Take(tool)));
            }
            firstStuck.clear();
            sequenceSteps = 0;
            ASSERT_NO_FATAL_FAILURE(Play(SequenceKeys(seq)));
            switch (seq) {
                case Sequence::kUseTwice: break;
                case Sequence::kUseThenTakeAnother: {
                    const bool small = V(Hero(), "image_xscale") < 1;
                    const double held = host.Global("equip");
                    ASSERT_NO_FATAL_FAILURE(Play("press 2\nwait 30\n"));
                    if (small) {
                        EXPECT_EQ(host.Global("equip"), held) << "another tool taken while he is small";
                    } else {
                        EXPECT_NE(host.Global("equip"), held) << "no other tool taken";
                    }
                    break;
                }
                case Sequence::kShrinkLandGrow: {
                    const bool shrunk = V(Hero(), "image_xscale") < 1;
                    if (why.empty()) {
                        EXPECT_TRUE(shrunk) << "not shrunk";
                    } else {
                        EXPECT_FALSE(shrunk) << why;
                    }
                    // Fallen and settled small (or grown back where water
                    // took the device from him), then the device's key again.
                    ASSERT_NO_FATAL_FAILURE(Play("wait 40\npress use\nwait 10\n"));
                    if (shrunk && (c.place == Place::kOpenFloor || c.place == Place::kDoorway)) {
                        EXPECT_EQ(V(Hero(), "image_xscale"), 1) << "not grown back where there is room";
                    }
                    break;
                }
            }
            // Walked both ways by keys: left (off the ledge), right back
            // towards what the tools set down, left again clear of it (and
            // out of the wind, to fall to the floor); then jumped there, as
            // high as the room over him allows.
            CInstance* h = Hero();
            double x = V(h, "x");
            const char* clear = c.place == Place::kWind ? "left 10" : "left 4";
            for (const auto& [keys, sign] : {std::pair{"left 2", -1}, {"right 4", 1}, {clear, -1}}) {
                ASSERT_NO_FATAL_FAILURE(Play(std::string("hold ") + keys + "\n"));
                EXPECT_GT((V(h, "x") - x) * sign, 4)
                    << keys << " did not walk him: at (" << V(h, "x") << ", " << V(h, "y") << ")";
                x = V(h, "x");
            }
            // The Jetpack keeps the speed it has (the wind's rise once he
            // is out of it): a player steers it to a stop with Down.
            if (host.Global("equip") == kJetpack) {
                ASSERT_NO_FATAL_FAILURE(Play("press down\n"));
            }
            ASSERT_NO_FATAL_FAILURE(Play("wait 60\n"));
            const double y0 = V(h, "y");
            int room = 0;
            while (room < 5 && Free(V(h, "x"), y0 - room - 1)) ++room;
            lowestY = y0;
            ASSERT_NO_FATAL_FAILURE(Play("hold up 8\nwait 60\n"));
            if (room > 0) {
                EXPECT_LE(lowestY, y0 - std::min(room, 4)) << "up did not lift him: at (" << V(h, "x") << ", " << y0 << ")";
            }
            EXPECT_EQ(firstStuck, "");
            if (HasFailure()) return;
        }
    }
}

// Every planet's places; those a planet lacks are named with the reason.
std::vector<Case> Cases() {
    std::vector<Case> v;
    for (int planet = 1; planet <= 5; ++planet)
        for (Place p : {Place::kOpenFloor, Place::kLedgeEdge, Place::kDoorway, Place::kWind, Place::kWater}) {
            const char* absent = nullptr;
            if (p == Place::kDoorway && planet == 1) absent = "planet 1 has no door";
            if (p == Place::kWater && planet > 2) absent = "only planets 1 and 2 hold water";
            v.push_back({planet, p, absent});
        }
    return v;
}

INSTANTIATE_TEST_SUITE_P(EachPlace, ToolSequenceTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Planet" + std::to_string(info.param.planet) + "_" + PlaceName(info.param.place);
                         });

}  // namespace

}  // namespace tool_sequence_test
