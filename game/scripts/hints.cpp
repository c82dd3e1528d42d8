// The in-play HUD's buttons and the controller's pop-up: the pause, help and
// dismiss hit tests; the help pop-up with a hint chosen from the player's
// progress and the planet room; and the dismissal, which resumes play and
// queues the remark and the planet banner that the closed pop-up earned.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(pause);
LWL_VAR(show_pop);
LWL_VAR(show_title);
LWL_VAR(show_body);
LWL_VAR(str_help);
LWL_VAR(warn);
LWL_VAR(planet_species);
LWL_VAR(total_s);
LWL_VAR(text);
LWL_VAR(planet_unlock);
LWL_VAR(alarm);
LWL_VAR(room);
LWL_VAR(x);
LWL_VAR(y);

LWL_VAR(gear);
LWL_VAR(total_tools);
LWL_VAR(species_got);
LWL_VAR(total_acorns);
LWL_VAR(is_spanish);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(touch_size);
LWL_VAR(str_tool_name);

LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(instance_exists);
LWL_FUNC(scr_pause_game);
LWL_FUNC(scr_unpause_game);
LWL_FUNC(keep_screen_on);

namespace {

constexpr int kBannerSteps = 80;
constexpr int kAllSpecies = 38;
constexpr int kAllTools = 20;
constexpr int kAllAcorns = 535;
constexpr int kCloak = 5;

// A flag copied from every instance of a kind, the last visited (the first
// in the room's list) winning; `start` when there is none.
lwl::Value FlagOf(int32_t kind, const lwl::Var& flag, const lwl::Value& start) {
    if (!(instance_exists(kind) > 0.5)) return start;
    return lwl::Target(kind)[flag];
}

// A left release this step with the pointer strictly inside the box.
bool ReleasedInside(const lwl::Value& left, const lwl::Value& right, const lwl::Value& top,
                    const lwl::Value& bottom) {
    if (!(device_mouse_check_button_released(0, 1) > 0.5)) return false;
    lwl::Target cursor(game_idx::obj_mouse);
    const lwl::Value mx = cursor[x], my = cursor[y];
    return mx > left && mx < right && my > top && my < bottom;
}

// Where each tool lies and what must be found before it can be reached.
struct Reach {
    int room;
    int tool;
    int needs[3];
    int needCount;
};
constexpr Reach kReach[] = {
    {3, 0, {}, 0},          {3, 1, {0}, 1},        {3, 2, {1}, 1},        {3, 4, {3}, 1},
    {3, 9, {12, 14, 8}, 3}, {4, 3, {2}, 1},        {4, 13, {10}, 1},      {4, 8, {13, 5}, 2},
    {4, 15, {6, 8}, 2},     {4, 11, {6, 14}, 2},   {5, 14, {5}, 1},       {5, 16, {10}, 1},
    {5, 6, {16}, 1},        {5, 17, {18}, 1},      {6, 10, {}, 0},        {6, 18, {13}, 1},
    {7, 5, {}, 0},          {7, 12, {3}, 1},       {7, 7, {19, 6}, 2},    {7, 19, {8}, 1},
};

// The log numbers of the species each planet room holds (rooms 3 to 7).
struct Species {
    int logs[10];
    int count;
};
constexpr Species kSpecies[5] = {
    {{2, 3, 7, 9, 10, 22, 23}, 7},
    {{1, 5, 8, 13, 16, 18, 21}, 7},
    {{17, 20, 27, 29, 33, 34, 36, 37}, 8},
    {{4, 6, 19, 25, 28, 35, 38}, 7},
    {{10, 11, 12, 14, 15, 24, 26, 30, 31, 32}, 10},
};

struct Hint {
    const char* en;
    const char* es;
};
constexpr Hint kHints[6] = {
    {"Hint: Look for new tools on this planet.", "Pista: Busca nuevos equipos en este planeta."},
    {"Hint: Travel to another planet and look for tools. Interact with your spaceship to travel to different "
     "planets.",
     "Pista: Viaja a otro planeta y busca equipo. Interactúa con tu astronave para viajar a diferentes planetas."},
    {"Hint: Look for new species on this planet.", "Pista: Busca nuevas especies en este planeta."},
    {"Hint: Travel to another planet and look for species. Interact with your spaceship to travel to different "
     "planets.",
     "Pista: Viaja a otro planeta y busca especies. Interactúa con tu astronave para viajar a diferentes planetas."},
    {"Hint: Look for more space acorns.", "Pista: Busque más bellotas espaciales."},
    {"Hint: The game is finished. You can free roam if you'd like.",
     "Pista: El juego ha terminado. Puedes vagar libremente si quieres."},
};

bool Found(lwl::Globals global, int tool) { return global[gear][tool] > 0.5; }
bool Missing(lwl::Globals global, int tool) { return global[gear][tool] == 0; }

}  // namespace

