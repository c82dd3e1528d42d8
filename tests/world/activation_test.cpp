// Instance activation and deactivation: the flag changes at once, the lists
// follow after the phase; all, by designator, by region (edges count as
// inside), and the region form with keep and drop lists.
#include <gtest/gtest.h>

#include <vector>

#include "assets/asset_tables.h"
#include "runner/step/game_step.h"
#include "world/instance_activation.h"
#include "runner/step_world_fixture.h"
#include "script/value/ref_array.h"

namespace {

// Drives the activation calls on a small world of two kinds, the second a child of the first. A
// call sets or clears an instance's deactivated flag at once, while the room's lists and instance
// count keep their old state until Run_ApplyPendingChanges runs. Hence the tests check flags
// straight after a call, and apply the pending changes before they expect the lists to have moved.
// Loops share one room, so a pass has to bring its instances back or delete them before the next
// one starts.
class ActivationTest : public StepWorld {
protected:
    // The box edges are inclusive: with 0..9, an instance placed at x = 91 covers 91..100. The
    // region cases depend on this to the pixel.
    void SetUp() override {
        StepWorld::SetUp();
        Kind(0, "obj_base", {});
        Kind(1, "obj_child", {}, 0);
        CSprite box;
        box.m_width = box.m_height = 10;
        box.m_bboxRight = box.m_bboxBottom = 9;
        m_sprite = Sprite_AddRecord("spr_box", box);
    }
    void TearDown() override {
        StepWorld::TearDown();
        Activation_Free();
        Assets_ClearTables();
    }
    CInstance* Boxed(int32_t object, float x, float y) {
        CInstance* i = Spawn(object, x, y);
        i->SetSpriteIndex(m_sprite);
        return i;
    }
    // Counts the room's deactivated list and not the flags, so a fresh deactivation shows up here
    // only after the pending changes are applied.
    int32_t DeactivatedCount() const {
        int32_t n = 0;
        for (CInstance* i = m_room->m_pDeactiveFirst; i != nullptr; i = i->m_pNext()) ++n;
        return n;
    }
    // Stores entry k at index k of a script array, which the caller has to give back with
    // RValue_Release. With no entries the result stays undefined.
    static RValue List(const std::vector<double>& entries) {
        RValue list = RValue_MakeUndefined();
        for (size_t k = 0; k < entries.size(); ++k) {
            const RValue v = RValue_MakeReal(entries[k]);
            RefArray_AssignValue(&list, &v, static_cast<int32_t>(k));
        }
        return list;
    }
    int32_t m_sprite = -1;
};

TEST_F(ActivationTest, DeactivateAllKeepsTheCallerOnlyWithNotMe) {
    for (bool notMe : {true, false}) {
        CInstance* self = Spawn(0);
        CInstance* other = Spawn(1);
        Activation_DeactivateAll(self, notMe);
        // The flags change at once; the lists only after the phase.
        EXPECT_EQ(self->i_deactivated(), notMe ? 0 : 1);
        EXPECT_EQ(other->i_deactivated(), 1);
        EXPECT_EQ(m_room->m_instanceCount, 2);
        Run_ApplyPendingChanges();
        EXPECT_EQ(m_room->m_instanceCount, notMe ? 1 : 0);
        EXPECT_EQ(DeactivatedCount(), notMe ? 1 : 2);
        Activation_ActivateAll();
        Run_ApplyPendingChanges();
        EXPECT_EQ(m_room->m_instanceCount, 2);
        EXPECT_EQ(DeactivatedCount(), 0);
        m_room->DeleteActiveInstances();
    }
}

TEST_F(ActivationTest, RegionEdgesCountAsInsideAndShapelessInstancesUsePosition) {
    const struct {
        float x, y;
        bool boxed;
        bool deactivatedInside, deactivatedOutside;
    } cases[] = {
        {90, 0, true, false, true},    // box 90..99 ends left of the region at 100
        {91, 0, true, true, false},    // box edge 100 touches: inside
        {150, 49, true, true, false},  // top-left corner on the region's corner
        {151, 0, true, false, true},
        {120, 20, false, true, false},  // no sprite: its position
        {99.5f, 20, false, false, true},
    };
    for (bool inside : {true, false}) {
        std::vector<CInstance*> made;
        for (const auto& c : cases) made.push_back(c.boxed ? Boxed(0, c.x, c.y) : Spawn(0, c.x, c.y));
        // The region is left, top, width and height: 100..150 across and 0..49 down, so 150 still
        // counts as inside and 151 does not.
        Activation_DeactivateRegion(nullptr, 100, 0, 50, 49, inside, false);
        for (size_t k = 0; k < made.size(); ++k) {
            const bool expected = inside ? cases[k].deactivatedInside : cases[k].deactivatedOutside;
            if (cases[k].boxed) {
                EXPECT_EQ(made[k]->i_deactivated() != 0, expected) << "case " << k << " inside " << inside;
            }
        }
        Run_ApplyPendingChanges();
        // Reactivating by the same region brings back what it took, shapeless
        // instances by their position.
        Activation_DeactivateAll(nullptr, false);
        // Everything was deactivated just before, so the region alone decides who returns. The
        // same table now reads the other way: true means active again.
        Activation_ActivateRegion(100, 0, 50, 49, inside);
        for (size_t k = 0; k < made.size(); ++k) {
            const bool expected = inside ? cases[k].deactivatedInside : cases[k].deactivatedOutside;
            EXPECT_EQ(made[k]->i_deactivated() == 0, expected) << "reactivate case " << k << " inside " << inside;
        }
        Run_ApplyPendingChanges();
        m_room->DeleteActiveInstances();
        // Some instances came back and some did not, so both lists have to be emptied before the
        // next pass.
        m_room->DeleteDeactivatedInstances();
    }
}

TEST_F(ActivationTest, ActivateObjectByDesignator) {
    CInstance* self = Spawn(0);
    CInstance* child = Spawn(1);
    CInstance* base = Spawn(0);
    // Self is queued again even while active.
    Activation_ActivateObject(self, nullptr, -1);
    EXPECT_TRUE(PendingActivations.Contains(self));
    Run_ApplyPendingChanges();

    const struct {
        int32_t target;  // -100: the child's id
        bool child, base;
    } cases[] = {{1, true, false}, {0, true, true}, {-100, true, false}, {-4, false, false}, {-3, true, true}};
    for (const auto& c : cases) {
        Activation_DeactivateObject(self, nullptr, 0);  // kind 0 and its descendants
        EXPECT_EQ(self->i_deactivated(), 1);
        Run_ApplyPendingChanges();
        // The child's id is known only at run time, so -100 in the table is swapped for it here.
        // Kind 0 brings the child back through its parent, while kind 1 leaves the base out.
        Activation_ActivateObject(nullptr, nullptr, c.target == -100 ? child->i_id : c.target);
        EXPECT_EQ(child->i_deactivated() == 0, c.child) << "target " << c.target;
        EXPECT_EQ(base->i_deactivated() == 0, c.base) << "target " << c.target;
        Run_ApplyPendingChanges();
        Activation_ActivateAll();
        Run_ApplyPendingChanges();
    }
    EXPECT_EQ(m_room->m_instanceCount, 3);
}

TEST_F(ActivationTest, SpecialRegionWithKeepAndDropLists) {
    CInstance* keptInside = Boxed(0, 110, 10);
    CInstance* inside = Boxed(0, 120, 10);
    CInstance* droppedOutside = Boxed(1, 500, 500);
    CInstance* outside = Boxed(0, 500, 400);
    // Entries may be instance ids or kind indexes: keep names one instance, drop names kind 1,
    // whose box at 500, 500 goes although it is outside the region.
    RValue keep = List({static_cast<double>(keptInside->i_id)});
    RValue drop = List({1});
    // Zero is also a kind index: were this number read as a keep entry, keptInside, which is of
    // kind 0, would stay active in the second call.
    RValue notAList = RValue_MakeReal(0);
    Activation_DeactivateRegionSpecial(nullptr, 100, 0, 50, 50, true, false, &keep, &drop);
    EXPECT_EQ(keptInside->i_deactivated(), 0);
    EXPECT_EQ(inside->i_deactivated(), 1);
    EXPECT_EQ(droppedOutside->i_deactivated(), 1);
    EXPECT_EQ(outside->i_deactivated(), 0);
    Run_ApplyPendingChanges();
    // Arguments that are no arrays count as no list.
    Activation_DeactivateRegionSpecial(nullptr, 100, 0, 50, 50, true, false, &notAList, &notAList);
    EXPECT_EQ(keptInside->i_deactivated(), 1);
    EXPECT_EQ(outside->i_deactivated(), 0);
    RValue_Release(&keep);
    RValue_Release(&drop);
}

}  // namespace
