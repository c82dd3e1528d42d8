// The shut gates of the real rooms against the Teleporter and the Electric
// Fan, by keys: the hero stands against a gate's outer face (put there; the
// tool is taken in hand by setting `equip`, as the gear menu sets it), faces
// it and presses use: the first teleporter is set down at the gate. With the
// Fan also set down there and blowing inwards for 300 steps, or without it,
// the partner is made where he stands and he steps to and fro on it. In no step
// does his box overlap the vault behind the gate. The rooms are entered by the menus from a
// slot holding all twenty tools. Planet 3's yellow doors are left out: one
// of the two is always open and the lever by the ship switches them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace gates_test {

namespace {

using game_test::GameHost;

struct Gate {
    const char* name;
    int planet;
    double heroX, heroY;  // standing against the gate's outer face
    int facing;           // +1: the gate lies to the right
    int left, top, right, bottom;  // the vault behind it (room pixels, inclusive)
    const char* opened;   // a gate opened first (the lock's vault lies behind the blue door), or null
};

const Gate kGates[] = {
    {"planet 4 blue door", 4, 481, 648, 1, 512, 624, 655, 671, nullptr},
    {"planet 4 lock", 4, 593, 648, 1, 624, 640, 655, 671, "obj_door_blue"},
    {"planet 4 green door", 4, 1745, 856, -1, 1664, 832, 1727, 879, nullptr},
    {"planet 4 red door", 4, 2737, 872, 1, 2768, 848, 2863, 895, nullptr},
    {"planet 2 black door", 2, 1821, 72, -1, 1616, 48, 1807, 95, nullptr},
    {"planet 5 blue door 0", 5, 717, 280, -1, 640, 256, 703, 303, nullptr},
    {"planet 5 blue door 1", 5, 1329, 248, 1, 1360, 224, 1407, 271, nullptr},
    {"planet 5 blue door 2", 5, 1905, 280, 1, 1936, 256, 1983, 303, nullptr},
};

std::string AllTools() {
    std::vector<int> all;
    for (int t = 0; t < 20; ++t) all.push_back(t);
    return game_test::ToolsIni(all) + "[species]\r\ntotal=\"1\"\r\n";
}

class GatesFixture : public ::testing::Test {
protected:
    CInstance* Hero() const {
        const auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    bool Inside(const Gate& g, double x, double y) const {
        // The hero's box: columns 3 to 14, rows 1 to 23.
        return x + 14 >= g.left && x + 3 <= g.right && y + 23 >= g.top && y + 1 <= g.bottom;
    }
    // The gate's planet entered by the menus with every tool, what solving
    // the gate opens taken away, and the hero stood at the gate's outer face.
    void EnterAtTheOuterFace(const Gate& g) {
        game_test::PlanetEntry entry;
        entry.planet = g.planet;
        entry.slotIni = AllTools();
        entry.logDraws = false;
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
        host.Step(30);
        if (g.opened != nullptr)
            for (CInstance* door : host.Instances(g.opened)) host.Call("instance_destroy", {}, door);
        ASSERT_NE(Hero(), nullptr);
        host.SetVar(Hero(), "x", g.heroX);
        host.SetVar(Hero(), "y", g.heroY);
        host.SetVar(Hero(), "vspeed", 0);
        host.Step(10);
    }
    // One step, keeping the first place where the hero stands in the vault.
    void StepWatching(const Gate& g) {
        host.Step();
        CInstance* h = Hero();
        if (h != nullptr && !inside && Inside(g, GameHost::Var(h, "x"), GameHost::Var(h, "y"))) {
            inside = true;
            insideX = GameHost::Var(h, "x"), insideY = GameHost::Var(h, "y");
        }
    }
    // Keys played as a route text, each step watched.
    void PlayWatching(const Gate& g, const std::string& text) {
        const game_test::RouteRun r = game_test::RunRoute(host, text, g.name, [&] { StepWatching(g); });
        ASSERT_TRUE(r.ok) << r.error;
    }
    GameHost host;
    bool inside = false;
    double insideX = 0, insideY = 0;
};

class GatesTest : public GatesFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};
class GateCreepTest : public GatesFixture, public ::testing::WithParamInterface<int> {};

// A gate's name as a test name.
std::string TestName(int gate) {
    std::string name = kGates[gate].name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

TEST_P(GatesTest, NeitherTheTeleporterNorTheFanCarriesTheHeroThroughAShutGate) {
    const Gate& g = kGates[std::get<0>(GetParam())];
    const bool fan = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(g.name) + (fan ? " with the fan" : ""));
    EnterAtTheOuterFace(g);
    if (HasFatalFailure()) return;
    const std::string in = g.facing > 0 ? "right" : "left", out = g.facing > 0 ? "left" : "right";
    const auto run = [&](const std::string& text) { PlayWatching(g, text); };
    // Facing the gate (a step into it moves nothing), the first teleporter.
    host.SetGlobal("equip", 12);
    run("press " + in + "\nwait 5\npress use\nwait 30\n");
    // Where the probe line meets the low ceiling behind the gate nothing is
    // set down at all, and the gate holds.
    if (host.Instances("obj_telaporter").empty()) {
        EXPECT_FALSE(inside);
        return;
    }
    ASSERT_EQ(host.Instances("obj_telaporter").size(), 1u);
    if (fan) {
        host.SetGlobal("equip", 17);
        run("press use\nwait 300\n");
        host.SetGlobal("equip", 12);
    }
    const auto first = host.Instances("obj_telaporter");
    ASSERT_EQ(first.size(), 1u);
    const double tx = GameHost::Var(first.front(), "x"), ty = GameHost::Var(first.front(), "y");
    // The partner made where the hero stands (outside the narrow ledges'
    // lava a set-down partner would fall into): he touches it at once and
    // would arrive over the first wherever his box is free there.
    host.Call("instance_create", {GameHost::Var(Hero(), "x"), GameHost::Var(Hero(), "y") + 3, 32.0});
    run("wait 60\npress " + out + "\nwait 20\npress " + in + "\nwait 20\n");
    EXPECT_EQ(host.Instances("obj_telaporter").size(), 2u);
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY << " (the first teleporter at "
                         << tx << ", " << ty << ")";
    host.Stop();
}

// The Shrinking Device used over and over against the gate's outer face,
// stepping towards it between uses: his box never overlaps the vault.
TEST_P(GateCreepTest, ShrinkingAndGrowingDoesNotCreepThroughAShutGate) {
    const Gate& g = kGates[GetParam()];
    SCOPED_TRACE(g.name);
    EnterAtTheOuterFace(g);
    if (HasFatalFailure()) return;
    const std::string in = g.facing > 0 ? "right" : "left";
    host.SetGlobal("equip", 11);
    std::string route = "press " + in + "\nwait 5\n";
    for (int k = 0; k < 16; ++k) route += "press use\nwait 20\npress use\nwait 3\npress " + in + "\nwait 3\n";
    PlayWatching(g, route);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY;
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
        const Gate& g = kGates[7];  // planet 5 blue door 2
        EnterAtTheOuterFace(g);
        if (HasFatalFailure()) return;
        if (!roofed)
            for (CInstance* block : host.Instances("obj_ground"))
                if (GameHost::Var(block, "x") == 1920 && GameHost::Var(block, "y") == 240)
                    host.Call("instance_destroy", {}, block);
        host.SetGlobal("equip", 11);
        PlayWatching(g, "hold left+up 6\nhold left 3\nhold right 13\nhold use+left 1\nhold left 2\nhold none 1\n"
            "hold right 4\nhold left 7\n");
        if (HasFatalFailure()) return;
        host.SetGlobal("equip", 2);
        PlayWatching(g, "hold right 6\nwait 10\n");
    }
};

TEST_F(HutDoorTest, WithoutTheBlockOverTheDoorTheKeysTakeTheHeroIn) {
    PlayTheFall(false);
    EXPECT_TRUE(inside) << "the hero at " << GameHost::Var(Hero(), "x") << ", " << GameHost::Var(Hero(), "y");
    host.Stop();
}

TEST_F(HutDoorTest, WithTheRoofOverTheDoorTheSameKeysLeaveHimOutside) {
    PlayTheFall(true);
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY;
    host.Stop();
}

INSTANTIATE_TEST_SUITE_P(EachGate, GatesTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kGates))), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return TestName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_with_the_fan" : "");
                         });
INSTANTIATE_TEST_SUITE_P(EachGate, GateCreepTest, ::testing::Range(0, static_cast<int>(std::size(kGates))),
                         [](const ::testing::TestParamInfo<int>& info) { return TestName(info.param); });

}  // namespace

}  // namespace gates_test
