// What a player reads stays in sight, on the real game: in the space hub the
// star backdrop is drawn before every other picture and text, and a planet's
// tool-hint icon stands before its text; the play HUD's
// acorn count stands beside its icon, not on it; the opening splash is large
// enough to read in the window; and every species placed in a planet room
// stands on its ground rather than in it (a table over the placed species).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/sprite_record.h"
#include "game/indices.h"
#include "game_host.h"
#include "graphics/text_state.h"
#include "route_setup.h"
#include "world/object_kinds.h"

namespace ui_depth_test {

namespace {

using game_test::DrawCall;
using game_test::GameHost;

struct Box {
    double x0, y0, x1, y1;  // right and bottom edges exclusive
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Slot 1 with all twenty tools found: every planet open, no instructions pop-up.
game_test::PlanetEntry EveryToolEntry(int planet) {
    game_test::PlanetEntry entry;
    entry.planet = planet;
    entry.slotIni = "[tools]\r\ntotal=\"20\"\r\n";
    for (int t = 0; t < 20; ++t) entry.slotIni += std::to_string(t) + "=\"1\"\r\n";
    return entry;
}

// The box a sprite covers drawn at (x, y) with the given scale and angle
// (degrees, counter-clockwise): its frame's corners about the origin, turned.
Box SpriteBox(int32_t sprite, const DrawCall& d) {
    const CSprite* s = Sprite_Data(sprite);
    const double a = d.angle * M_PI / 180;
    Box b{1e9, 1e9, -1e9, -1e9};
    for (double cx : {0.0, static_cast<double>(s->m_width)})
        for (double cy : {0.0, static_cast<double>(s->m_height)}) {
            const double px = (cx - s->m_xOrigin) * d.xscale, py = (cy - s->m_yOrigin) * d.yscale;
            const double x = d.x + px * std::cos(a) + py * std::sin(a);
            const double y = d.y - px * std::sin(a) + py * std::cos(a);
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        }
    return b;
}

// A left- and top-aligned text's box in the game's font.
Box TextBox(const DrawCall& d, std::string text) {
    Text_SetFont(0);
    std::string copy = text;
    const double w = Text_Width(copy.data(), -1, -1);
    copy = text;
    const double h = Text_Height(copy.data(), -1, -1);
    return {d.x, d.y, d.x + w, d.y + h};
}

TEST(HubDepth, TheStarsAreDrawnBeforeEveryButtonPlateAndTextAndTheHintIconBesideItsText) {
    GameHost host;
    GameHost::Options o;
    o.width = 1280;
    o.height = 720;
    ASSERT_TRUE(host.Start(o));
    host.Step(2);
    host.GotoRoom(game_idx::rm_space);
    host.Step(3);
    ASSERT_EQ(host.Room(), game_idx::rm_space);
    host.ClearLogs();
    host.Step(1);
    const auto& log = host.DrawLog();
    const auto backdrop = std::find_if(log.begin(), log.end(), [](const DrawCall& d) {
        return d.sprite == game_idx::spr_backdrop && d.object == game_idx::obj_space;
    });
    ASSERT_NE(backdrop, log.end());
    int before = 0;
    for (auto it = log.begin(); it != backdrop; ++it) {
        if (it->object == game_idx::obj_space || it->function.rfind("draw_set", 0) == 0) continue;
        ADD_FAILURE() << it->function << " of object " << it->object << " (sprite " << it->sprite << ", text \""
                      << it->text << "\") is drawn before the stars";
        ++before;
    }
    EXPECT_EQ(before, 0);
    // The planets' plates and names and the buttons' pictures all come after.
    int plates = 0;
    for (auto it = backdrop; it != log.end(); ++it)
        if (it->sprite == game_idx::bg_label_plate) ++plates;
    EXPECT_GE(plates, 5);
    // A new slot's first planet shows the tool hint: its icon before the text.
    const auto hint = std::find_if(log.begin(), log.end(),
                                   [](const DrawCall& d) { return d.sprite == game_idx::spr_tool_hint; });
    const auto hintText =
        std::find_if(log.begin(), log.end(), [](const DrawCall& d) { return d.text == "Look for tools"; });
    ASSERT_NE(hint, log.end());
    ASSERT_NE(hintText, log.end());
    const Box icon = SpriteBox(game_idx::spr_tool_hint, *hint), text = TextBox(*hintText, hintText->text);
    EXPECT_FALSE(icon.Overlaps(text));
    EXPECT_LE(icon.x1, text.x0);
}

TEST(HudLayout, TheAcornCountStandsBesideItsIcon) {
    GameHost host;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, EveryToolEntry(1), &error)) << error;
    host.Step(2);
    host.SetGlobal("achorn", 535);
    host.ClearLogs();
    host.Step(1);
    const DrawCall* icon = nullptr;
    const DrawCall* count = nullptr;
    for (const DrawCall& d : host.DrawLog()) {
        if (d.object != game_idx::obj_control) continue;
        if (d.sprite == game_idx::spr_acorn_icon) icon = &d;
        if (d.function == "draw_text" && d.args.size() == 3 && d.args[2] == 535) count = &d;
    }
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(count, nullptr);
    const Box i = SpriteBox(game_idx::spr_acorn_icon, *icon), t = TextBox(*count, "535");
    EXPECT_FALSE(i.Overlaps(t)) << "icon (" << i.x0 << ", " << i.y0 << ")-(" << i.x1 << ", " << i.y1
                                << "), count (" << t.x0 << ", " << t.y0 << ")-(" << t.x1 << ", " << t.y1 << ")";
    EXPECT_GE(i.x0, 0);  // the icon whole on the screen
    // Side by side: the count's middle row crosses the icon.
    EXPECT_LT(i.y0, (t.y0 + t.y1) / 2);
    EXPECT_GT(i.y1, (t.y0 + t.y1) / 2);
}

TEST(Splash, TheOpeningPictureIsLargeEnoughToReadAndFitsTheWindow) {
    GameHost host;
    ASSERT_TRUE(host.Start());
    const CSprite* s = Sprite_Data(Object_Get(game_idx::obj_intro)->m_spriteIndex);
    ASSERT_NE(s, nullptr);
    // The smallest logical screen the display sizing gives is 1024 wide; the
    // picture takes at least 40% of it, whole, and is drawn about its middle.
    EXPECT_GE(s->m_width, 0.4 * 1024);
    EXPECT_LE(s->m_width, 1024);
    EXPECT_GE(s->m_height, 120);
    EXPECT_EQ(s->m_xOrigin, s->m_width / 2);
    EXPECT_EQ(s->m_yOrigin, s->m_height / 2);
}

// How a species is placed: standing on the ground (its picture's bottom at
// most 3 px above a ground, block or water top, and in no ground), free of
// the ground (swimming or flying), or following a path that may brush a wall.
enum Stance { kStands, kFree, kOnPath };

TEST(SpeciesPlacement, EveryPlacedSpeciesStandsOnTheGroundNotInIt) {
    const std::map<int, Stance> kStance = {
        {0, kFree},    {1, kStands},  {2, kStands},  {3, kStands},  {4, kFree},    {5, kStands},  {6, kStands},
        {7, kFree},    {8, kStands},  {10, kStands}, {11, kStands}, {12, kFree},   {13, kStands}, {14, kStands},
        {15, kStands}, {16, kFree},   {18, kStands}, {19, kStands}, {20, kOnPath}, {21, kStands}, {22, kStands},
        {24, kStands}, {25, kStands}, {26, kFree},   {27, kStands}, {28, kStands}, {30, kStands}, {32, kFree},
        {33, kStands}, {34, kStands}, {35, kStands}, {36, kStands}, {37, kStands},
    };
    for (int planet = 1; planet <= 5; ++planet) {
        SCOPED_TRACE("planet " + std::to_string(planet));
        GameHost host;
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, EveryToolEntry(planet), &error)) << error;
        host.Step(3);  // the species' set-up table has run
        auto boxOf = [](CInstance* i) {
            return Box{GameHost::Var(i, "bbox_left"), GameHost::Var(i, "bbox_top"),
                       GameHost::Var(i, "bbox_right") + 1, GameHost::Var(i, "bbox_bottom") + 1};
        };
        // The terrain itself; a species may stand on (or in front of) a block
        // or a crate, and on water.
        std::vector<Box> ground, surface;
        for (CInstance* g : host.Instances(game_idx::obj_ground)) ground.push_back(boxOf(g));
        for (CInstance* g : host.Instances(game_idx::obj_ground, true)) surface.push_back(boxOf(g));
        for (CInstance* w : host.Instances(game_idx::obj_water, true)) surface.push_back(boxOf(w));
        for (CInstance* s : host.Instances(game_idx::obj_species)) {
            if (!(GameHost::Var(s, "visible") > 0.5)) continue;
            const int species = static_cast<int>(GameHost::Var(s, "species"));
            const auto row = kStance.find(species);
            ASSERT_NE(row, kStance.end()) << "species " << species << " has no row";
            if (row->second == kOnPath) continue;
            const Box b = boxOf(s);
            const std::string where = "species " + std::to_string(species) + " at (" +
                                      std::to_string(GameHost::Var(s, "x")) + ", " +
                                      std::to_string(GameHost::Var(s, "y")) + "), bottom " +
                                      std::to_string(b.y1 - 1);
            for (const Box& g : ground) EXPECT_FALSE(b.Overlaps(g)) << where << " is inside the ground";
            if (row->second != kStands) continue;
            bool rests = false;
            for (const Box& g : surface)
                rests = rests || (g.x0 < b.x1 && b.x0 < g.x1 && g.y0 >= b.y1 && g.y0 <= b.y1 + 3);
            EXPECT_TRUE(rests) << where << " stands on nothing";
        }
    }
}

}  // namespace

}  // namespace ui_depth_test
