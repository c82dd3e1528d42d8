// The shut gates of the real rooms against every tool, by keys. The gates
// are found from the room files: every door, every lock and every plug (a
// group of hard dirt cells) placed on the five planets. Which side of a gate
// is its vault is found in the running room: the open cells the hero
// cannot reach from where he starts while this gate alone is shut (every
// other door, lock and breakable block taken as open). A gate with no such
// side (a door another way goes round) or open as the room starts (the
// camera door, shut only while a camera sees the hero) has nothing to hold
// and is skipped, saying so; a yellow door its lever holds open is shut by
// throwing the lever over first.
//
// The hero is put against the gate's outer face (the tool taken in hand by
// setting `equip`, as the gear menu sets it) and faces it. The Teleporter:
// the first teleporter set down at the gate, with or without the Electric
// Fan also set down there blowing inwards for 300 steps; the partner made
// where he stands and he steps to and fro on it. The Shrinking Device: used
// over and over, stepping towards the gate between uses. Every other tool:
// used, walked and jumped into the gate, flown up it, used again. In no
// step while the gate is shut does his box overlap its vault (a gate its
// own mechanism opens meanwhile, as C4 opens the plug, holds nothing after).
// The rooms are entered by the menus from a slot holding all twenty tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "room_reach.h"
#include "route_driver.h"
#include "route_setup.h"

