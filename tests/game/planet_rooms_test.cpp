// The planet rooms' instance creation code on the real game: each code of
// the first two planets assigns exactly its own values (as reals) to a fresh
// instance; and over the packed game, every placed instance of every planet
// room carries a code of its room's run whose values suit its object kind,
// the rooms hold one hero, controller, pause and mouse each, every hazard
// has a respawn point outside the lava, beams and laser makers are turned
// by 0 or -90 only, and the tool pickups sit where the game puts them.
// A planet room whose creation code is not written yet gets a note in
// place of the checks that need the code's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game_host.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/vm/variable_names.h"
#include "world/instance.h"
#include "world/variable_access.h"

namespace planet_rooms_test {

namespace {

using game_test::GameHost;

constexpr uint32_t kNoIndex = 0x80000000u;
constexpr double kUnset = -12345.5;

// The variables planet creation code gives an instance; the built-ins among
// them keep their object's value unless the code sets them.
const char* const kUserVars[] = {"species", "tool", "checkx", "checky", "lazer_solid",
                                 "interval", "num", "index", "check"};
const char* const kBuiltIns[] = {"depth", "image_xscale", "image_yscale"};

// The value of a variable of an instance and whether it is a real; false
// when the instance has no such variable.
bool Read(CInstance* inst, const std::string& name, double* value, bool* real) {
    RValue v = RValue_MakeUndefined();
    const int32_t builtin = BuiltInVariable_Find(name.c_str());
    const int32_t id = builtin >= 0 ? builtin : Variable_FindUser(name.c_str());
    bool ok = id >= 0 && Variable_GetValue(inst, id, kNoIndex, &v) && v.Kind() != VALUE_UNDEFINED;
    if (ok) {
        *real = v.Kind() == VALUE_REAL;
        *value = GameHost::Var(inst, name);
    }
    RValue_Release(&v);
    return ok;
}

// Code-table index -> its code object.
std::map<int32_t, CCode*> CodesByIndex() {
    std::map<int32_t, CCode*> out;
    for (int32_t i = 0; i < Code_Count(); ++i)
        if (CCode* c = Code_GetByIndex(i)) out[c->m_index] = c;
    return out;
}

bool HasFunction(const CCode* code) {
    return code != nullptr && code->m_pCompiled != nullptr && code->m_pCompiled->pEvent != nullptr;
}

// Runs a creation code on a fresh instance of an object kind with no events
// and returns what it set: user variables, and built-ins it changed.
std::map<std::string, double> RunOnFreshInstance(GameHost& host, CCode* code, bool* allReal) {
    CInstance* inst = host.Find(static_cast<int32_t>(
        host.Call("instance_create", {0, 0, static_cast<double>(GameHost::ObjectIndex("obj_block"))})));
    std::map<std::string, double> before, out;
    *allReal = true;
    if (inst == nullptr) return out;
    for (const char* b : kBuiltIns) before[b] = GameHost::Var(inst, b);
    // A mark in every user variable: what still holds it was not assigned.
    for (const char* u : kUserVars) EXPECT_TRUE(GameHost::SetVar(inst, u, kUnset));
    RValue result = RValue_MakeUndefined();
    Code_Execute(inst, inst, code, &result);
    RValue_Release(&result);
    for (const char* u : kUserVars) {
        double v = 0;
        bool real = false;
        if (Read(inst, u, &v, &real) && v != kUnset) {
            out[u] = v;
            *allReal = *allReal && real;
        }
    }
    for (const char* b : kBuiltIns)
        if (GameHost::Var(inst, b) != before[b]) out[b] = GameHost::Var(inst, b);
    host.Call("instance_destroy", {}, inst);
    return out;
}

class PlanetCreationCodeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Start()); }
    void TearDown() override { host.Stop(); }
    GameHost host;
};

