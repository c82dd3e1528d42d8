// The walk of a draw event in a room without layers: only instances of the
// kinds that have the event run it, each once and last made first, whether
// those kinds have one instance between them (reached without a walk) or
// several.
#include <gtest/gtest.h>

#include <vector>

#include "room/room_draw.h"
#include "runner/step_world_fixture.h"

namespace {

constexpr int32_t kDraw = 8, kGui = 64;

class DrawWalk : public StepWorld {};

TEST_F(DrawWalk, OnlyInstancesOfKindsWithTheEventRunItOnce) {
    Kind(0, "obj_hud", {{kDraw, kGui}});
    Kind(1, "obj_ground", {});
    Kind(2, "obj_panel", {{kDraw, kGui}});
    std::vector<int32_t> drawn;
    const auto draw = [&](CInstance* self, CInstance*) { drawn.push_back(self->i_id); };
    On(0, kDraw, kGui, draw);
    On(2, kDraw, kGui, draw);
    for (int k = 0; k < 20; ++k) Spawn(1);
    const int32_t rect[4] = {-1000, -1000, 1000, 1000};
    auto run = [&](bool clearFirst = false) {
        drawn.clear();
        const bool cleared = Room_PerformPreDrawEvent(m_room, rect, kDraw, kGui, clearFirst);
        return std::pair{drawn, cleared};
    };
    using Ids = std::vector<int32_t>;

    EXPECT_EQ(run(true), std::pair(Ids{}, false));   // no instance has it: nothing runs, nothing cleared
    CInstance* hud = Spawn(0);
    EXPECT_EQ(run(true), std::pair(Ids{hud->i_id}, true));
    hud->i_visible = false;
    EXPECT_EQ(run().first, Ids{});
    hud->i_visible = true;
    CInstance* panel = Spawn(2);
    EXPECT_EQ(run().first, (Ids{panel->i_id, hud->i_id}));
    panel->i_visible = false;
    EXPECT_EQ(run().first, Ids{hud->i_id});
}

}  // namespace