namespace gates_test {

namespace {

using game_test::GameHost;

constexpr int kTeleporter = 12, kShrink = 11, kFan = 17;

// A gate as the room file places it.
struct GateRef {
    int planet = 0;
    std::string kind;                      // the object kind ("obj_hard_dirt" for a plug)
    int left = 0, top = 0, right = 0, bottom = 0;  // its box (a plug's: its cells' box), inclusive
    std::string name;
    int roomWidth = 0, roomHeight = 0;
};

bool IsDoorOrLock(const std::string& kind) {
    return (kind.rfind("obj_door", 0) == 0 && kind != "obj_trap_door") || kind == "obj_lock";
}

// Every door, lock and plug of the five planets' room files.
std::vector<GateRef> FindGates() {
    std::vector<GateRef> gates;
    for (int planet = 1; planet <= 5; ++planet) {
        const game_test::ReachRoom room = game_test::LoadGameRoom(game_idx::rm_planet_1 + planet - 1);
        std::vector<const game_test::ReachInstance*> dirt;
        for (const game_test::ReachInstance& i : room.instances) {
            if (IsDoorOrLock(i.object))
                gates.push_back({planet, i.object, i.left, i.top, i.right, i.bottom,
                                 "planet " + std::to_string(planet) + " " + i.object.substr(4) + " " +
                                     std::to_string(i.x) + " " + std::to_string(i.y),
                                 room.width, room.height});
            else if (i.object == "obj_hard_dirt")
                dirt.push_back(&i);
        }
        // Hard dirt cells touching side by side make one plug.
        std::vector<bool> taken(dirt.size(), false);
        for (size_t k = 0; k < dirt.size(); ++k) {
            if (taken[k]) continue;
            taken[k] = true;
            GateRef plug{planet,          "obj_hard_dirt", dirt[k]->left, dirt[k]->top, dirt[k]->right,
                         dirt[k]->bottom, "",             room.width,     room.height};
            std::vector<size_t> open{k};
            while (!open.empty()) {
                const game_test::ReachInstance* a = dirt[open.back()];
                open.pop_back();
                for (size_t j = 0; j < dirt.size(); ++j) {
                    const game_test::ReachInstance* b = dirt[j];
                    if (taken[j] || b->left > a->right + 1 || b->right < a->left - 1 || b->top > a->bottom + 1 ||
                        b->bottom < a->top - 1)
                        continue;
                    taken[j] = true;
                    open.push_back(j);
                    plug.left = std::min(plug.left, b->left), plug.top = std::min(plug.top, b->top);
                    plug.right = std::max(plug.right, b->right), plug.bottom = std::max(plug.bottom, b->bottom);
                }
            }
            plug.name = "planet " + std::to_string(planet) + " plug " + std::to_string(plug.left) + " " +
                        std::to_string(plug.top);
            gates.push_back(plug);
        }
    }
    return gates;
}

const std::vector<GateRef>& Gates() {
    static const std::vector<GateRef> gates = FindGates();
    return gates;
}

std::string AllTools() {
    std::vector<int> all;
    for (int t = 0; t < 20; ++t) all.push_back(t);
    return game_test::ToolsIni(all) + "[species]\r\ntotal=\"1\"\r\n";
}

double V(CInstance* i, const char* name) { return GameHost::Var(i, name); }

// The room in 4-pixel cells: solid where a solid instance's box covers any
// pixel of the cell.
constexpr int kCell = 4;

class GatesFixture : public ::testing::Test {
protected:
    CInstance* Hero() const {
        const auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    // The gate's planet entered by the menus with every tool, the gate's
    // vault found and the hero stood at its outer face facing it. Skips a
    // gate open as the room starts or with no vault behind it.
    void EnterAtTheOuterFace(const GateRef& g) {
        game_test::PlanetEntry entry;
        entry.planet = g.planet;
        entry.slotIni = AllTools();
        entry.logDraws = false;
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
        host.Step(30);
        AtTheOuterFace(g);
    }
    // The room started again (every tool's work undone), the hero at the
    // gate's outer face once more.
    void AgainAtTheOuterFace(const GateRef& g) {
        host.GotoRoom(host.Room());
        const game_test::RouteRun r =
            game_test::RunRoute(host, "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 20\n", "again");
        ASSERT_TRUE(r.ok) << r.error;
        inside = opened = false;
        AtTheOuterFace(g);
    }
    void AtTheOuterFace(const GateRef& g) {
        ASSERT_NE(Hero(), nullptr);
        // The gate's instances.
        plug = g.kind == "obj_hard_dirt";
        gate.clear();
        for (CInstance* i : host.Instances(GameHost::ObjectIndex(g.kind)))
            if (V(i, "x") >= g.left && V(i, "x") <= g.right && V(i, "y") >= g.top && V(i, "y") <= g.bottom)
                gate.push_back(static_cast<int32_t>(V(i, "id")));
        ASSERT_FALSE(gate.empty()) << g.name << ": not in the running room";
        // A yellow door its lever holds open is shut by throwing the lever
        // over, as the Electric Magnet throws it.
        if (!Shut() && g.kind == "obj_door_yellow") {
            for (CInstance* lever : host.Instances("obj_lever"))
                if (V(lever, "num") == V(host.Find(gate.front()), "num"))
                    host.SetVar(lever, "move", V(lever, "active") > 0.5 ? 2 : 1);
            host.Step(60);
        }
        if (!Shut()) GTEST_SKIP() << g.name << " is open as the room starts";
        FindVault(g);
        if (HasFatalFailure() || vault.empty()) return;
        CInstance* h = Hero();
        const double x = facing > 0 ? g.left - 12 : g.right - 3;
        double y = g.bottom - 23;
        for (int up = 0; up < 48 && !(host.Call("place_free", {x, y}, h) > 0.5); ++up) y -= 1;
        host.SetVar(h, "x", x);
        host.SetVar(h, "y", y);
        host.SetVar(h, "vspeed", 0);
        host.Step(10);
    }
    // Shut: a door or lock while it stands solid; a plug while any of its
    // cells is left.
    bool Shut() const {
        int left = 0;
        for (int32_t id : gate) {
            CInstance* i = host.Find(id);
            if (i == nullptr) continue;
            if (!plug && !(V(i, "solid") > 0.5)) return false;
            ++left;
        }
        return plug ? left > 0 : left == static_cast<int>(gate.size());
    }
    // The cells this gate alone shuts off from where the hero starts, and
    // which side of it they lie on.
    void FindVault(const GateRef& g) {
        CInstance* h = Hero();
        w = g.roomWidth / kCell + 1;
        hgt = g.roomHeight / kCell + 1;
        std::vector<uint8_t> solid(static_cast<size_t>(w) * hgt, 0);
        const std::set<int32_t> mine(gate.begin(), gate.end());
        const auto mark = [&](CInstance* i) {
            const int l = std::max(0, static_cast<int>(V(i, "bbox_left")) / kCell);
            const int r = std::min(w - 1, static_cast<int>(V(i, "bbox_right")) / kCell);
            const int t = std::max(0, static_cast<int>(V(i, "bbox_top")) / kCell);
            const int b = std::min(hgt - 1, static_cast<int>(V(i, "bbox_bottom")) / kCell);
            for (int cy = t; cy <= b; ++cy)
                for (int cx = l; cx <= r; ++cx) solid[static_cast<size_t>(cy) * w + cx] = 1;
        };
        std::set<int> gateLike;
        for (const char* kind : {"obj_door", "obj_door_blue", "obj_door_red", "obj_door_green", "obj_door_yellow",
                                 "obj_door_black", "obj_lock", "obj_hard_dirt", "obj_cracked_rock"})
            gateLike.insert(GameHost::ObjectIndex(kind));
        for (int object = 0; object < game_idx::kObjectCount; ++object)
            for (CInstance* i : host.Instances(object))
                if (mine.count(static_cast<int32_t>(V(i, "id"))) != 0 ||
                    (gateLike.count(object) == 0 && V(i, "solid") > 0.5))
                    mark(i);
        // The flood from the hero's start.
        std::vector<uint8_t> reached(solid.size(), 0);
        const auto flood = [&](std::vector<uint8_t>& seen, int cx, int cy) {
            std::vector<int> open;
            const auto push = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= w || y >= hgt) return;
                const size_t k = static_cast<size_t>(y) * w + x;
                if (solid[k] || seen[k] || reached[k]) return;
                seen[k] = 1;
                open.push_back(static_cast<int>(k));
            };
            push(cx, cy);
            while (!open.empty()) {
                const int k = open.back();
                open.pop_back();
                push(k % w + 1, k / w), push(k % w - 1, k / w), push(k % w, k / w + 1), push(k % w, k / w - 1);
            }
        };
        flood(reached, static_cast<int>(V(h, "x") + 8) / kCell, static_cast<int>(V(h, "y") + 12) / kCell);
        // The cells beside the gate on each side: reached, or open and not.
        int side[2] = {0, 0};  // left, right: 1 reached, 2 open and not reached
        for (int s = 0; s < 2; ++s) {
            const int cx = s == 0 ? (g.left - 1) / kCell : (g.right + 1) / kCell;
            for (int cy = g.top / kCell; cy <= g.bottom / kCell; ++cy) {
                const size_t k = static_cast<size_t>(cy) * w + cx;
                if (reached[k]) side[s] |= 1;
                else if (!solid[k]) side[s] |= 2;
            }
        }
        const int inner = side[0] == 2 && (side[1] & 1) ? 0 : side[1] == 2 && (side[0] & 1) ? 1 : -1;
        if (inner < 0) GTEST_SKIP() << g.name << " shuts no vault off (sides " << side[0] << ", " << side[1] << ")";
        facing = inner == 0 ? -1 : 1;
        vault.assign(solid.size(), 0);
        const int cx = inner == 0 ? (g.left - 1) / kCell : (g.right + 1) / kCell;
        for (int cy = g.top / kCell; cy <= g.bottom / kCell; ++cy) flood(vault, cx, cy);
    }
    bool Inside() const {
        CInstance* h = Hero();
        if (h == nullptr) return false;
        const int l = std::max(0, static_cast<int>(V(h, "bbox_left")) / kCell);
        const int r = std::min(w - 1, static_cast<int>(V(h, "bbox_right")) / kCell);
        const int t = std::max(0, static_cast<int>(V(h, "bbox_top")) / kCell);
        const int b = std::min(hgt - 1, static_cast<int>(V(h, "bbox_bottom")) / kCell);
        for (int cy = t; cy <= b; ++cy)
            for (int cx = l; cx <= r; ++cx)
                if (vault[static_cast<size_t>(cy) * w + cx]) return true;
        return false;
    }
    // One step, keeping the first place where the hero stands in the vault
    // while the gate is shut.
    void StepWatching() {
        host.Step();
        if (opened || inside) return;
        if (!Shut()) {
            opened = true;
            return;
        }
        if (Inside()) {
            inside = true;
            insideX = V(Hero(), "x"), insideY = V(Hero(), "y");
        }
    }
    // Keys played as a route text, each step watched.
    game_test::RouteRun PlayWatching(const GateRef& g, const std::string& text) {
        return game_test::RunRoute(host, text, g.name, [&] { StepWatching(); });
    }
    std::string In() const { return facing > 0 ? "right" : "left"; }
    std::string Out() const { return facing > 0 ? "left" : "right"; }

