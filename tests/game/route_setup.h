// A planet route's start, shared by the in-process route tests and the real
// program's replay under Xvfb (window/route_replay.h): slot 1 holds the
// earlier planets' tools in a window (no full screen), the title's slot 1
// and the hub's planet are chosen by mouse clicks at the same window places
// in both, and the random seed is set as the planet's room starts, so the
// keys recorded here play the same game there.
#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace game_test {

class GameHost;

struct PlanetEntry {
    int planet = 1;          // 1..5
    std::string slotIni;     // slot 1's INI after its options: "[tools]\r\ntotal=\"5\"\r\n0=\"1\"\r\n..."
    uint32_t seed = 20261214;
    int32_t width = 1280, height = 720;  // the window (the real program's own size)
    bool logDraws = true;                // the host's draw log (a big room's long route may skip it)
    bool draw = false;                   // true: fill pixels (GameHost::Options::draw)
};

// Slot 1's whole INI text: full screen off, then the entry's text.
inline std::string RouteSlotIni(const PlanetEntry& entry) {
    return "[options]\r\nfullscreen=\"0\"\r\n" + entry.slotIni;
}
// A slot's `[tools]` section holding `tools` (their count as the total).
inline std::string ToolsIni(const std::vector<int>& tools) {
    std::string ini = "[tools]\r\ntotal=\"" + std::to_string(tools.size()) + "\"\r\n";
    for (int t : tools) ini += std::to_string(t) + "=\"1\"\r\n";
    return ini;
}
// Planet K's entry from a slot holding all twenty tools and one species
// found, the steps filling no pixels and keeping no draw log (a test that
// reads neither).
inline PlanetEntry AllToolsEntry(int planet) {
    PlanetEntry entry;
    entry.planet = planet;
    std::vector<int> all;
    for (int t = 0; t < 20; ++t) all.push_back(t);
    entry.slotIni = ToolsIni(all) + "[species]\r\ntotal=\"1\"\r\n";
    entry.logDraws = false;
    entry.draw = false;
    return entry;
}
// The settings file's INI: English chosen, slot 1 last used.
inline std::string RouteSettingsIni() { return "[Info]\r\nlang=\"0\"\r\nlast_save=\"1\"\r\n"; }

// One stop of the whole game's journey: the planet entered from the hub and
// its route file, and what the gear and slot hold afterwards.
struct RouteLeg {
    int planet;
    const char* route;
    std::vector<int> tools;    // in the gear afterwards
    std::vector<int> species;  // flags (species + 1) found afterwards
};
// The planets in the only order the hub's locks allow, from a slot that has
// seen the story and holds no tool, to every tool and species.
extern const std::vector<RouteLeg> kWholeGameLegs;

// A save or settings file as the game writes it: the INI text in Base64.
void WriteSave(const std::filesystem::path& file, const std::string& ini);

// For a started `host`: the game's start again (its global controller made
// and the set-up room's start), with the save folder's files as they are
// now, up to the title's first step. False when no title came.
bool TitleAfresh(GameHost& host);

// Steps (on the title) until the slot's button has faded in and counts
// clicks; false when it did not come.
bool SlotShown(GameHost& host, int slot);

// Stops the host, with no full-screen wish left behind: the wish outlives
// the runner in this process (the title's first start asks for full screen).
void StopWindowed(GameHost& host);

// For a started `host`: writes the settings file and slot 1 (window and
// `entry.slotIni`), loads them as the game's start does, goes to the title
// afresh and waits while it fades in, then puts the window back to its size.
bool TitleWithSaves(GameHost& host, const PlanetEntry& entry, std::string* error);

// From the hub back to the title by Escape, waiting until slot 1's button
// has faded in and counts clicks. False when it did not come.
bool HubToTitle(GameHost& host);

// Starts `host` (window entry.width x height), writes the settings file and
// slot 1, goes to the title afresh, clicks slot 1, then planet K in the hub
// (where each view shows it, written as fractions of the window to
// RouteMenuPath for the window test), and returns once the planet's room has
// started (its first step not yet run) with the seed set. False with a
// message when a screen did not come.
bool EnterPlanetByMenus(GameHost& host, const PlanetEntry& entry, std::string* error);

// The second half of the above, for a game already on its title with slot 1
// shown: clicks slot 1, then planet K in the hub (false when it is locked),
// and has `seed` set as the planet's room starts; with `menu`, writes
// the clicks there as in RouteMenuPath. The whole-game test comes back to
// the title between planets and enters each one this way.
bool EnterPlanetFromTitle(GameHost& host, int planet, uint32_t seed, std::string* error, std::ostream* menu = nullptr);

// The last part of it, from the hub: clicks planet K (false when it is
// locked), with `seed` set as its room starts. With `menu`, the
// click is written there as in RouteMenuPath.
bool EnterPlanetFromHub(GameHost& host, int planet, uint32_t seed, std::string* error, std::ostream* menu = nullptr);

// A left click where the current room's view shows room point (rx, ry): the
// pointer moves there and rests, then the button goes down and up. With
// `menu`, writes "WHAT FX FY" (fractions of the window) there.
bool ClickRoomPoint(GameHost& host, double rx, double ry, const char* what = nullptr, std::ostream* menu = nullptr);

// Where a planet's route test writes its replay for the window test
// (build/tests/game/routes/planet_K.replay); a planet's second route names
// its own (`name`.replay).
inline std::filesystem::path RouteReplayPath(int planet, const std::string& name = {}) {
    const std::filesystem::path dir = ZIVUZO_ROUTE_REPLAYS;
    std::filesystem::create_directories(dir);
    return dir / ((name.empty() ? "planet_" + std::to_string(planet) : name) + ".replay");
}
// The clicks of the way in: "slot FX FY" and "planet FX FY", fractions of
// the window's width and height.
inline std::filesystem::path RouteMenuPath(int planet) {
    std::filesystem::path p = RouteReplayPath(planet);
    p.replace_extension(".menu");
    return p;
}

}  // namespace game_test
