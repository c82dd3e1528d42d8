// A planet route's start through the title and the hub (see route_setup.h).
#include "route_setup.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "base/base64.h"
#include "base/file_names.h"
#include "base/file_writer.h"

void lwl_Object_obj_setup_Other_2(CInstance* self, CInstance* other);
void lwl_Object_obj_global_Create_0(CInstance* self, CInstance* other);

namespace game_test {

namespace {

constexpr int32_t kLeft = 1;
constexpr int32_t kEscape = 27;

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

void WriteSave(const std::filesystem::path& file, const std::string& ini) {
    // A save the game queued earlier must not land over this one.
    FileWriter_WaitAll();
    std::vector<char> text(4 * (ini.size() / 3 + 1) + 1);
    Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
    std::ofstream(file, std::ios::binary) << text.data();
}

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

bool TitleAfresh(GameHost& host) {
    // The game's start again with the files in place, as the program's own.
    auto globals = host.Instances(game_idx::obj_global);
    if (globals.empty()) return false;
    lwl_Object_obj_global_Create_0(globals.front(), globals.front());
    lwl_Object_obj_setup_Other_2(globals.front(), globals.front());
    host.SetGlobal("start", 1);
    host.GotoRoom(game_idx::rm_title);
    return host.Room() == game_idx::rm_title;
}

bool SlotShown(GameHost& host, int slot) {
    // The title fades in, its slot buttons with it, and lays itself out for
    // the window (putting the cursor back in the middle) before a click counts.
    const bool shown = StepUntil(host, 300, [&] {
        for (CInstance* p : host.Instances(game_idx::obj_profile))
            if (GameHost::Var(p, "profile_id") == slot)
                return GameHost::Active(p) && GameHost::Var(p, "image_alpha") >= 1;
        return false;
    });
    host.Step(30);
    return shown;
}

void StopWindowed(GameHost& host) {
    if (host.Running()) {
        host.Call("window_set_fullscreen", {0});
        host.Step();
    }
    host.Stop();
}

bool TitleWithSaves(GameHost& host, const PlanetEntry& entry, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why + " (room " + std::to_string(host.Room()) + ")";
        return false;
    };
    std::filesystem::create_directories(host.GameSaveFolder());
    WriteSave(host.GameSaveFolder() / "Voidtrekker_Temp", RouteSettingsIni());
    WriteSave(host.GameSaveFolder() / "Voidtrekker_Save_1", RouteSlotIni(entry));
    if (!TitleAfresh(host)) return fail("no title");
    // The splash holds and fades, then the title fades in.
    host.Step(150);
    // The first start's full-screen switch, undone by the slot's setting,
    // leaves the offscreen window at the display's size; the real program's
    // window keeps the game's own, and the views' sizes follow the window.
    if (host.WindowWidth() != entry.width || host.WindowHeight() != entry.height) {
        host.SetWindowSize(entry.width, entry.height);
        host.Step(2);
    }
    return true;
}

bool HubToTitle(GameHost& host) {
    if (host.Room() != game_idx::rm_space) return false;
    host.PressKey(kEscape);
    if (!StepUntil(host, 30, [&] { return host.Room() == game_idx::rm_title; })) return false;
    return SlotShown(host, 1);
}

bool EnterPlanetByMenus(GameHost& host, const PlanetEntry& given, std::string* error) {
    // A sweep over seeds and windows by hand: ZIVUZO_ROUTE_SEED=S and
    // ZIVUZO_ROUTE_WINDOW=WxH stand in for the test's own (the replay the
    // test then writes names the test's seed, so the window test is left out).
    PlanetEntry entry = given;
    if (const char* seed = std::getenv("ZIVUZO_ROUTE_SEED")) entry.seed = static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
    if (const char* window = std::getenv("ZIVUZO_ROUTE_WINDOW")) {
        int w = 0, h = 0;
        if (std::sscanf(window, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) entry.width = w, entry.height = h;
    }
    GameHost::Options o;
    o.width = entry.width, o.height = entry.height;
    o.seed = entry.seed;
    o.logDraws = entry.logDraws;
    o.draw = entry.draw;
    if (!host.Start(o)) {
        if (error != nullptr) *error = "the game did not start";
        return false;
    }
    if (!TitleWithSaves(host, entry, error)) return false;
    // Every test that enters a planet writes the clicks (the same for one
    // window size), whole and at once, so a window test reading them beside
    // it never meets a half-written file.
    std::ostringstream menu;
    const bool entered = EnterPlanetFromTitle(host, entry.planet, entry.seed, error, &menu);
    const std::string clicks = menu.str();
    File_WriteWholeAtomic(RouteMenuPath(entry.planet).c_str(), clicks.data(), clicks.size());
    return entered;
}

const std::vector<RouteLeg> kWholeGameLegs = {
    {1, "planet_1.route", {0, 1, 2, 4, 9}, {2, 3, 7, 9, 10, 22, 23}},
    {2, "planet_2.route", {3, 13, 8, 15, 11}, {1, 5, 8, 13, 16, 18, 21}},
    // The hub opens planets 3 and 4 only with the cloak, found by Rii-Gosa's ship.
    {5, "planet_5_grove.route", {5}, {}},
    {3, "planet_3.route", {14, 17, 16, 6}, {17, 20, 27, 29, 33, 34, 36, 37}},
    {4, "planet_4.route", {10, 18}, {4, 6, 19, 25, 28, 35, 38}},
    {5, "planet_5.route", {7, 12, 19}, {11, 12, 14, 15, 24, 26, 30, 31, 32}},
};

}  // namespace game_test
