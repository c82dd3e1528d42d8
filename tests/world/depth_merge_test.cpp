// The batch insertion of changed-depth instances must order the active list
// exactly as inserting them one by one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"

namespace {

// Builds pairs of instance lists from the same ids and depths, reorders one with single inserts
// and the other with a bulk call, and requires both to end in the same order. The two lists own
// separate instances, so orders are compared by id, and each random value is drawn once and used
// for both sides. Depths are whole numbers from -6 to 6, so larger lists are full of ties and the
// order among equal depths is tested as well. The remaining tests cover refused relinks, the
// pending lists and list membership.
struct Lists {
    InstanceLists lists;
    std::vector<std::unique_ptr<CInstance>> owned;

    // The new instance is owned but not yet on any list. Callers pass ids that count up from 0
    // when they later index owned by id. The returned pointer stays valid as the vector grows,
    // because only the unique_ptr moves.
    CInstance* Make(int32_t id) {
        owned.push_back(std::make_unique<CInstance>(id, -1, false, 0.0f, 0.0f));
        return owned.back().get();
    }
    // Follows the forward links only, so a broken m_pPrev does not show here; the tests check back
    // links separately.
    std::vector<int32_t> Order() const {
        std::vector<int32_t> ids;
        for (CInstance* i = lists.m_pActiveFirst; i != nullptr; i = i->m_pNext()) ids.push_back(i->i_id);
        return ids;
    }
    // The body runs before the members are destroyed, so the active instances are unlinked while
    // they still exist. Only the active list is drained; a test that deactivates an instance has
    // to unlink it itself.
    ~Lists() {
        while (lists.m_pActiveFirst != nullptr) lists.RemoveActive(lists.m_pActiveFirst);
    }
};

// Builds the same list twice (some instances appended out of depth order so
// that the list is not sorted), takes the same instances out, gives them new
// depths and puts them back: one by one into the first, as a batch into the
// second.
void CheckRound(std::mt19937& rng, int32_t size, int32_t moved, bool sortedList, bool withNan) {
    Lists one, batch;
    std::uniform_int_distribution<int> depth(-6, 6);
    std::vector<float> depths(size);
    for (float& d : depths) d = static_cast<float>(depth(rng));
    // Only a starting depth can be NaN, since the new depths are whole numbers. If the chosen
    // instance is among those moved, its NaN is gone before the reinsertion; otherwise it stays in
    // the list that the others are inserted into.
    if (withNan && size > 0) depths[static_cast<size_t>(rng() % size)] = NAN;
    std::vector<bool> appended(size);
    // About one instance in four is appended regardless of depth. For a sorted list the condition
    // stops early and draws nothing from rng.
    for (int32_t i = 0; i < size; ++i) appended[i] = !sortedList && rng() % 4 == 0;
    for (Lists* l : {&one, &batch}) {
        for (int32_t i = 0; i < size; ++i) {
            CInstance* inst = l->Make(i);
            inst->i_depth = depths[i];
            if (appended[i]) l->lists.AppendActive(inst);
            else l->lists.InsertActiveByDepth(inst, inst->i_depth);
        }
    }
    std::vector<int32_t> pick(size);
    for (int32_t i = 0; i < size; ++i) pick[i] = i;
    std::shuffle(pick.begin(), pick.end(), rng);
    // The shuffled prefix gives distinct indices in random order. That order is also the insertion
    // order on both sides, which matters among equal depths.
    pick.resize(static_cast<size_t>(std::min(moved, size)));
    std::vector<float> newDepth(pick.size());
    for (float& d : newDepth) d = static_cast<float>(depth(rng));

    // All picked instances leave before the first one returns, as in the batch case. Reinserting
    // each one at once would place it among instances still at their old depths.
    for (size_t k = 0; k < pick.size(); ++k) {
        CInstance* inst = one.owned[pick[k]].get();
        one.lists.RemoveActive(inst);
        inst->i_depth = newDepth[k];
    }
    for (size_t k = 0; k < pick.size(); ++k) {
        CInstance* inst = one.owned[pick[k]].get();
        one.lists.InsertActiveByDepth(inst, inst->i_depth);
    }

    std::vector<CInstance*> items;
    for (size_t k = 0; k < pick.size(); ++k) {
        CInstance* inst = batch.owned[pick[k]].get();
        batch.lists.RemoveActive(inst);
        inst->i_depth = newDepth[k];
        items.push_back(inst);
    }
    batch.lists.InsertActiveManyByDepth(items.data(), static_cast<int32_t>(items.size()));

    // Names the sizes on failure, since they are random. An ASSERT only leaves this function, so
    // callers that loop must look for a fatal failure themselves.
    ASSERT_EQ(one.Order(), batch.Order()) << "size " << size << " moved " << moved;
    EXPECT_EQ(one.lists.m_instanceCount, batch.lists.m_instanceCount);
    ASSERT_NE(batch.lists.m_pActiveLast, nullptr);
    EXPECT_EQ(batch.lists.m_pActiveLast->m_pNext(), nullptr);
    EXPECT_EQ(batch.lists.m_pActiveFirst->m_pPrev, nullptr);
    for (CInstance* inst : items) EXPECT_TRUE(batch.lists.OnActiveList(inst));
}

TEST(DepthMerge, MatchesOneByOneInsertion) {
    std::mt19937 rng(20261213);
    struct Case {
        bool sorted;
        bool nan;
    };
    // The NaN case is paired with a list built purely by depth inserts.
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        for (int round = 0; round < 300; ++round) {
            const auto size = static_cast<int32_t>(1 + rng() % 60);
            // Ranges from 0 to size inclusive, so both an empty batch and a move of the whole list
            // can come up: a size of 5 gives 0 to 5.
            const auto moved = static_cast<int32_t>(rng() % (size + 1));
            CheckRound(rng, size, moved, c.sorted, c.nan);
            if (HasFatalFailure()) return;
        }
    }
}

