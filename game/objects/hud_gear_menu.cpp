// The HUD's gear menu: the bar along the top or the box, the put-away
// button and the twenty tool cells with their pictures.
#include "hud.h"

#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(room);
LWL_VAR(width);
LWL_VAR(is_spanish);
LWL_VAR(equip);
LWL_VAR(str_unequip);
LWL_VAR(gamepad_go);
LWL_VAR(spr_gp_buttons_current);
LWL_VAR(gear);
LWL_VAR(iw);

LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_set_valign);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_text);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC_AS(round_, "round");

namespace game_hud {

lwl::Value UnequipLeft(lwl::Globals global) { return global[width] - 5 - kUnequipFace; }

namespace {

// A tool's picture in its cell: sprite, frame, x offset as a share of the
// cell pitch (in 67ths, rounded; `fixedDx` where it is fixed), y offset and
// scale, and whether a locked tool shows it in red.
struct ToolPicture {
    int32_t sprite;
    int frame;
    int dx67;       // x offset in 67ths of the pitch (0: fixedDx)
    int fixedDx;
    int dy;
    int scale;
    bool red;
};
constexpr int kJetpackDx = 1273;  // the jetpack stands 1273 / pitch px left of its cell
const ToolPicture kToolPictures[20] = {
    {game_idx::spr_levitation_pad_icon, 0, 0, 0, 27, 2, true},
    {game_idx::spr_shovel_icon, 0, 9, 0, 6, 3, false},
    {game_idx::spr_oxygen_mask_icon, 0, 16, 0, 19, 4, false},
    {game_idx::spr_mining_laser_icon, 0, 12, 0, 25, 4, false},
    {game_idx::spr_inflatable_raft_icon, 0, 0, 1, 0, 2, false},
    {game_idx::spr_invisibility_cloak_icon, 0, 5, 0, -1, 2, false},
    {game_idx::spr_jetpack_icon, 0, 0, 0, -1, 4, true},
    {game_idx::spr_electric_shield_icon, 0, 32, 0, 17, 2, false},
    {game_idx::spr_wooden_crates_icon, 0, 17, 0, 17, 2, true},
    {game_idx::spr_c4_icon, 0, 18, 0, 20, 4, false},
    {game_idx::spr_speed_boots_icon, 0, 6, 0, 17, 4, false},
    {game_idx::spr_shrinking_device_icon, 0, 19, 0, 12, 4, true},
    {game_idx::spr_teleporter_icon, 0, 0, 0, 27, 2, true},
    {game_idx::spr_electric_magnet_icon, 0, 17, 0, 15, 2, false},
    {game_idx::spr_electric_key_icon, 0, 17, 0, 25, 4, false},
    {game_idx::spr_flashlight_icon, 0, 17, 0, 25, 4, false},
    {game_idx::spr_heat_resistant_raft_icon, 0, 9, 0, 25, 1, true},
    {game_idx::spr_electric_fan_icon, 0, 0, 0, 0, 4, true},
    {game_idx::spr_pipe_icon, 0, 0, 1, 0, 4, false},
    {game_idx::spr_pipe_icon, 1, 0, 0, 1, 4, false},
};

lwl::Value PictureDx(int tool, const lwl::Value& pitch) {
    const ToolPicture& p = kToolPictures[tool];
    if (tool == kJetpack) return -round_(kJetpackDx / pitch);
    if (p.dx67 != 0) return round_(p.dx67 * pitch / 67);
    return p.fixedDx;
}

}  // namespace

// The gear menu: faded near the top of the room, its frame and put-away
// button by layout, then the twenty cells (the equipped one orange) with the
// found tools' pictures and, for seven tools, a red one while locked.
void DrawGearMenu(lwl::Instance self, lwl::Globals global, bool isBox) {
    FadeByHero(global, true);
    const lwl::Value w = global[width];
    const lwl::Value labelDy = 10 * global[is_spanish];
    // The put-away label is placed by its top left corner, whatever alignment
    // an earlier drawing (the title's slots, the language box) left set.
    draw_set_halign(0);
    draw_set_valign(0);
    if (isBox) {
        const int t = kBoxTop;
        draw_rectangle_color(85, t - 5, 420, 333 + t, c_black, c_black, c_black, c_black, 0);
        draw_rectangle_color(90, 268 + t, 415, 328 + t, c_purple, c_purple, c_dark_purple, c_dark_purple, 0);
        draw_text(110, 285 + t - labelDy, self[str_unequip]);
        if (global[gamepad_go] > 0.5)
            draw_sprite_ext(global[spr_gp_buttons_current], 9, 375, 298 + t, 2, 2, 0, c_white, 1);
    } else {
        const lwl::Value left = UnequipLeft(global);
        draw_rectangle_color(-1, -1, w + 1, 69, c_black, c_black, c_black, c_black, 0);
        draw_rectangle_color(left - 4, 68, w - 2, 132, c_black, c_black, c_black, c_black, 0);
        draw_rectangle_color(left, 69, w - 5, 129, c_purple, c_purple, c_dark_purple, c_dark_purple, 0);
        draw_text(left + kUnequipPad, 86 - labelDy, self[str_unequip]);
        if (global[gamepad_go] > 0.5)
            draw_sprite_ext(global[spr_gp_buttons_current], 9, left - 4, 132, 2, 2, 0, c_white, 1);
    }
    for (int slot = 0; slot < 20; ++slot) {
        const int col = isBox ? slot - slot / 5 * 5 : slot;
        const int row = isBox ? slot / 5 : 0;
        const double gridX = isBox ? 90 : 0;
        self[iw] = isBox ? lwl::Value(66) : w / 20;
        const lwl::Value pitch = self[iw];
        const lwl::Value cx = gridX + col * pitch;
        const double cy = (isBox ? kBoxTop : 0) + row * 67;
        const double top = global[equip] == slot ? c_orange : c_purple;
        draw_rectangle_color(cx, cy, cx + pitch - 4, cy + 64, top, top, c_dark_purple, c_dark_purple, 0);
        const ToolPicture& p = kToolPictures[slot];
        const lwl::Value state = global[gear][slot];
        if (state == 1) {
            draw_sprite_ext(p.sprite, p.frame, cx + PictureDx(slot, pitch), cy + p.dy, p.scale, p.scale, 0, c_white,
                            1);
        } else if (state == -1 && p.red) {
            const lwl::Value dx = slot == 17 ? lwl::Value(-4) : PictureDx(slot, pitch);
            draw_sprite_ext(p.sprite, p.frame, cx + dx, cy + p.dy, p.scale, p.scale, 0, c_red, 0.5);
        }
    }
}

}  // namespace game_hud
