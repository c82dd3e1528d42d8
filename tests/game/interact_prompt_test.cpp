// The interact prompt in the real rooms: the hero walked by keys to each kind
// that derives from the interactable parent (the kinds the interact input
// acts on: the ship, a species, an elevator at rest, the great tree) and to
// the kinds that do not (a lever, an open door, a key, a lock, the hay pile).
// At the first the prompt shows and pressing interact changes the game (the
// ship leaves for the hub, the species or the tree is catalogued, the elevator
// sets off); at the others no step of the walk shows it and four presses leave
// the kind as it was. The planets are entered by the menus from a slot holding
// every tool; where a species stands near the way the slot has them all
// catalogued, so they do not answer.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace interact_prompt_test {

namespace {

using game_test::GameHost;

struct Case {
    const char* name;
    int planet;
    const char* found;    // the slot's species section
    const char* kind;     // the kind walked to
    double kx, ky;        // which of its instances: its place (looked up after the walk)
    double startX, startY;  // where the hero is put first (NaN: where the room starts him)
    int equip;            // the tool in hand for the walk (-1 none)
    const char* walk;     // the keys from there to it
    bool answers;         // the interact input acts on it
    const char* changed;  // answers: what one press of interact changes (a route condition)
    std::vector<const char*> state;  // does not answer: its variables, unchanged by the presses
};

// The opening story seen, no species catalogued.
constexpr const char* kNoneFound = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";

// Every species catalogued (keys 1-38), or every one but `except` (0-37).
std::string Found(int except = -1) {
    std::string ini = "[species]\r\ntotal=\"" + std::to_string(except < 0 ? 38 : 37) + "\"\r\n";
    for (int s = 0; s < 38; ++s)
        if (s != except) ini += std::to_string(s + 1) + "=\"1\"\r\n";
    return ini;
}
const std::string kAllFound = Found();
const std::string kAllButTheTree = Found(31);

const double kHere = std::nan("");

const Case kCases[] = {
    {"ship_on_planet_1", 1, kAllFound.c_str(), "obj_ship", 48, 704, kHere, kHere, -1,
     "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwalk 125\nwalk 64\n", true, "room == 2", {}},
    {"grass_on_planet_1", 1, kNoneFound, "obj_species", 144, 712, kHere, kHere, -1,
     "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwalk 150\n", true, "global.species_got[10] == 1", {}},
    // Elevator 1: its pad by the ship calls it down, the hero steps on it.
    {"elevator_on_planet_3", 3, kAllFound.c_str(), "obj_elevader", 328, 1024, kHere, kHere, -1,
     "wait until hero.vspeed == 0 max 60\nwait until count.obj_sucurity_lazer == 0 max 900\nwalk 288\n"
     "wait until obj_elevader.speed == 0 and obj_elevader.y > 1300 max 300\nwalk 336\n",
     true, "obj_elevader.speed == 5", {}},
    // A pipe against the machine's connector starts it; it grows the great
    // trees, and the hero goes over the hut to them.
    {"great_tree_on_planet_5", 5, kAllButTheTree.c_str(), "obj_great_tree", 2016, 208, 1782, 276, 18,
     "wait 30\nwalk 1786\nhold right 1\npress use\nwait 2\nexpect obj_machine.active == 1\nwalk 1890\n"
     "hold right+up 10\nwalk 2060\nwalk 2055\nwait until obj_great_tree.image_yscale >= 1 max 120\n",
     true, "global.species_got[32] == 1", {}},
    // Lever 704 stands in the doorway of yellow door 707: only the Electric
    // Magnet with the use input throws it.
    {"lever_704_in_door_707s_doorway_on_planet_2", 2, kAllFound.c_str(), "obj_lever", 2104, 460, 2060, 436, -1,
     "wait 30\nwalk 2100\n", false, "", {"active", "move", "image_angle"}},
    {"open_yellow_door_706_on_planet_2", 2, kAllFound.c_str(), "obj_door_yellow", 1792, 416, 1830, 436, -1,
     "wait 30\nwalk 1796\n", false, "", {"lock", "solid", "image_index"}},
    // The camera door, open: the cloak in hand, the camera does not see him.
    {"open_camera_door_on_planet_5", 5, kAllFound.c_str(), "obj_door", 848, 256, 820, 276, 5,
     "wait 30\nwalk 854\n", false, "", {"lock", "solid", "image_index"}},
    {"hay_pile_on_planet_5", 5, kAllFound.c_str(), "obj_hay_pile", 768, 288, 740, 276, -1, "wait 30\nwalk 784\n",
     false, "", {"fruit"}},
    {"key_on_planet_4", 4, kAllFound.c_str(), "obj_key", 240, 760, kHere, kHere, -1,
     "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwalk 244\n", false, "", {"stuck", "x", "y"}},
    {"lock_on_planet_4", 4, kAllFound.c_str(), "obj_lock", 608, 640, 560, 644, -1, "wait 30\nwalk 596\n", false, "",
     {"x", "y", "solid"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class InteractPromptTest : public ::testing::TestWithParam<Case> {
protected:
    CInstance* Hero() const {
        const auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    // One step; whether the frame drew the prompt.
    bool StepShowsPrompt() {
        host.ClearLogs();
        host.Step();
        for (const game_test::DrawCall& d : host.Draws("draw_text"))
            if (d.text.find("to interact") != std::string::npos) return true;
        return false;
    }
    // Keys played as a route, each step's frame looked at.
    game_test::RouteRun Play(const std::string& text, const std::string& name) {
        return game_test::RunRoute(host, text, name, [&] {
            const bool shown = StepShowsPrompt();
            if (shown && !promptSeen) {
                promptSeen = true;
                CInstance* h = Hero();
                seenX = h != nullptr ? GameHost::Var(h, "x") : kHere;
                seenY = h != nullptr ? GameHost::Var(h, "y") : kHere;
            }
            promptNow = shown;
        });
    }
    // The instance nearest its place (an elevator has moved on its trip).
    CInstance* Kind(const Case& c) const {
        CInstance* best = nullptr;
        double bestD = 400;
        for (CInstance* i : host.Instances(c.kind)) {
            const double d = std::hypot(GameHost::Var(i, "x") - c.kx, GameHost::Var(i, "y") - c.ky);
            if (d < bestD) best = i, bestD = d;
        }
        return best;
    }

    GameHost host;
    bool promptSeen = false, promptNow = false;
    double seenX = 0, seenY = 0;
};

TEST_P(InteractPromptTest, ThePromptShowsExactlyWhereInteractDoesSomething) {
    const Case& c = GetParam();
    std::vector<int> all;
    for (int t = 0; t < 20; ++t) all.push_back(t);
    game_test::PlanetEntry entry;
    entry.planet = c.planet;
    entry.slotIni = game_test::ToolsIni(all) + c.found;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    ASSERT_NE(Hero(), nullptr);
    if (!std::isnan(c.startX)) {
        ASSERT_TRUE(Play("wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 10\n", "in").ok);
        // Put there, lifted out of the ground, he falls to his feet.
        CInstance* h = Hero();
        double y = c.startY;
        for (int up = 0; up < 48 && !(host.Call("place_free", {c.startX, y}, h) > 0.5); ++up) y -= 1;
        ASSERT_GT(host.Call("place_free", {c.startX, y}, h), 0.5) << "no room for the hero at " << c.startX;
        GameHost::SetVar(h, "x", c.startX);
        GameHost::SetVar(h, "y", y);
        GameHost::SetVar(h, "vspeed", 0);
        promptSeen = false;  // he came in by the ship
    }
    host.SetGlobal("equip", c.equip);
    game_test::RouteRun r = Play(c.walk, c.name);
    ASSERT_TRUE(r.ok) << r.error;
    CInstance* kind = Kind(c);
    ASSERT_NE(kind, nullptr) << c.kind << " at " << c.kx << ", " << c.ky;
    CInstance* h = Hero();
    const double hx = GameHost::Var(h, "x"), hy = GameHost::Var(h, "y");
    if (c.answers) {
        EXPECT_TRUE(promptNow) << "no prompt with the hero at " << hx << ", " << hy;
        r = Play(std::string("press interact\nexpect ") + c.changed + "\n", c.name);
        EXPECT_TRUE(r.ok) << r.error;
        // Once it has answered (catalogued, setting off), it offers nothing
        // more; the ship has left the room.
        if (host.Room() != game_idx::rm_space) {
            r = Play("wait 5\n", c.name);
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_FALSE(promptNow) << "the prompt still shows after the interact input did its work";
        }
    } else {
        // The hero stands at it: his prompt box meets its box (or, at a
        // solid one, comes within 3 px of it).
        const double reach = GameHost::Var(kind, "solid") > 0.5 ? 3 : 0;
        EXPECT_TRUE(GameHost::Var(kind, "bbox_left") <= hx + 10 + reach &&
                    GameHost::Var(kind, "bbox_right") >= hx + 3 - reach &&
                    GameHost::Var(kind, "bbox_top") <= hy + 16 && GameHost::Var(kind, "bbox_bottom") >= hy + 3)
            << "the hero at " << hx << ", " << hy << " is not at " << c.kind;
        EXPECT_FALSE(promptSeen) << "the prompt showed with the hero at " << seenX << ", " << seenY;
        std::vector<double> before;
        for (const char* v : c.state) before.push_back(GameHost::Var(kind, v));
        const int32_t id = static_cast<int32_t>(GameHost::Var(kind, "id"));
        r = Play("press interact\nwait 5\npress interact\nwait 5\npress interact\nwait 5\npress interact\nwait 5\n",
                 c.name);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(promptSeen) << "the prompt showed with the hero at " << seenX << ", " << seenY;
        kind = host.Find(id);
        ASSERT_NE(kind, nullptr) << c.kind << " is gone";
        for (size_t k = 0; k < c.state.size(); ++k)
            EXPECT_EQ(GameHost::Var(kind, c.state[k]), before[k]) << c.state[k];
    }
    host.Stop();
}

INSTANTIATE_TEST_SUITE_P(EachKind, InteractPromptTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace interact_prompt_test
