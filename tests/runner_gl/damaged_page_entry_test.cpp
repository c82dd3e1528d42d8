// Game data files whose texture-page entries are damaged, run in an SDL
// window (offscreen on Mesa): a sprite of three frames and a background
// whose entries all carry the same damage (zero, negative or oversized
// source, crop, untrimmed and offset values) are drawn every frame by every
// draw built-in (plain, extended, stretched, part, general, tiled, by
// corners) and by the instance's own draw. Each entry is either refused at
// load with a reason on standard error, or the frames are all drawn; a run
// under the address sanitizer shows that nothing outside a page is read or
// written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/background_table.h"
#include "graphics/textures.h"
#include "platform/shell.h"
#include "runner/app/main_loop.h"
#include "script/script_test_support.h"
#include "script/vm/compiled_game.h"
#include "shell_fixture.h"
#include "world/game_api.h"

namespace damaged_page_entry_test {

int g_draws = 0;

// Every draw built-in on the sprite (each of its frames and the instance's
// own) and on the background, at places inside and across the 160 x 120 room.
void DrawEverything() {
    for (const double f : {0.0, 1.0, 2.0, -1.0}) {
        CallBuiltin("draw_sprite", {Val(0.0), Val(f), Val(20.0), Val(20.0)});
        CallBuiltin("draw_sprite_ext", {Val(0.0), Val(f), Val(40.0), Val(20.0), Val(2.0), Val(-1.5), Val(30.0),
                                        Val(0xFFFFFF), Val(1.0)});
        CallBuiltin("draw_sprite_stretched", {Val(0.0), Val(f), Val(60.0), Val(10.0), Val(37.0), Val(5.0)});
        CallBuiltin("draw_sprite_stretched_ext",
                    {Val(0.0), Val(f), Val(60.0), Val(40.0), Val(3.0), Val(50.0), Val(0x00FF00), Val(0.5)});
        CallBuiltin("draw_sprite_part", {Val(0.0), Val(f), Val(2.0), Val(3.0), Val(9.0), Val(40.0), Val(90.0),
                                         Val(20.0)});
        CallBuiltin("draw_sprite_part_ext", {Val(0.0), Val(f), Val(-4.0), Val(-4.0), Val(300.0), Val(300.0),
                                             Val(100.0), Val(20.0), Val(1.5), Val(0.5), Val(0xFFFFFF), Val(1.0)});
        CallBuiltin("draw_sprite_general",
                    {Val(0.0), Val(f), Val(1.0), Val(1.0), Val(14.0), Val(14.0), Val(120.0), Val(30.0), Val(1.0),
                     Val(2.0), Val(45.0), Val(0xFF0000), Val(0x00FF00), Val(0x0000FF), Val(0xFFFFFF), Val(1.0)});
        CallBuiltin("draw_sprite_pos", {Val(0.0), Val(f), Val(10.0), Val(60.0), Val(40.0), Val(62.0), Val(44.0),
                                        Val(90.0), Val(8.0), Val(88.0), Val(1.0)});
        CallBuiltin("draw_sprite_tiled", {Val(0.0), Val(f), Val(3.0), Val(5.0)});
        CallBuiltin("draw_sprite_tiled_ext",
                    {Val(0.0), Val(f), Val(-7.0), Val(2.0), Val(0.5), Val(3.0), Val(0xFFFFFF), Val(0.5)});
    }
    CallBuiltin("draw_background", {Val(0.0), Val(100.0), Val(60.0)});
    CallBuiltin("draw_background_ext",
                {Val(0.0), Val(120.0), Val(80.0), Val(-1.0), Val(2.0), Val(200.0), Val(0xFFFFFF), Val(1.0)});
    CallBuiltin("draw_background_stretched", {Val(0.0), Val(4.0), Val(90.0), Val(70.0), Val(9.0)});
    CallBuiltin("draw_background_stretched_ext",
                {Val(0.0), Val(4.0), Val(100.0), Val(3.0), Val(3.0), Val(0xFFFFFF), Val(1.0)});
    CallBuiltin("draw_background_part", {Val(0.0), Val(5.0), Val(5.0), Val(100.0), Val(100.0), Val(130.0), Val(5.0)});
    CallBuiltin("draw_background_part_ext", {Val(0.0), Val(-3.0), Val(0.0), Val(10.0), Val(40.0), Val(140.0),
                                             Val(50.0), Val(2.0), Val(2.0), Val(0xFFFFFF), Val(1.0)});
    CallBuiltin("draw_background_general",
                {Val(0.0), Val(0.0), Val(0.0), Val(24.0), Val(24.0), Val(80.0), Val(90.0), Val(1.0), Val(1.0),
                 Val(10.0), Val(0xFFFFFF), Val(0xFFFFFF), Val(0xFFFFFF), Val(0xFFFFFF), Val(1.0)});
    CallBuiltin("draw_background_tiled", {Val(0.0), Val(1.0), Val(1.0)});
    CallBuiltin("draw_background_tiled_ext",
                {Val(0.0), Val(-5.0), Val(9.0), Val(2.0), Val(0.25), Val(0xFFFFFF), Val(0.5)});
    ++g_draws;
}

LWL_REGISTRATION_SET(damaged_page_entry);

LWL_OBJECT_EVENT(obj_drawer, Draw, 0) { DrawEverything(); }

}  // namespace damaged_page_entry_test

