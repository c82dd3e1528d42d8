// The creation code of the placed instances of planets 3, 4 and 5 (code
// indices 720-961): each code, run on a fresh instance of the object kind its
// room places it on, assigns exactly its (variable, value) pairs and leaves
// the other variables such codes set untouched; each room's instance list
// names every code of its range once, on that object kind; and entering the
// room leaves those values on its instances.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game_host.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "world/instance.h"

namespace planet_codes_3_5_test {

namespace {

using game_test::GameHost;

struct Pair {
    const char* variable;
    double value;
};
struct Row {
    int32_t first, last;  // code indices, inclusive
    const char* object;   // the kind the room places these codes on
    std::vector<Pair> pairs;
};

const std::vector<Row>& Table() {
    static const std::vector<Row> rows = {
        {720, 720, "obj_collide_text", {{"num", 1}}},
        {721, 722, "obj_collide_text", {{"num", 0}}},
        {723, 725, "obj_lava", {{"checkx", 416}, {"checky", 160}}},
        {726, 727, "obj_collide_text", {{"num", 2}}},
        {728, 728, "obj_elevader", {{"direction", 270}, {"num", 1}}},
        {729, 729, "obj_tool", {{"tool", 14}}},
        {730, 730, "obj_species", {{"species", 16}}},
        {731, 731, "obj_species", {{"species", 19}}},
        {732, 732, "obj_collide_text", {{"num", 1}}},
        {733, 733, "obj_diamond", {{"max_y", 1008}}},
        {734, 734, "obj_elevader", {{"direction", 270}, {"num", 3}}},
        {735, 740, "obj_species", {{"species", 26}}},
        {741, 754, "obj_species", {{"species", 28}}},
        {755, 755, "obj_sucurity_lazer", {{"checkx", 512}, {"checky", 672}, {"sprite_index", 120}}},
        {756, 760, "obj_lava", {{"checkx", 512}, {"checky", 672}}},
        {761, 761, "obj_sucurity_lazer", {{"checkx", 512}, {"checky", 672}, {"sprite_index", 120}}},
        {762, 762, "obj_sucurity_lazer", {{"checkx", 656}, {"checky", 1008}, {"sprite_index", 120}}},
        {763, 765, "obj_lava", {{"checkx", 656}, {"checky", 1008}}},
        {766, 766, "obj_sucurity_lazer", {{"checkx", 656}, {"checky", 1008}, {"sprite_index", 120}}},
        {767, 767, "obj_sucurity_lazer", {{"checkx", 944}, {"checky", 1200}, {"sprite_index", 120}}},
        {768, 774, "obj_lava", {{"checkx", 944}, {"checky", 1200}}},
        {775, 775, "obj_sucurity_lazer", {{"checkx", 944}, {"checky", 1200}, {"sprite_index", 120}}},
        {776, 777, "obj_lava", {{"checkx", 944}, {"checky", 1200}}},
        {778, 779, "obj_sucurity_lazer", {{"sprite_index", 120}, {"checkx", 944}, {"checky", 1200}}},
        {780, 782, "obj_lava", {{"checkx", 944}, {"checky", 1200}}},
        {783, 783, "obj_sucurity_lazer", {{"checkx", 944}, {"checky", 1200}, {"sprite_index", 120}}},
        {784, 786, "obj_sucurity_lazer", {{"sprite_index", 119}, {"checkx", 944}, {"checky", 1200}}},
        {787, 787, "obj_tool", {{"tool", 17}}},
        {788, 788, "obj_tool", {{"tool", 16}}},
        {789, 789, "obj_tool", {{"tool", 6}}},
        {790, 790, "obj_elevader", {{"direction", 90}, {"num", 2}}},
        {791, 792, "obj_collide_text", {{"num", 3}}},
        {793, 793, "obj_elevator_reset", {{"num", 1}, {"direction", 270}}},
        {794, 794, "obj_elevator_reset", {{"num", 1}, {"direction", 90}}},
        {795, 795, "obj_elevator_reset", {{"num", 2}, {"direction", 270}}},
        {796, 796, "obj_elevator_reset", {{"num", 2}, {"direction", 90}}},
        {797, 797, "obj_elevator_reset", {{"num", 3}, {"direction", 270}}},
        {798, 798, "obj_elevator_reset", {{"num", 3}, {"direction", 90}}},
        {799, 799, "obj_lava", {{"checkx", 1152}, {"checky", 992}}},
        {800, 809, "obj_lava", {{"checkx", 1200}, {"checky", 704}}},
        {810, 810, "obj_lever", {{"num", 11}}},
        {811, 811, "obj_door_yellow", {{"num", 11}, {"check", 1}}},
        {812, 812, "obj_door_yellow", {{"num", 11}, {"check", 0}}},
        {813, 820, "obj_lava", {{"checkx", 1152}, {"checky", 224}}},
        {821, 821, "obj_lava", {{"checkx", 1200}, {"checky", 704}}},
        {822, 823, "obj_sucurity_lazer", {{"sprite_index", 120}, {"checkx", 1200}, {"checky", 704}}},
        {824, 824, "obj_lava", {{"checkx", 1200}, {"checky", 704}}},
        {825, 825, "obj_species", {{"species", 36}}},
        {826, 826, "obj_species", {{"species", 35}}},
        {827, 827, "obj_species", {{"species", 32}}},
        {828, 828, "obj_species", {{"species", 33}}},
        {829, 829, "obj_collide_text", {{"num", 10}}},
        {830, 830, "obj_collide_text", {{"num", 11}}},
        {831, 831, "obj_sucurity_lazer", {{"sprite_index", 120}, {"checkx", 944}, {"checky", 1200}}},
        {832, 832, "obj_lava", {{"checkx", 944}, {"checky", 1200}}},
        {833, 834, "obj_sucurity_lazer", {{"sprite_index", 119}, {"checkx", 944}, {"checky", 1200}}},
        {835, 835, "obj_lava", {{"checkx", 380}, {"checky", 730}}},
        {836, 836, "obj_species", {{"species", 18}}},
        {837, 837, "obj_species", {{"species", 5}}},
        {838, 843, "obj_species", {{"species", 3}}},
        {844, 844, "obj_species", {{"species", 24}}},
        {845, 848, "obj_species", {{"species", 3}}},
        {849, 849, "obj_lazer_maker", {{"interval", 135}, {"checkx", 480}, {"checky", 728}, {"lazer_solid", 1}}},
        {850, 854, "obj_lava", {{"checkx", 2432}, {"checky", 864}}},
        {855, 855, "obj_node_red", {{"index", 2}, {"num", 2}}},
        {856, 856, "obj_node_red", {{"index", 1}, {"num", 2}}},
        {857, 857, "obj_node_red", {{"index", 0}, {"num", 2}}},
        {858, 858, "obj_door_red", {{"num", 2}}},
        {859, 861, "obj_fire_tube", {{"checkx", 1824}, {"checky", 848}, {"length", 2}}},
        {862, 862, "obj_lava", {{"checkx", 1824}, {"checky", 848}}},
        {863, 863, "obj_fire_tube", {{"checkx", 1824}, {"checky", 848}, {"length", 1.5}}},
        {864, 864, "obj_elevader", {{"direction", 90}, {"num", 1}}},
        {865, 865, "obj_node", {{"num", 5}}},  // the ball's node
        {866, 866, "obj_door_blue", {{"num", 5}}},
        {867, 867, "obj_node_green", {{"num", 5}}},
        {868, 868, "obj_species", {{"species", 27}}},
        {869, 869, "obj_tool", {{"tool", 10}}},
        {870, 870, "obj_tool", {{"tool", 18}}},
        {871, 871, "obj_elevator_reset", {{"num", 1}, {"direction", 270}}},
        {872, 872, "obj_elevator_reset", {{"num", 1}, {"direction", 90}}},
        {873, 875, "obj_lava", {{"checkx", 1088}, {"checky", 752}}},
        {876, 876, "obj_node_green", {{"num", 5}}},
        {877, 877, "obj_door_green", {{"num", 5}}},
        {878, 880, "obj_fire_tube", {{"checkx", 848}, {"checky", 480}, {"length", 2}}},
        {881, 881, "obj_lava", {{"checkx", 848}, {"checky", 480}}},
        {882, 883, "obj_fire_tube", {{"checkx", 848}, {"checky", 480}, {"length", 2}}},
        {884, 886, "obj_lava", {{"checkx", 848}, {"checky", 480}}},
        {887, 887, "obj_species", {{"species", 37}}},
        {888, 888, "obj_species", {{"species", 34}}},
        {889, 889, "obj_camera", {{"num", 5}}},
        {890, 890, "obj_node", {{"num", 2}}},
        {891, 891, "obj_node", {{"num", 0}}},
        {892, 892, "obj_node", {{"num", 1}}},
        {893, 893, "obj_door", {{"num", 5}}},
        {894, 894, "obj_tool", {{"tool", 5}}},
        {895, 895, "obj_species", {{"species", 10}}},
        {896, 896, "obj_species", {{"species", 11}}},
        {897, 897, "obj_species", {{"species", 13}}},
        {898, 908, "obj_species", {{"species", 14}}},
        {909, 913, "obj_lava", {{"checkx", 1600}, {"checky", 256}}},
        {914, 915, "obj_lava", {{"checkx", 1696}, {"checky", 272}}},
        {916, 916, "obj_conveyer_block", {{"hspeed", 1}}},
        {917, 917, "obj_conveyer_block", {{"hspeed", -1}}},
        {918, 918, "obj_fire_sprinning", {{"checkx", 944}, {"checky", 248}, {"length", 2}}},  // the wind cave's
        {919, 921, "obj_fire_tube", {{"checkx", 944}, {"checky", 248}, {"length", 2}}},
        {922, 922, "obj_door_blue", {{"num", 2}}},
        {923, 923, "obj_door_blue", {{"num", 0}}},
        {924, 924, "obj_door_blue", {{"num", 1}}},
        {925, 925, "obj_species", {{"species", 25}}},
        {926, 951, "obj_species", {{"species", 9}}},
        {952, 954, "obj_species", {{"species", 29}}},
        {955, 955, "obj_species", {{"species", 30}}},
        {956, 956, "obj_tool", {{"tool", 7}}},
        {957, 957, "obj_tool", {{"tool", 19}}},
        {958, 958, "obj_tool", {{"tool", 12}}},
        {959, 959, "obj_pipe_connector", {{"num", 10}}},
        {960, 960, "obj_machine", {{"num", 10}}},
        {961, 961, "obj_collide_text", {{"num", 5}}},
    };
    return rows;
}

// Every variable some code of these rooms assigns.
const char* const kWatched[] = {"species",     "tool",  "num",       "check",        "max_y",
                                "checkx",      "checky", "length",   "interval",     "lazer_solid",
                                "index",       "hspeed", "direction", "sprite_index"};

struct PlanetRoom {
    int32_t room;
    const char* name;
    int32_t first, last;
};
constexpr PlanetRoom kRooms[] = {{5, "rm_planet_3", 720, 834}, {6, "rm_planet_4", 835, 888}, {7, "rm_planet_5", 889, 961}};

const PlanetRoom& RoomOf(int32_t code) {
    for (const PlanetRoom& r : kRooms)
        if (code >= r.first && code <= r.last) return r;
    return kRooms[0];
}

std::string CodeName(int32_t code) {
    return std::string("lwl_RoomCC_") + RoomOf(code).name + "_" + std::to_string(code) + "_Create";
}

// The code object of a code-table index (the list holds only the codes the
// game data names; those of rooms not yet entered are made first).
const CCode* CodeOf(int32_t index) {
    Code_FillReserved();
    for (const CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext)
        if (c->m_index == index) return c;
    return nullptr;
}

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

class PlanetCodes35Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        // What loading a slot gives before a planet room: its acorns read
        // the slot file at room start.
        host.SetGlobal("profile", 1);
        host.SetGlobal("total_acorns", 0);
        host.SetGlobal("achorn", 0);
        host.SetGlobal("level_acorns", 0);
    }
    void TearDown() override { host.Stop(); }
    GameHost host;
};