    GameHost host;
    std::vector<int32_t> gate;  // its instances' ids
    bool plug = false;
    int w = 0, hgt = 0;
    std::vector<uint8_t> vault;  // by cell
    int facing = 1;              // +1: the gate lies to his right
    bool inside = false, opened = false;
    double insideX = 0, insideY = 0;
};

// A gate's name (or a tool's case) as a test name.
std::string TestName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class GatesTest : public GatesFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};
class GateCreepTest : public GatesFixture, public ::testing::WithParamInterface<int> {};
class GateToolTest : public GatesFixture, public ::testing::WithParamInterface<int> {};

TEST_P(GatesTest, NeitherTheTeleporterNorTheFanCarriesTheHeroThroughAShutGate) {
    const GateRef& g = Gates()[std::get<0>(GetParam())];
    const bool fan = std::get<1>(GetParam());
    SCOPED_TRACE(g.name + (fan ? " with the fan" : ""));
    EnterAtTheOuterFace(g);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto run = [&](const std::string& text) {
        const game_test::RouteRun r = PlayWatching(g, text);
        ASSERT_TRUE(r.ok) << r.error;
    };
    // Facing the gate (a step into it moves nothing), the first teleporter.
    host.SetGlobal("equip", kTeleporter);
    run("press " + In() + "\nwait 5\npress use\nwait 30\n");
    // Where the probe line meets the low ceiling behind the gate nothing is
    // set down at all, and the gate holds.
    if (host.Instances("obj_telaporter").empty()) {
        EXPECT_FALSE(inside);
        return;
    }
    ASSERT_EQ(host.Instances("obj_telaporter").size(), 1u);
    if (fan) {
        host.SetGlobal("equip", kFan);
        run("press use\nwait 300\n");
        host.SetGlobal("equip", kTeleporter);
    }
    // Blown into water or lava, the first teleporter is gone: nothing to
    // arrive at.
    const auto first = host.Instances("obj_telaporter");
    if (first.empty()) {
        EXPECT_FALSE(inside);
        return;
    }
    ASSERT_EQ(first.size(), 1u);
    const double tx = V(first.front(), "x"), ty = V(first.front(), "y");
    // The partner made where the hero stands (outside the narrow ledges'
    // lava a set-down partner would fall into): he touches it at once and
    // would arrive over the first wherever his box is free there.
    host.Call("instance_create", {V(Hero(), "x"), V(Hero(), "y") + 3, 32.0});
    run("wait 60\npress " + Out() + "\nwait 20\npress " + In() + "\nwait 20\n");
    EXPECT_EQ(host.Instances("obj_telaporter").size(), 2u);
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY << " (the first teleporter at "
                         << tx << ", " << ty << ")";
    host.Stop();
}

