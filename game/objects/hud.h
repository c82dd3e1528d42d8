// The play HUD that the in-game controller's GUI event draws (obj_control),
// one file by what each part draws: the pop-up with the control help
// (hud_popup.cpp), the side buttons and the acorn counter
// (hud_side_buttons.cpp), the interaction prompt (hud_prompt.cpp), the touch
// keys (hud_touch_keys.cpp), the gear menu (hud_gear_menu.cpp), and the
// banners with the voiced remarks (hud_banners.cpp). Each draws in GUI pixels
// with the controller as self.
#pragma once
#include "../scripts/os_type.h"
#include "world/game_api.h"

namespace game_hud {

constexpr double c_black = 0, c_white = 16777215;
constexpr double c_blue = 16711680, c_dark_blue = 11468800;
constexpr double c_purple = 8388736, c_dark_purple = 4784201;
constexpr double c_green = 32768, c_dark_green = 17408;
constexpr double c_red = 255, c_dark_red = 137;
constexpr double c_orange = 4235519;

constexpr int kAndroid = 4;
constexpr int kJetpack = 6;

inline bool OnAndroid() { return game_scripts::OsType() == kAndroid; }
// Spanish texts chosen.
bool Spanish(lwl::Globals global);
// A flag read as a whole number: true at 1 or more.
inline bool Holds(const lwl::Value& v) { return v.int64() > 0; }

// The put-away button of the bar (a wide GUI): its purple face is 209 px wide
// and ends 5 px from the GUI's right edge, the label 5 px inside it (the
// game's font keeps "Unequip selected tools" within it); its black frame lies
// 4 px outside. UnequipLeft answers the face's left edge, where the drawing
// and the pointer's test both start.
constexpr int kUnequipFace = 209;
constexpr int kUnequipPad = 5;
lwl::Value UnequipLeft(lwl::Globals global);

// The gear box lies whole inside the GUI: its cells start 5 px down (rows
// 67 px apart from kBoxTop), under a 5-px top frame as on its other sides,
// with the put-away strip below them. Its frame from y 0 is never cut off
// by the window's top edge (the bar's frame runs off the edges on purpose).
constexpr int kBoxTop = 5;

// A button box: the black frame, then the face 3 px inside it, shaded from
// `top` to `bottom`.
void ButtonBox(double l, double t, double r, double b, double top, double bottom);
// The HUD fades as the hero nears the top of the room; the touch keys and
// the gear menu keep an alpha of 0.1 at least, the side buttons fade out.
void FadeByHero(lwl::Globals global, bool keepVisible);
// An interactable object overlapping the hero's box, or an elevator at rest
// within `reach` px under the upright hero, the hero below its origin.
bool CanInteract(lwl::Instance hero, double reach);

// The touch controls switched by the devices (before anything is drawn).
void SwitchTouchControls(lwl::Globals global);
void DrawPopup(lwl::Instance self, lwl::Globals global, bool isBox);
void DrawSideButtons(lwl::Instance self, lwl::Globals global, bool isBox);
void DrawPrompt(lwl::Instance self);
void DrawTouchKeys(lwl::Instance self, lwl::Globals global);
void DrawGearMenu(lwl::Instance self, lwl::Globals global, bool isBox);
void DrawBanners(lwl::Instance self, lwl::Globals global);
void VoiceRemark(lwl::Instance self, lwl::Globals global);

}  // namespace game_hud