// The table covers 720-961 without a gap or an overlap.
TEST_F(PlanetCodes35Test, TableCoversEveryCodeOnce) {
    int32_t next = 720;
    for (const Row& r : Table()) {
        EXPECT_EQ(r.first, next);
        EXPECT_LE(r.first, r.last);
        next = r.last + 1;
    }
    EXPECT_EQ(next, 962);
}

// Each code on a fresh instance: its variables are first set to something
// else, so every value seen afterwards was written by the code; the other
// watched variables keep what the Create event gave them.
TEST_F(PlanetCodes35Test, EachCodeAssignsItsValuesOnAFreshInstance) {
    for (const Row& r : Table()) {
        for (int32_t n = r.first; n <= r.last; ++n) {
            SCOPED_TRACE("code " + std::to_string(n));
            const CCode* code = CodeOf(n);
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(code->m_index, n);
            ASSERT_NE(code->m_pName, nullptr);
            EXPECT_EQ(std::string(code->m_pName), CodeName(n));
            ASSERT_NE(code->m_pCompiled, nullptr);
            ASSERT_NE(code->m_pCompiled->pEvent, nullptr) << "no compiled creation code";

            const int32_t object = GameHost::ObjectIndex(r.object);
            ASSERT_GE(object, 0);
            CInstance* inst = host.Find(static_cast<int32_t>(host.Call("instance_create", {40, 40, double(object)})));
            ASSERT_NE(inst, nullptr);
            for (const Pair& p : r.pairs)
                GameHost::SetVar(inst, p.variable, std::string(p.variable) == "sprite_index" ? -1 : p.value + 1);
            std::map<std::string, double> before;
            for (const char* v : kWatched) before[v] = GameHost::Var(inst, v);

            code->m_pCompiled->pEvent(inst, inst);

            bool setsHspeed = false;
            for (const Pair& p : r.pairs) setsHspeed = setsHspeed || std::string(p.variable) == "hspeed";
            for (const char* v : kWatched) {
                // hspeed's setter turns direction with it (speed -1 points left).
                if (setsHspeed && std::string(v) == "direction") continue;
                const Pair* assigned = nullptr;
                for (const Pair& p : r.pairs)
                    if (std::string(p.variable) == v) assigned = &p;
                if (assigned != nullptr) {
                    EXPECT_EQ(GameHost::Var(inst, v), assigned->value) << v;
                } else {
                    EXPECT_TRUE(Same(GameHost::Var(inst, v), before[v])) << v << " changed";
                }
            }
            host.Call("instance_destroy", {}, inst);
        }
    }
}