// With 200 instances on 13 possible depths, at least 16 share one depth, so the batch has to keep
// long runs of ties in order while starting from nothing.
TEST(DepthMerge, WholeListMovesIntoEmptyList) {
    std::mt19937 rng(7);
    CheckRound(rng, 200, 200, true, false);
}

// Every instance of the list changed depth (in a shuffled order): relinking
// in place gives what taking them all out and inserting them one by one does.
TEST(DepthMerge, WholeListRelinksAsOneByOne) {
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> depth(-6, 6);
    for (int round = 0; round < 200; ++round) {
        const auto size = static_cast<int32_t>(1 + rng() % 60);
        Lists one, relinked;
        std::vector<float> before(size), after(size);
        for (int32_t i = 0; i < size; ++i) before[i] = static_cast<float>(depth(rng)), after[i] = static_cast<float>(depth(rng));
        std::vector<int32_t> pending(size);
        for (int32_t i = 0; i < size; ++i) pending[i] = i;
        std::shuffle(pending.begin(), pending.end(), rng);
        for (Lists* l : {&one, &relinked}) {
            for (int32_t i = 0; i < size; ++i) {
                CInstance* inst = l->Make(i);
                inst->i_depth = before[i];
                l->lists.InsertActiveByDepth(inst, inst->i_depth);
            }
        }
        // The reference list is emptied completely first, then refilled in pending order.
        for (int32_t k : pending) one.lists.RemoveActive(one.owned[k].get());
        for (int32_t k : pending) {
            one.owned[k]->i_depth = after[k];
            one.lists.InsertActiveByDepth(one.owned[k].get(), after[k]);
        }
        std::vector<CInstance*> items;
        for (int32_t k : pending) {
            // Depths change while the instances are still linked, so for a moment the list order
            // disagrees with them. There is no RemoveActive here, because the relink works on the
            // full list.
            relinked.owned[k]->i_depth = after[k];
            items.push_back(relinked.owned[k].get());
        }
        ASSERT_TRUE(relinked.lists.RelinkAllByDepth(items.data(), size));
        ASSERT_EQ(one.Order(), relinked.Order()) << "round " << round;
        EXPECT_EQ(relinked.lists.m_instanceCount, size);
        EXPECT_EQ(relinked.lists.m_pActiveFirst->m_pPrev, nullptr);
        EXPECT_EQ(relinked.lists.m_pActiveLast->m_pNext(), nullptr);
        // Stops at the last node because the body reads the next one; a list of one instance skips
        // the body. The depth recorded in the list must have followed the new i_depth.
        for (CInstance* i = relinked.lists.m_pActiveFirst; i->m_pNext() != nullptr; i = i->m_pNext()) {
            EXPECT_EQ(i->m_pNext()->m_pPrev, i);
            EXPECT_EQ(i->m_listDepth, i->i_depth);
        }
    }
}