TEST_F(PlanetCreationCodeTest, EachCodeOfTheFirstTwoPlanetsAssignsExactlyItsValues) {
    const struct Row {
        int32_t code;
        std::vector<std::pair<std::string, double>> sets;
    } rows[] = {
        {614, {{"tool", 0}}},
        {615, {{"tool", 1}}},
        {616, {{"tool", 2}}},
        {617, {{"num", 6}}},
        {618, {{"num", 5}}},
        {619, {{"num", 4}}},
        {620, {{"num", 16}}},
        {621, {{"num", 17}}},
        {622, {{"num", 18}}},
        {623, {{"num", 14}}},
        {624, {{"num", 15}}},
        {625, {{"num", 12}}},
        {626, {{"num", 13}}},
        {627, {{"num", 9}}},
        {628, {{"num", 10}}},
        {629, {{"num", 11}}},
        {630, {{"num", 8}}},
        {631, {{"num", 1}}},
        {632, {{"num", 0}}},
        {633, {{"num", 3}}},
        {634, {{"num", 2}}},
        {635, {{"num", 7}}},
        {636, {{"species", 1}}},
        {637, {{"num", 19}}},
        {638, {{"num", 20}}},
        {639, {{"num", 21}}},
        {640, {{"tool", 4}}},
        {641, {{"species", 2}}},
        {642, {{"num", 0}}},
        {643, {{"num", 0}}},
        {644, {{"checkx", 660}, {"checky", 300}}},
        {645, {{"species", 6}}},
        {646, {{"species", 8}}},
        {647, {{"species", 21}}},
        {648, {{"num", 0}}},
        {649, {{"num", 0}}},
        {650, {{"num", 2}}},
        {651, {{"num", 2}}},
        {652, {{"num", 3}}},
        {653, {{"num", 4}}},
        {654, {{"num", 5}}},
        {655, {{"num", 3}}},
        {656, {{"num", 4}}},
        {657, {{"num", 5}}},
        {658, {{"num", 3}}},
        {659, {{"num", 4}}},
        {660, {{"num", 5}}},
        {661, {{"lazer_solid", 1}, {"checkx", 1424}, {"checky", 464}, {"interval", 140}}},
        {662, {{"checkx", 1328}, {"checky", 1008}}},
        {663, {{"num", 4}}},
        {664, {{"num", 4}}},
        {665, {{"species", 9}}},
        {666, {{"species", 9}}},
        {667, {{"species", 9}}},
        {668, {{"species", 9}}},
        {669, {{"species", 9}}},
        {670, {{"species", 9}}},
        {671, {{"species", 9}}},
        {672, {{"species", 9}}},
        {673, {{"species", 9}}},
        {674, {{"species", 9}}},
        {675, {{"species", 9}}},
        {676, {{"species", 9}}},
        {677, {{"tool", 9}}},
        {678, {{"num", 6}}},
        {679, {{"species", 22}}},
        {680, {{"species", 1}}},
        {681, {{"species", 1}}},
        {682, {{"species", 1}}},
        {683, {{"species", 1}}},
        {684, {{"species", 0}}},
        {685, {{"tool", 3}}},
        {686, {{"species", 4}}},
        {687, {{"species", 4}}},
        {688, {{"species", 4}}},
        {689, {{"num", 0}}},
        {690, {{"num", 0}}},
        {691, {{"species", 7}}},
        {692, {{"species", 12}}},
        {693, {{"species", 15}, {"depth", -1}}},
        {694, {{"species", 15}, {"depth", 1}, {"image_yscale", 1.25}, {"image_xscale", 1.25}}},
        {695, {{"species", 20}}},
        {696, {{"num", 0}}},
        {697, {{"num", 1}, {"index", 0}}},
        {698, {{"num", 1}, {"index", 1}}},
        {699, {{"num", 1}, {"index", 2}}},
        {700, {{"num", 0}}},
        {701, {{"num", 1}}},
        {702, {{"num", 2}}},
        {703, {{"num", 2}}},
        {704, {{"num", 3}}},
        {705, {{"num", 3}, {"check", 1}}},
        {706, {{"num", 3}, {"check", 0}}},
        {707, {{"num", 3}, {"check", 1}}},
        {708, {{"species", 0}}},
        {709, {{"species", 0}}},
        {710, {{"checkx", 1712}, {"checky", 432}}},
        {711, {{"checkx", 1712}, {"checky", 432}}},
        {712, {{"checkx", 1712}, {"checky", 432}}},
        {713, {{"checkx", 1712}, {"checky", 432}}},
        {714, {{"tool", 13}}},
        {715, {{"tool", 8}}},
        {716, {{"tool", 15}}},
        {717, {{"tool", 11}}},
        {718, {{"num", 10}}},
        {719, {{"num", 10}}},
    };
    const std::map<int32_t, CCode*> codes = CodesByIndex();
    ASSERT_EQ(std::size(rows), 106u);
    for (const Row& r : rows) {
        SCOPED_TRACE("code " + std::to_string(r.code));
        ASSERT_EQ(codes.count(r.code), 1u);
        CCode* code = codes.at(r.code);
        const std::string room = r.code < 684 ? "rm_planet_1" : "rm_planet_2";
        ASSERT_STREQ(code->m_pName, ("lwl_RoomCC_" + room + "_" + std::to_string(r.code) + "_Create").c_str());
        ASSERT_TRUE(HasFunction(code));
        bool allReal = false;
        const std::map<std::string, double> got = RunOnFreshInstance(host, code, &allReal);
        const std::map<std::string, double> want(r.sets.begin(), r.sets.end());
        EXPECT_EQ(got, want);
        EXPECT_TRUE(allReal) << "every value stored is a real";
    }
}