// scr_pause_button_click(): 1 for a left release on the pause button while
// the pause screen is shut.
LWL_SCRIPT(scr_pause_button_click) {
    const lwl::Value paused = FlagOf(game_idx::obj_pause, pause, 1);
    return ReleasedInside(2, 85, 134, 185) && !(paused > 0.5) ? 1 : 0;
}

// scr_help_button_click(): 1 for a left release on the help button while
// no pop-up shows.
LWL_SCRIPT(scr_help_button_click) {
    const lwl::Value open = FlagOf(game_idx::obj_control, show_pop, 1);
    return ReleasedInside(2, 85, 76, 127) && !(open > 0.5) ? 1 : 0;
}

// scr_dismiss_button_click(): 1 for a left release on the pop-up's continue
// button while one shows; its height follows the touch size.
LWL_SCRIPT(scr_dismiss_button_click) {
    const lwl::Value open = FlagOf(game_idx::obj_control, show_pop, 0);
    const lwl::Value w = global[width] / 2 - 50;
    const lwl::Value h = global[height] - 120;
    return ReleasedInside(w, w + 105, h, h + 50 * global[touch_size]) && open > 0.5 ? 1 : 0;
}

// scr_show_help(): on the controller, pauses play behind the help pop-up
// and picks its hint.
LWL_SCRIPT(scr_show_help) {
    self[show_pop] = 1;
    scr_pause_game(1);
    self[show_title] = self[str_help];
    keep_screen_on(1);
    self[warn] = 0;
    const lwl::Value r = self[room];
    if (r >= game_idx::rm_planet_1 && r <= game_idx::rm_planet_5) {
        const int planet = r.int32();
        for (const Reach& row : kReach) {
            if (row.room != planet || !Missing(global, row.tool)) continue;
            bool reachable = true;
            for (int n = 0; n < row.needCount; ++n) reachable = reachable && Found(global, row.needs[n]);
            if (reachable) self[warn] = 1;
        }
        const Species& s = kSpecies[planet - game_idx::rm_planet_1];
        lwl::Value sum = 0;
        for (int n = 0; n < s.count; ++n) sum = sum + global[species_got][s.logs[n]];
        self[planet_species] = sum;
        self[total_s] = s.count;
    }
    int hint = 5;
    if (self[warn] > 0.5) hint = 0;
    else if (global[total_tools] < kAllTools) hint = 1;
    else if (self[planet_species] < self[total_s]) hint = 2;
    else if (global[species_got][0] < kAllSpecies) hint = 3;
    else if (global[total_acorns] < kAllAcorns) hint = 4;
    self[show_body] = global[is_spanish] > 0.5 ? kHints[hint].es : kHints[hint].en;
    return 0;
}

// scr_dismiss_help(): on the controller, closes whichever pop-up shows and
// resumes play. A tool's or the instructions' pop-up queues the remark its
// tools call for (each test on its own, a later one overwriting), and the
// third and fifth tools unlock planets; the cloak's pop-up unlocks two.
LWL_SCRIPT(scr_dismiss_help) {
    const bool notHelp = !(self[show_title] == self[str_help]);
    if (global[gear][1] == 0 && notHelp) self[text] = 1;
    if (global[gear][2] == 1 && global[gear][3] == 0 && global[total_tools] == 3 && self[room] == 3) self[text] = 2;
    if (global[gear][1] == 1 && global[gear][2] == 0 && notHelp) self[text] = 3;
    if (global[gear][0] == 1 && global[gear][1] == 0 && notHelp) self[text] = 4;
    if (global[total_tools] == kAllTools && global[species_got][0] < kAllSpecies && notHelp)
        lwl::Target(game_idx::obj_control)[text] = 8;
    self[show_pop] = 0;
    keep_screen_on(0);
    scr_unpause_game();
    if (notHelp && (global[total_tools] == 3 || global[total_tools] == 5)) {
        self[planet_unlock] = 1;
        self[alarm][0] = kBannerSteps;
    }
    const lwl::Value title = self[show_title];
    if (title.kind() == VALUE_STRING && title == global[str_tool_name][kCloak]) {
        self[planet_unlock] = 2;
        self[alarm][0] = kBannerSteps;
    }
    return 0;
}
