// instance_place on a kind with many instances (kept boxes, no collision
// tree) finds what a walk of the kind's list link by link finds, first and
// all in order, while instances move, change sprite, are made, destroyed,
// deactivated or change kind between queries.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "world/instance_bbox.h"
#include "world/instance_collision.h"
#include "world/instance_queries.h"
#include "world/game_world_fixture.h"

namespace {

class KindBoxes : public GameWorld {
protected:
    // What instance_place must find: the live instances of the target (own
    // kind or a descendant, in the list's order) that self's box meets at
    // (x, y).
    std::vector<CInstance*> ListWalk(CInstance* self, int32_t target, float x, float y) {
        std::vector<CInstance*> found;
        const float oldX = self->i_x(), oldY = self->i_y();
        self->SetPosition(x, y);
        for (ObjectInstanceNode* n = Object_Get(target)->m_pInstancesRecursiveFirst; n != nullptr; n = n->m_pNext) {
            CInstance* i = n->m_pInstance;
            if (i == nullptr) break;
            if (i != self && i->IsLive() && CInstance_Collision_Instance(i, self, true)) found.push_back(i);
        }
        self->SetPosition(oldX, oldY);
        return found;
    }
};

TEST_F(KindBoxes, InstancePlaceFindsWhatTheListWalkFindsWhileTheKindChanges) {
    UseTree(false);
    std::mt19937 rng(2026);
    std::vector<CInstance*> all;
    auto place = [&] { return static_cast<float>(rng() % 600); };
    for (int k = 0; k < 150; ++k) all.push_back(Box(static_cast<int32_t>(rng() % 3), place(), place(), static_cast<int32_t>(rng() % 3)));
    int kept = 0;
    for (int round = 0; round < 400; ++round) {
        CInstance* some = all[rng() % all.size()];
        switch (rng() % 7) {
            case 0: some->SetPosition(place(), place()); break;
            case 1: some->SetSpriteIndex(m_sprites[rng() % 3]); break;
            case 2: all.push_back(Box(static_cast<int32_t>(rng() % 3), place(), place())); break;
            case 3: some->i_marked() = 1; break;
            case 4: some->i_deactivated() = some->i_deactivated() ? 0 : 1; break;
            case 5: CInstance_ChangeObject(some, static_cast<int32_t>(rng() % 3)); break;
            default: break;   // nothing: the kept boxes stand
        }
        CInstance* self = all[rng() % all.size()];
        if (!self->IsLive()) continue;
        const int32_t target = static_cast<int32_t>(rng() % 3);
        const float x = place(), y = place();
        const std::vector<CInstance*> expected = ListWalk(self, target, x, y);
        InstanceFoundList found;
        Command_InstancePlace(self, target, &found, x, y);
        EXPECT_EQ(std::vector<CInstance*>(found.begin(), found.end()), expected) << "round " << round;
        EXPECT_EQ(Command_InstancePlace(self, target, nullptr, x, y), expected.empty() ? nullptr : expected.front())
            << "round " << round;
        kept += Object_Get(target)->m_instanceRecursiveCount >= 32 ? 1 : 0;
    }
    EXPECT_GT(kept, 250);   // the long lists were the rule
}

}  // namespace
