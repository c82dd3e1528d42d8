// A planet route's start through the title and the hub (see route_setup.h).
#include "route_setup.h"

#include <fstream>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"

void lwl_Object_obj_setup_Other_2(CInstance* self, CInstance* other);
void lwl_Object_obj_global_Create_0(CInstance* self, CInstance* other);

namespace game_test {

namespace {

constexpr int32_t kLeft = 1;

// Steps until `done` holds (at most `max`); whether it did.
template <typename Done>
bool StepUntil(GameHost& host, int max, Done done) {
    for (int k = 0; k < max; ++k) {
        if (done()) return true;
        host.Step();
    }
    return done();
}

void Click(GameHost& host, int32_t x, int32_t y) {
    // The pointer moves first and rests, as the window test's does.
    host.MouseMove(0, x, y);
    host.Step(10);
    host.MouseMove(0, x + 1, y + 1);
    host.Step(10);
    host.MouseButton(0, kLeft, true);
    host.Step(6);
    host.MouseButton(0, kLeft, false);
    host.Step(1);
}

}  // namespace

bool ClickRoomPoint(GameHost& host, double rx, double ry, const char* what, std::ostream* menu) {
    // Where the room's view shows the point, as a fraction of the window (the
    // window test clicks the same fractions of its window).
    const double fx = (rx - host.Global("view_xview", 0)) / host.Global("view_wview", 0);
    const double fy = (ry - host.Global("view_yview", 0)) / host.Global("view_hview", 0);
    if (menu != nullptr && what != nullptr) *menu << what << " " << fx << " " << fy << "\n";
    const auto x = static_cast<int32_t>(fx * host.WindowWidth()), y = static_cast<int32_t>(fy * host.WindowHeight());
    Click(host, x, y);
    return true;
}

bool EnterPlanetFromTitle(GameHost& host, int planetNumber, uint32_t seed, std::string* error, std::ostream* menu) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why + " (room " + std::to_string(host.Room()) + ")";
        return false;
    };
    if (host.Room() != game_idx::rm_title) return fail("not on the title");
    CInstance* slot = nullptr;
    for (CInstance* p : host.Instances(game_idx::obj_profile))
        if (GameHost::Var(p, "profile_id") == 1) slot = p;
    if (slot == nullptr) return fail("no slot 1 on the title");
    ClickRoomPoint(host, GameHost::Var(slot, "x") + 48, GameHost::Var(slot, "y") + 64, "slot", menu);
    StepUntil(host, 60, [&] { return host.Room() != game_idx::rm_title; });
    if (host.Room() != game_idx::rm_space) return fail("slot 1 did not lead to the hub");
    host.Step(30);
    return EnterPlanetFromHub(host, planetNumber, seed, error, menu);
}

bool EnterPlanetFromHub(GameHost& host, int planetNumber, uint32_t seed, std::string* error, std::ostream* menu) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why + " (room " + std::to_string(host.Room()) + ")";
        return false;
    };
    if (host.Room() != game_idx::rm_space) return fail("not in the hub");
    const int32_t planetRoom = game_idx::rm_planet_1 + planetNumber - 1;
    CInstance* planet = nullptr;
    for (CInstance* p : host.Instances(game_idx::obj_planets))
        if (GameHost::Var(p, "image_index") == planetNumber - 1) planet = p;
    if (planet == nullptr) return fail("no planet button in the hub");
    if (GameHost::Var(planet, "lock") != 0) return fail("planet " + std::to_string(planetNumber) + " is locked");
    // The planet's room is seeded as it starts, before its instances are
    // made, as the real program's replay of the route seeds it.
    host.SeedOnRoomStart(planetRoom, seed);
    ClickRoomPoint(host, GameHost::Var(planet, "x"), GameHost::Var(planet, "y"), "planet", menu);
    StepUntil(host, 60, [&] { return host.Room() != game_idx::rm_space; });
    if (host.Room() != planetRoom) return fail("the hub did not lead to planet " + std::to_string(planetNumber));
    return true;
}

bool EnterPlanetByMenus(GameHost& host, const PlanetEntry& entry, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why + " (room " + std::to_string(host.Room()) + ")";
        return false;
    };
    GameHost::Options o;
    o.width = entry.width, o.height = entry.height;
    o.seed = entry.seed;
    o.logDraws = entry.logDraws;
    if (!host.Start(o)) return fail("the game did not start");
    std::filesystem::create_directories(host.GameSaveFolder());
    std::ofstream(host.GameSaveFolder() / "Voidtrekker_Temp", std::ios::binary)
        << game_script::Base64(RouteSettingsIni());
    std::ofstream(host.GameSaveFolder() / "Voidtrekker_Save_1", std::ios::binary)
        << game_script::Base64(RouteSlotIni(entry));
    // The game's start again with the files in place, as the program's own.
    auto globals = host.Instances(game_idx::obj_global);
    if (globals.empty()) return fail("no global controller");
    lwl_Object_obj_global_Create_0(globals.front(), globals.front());
    lwl_Object_obj_setup_Other_2(globals.front(), globals.front());
    host.SetGlobal("start", 1);
    host.GotoRoom(game_idx::rm_title);
    if (host.Room() != game_idx::rm_title) return fail("no title");
    // The splash holds and fades, then the title fades in.
    host.Step(150);
    // The first start's full-screen switch, undone by the slot's setting,
    // leaves the offscreen window at the display's size; the real program's
    // window keeps the game's own, and the views' sizes follow the window.
    if (host.WindowWidth() != entry.width || host.WindowHeight() != entry.height) {
        host.SetWindowSize(entry.width, entry.height);
        host.Step(2);
    }
    std::ofstream menu(RouteMenuPath(entry.planet), std::ios::trunc);
    return EnterPlanetFromTitle(host, entry.planet, entry.seed, error, &menu);
}

}  // namespace game_test