namespace {

using namespace shell_fixture;
using damaged_page_entry_test::g_draws;

// The fields of an entry, in file order (signed 16-bit words).
enum Field : int { kX, kY, kW, kH, kXOffset, kYOffset, kCropW, kCropH, kOw, kOh, kFieldCount };

struct Damage {
    const char* name;
    std::vector<std::pair<Field, int16_t>> words;
    bool refused = false;  // at load, with the reason on standard error
};

const Damage kDamages[] = {
    {"intact", {}},
    {"crop_height_and_untrimmed_width_0", {{kCropH, 0}, {kOw, 0}}},
    {"crop_0", {{kCropW, 0}, {kCropH, 0}}},
    {"untrimmed_0", {{kOw, 0}, {kOh, 0}}},
    {"source_size_0", {{kW, 0}, {kH, 0}}},
    {"all_sizes_0", {{kW, 0}, {kH, 0}, {kCropW, 0}, {kCropH, 0}, {kOw, 0}, {kOh, 0}}},
    {"crop_negative", {{kCropW, -1}, {kCropH, -32768}}, true},
    {"untrimmed_negative", {{kOw, -16}, {kOh, -1}}, true},
    {"source_size_negative", {{kW, -1}, {kH, -32768}}, true},
    {"source_place_negative", {{kX, -32768}, {kY, -5}}, true},
    {"offset_negative", {{kXOffset, -32768}, {kYOffset, -3}}},
    {"crop_oversized", {{kCropW, 32767}, {kCropH, 32767}}},
    {"untrimmed_oversized", {{kOw, 32767}, {kOh, 32767}}},
    {"source_oversized", {{kW, 32767}, {kH, 32767}}},
    {"source_off_the_page", {{kX, 32767}, {kY, 32000}}},
    {"offset_oversized", {{kXOffset, 32767}, {kYOffset, 32767}}},
    {"crop_past_untrimmed", {{kCropW, 200}, {kOw, 4}, {kXOffset, 10}}},
    {"untrimmed_1_crop_0", {{kOw, 1}, {kOh, 1}, {kCropW, 0}, {kCropH, 0}}},
};

void WriteSource(const fs::path& dir) {
    WriteText(dir / "general.json", R"({"name": "pagedraw", "version": [2, 0, 0, 0],
        "window": {"width": 320, "height": 240}, "flags": {"other_bits": 18}, "room_order": [0]})");
    WriteText(dir / "options.json", R"({"layout": "new", "window_colour": "#000000"})");
    WriteText(dir / "objects.json", R"({"objects": [
        {"name": "obj_drawer", "visible": true, "events": [{"kind": "draw", "sub": 0,
         "code": "lwl_Object_obj_drawer_Draw_0"}]},
        {"name": "obj_lever", "sprite": 0, "visible": true}]})");
    WriteText(dir / "sprites.json", R"({"sprites": [{"name": "spr_lever", "strip": "lever.png", "frames": 3,
        "origin": [8, 8], "collision": "precise"}]})");
    WriteText(dir / "backgrounds.json", R"({"backgrounds": [{"name": "bg_wall", "image": "wall.png"}]})");
    WritePng(dir / "lever.png", Solid(48, 16, {255, 255, 0, 255}));
    WritePng(dir / "wall.png", Solid(24, 24, {0, 128, 255, 255}));
    WriteText(dir / "rooms.json", R"({"rooms": [{"name": "rm_draw", "width": 160, "height": 120, "speed": 60,
        "instances": [{"object": "obj_drawer", "x": 0, "y": 0, "id": 100001},
                      {"object": "obj_lever", "x": 150, "y": 110, "id": 100002}],
        "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001, 100002]},
                   {"name": "Background", "id": 2, "type": "background", "depth": 300,
                    "background": {"sprite": -1, "colour": 0}}]}]})");
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Writes the damage into every entry of the file's TPAG chunk; answers the
// number of entries changed.
int DamageEntries(const fs::path& game, const Damage& damage) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(game, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    int changed = 0;
    for (size_t pos = 8; pos + 8 <= bytes.size(); pos += 8 + Read32(bytes, pos + 4)) {
        if (std::memcmp(bytes.data() + pos, "TPAG", 4) != 0) continue;
        const uint32_t count = Read32(bytes, pos + 8);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t entry = Read32(bytes, pos + 12 + 4 * k);
            if (entry == 0 || entry + 2 * kFieldCount > bytes.size()) continue;
            for (const auto& [field, value] : damage.words)
                std::memcpy(bytes.data() + entry + 2 * field, &value, 2);
            ++changed;
        }
    }
    std::ofstream(game, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return changed;
}