// Each planet room's instance list names every code of its range once, on
// the table's object kind, and no code outside the range; entering the room
// runs them, so its instances hold the values at the room start.
TEST_F(PlanetCodes35Test, RoomsPlaceEachCodeOnItsObjectKind) {
    std::map<int32_t, const Row*> rowOf;
    for (const Row& r : Table())
        for (int32_t n = r.first; n <= r.last; ++n) rowOf[n] = &r;
    // A planet's acorns take their number and read the slot at room start:
    // play always has a slot, and the hub counts the acorns from 0.
    host.SetGlobal("profile", 1);
    host.SetGlobal("level_acorns", 0);
    for (const PlanetRoom& pr : kRooms) {
        SCOPED_TRACE(pr.name);
        host.SetGlobal("level_acorns", 0);  // the acorn count the hub starts at each visit
        host.GotoRoom(pr.room);
        ASSERT_EQ(host.Room(), pr.room);
        CRoom* data = Room_Data(pr.room);
        ASSERT_NE(data, nullptr);
        std::map<int32_t, int32_t> idOf;  // code index -> placed instance id
        for (int32_t i = 0; i < data->InstanceRecords().m_count; ++i) {
            const RoomInstanceRecord& rec = data->InstanceRecords().m_pItems[i];
            const CCode* code = rec.objectIndex >= 0 ? Code_GetByIndex(rec.creationCode) : nullptr;
            if (code == nullptr) continue;
            const int32_t n = code->m_index;
            SCOPED_TRACE("code " + std::to_string(n));
            EXPECT_GE(n, pr.first);
            EXPECT_LE(n, pr.last);
            EXPECT_EQ(idOf.count(n), 0u) << "placed twice";
            idOf[n] = rec.id;
            if (rowOf.count(n) == 0) continue;
            EXPECT_EQ(rec.objectIndex, GameHost::ObjectIndex(rowOf[n]->object));
        }
        EXPECT_EQ(idOf.size(), static_cast<size_t>(pr.last - pr.first + 1));
        for (const auto& [n, id] : idOf) {
            SCOPED_TRACE("code " + std::to_string(n));
            CInstance* inst = host.Find(id);
            ASSERT_NE(inst, nullptr);
            for (const Pair& p : rowOf.at(n)->pairs) EXPECT_EQ(GameHost::Var(inst, p.variable), p.value) << p.variable;
        }
    }
}

