// What the step's walks read of an instance lies in its hot part, apart from
// the record: every path that makes, copies, changes, parks or reloads an
// instance carries those fields with it, and the instance it leaves is met
// by the next step's walks (moved by its speeds, its image advanced, its
// previous position recorded), with other instances' slots made and freed
// around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "game_world_fixture.h"
#include "runner/step/game_step.h"
#include "script/value/value_serialise.h"
#include "world/instance_activation.h"
#include "world/instance_copy.h"
#include "world/instance_create.h"
#include "world/instance_save.h"

namespace {

struct HotValues {
    float x, y, hspeed, vspeed, imageIndex, imageSpeed;
    int32_t sprite;
};

HotValues Read(const CInstance* i) {
    return {i->i_x(), i->i_y(), i->i_hspeed(), i->i_vspeed(), i->i_imageindex(), i->i_imagespeed(), i->i_spriteindex()};
}

// `made` takes `source`'s place in the room: the source destroyed and swept,
// the new record on the active list, in the id map and the collision index.
CInstance* TakePlace(CRoom* room, CInstance* source, CInstance* made) {
    Command_InstanceDestroy(source);
    room->RemoveDeadInstances();
    room->InsertActiveByDepth(made, made->i_depth);
    InstanceIdMap::Add(made);
    Collision_AddInstance(made);
    return made;
}

struct PathCase {
    const char* name;
    // Takes the prepared instance; answers the one that should carry its
    // hot fields, on the room's active list.
    CInstance* (*run)(CRoom* room, CInstance* source);
    int32_t kind;     // the object kind the answer ends as
    bool keepsImage;  // else the new kind's (no sprite), from its first image
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

constexpr int32_t kA = 0, kC = 2;

const PathCase kPaths[] = {
    {"Copied",
     [](CRoom* room, CInstance* source) {
         CInstance* copy = InstanceIdMap::Find(Command_InstanceCopy(source, false));
         Command_InstanceDestroy(source);
         room->RemoveDeadInstances();
         return copy;
     },
     kA, true},
    {"CopiedIntoANewRecord",
     [](CRoom* room, CInstance* source) {
         // As a carried instance is brought into a room.
         auto* e = new CInstance(source->i_id + 1, source->i_objindex, false, 0.0f, 0.0f);
         CInstance_CopyFrom(e, source, true);
         return TakePlace(room, source, e);
     },
     kA, true},
    {"ChangedToAnotherKind",
     [](CRoom*, CInstance* source) {
         Command_InstanceChange(source, kC, false);
         Run_ApplyPendingChanges();
         return source;
     },
     kC, false},
    {"DeactivatedAndActivatedAgain",
     [](CRoom*, CInstance* source) {
         Activation_DeactivateAll(nullptr, false);
         Run_ApplyPendingChanges();
         Activation_ActivateAll();
         Run_ApplyPendingChanges();
         return source;
     },
     kA, true},
    {"SavedAndLoaded",
     [](CRoom* room, CInstance* source) {
         MemoryValueBuffer out;
         CInstance_SaveToBuffer(source, &out);
         auto* loaded = new CInstance(0, kA, true, 0.0f, 0.0f);
         MemoryValueBuffer in(out.Data(), out.Size());
         EXPECT_TRUE(CInstance_LoadFromBuffer(loaded, &in, false));
         return TakePlace(room, source, loaded);
     },
     kA, true},
};

class HotPartPathsTest : public GameWorld, public ::testing::WithParamInterface<PathCase> {};

TEST_P(HotPartPathsTest, TheStepsFieldsTravelWithTheInstanceAndTheWalksMeetIt) {
    const PathCase& c = GetParam();
    // Neighbours made before and after, some freed later, so that slots
    // around the instance are taken and given back.
    std::vector<CInstance*> before, after;
    for (int k = 0; k < 40; ++k) before.push_back(Spawn(kC, 1.0f, 1.0f));
    CInstance* source = Box(kA, 100.0f, 200.0f, 0);
    source->SetHspeed(3.0f);
    source->SetVspeed(-2.0f);
    source->i_imageindex() = 0.25f;
    source->i_imagespeed() = 0.5f;
    for (int k = 0; k < 40; ++k) after.push_back(Spawn(kC, 1.0f, 1.0f));
    const HotValues made = Read(source);

    CInstance* carried = c.run(m_room, source);
    ASSERT_NE(carried, nullptr);
    // Slots on both sides freed, then taken again by fresh instances.
    for (size_t k = 0; k < before.size(); k += 2) Command_InstanceDestroy(before[k]);
    for (size_t k = 1; k < after.size(); k += 2) Command_InstanceDestroy(after[k]);
    m_room->RemoveDeadInstances();
    for (int k = 0; k < 40; ++k) Spawn(kC, 5.0f, 5.0f);

    const HotValues now = Read(carried);
    EXPECT_EQ(now.x, made.x);
    EXPECT_EQ(now.y, made.y);
    EXPECT_EQ(now.hspeed, made.hspeed);
    EXPECT_EQ(now.vspeed, made.vspeed);
    EXPECT_EQ(now.imageSpeed, made.imageSpeed);
    EXPECT_EQ(now.imageIndex, c.keepsImage ? made.imageIndex : 0.0f);
    EXPECT_EQ(now.sprite, c.keepsImage ? made.sprite : -1);
    EXPECT_EQ(carried->m_pObject(), Object_Get(c.kind));
    EXPECT_EQ(carried->i_marked(), 0);
    EXPECT_EQ(carried->i_deactivated(), 0);

    GameStep();
    EXPECT_EQ(carried->i_xprevious(), 100.0f);
    EXPECT_EQ(carried->i_yprevious(), 200.0f);
    EXPECT_EQ(carried->i_x(), 103.0f);
    EXPECT_EQ(carried->i_y(), 198.0f);
    EXPECT_EQ(carried->i_imageindex(), c.keepsImage ? 0.75f : 0.5f);
    // Still on the active list, once.
    const std::vector<int32_t> ids = ActiveIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), carried->i_id), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, HotPartPathsTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

}  // namespace