class DamagedPageEntry : public ShellFixture, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override {
        MakeFolder("page_entry");
        WriteSource(dir / "src");
        ASSERT_TRUE(PackGame(dir / "src", "pages.ios"));
        CompiledGame_SelectRegistrations("damaged_page_entry");
        g_draws = 0;
    }
    void TearDown() override {
        ShellFixture::TearDown();
        Background_ClearTable();
    }
};

TEST_P(DamagedPageEntry, IsRefusedWithAReasonOrDrawnEveryFrame) {
    const Damage& damage = GetParam();
    // Three sprite frames and the background.
    ASSERT_EQ(DamageEntries(game, damage), 4);
    ::testing::internal::CaptureStderr();
    StartShell();
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (damage.refused) {
        // Refused at load: the reason names the entry and its damage.
        EXPECT_NE(g_Shell.engineState, kStateRun);
        EXPECT_NE(said.find("texture-page entry 0 is damaged"), std::string::npos) << said;
        return;
    }
    ASSERT_EQ(g_Shell.engineState, kStateRun) << said;
    g_MainLoop.waitEnabled = false;
    constexpr int kFrames = 6;
    for (int k = 0; k < kFrames; ++k) Shell_TimerTick();
    EXPECT_GE(g_draws, kFrames - 1);
    if (damage.words.empty()) {
        // The table draws for real: the intact entries cover most of the
        // window (the background tiled over the room, the sprites on it).
        const int w = g_BackBufferWidth, h = g_BackBufferHeight;
        const std::vector<uint8_t> window = ReadWindow(w, h);
        int lit = 0;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const Rgba p = PixelOf(window, w, h, x, y);
                lit += p[0] != 0 || p[1] != 0 || p[2] != 0;
            }
        EXPECT_GT(lit * 2, (w / 4) * (h / 4)) << w << " x " << h;
    }
    Shell_RequestQuit();
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
}

INSTANTIATE_TEST_SUITE_P(Entries, DamagedPageEntry, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
