// The walk of a draw event in a room without layers: only instances of the
// kinds that have the event run it, each once and last made first, whether
// those kinds have one instance between them (reached without a walk) or
// several, and when an event changes the list or a kind during the walk or
// between frames (what one frame's walk found is kept for the next).
#include <gtest/gtest.h>

#include <vector>

#include "room/room_draw.h"
#include "world/instance_bbox.h"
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

// Each case's first handler to run (the last instance made) changes the
// room; the walk then goes on as a link-by-link walk from the last instance
// would: an instance made behind it is not met, one before it whose kind
// now has the event runs it, one whose kind lost it does not, a hidden one
// does not.
TEST_F(DrawWalk, ChangesMadeByAnEventDuringTheWalkAreSeenAsTheListWalkSeesThem) {
    Kind(0, "obj_hud", {{kDraw, kGui}});
    Kind(1, "obj_ground", {});
    Kind(2, "obj_panel", {{kDraw, kGui}});
    const int32_t rect[4] = {-1000, -1000, 1000, 1000};
    struct Case {
        const char* name;
        void (*change)(CInstance* ground, CInstance* panel, CRoom* room);
        std::vector<int> expected;   // indexes into {hud, ground, panel, ground2, last}, then 5: a new one
    };
    const Case cases[] = {
        {"nothing", [](CInstance*, CInstance*, CRoom*) {}, {4, 2, 0}},
        {"an instance made", [](CInstance*, CInstance*, CRoom* room) { room->AddInstance(2, 0, 0); }, {4, 2, 0}},
        {"a ground given the event", [](CInstance* g, CInstance*, CRoom*) { CInstance_ChangeObject(g, 2); },
         {4, 2, 1, 0}},
        {"a panel without it", [](CInstance*, CInstance* p, CRoom*) { CInstance_ChangeObject(p, 1); }, {4, 0}},
        {"a panel hidden", [](CInstance*, CInstance* p, CRoom*) { p->i_visible = false; }, {4, 0}},
        {"an instance made, then a ground given it",
         [](CInstance* g, CInstance*, CRoom* room) {
             room->AddInstance(2, 0, 0);
             CInstance_ChangeObject(g, 0);
         },
         {4, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_room->DeleteActiveInstances();
        CInstance* made[5] = {Spawn(0), Spawn(1), Spawn(2), Spawn(1), Spawn(0)};
        std::vector<int32_t> drawn;
        bool changed = false;
        const auto draw = [&](CInstance* self, CInstance*) {
            drawn.push_back(self->i_id);
            if (!changed) {
                changed = true;
                c.change(made[1], made[2], m_room);
            }
        };
        On(0, kDraw, kGui, draw);
        On(2, kDraw, kGui, draw);
        Room_PerformPreDrawEvent(m_room, rect, kDraw, kGui, false);
        std::vector<int32_t> expected;
        for (int k : c.expected) expected.push_back(made[k]->i_id);
        EXPECT_EQ(drawn, expected);
    }
}

// What one frame's walk gathered serves the next frames until something that
// decides who runs the event changes between them: a kind changed, a kind
// given the event through a new parent, an instance made or destroyed. An
// event that walks the same event again gets a full walk of its own, and the
// outer walk goes on as before.
TEST_F(DrawWalk, KeptFromFrameToFrameUntilTheListOrTheKindsChange) {
    Kind(0, "obj_hud", {{kDraw, kGui}});
    Kind(1, "obj_ground", {});
    std::vector<int32_t> drawn;
    const auto draw = [&](CInstance* self, CInstance*) { drawn.push_back(self->i_id); };
    On(0, kDraw, kGui, draw);
    On(1, kDraw, kGui, draw);   // runs once the ground inherits the event
    CInstance* hud = Spawn(0);
    CInstance* ground = Spawn(1);
    CInstance* hud2 = Spawn(0);
    const int32_t rect[4] = {-1000, -1000, 1000, 1000};
    auto run = [&] {
        drawn.clear();
        Room_PerformPreDrawEvent(m_room, rect, kDraw, kGui, false);
        return drawn;
    };
    using Ids = std::vector<int32_t>;
    EXPECT_EQ(run(), (Ids{hud2->i_id, hud->i_id}));
    EXPECT_EQ(run(), (Ids{hud2->i_id, hud->i_id}));

    CInstance_ChangeObject(ground, 0);
    EXPECT_EQ(run(), (Ids{hud2->i_id, ground->i_id, hud->i_id}));
    CInstance_ChangeObject(ground, 1);
    EXPECT_EQ(run(), (Ids{hud2->i_id, hud->i_id}));

    CObject* groundKind = Object_Get(1);
    groundKind->m_parentIndex = 0;
    groundKind->m_pParent = Object_Get(0);
    Object_BuildEventLists();
    EXPECT_EQ(run(), (Ids{hud2->i_id, ground->i_id, hud->i_id}));
    groundKind->m_parentIndex = -1;
    groundKind->m_pParent = nullptr;
    Object_BuildEventLists();

    CInstance* hud3 = Spawn(0);
    EXPECT_EQ(run(), (Ids{hud3->i_id, hud2->i_id, hud->i_id}));
    m_room->DeleteInstance(hud2);
    EXPECT_EQ(run(), (Ids{hud3->i_id, hud->i_id}));

    // The last-made hud walks the event again once, inside its own run.
    bool nested = false;
    On(0, kDraw, kGui, [&](CInstance* self, CInstance*) {
        drawn.push_back(self->i_id);
        if (nested) return;
        nested = true;
        Room_PerformPreDrawEvent(m_room, rect, kDraw, kGui, false);
    });
    EXPECT_EQ(run(), (Ids{hud3->i_id, hud3->i_id, hud->i_id, hud->i_id}));
    nested = true;
    EXPECT_EQ(run(), (Ids{hud3->i_id, hud->i_id}));
}

}  // namespace