// Anything but the whole list (or a depth that is not a number) is refused
// and leaves the list as it was.
TEST(DepthMerge, RelinkRefusesAPartOfTheList) {
    Lists l;
    for (int32_t i = 0; i < 3; ++i) l.lists.InsertActiveByDepth(l.Make(i), static_cast<float>(-i));
    const std::vector<int32_t> order = l.Order();
    std::vector<CInstance*> part = {l.owned[0].get(), l.owned[1].get()};
    // Two of the three listed instances are not the whole list.
    EXPECT_FALSE(l.lists.RelinkAllByDepth(part.data(), 2));
    std::vector<CInstance*> all = {l.owned[0].get(), l.owned[1].get(), l.owned[2].get()};
    // The array now does hold the whole list, so the NaN is the one reason left to refuse it.
    l.owned[1]->i_depth = NAN;
    EXPECT_FALSE(l.lists.RelinkAllByDepth(all.data(), 3));
    EXPECT_EQ(l.Order(), order);
}

// A pending list holds each instance once until it is cleared, whether it
// keeps its own set or marks membership in the instances.
TEST(PendingList, EachInstanceOnceUntilCleared) {
    Lists l;
    CInstance* a = l.Make(1);
    CInstance* b = l.Make(2);
    auto check = [&](InstancePointerList& list) {
        list.Add(a);
        list.Add(b);
        list.Add(a);
        EXPECT_EQ(list.m_count, 2);
        EXPECT_TRUE(list.Contains(a));
        EXPECT_TRUE(list.Remove(a));
        EXPECT_FALSE(list.Contains(a));
        EXPECT_FALSE(list.Remove(a));
        // Removing a left only b, so adding a again puts it behind b, at index 1.
        list.Add(a);
        EXPECT_EQ(list.m_count, 2);
        EXPECT_EQ(list.m_pItems[1], a);
        list.Clear();
        EXPECT_FALSE(list.Contains(b));
        list.Add(b);
        EXPECT_EQ(list.m_count, 1);
        list.Free();
    };
    // The same two instances pass through both lists in turn, the first being freed before the
    // second is used.
    InstancePointerList withSet;
    check(withSet);
    InstancePointerList stamped(1);
    check(stamped);
}

TEST(DepthMerge, ListMembershipFollowsTheLinks) {
    Lists l;
    // Stays empty throughout, to show that membership is answered per list and not merely by
    // whether the instance is linked somewhere.
    InstanceLists other;
    CInstance* a = l.Make(1);
    EXPECT_FALSE(l.lists.OnActiveList(a));
    l.lists.InsertActiveByDepth(a, 0.0f);
    EXPECT_TRUE(l.lists.OnActiveList(a));
    EXPECT_FALSE(other.OnActiveList(a));
    l.lists.RemoveActive(a);
    l.lists.AppendDeactivated(a);
    EXPECT_FALSE(l.lists.OnActiveList(a));
    EXPECT_TRUE(l.lists.OnDeactivatedList(a));
    // Takes the instance off the deactivated list without being told which list it is on, and the
    // count must drop back to 0.
    l.lists.UnlinkInstance(a);
    EXPECT_FALSE(l.lists.OnDeactivatedList(a));
    EXPECT_EQ(l.lists.m_deactiveCount, 0);
}

}  // namespace