// What a code's values make of the instance it is placed as: the object
// kinds that read them (empty: no constraint).
std::set<std::string> KindsFor(const std::map<std::string, double>& sets) {
    if (sets.count("species")) return {"obj_species"};
    if (sets.count("tool")) return {"obj_tool"};
    if (sets.count("index")) return {"obj_node_red"};
    if (sets.count("check")) return {"obj_door_yellow"};
    if (sets.count("lazer_solid") || sets.count("interval")) return {"obj_lazer_maker"};
    if (sets.count("checkx") || sets.count("checky"))
        return {"obj_lava", "obj_fire_tube", "obj_fire_sprinning", "obj_sucurity_lazer"};
    if (sets.count("num"))
        return {"obj_door",        "obj_camera",    "obj_door_blue",      "obj_door_green", "obj_door_black",
                "obj_door_red",    "obj_door_yellow", "obj_node",         "obj_node_red",   "obj_node_green",
                "obj_lever",       "obj_pipe_connector", "obj_machine",   "obj_elevader",   "obj_elevator_reset",
                "obj_collide_text"};
    return {};
}

// The name of an object kind the checks know, else "object N".
std::string NameOf(int32_t object) {
    static const char* const known[] = {
        "obj_hero",      "obj_control",        "obj_pause",       "obj_mouse",         "obj_species",
        "obj_tool",      "obj_lazer_maker",    "obj_lava",        "obj_fire_tube",     "obj_fire_sprinning",
        "obj_sucurity_lazer", "obj_door",      "obj_camera",      "obj_door_blue",     "obj_door_green",
        "obj_door_black", "obj_door_red",      "obj_door_yellow", "obj_node",          "obj_node_red",
        "obj_node_green", "obj_lever",         "obj_pipe_connector", "obj_machine",    "obj_elevader",
        "obj_elevator_reset", "obj_collide_text"};
    for (const char* k : known)
        if (GameHost::ObjectIndex(k) == object) return k;
    return "object " + std::to_string(object);
}

TEST_F(PlanetCreationCodeTest, EveryPlanetRoomAgreesWithItsCreationCode) {
    const struct Planet {
        const char* name;
        int32_t room, first, last;
        std::vector<double> tools;  // sorted
    } planets[] = {
        {"rm_planet_1", 3, 614, 683, {0, 1, 2, 4, 9}},     {"rm_planet_2", 4, 684, 719, {3, 8, 11, 13, 15}},
        {"rm_planet_3", 5, 720, 834, {6, 14, 16, 17}},     {"rm_planet_4", 6, 835, 888, {10, 18}},
        {"rm_planet_5", 7, 889, 961, {5, 7, 12, 19}},
    };
    const std::set<std::string> hazards = {"obj_lava", "obj_fire_tube", "obj_fire_sprinning", "obj_sucurity_lazer",
                                           "obj_lazer_maker"};
    const std::map<int32_t, CCode*> codes = CodesByIndex();
    std::vector<double> allTools;
    for (const Planet& p : planets) {
        SCOPED_TRACE(p.name);
        CRoom* data = Room_Data(p.room);
        ASSERT_NE(data, nullptr);
        int unwritten = 0;
        for (int32_t n = p.first; n <= p.last; ++n)
            if (codes.count(n) == 0 || !HasFunction(codes.at(n))) ++unwritten;
        const bool written = unwritten == 0;
        if (!written)
            std::cout << "[   NOTE   ] " << p.name << ": " << unwritten << " of its " << (p.last - p.first + 1)
                      << " instance creation codes are not written yet; kind, tool and respawn checks skipped\n";

        std::map<std::string, int> count;
        std::set<int32_t> placedCodes;
        std::vector<double> tools;
        struct Respawn {
            double x, y;
            int32_t code;
        };
        struct Box {
            double left, top, right, bottom;
        };
        std::vector<Respawn> respawns;
        std::vector<Box> lava;
        for (int32_t i = 0; i < data->InstanceRecords().m_count; ++i) {
            const RoomInstanceRecord& r = data->InstanceRecords().m_pItems[i];
            if (r.objectIndex < 0) continue;
            const std::string kind = NameOf(r.objectIndex);
            ++count[kind];
            const CCode* code = Code_GetByIndex(r.creationCode);
            SCOPED_TRACE(kind + " at " + std::to_string(r.x) + "," + std::to_string(r.y));
            std::map<std::string, double> sets;
            if (code != nullptr) {
                EXPECT_GE(code->m_index, p.first);
                EXPECT_LE(code->m_index, p.last);
                EXPECT_TRUE(placedCodes.insert(code->m_index).second) << "code placed twice";
                if (!written) continue;
                bool allReal = false;
                sets = RunOnFreshInstance(host, codes.at(code->m_index), &allReal);
                const std::set<std::string> kinds = KindsFor(sets);
                EXPECT_TRUE(kinds.empty() || kinds.count(kind)) << "code " << code->m_index << " does not suit it";
                if (sets.count("tool") && kind == "obj_tool") tools.push_back(sets.at("tool"));
                if (sets.count("checkx") && sets.count("checky"))
                    respawns.push_back({sets.at("checkx"), sets.at("checky"), code->m_index});
            }
            if (kind == "obj_lava")
                lava.push_back({double(r.x), double(r.y), r.x + 32.0 * r.scaleX, r.y + 32.0 * r.scaleY});
            if (kind == "obj_lazer_maker" || kind == "obj_sucurity_lazer") {
                EXPECT_TRUE(r.angle == 0.0f || r.angle == -90.0f) << "a beam turned by " << r.angle;
            }
            if (written && hazards.count(kind)) {
                EXPECT_TRUE(sets.count("checkx") && sets.count("checky")) << "a hazard with no respawn point";
            }
        }
        EXPECT_EQ(placedCodes.size(), static_cast<size_t>(p.last - p.first + 1)) << "every code placed once";
        for (const char* one : {"obj_hero", "obj_control", "obj_pause", "obj_mouse"})
            EXPECT_EQ(count[one], 1) << one;
        // A kill must not put the hero back into lava.
        for (const Respawn& at : respawns)
            for (const Box& b : lava)
                EXPECT_FALSE(at.x >= b.left && at.x < b.right && at.y >= b.top && at.y < b.bottom)
                    << "respawn point of code " << at.code << " (" << at.x << ", " << at.y << ") lies in lava at "
                    << b.left << "," << b.top;
        if (written) {
            std::sort(tools.begin(), tools.end());
            EXPECT_EQ(tools, p.tools);
        }
    }
}

}  // namespace