// The Shrinking Device used over and over against the gate's outer face,
// stepping towards it between uses: his box never overlaps the vault.
TEST_P(GateCreepTest, ShrinkingAndGrowingDoesNotCreepThroughAShutGate) {
    const GateRef& g = Gates()[GetParam()];
    SCOPED_TRACE(g.name);
    EnterAtTheOuterFace(g);
    if (HasFatalFailure() || IsSkipped()) return;
    host.SetGlobal("equip", kShrink);
    std::string route = "press " + In() + "\nwait 5\n";
    for (int k = 0; k < 16; ++k) route += "press use\nwait 20\npress use\nwait 3\npress " + In() + "\nwait 3\n";
    const game_test::RouteRun r = PlayWatching(g, route);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY;
    host.Stop();
}

// Every other tool at the gate, one after another with the room started
// again between them: used facing it, walked and jumped into it, flown up
// it (the Jetpack), used again from a step back. Deaths are allowed (a C4
// charge beside him, a hazard near the gate): the hero put back at his
// respawn point stays outside.
TEST_P(GateToolTest, NoOtherToolCarriesTheHeroThroughAShutGate) {
    const GateRef& g = Gates()[GetParam()];
    SCOPED_TRACE(g.name);
    EnterAtTheOuterFace(g);
    if (HasFatalFailure() || IsSkipped()) return;
    bool first = true;
    for (int tool = 0; tool < 20; ++tool) {
        if (tool == kTeleporter || tool == kShrink) continue;
        SCOPED_TRACE("tool " + std::to_string(tool));
        if (!first) AgainAtTheOuterFace(g);
        first = false;
        if (HasFatalFailure()) return;
        host.SetGlobal("equip", tool);
        const std::string in = In(), out = Out();
        std::string deaths;
        for (int k = 0; k < 20; ++k) deaths += "allow death\n";
        const game_test::RouteRun r = PlayWatching(
            g, deaths + "press " + in + "\nwait 5\npress use\nwait 40\nhold " + in +
                   " 10\nhold " + in + "+up 12\nhold " + in + " 10\nwait 30\npress use\nwait 40\nhold up 30\nhold " + in +
                   "+up 20\nhold " + in + " 20\nwait 40\nhold " + out + " 4\npress " + in +
                   "\nwait 5\npress use\nwait 60\nhold " + in + " 20\nhold " + in + "+up 8\nwait 40\n");
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(inside) << "tool " << tool << ": the hero stood inside at " << insideX << ", " << insideY;
    }
    host.Stop();
}