// What the values do in their rooms after the first step: the lever of
// number 11 starts off, so the yellow door that wants it off (812) unlocks
// and the other (811) stays locked; the elevators only face their first
// ride; the conveyor blocks set off right (916) and left (917).
TEST_F(PlanetCodes35Test, ValuesActInTheirRoomsFromTheFirstStep) {
    auto placed = [](int32_t room, int32_t code) {
        CRoom* data = Room_Data(room);
        for (int32_t i = 0; data != nullptr && i < data->InstanceRecords().m_count; ++i) {
            const RoomInstanceRecord& rec = data->InstanceRecords().m_pItems[i];
            const CCode* c = rec.objectIndex >= 0 ? Code_GetByIndex(rec.creationCode) : nullptr;
            if (c != nullptr && c->m_index == code) return rec;
        }
        return RoomInstanceRecord{};
    };
    host.SetGlobal("hero_color", 16777215);  // the suit colour the hub sets
    host.SetGlobal("level_acorns", 0);       // and the acorn count it starts
    host.GotoRoom(5);
    ASSERT_EQ(host.Room(), 5);
    host.Step();
    CInstance* open = host.Find(placed(5, 812).id);
    CInstance* shut = host.Find(placed(5, 811).id);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(shut, nullptr);
    EXPECT_EQ(GameHost::Var(open, "lock"), 0);
    EXPECT_EQ(GameHost::Var(shut, "lock"), 1);
    for (int32_t code : {728, 734, 790}) {
        CInstance* elevator = host.Find(placed(5, code).id);
        ASSERT_NE(elevator, nullptr) << code;
        EXPECT_EQ(GameHost::Var(elevator, "speed"), 0) << code;
        EXPECT_EQ(GameHost::Var(elevator, "y"), placed(5, code).y) << code;
    }

    host.GotoRoom(7);
    ASSERT_EQ(host.Room(), 7);
    host.Step();
    for (const auto& [code, dx] : {std::pair{916, 1}, std::pair{917, -1}}) {
        const RoomInstanceRecord rec = placed(7, code);
        CInstance* block = host.Find(rec.id);
        ASSERT_NE(block, nullptr) << code;
        EXPECT_EQ(GameHost::Var(block, "x"), rec.x + dx) << code;
    }
}

}  // namespace

}  // namespace planet_codes_3_5_test