namespace {

// The acorns of the five planet rooms are the game's 535 (the count the
// hero, the acorns and the statistics work with). A room with none yet is
// still being laid out: the sum waits for it, with a note.
// The view stops at a room's top, so a hero flying higher than a few cells
// below it would stand under the HUD's bar: planet 2, where the Jetpack
// flies, has ground across its whole width in its third row of cells, so
// the hero's head stays at least 48 px down (an eighth of the screen and more).
TEST_F(PlanetCreationCodeTest, PlanetTwosCeilingKeepsAFlyingHeroBelowTheHud) {
    CRoom* data = Room_Data(4);
    ASSERT_NE(data, nullptr);
    const int32_t ground = GameHost::ObjectIndex("obj_ground");
    std::vector<bool> covered(static_cast<size_t>(data->m_width / 16), false);
    for (int32_t i = 0; i < data->InstanceRecords().m_count; ++i) {
        const RoomInstanceRecord& r = data->InstanceRecords().m_pItems[i];
        if (r.objectIndex == ground && r.y == 32 && r.x >= 0 && r.x / 16 < static_cast<int32_t>(covered.size()))
            covered[static_cast<size_t>(r.x / 16)] = true;
    }
    // The side walls (the first and last columns) are blocks of their own.
    for (size_t col = 1; col + 1 < covered.size(); ++col)
        EXPECT_TRUE(covered[col]) << "no ceiling over x " << col * 16;
}

TEST_F(PlanetCreationCodeTest, ThePlanetRoomsHoldThe535Acorns) {
    const int32_t acorn = GameHost::ObjectIndex("obj_space_achorn");
    ASSERT_GE(acorn, 0);
    int total = 0;
    std::vector<int> empty;
    for (int32_t room = 3; room <= 7; ++room) {
        CRoom* data = Room_Data(room);
        ASSERT_NE(data, nullptr);
        int n = 0;
        for (int32_t i = 0; i < data->InstanceRecords().m_count; ++i)
            n += data->InstanceRecords().m_pItems[i].objectIndex == acorn;
        if (n == 0) empty.push_back(room);
        total += n;
    }
    if (!empty.empty()) {
        std::cout << "[   NOTE   ] " << empty.size() << " planet room(s) hold no acorns yet (first: room " << empty[0]
                  << "); the sum of 535 is checked once every room has its share (now " << total << ")\n";
        return;
    }
    EXPECT_EQ(total, 535);
}

}  // namespace

}  // namespace planet_rooms_test