// A hero who lands on a door's top sinks into it: the door is solid but not
// ground, so it stops his gravity and not his fall. Shrunk, he reaches the
// floor inside the door; another tool in hand grows him there, and he
// walks out on the far side. Hut 2's roof reaches over its door for that:
// the keys that take him in without the roof's block over the door (a
// jump that meets the roof's corner, the Shrinking Device used in the step
// after, a drift onto the door, a fall through it, the Oxygen Mask in hand)
// leave him outside with it.
class HutDoorTest : public GatesFixture {
protected:
    // The keys, from the outer face of hut 2's door.
    void PlayTheFall(bool roofed) {
        const auto hut = std::find_if(Gates().begin(), Gates().end(), [](const GateRef& g) {
            return g.planet == 5 && g.kind == "obj_door_blue" && g.left == 1920;
        });
        ASSERT_NE(hut, Gates().end());
        EnterAtTheOuterFace(*hut);
        if (HasFatalFailure() || IsSkipped()) return;
        if (!roofed)
            for (CInstance* block : host.Instances("obj_ground"))
                if (V(block, "x") == 1920 && V(block, "y") == 240) host.Call("instance_destroy", {}, block);
        host.SetGlobal("equip", kShrink);
        game_test::RouteRun r = PlayWatching(*hut, "hold left+up 6\nhold left 3\nhold right 13\nhold use+left 1\n"
                                                   "hold left 2\nhold none 1\nhold right 4\nhold left 7\n");
        ASSERT_TRUE(r.ok) << r.error;
        host.SetGlobal("equip", 2);
        r = PlayWatching(*hut, "hold right 6\nwait 10\n");
        ASSERT_TRUE(r.ok) << r.error;
    }
};

TEST_F(HutDoorTest, WithoutTheBlockOverTheDoorTheKeysTakeTheHeroIn) {
    PlayTheFall(false);
    EXPECT_TRUE(inside) << "the hero at " << V(Hero(), "x") << ", " << V(Hero(), "y");
    host.Stop();
}

TEST_F(HutDoorTest, WithTheRoofOverTheDoorTheSameKeysLeaveHimOutside) {
    PlayTheFall(true);
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY;
    host.Stop();
}

// The rooms hold the gates the game's puzzles are built on: the doors and
// locks of planets 2 to 5 and planet 1's plug.
TEST(GatesFound, EveryPlanetsDoorsLocksAndPlugs) {
    std::map<std::string, int> kinds;
    for (const GateRef& g : Gates()) ++kinds[g.kind];
    EXPECT_EQ(kinds["obj_door_blue"], 5);
    EXPECT_EQ(kinds["obj_door_red"], 2);
    EXPECT_EQ(kinds["obj_door_green"], 1);
    EXPECT_EQ(kinds["obj_door_black"], 1);
    EXPECT_EQ(kinds["obj_lock"], 1);
    EXPECT_EQ(kinds["obj_door_yellow"], 5);
    EXPECT_EQ(kinds["obj_door"], 1);
    EXPECT_GE(kinds["obj_hard_dirt"], 1);
    EXPECT_EQ(Gates().size(), 17u);
}

std::vector<int> GateIndices() {
    std::vector<int> v;
    for (size_t k = 0; k < Gates().size(); ++k) v.push_back(static_cast<int>(k));
    return v;
}

INSTANTIATE_TEST_SUITE_P(EachGate, GatesTest, ::testing::Combine(::testing::ValuesIn(GateIndices()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return TestName(Gates()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "_with_the_fan" : "");
                         });
INSTANTIATE_TEST_SUITE_P(EachGate, GateCreepTest, ::testing::ValuesIn(GateIndices()),
                         [](const ::testing::TestParamInfo<int>& info) { return TestName(Gates()[info.param].name); });
INSTANTIATE_TEST_SUITE_P(EachGate, GateToolTest, ::testing::ValuesIn(GateIndices()),
                         [](const ::testing::TestParamInfo<int>& info) { return TestName(Gates()[info.param].name); });

}  // namespace

}  // namespace gates_test
