// The shut gates of the real rooms against every tool, by keys. The gates
// are found from the room files: every door, every lock and every plug (a
// group of hard dirt cells) placed on the five planets. Each is tried with
// the room as the hero meets it: every other door and lock as it stands in
// the running room, every breakable block standing, the gate itself shut (a
// yellow door its lever holds open is shut by throwing the lever over
// first; the camera door shuts once the camera sees the hero at its face).
// A flood from the hero's start finds the side he meets it from; where it
// reaches neither side, what it meets of the other doors, locks and
// breakable blocks is opened and it runs again (and first whatever walls
// off one side right against the gate). The open cells behind the
// gate are its vault. A gate whose both sides are reached has a way round,
// named: its far side is then left out of the vault as far as the way round
// reaches it, the Jetpack (which could fly it) is not tried there, and the
// hero walks that way by keys (a table of walks, one for each gate with a
// way round), the gate shut, to the far side without meeting the gate.
//
// The hero is put against the gate's outer face (the tool taken in hand by
// setting `equip`, as the gear menu sets it) and faces it. The Teleporter:
// the first teleporter set down at the gate (or, where the gate stops its
// probe, a step or more back), with or without the Electric Fan also set
// down there blowing inwards for 300 steps; the partner made where he
// stands and he steps to and fro on it. The Shrinking Device: used over and
// over, stepping towards the gate between uses. Every other tool: used,
// walked and jumped into the gate, flown up it, used again. The room is
// started again between tools. In no step while the gate is shut does his
// box overlap its vault (a gate its own mechanism opens meanwhile, as C4
// opens the plug, holds nothing after). The rooms are entered by the menus
// from a slot holding all twenty tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "room_reach.h"
#include "route_driver.h"
#include "route_setup.h"

namespace gates_test {

namespace {

using game_test::GameHost;

constexpr int kTeleporter = 12, kShrink = 11, kFan = 17, kJetpack = 6;

// A gate as the room file places it.
struct GateRef {
    int planet = 0;
    std::string kind;                      // the object kind ("obj_hard_dirt" for a plug)
    int left = 0, top = 0, right = 0, bottom = 0;  // its box (a plug's: its cells' box), inclusive
    std::string name;
    int roomWidth = 0, roomHeight = 0;
};

bool IsDoorOrLock(const std::string& kind) {
    return (kind.rfind("obj_door", 0) == 0 && kind != "obj_trap_door") || kind == "obj_lock";
}

// Every door, lock and plug of the five planets' room files.
std::vector<GateRef> FindGates() {
    std::vector<GateRef> gates;
    for (int planet = 1; planet <= 5; ++planet) {
        const game_test::ReachRoom room = game_test::LoadGameRoom(game_idx::rm_planet_1 + planet - 1);
        std::vector<const game_test::ReachInstance*> dirt;
        for (const game_test::ReachInstance& i : room.instances) {
            if (IsDoorOrLock(i.object))
                gates.push_back({planet, i.object, i.left, i.top, i.right, i.bottom,
                                 "planet " + std::to_string(planet) + " " + i.object.substr(4) + " " +
                                     std::to_string(i.x) + " " + std::to_string(i.y),
                                 room.width, room.height});
            else if (i.object == "obj_hard_dirt")
                dirt.push_back(&i);
        }
        // Hard dirt cells touching side by side make one plug.
        std::vector<bool> taken(dirt.size(), false);
        for (size_t k = 0; k < dirt.size(); ++k) {
            if (taken[k]) continue;
            taken[k] = true;
            GateRef plug{planet,          "obj_hard_dirt", dirt[k]->left, dirt[k]->top, dirt[k]->right,
                         dirt[k]->bottom, "",             room.width,     room.height};
            std::vector<size_t> open{k};
            while (!open.empty()) {
                const game_test::ReachInstance* a = dirt[open.back()];
                open.pop_back();
                for (size_t j = 0; j < dirt.size(); ++j) {
                    const game_test::ReachInstance* b = dirt[j];
                    if (taken[j] || b->left > a->right + 1 || b->right < a->left - 1 || b->top > a->bottom + 1 ||
                        b->bottom < a->top - 1)
                        continue;
                    taken[j] = true;
                    open.push_back(j);
                    plug.left = std::min(plug.left, b->left), plug.top = std::min(plug.top, b->top);
                    plug.right = std::max(plug.right, b->right), plug.bottom = std::max(plug.bottom, b->bottom);
                }
            }
            plug.name = "planet " + std::to_string(planet) + " plug " + std::to_string(plug.left) + " " +
                        std::to_string(plug.top);
            gates.push_back(plug);
        }
    }
    return gates;
}

const std::vector<GateRef>& Gates() {
    static const std::vector<GateRef> gates = FindGates();
    return gates;
}

std::string AllTools() {
    std::vector<int> all;
    for (int t = 0; t < 20; ++t) all.push_back(t);
    return game_test::ToolsIni(all) + "[species]\r\ntotal=\"1\"\r\n";
}

double V(CInstance* i, const char* name) { return GameHost::Var(i, name); }

// The room in 4-pixel cells: solid where a solid instance's box covers any
// pixel of the cell.
constexpr int kCell = 4;

// What the flood of a gate found: the side of it the hero meets it from,
// its vault (the cells behind it), the breakable blocks broken on the way
// there, or why it is skipped (the way round).
struct GateSide {
    bool skip = false;
    std::string why;
    int facing = 1;               // +1: the gate lies to the hero's right
    int w = 0, hgt = 0;
    std::vector<uint8_t> vault;   // by cell
    std::vector<std::pair<double, double>> broken;  // breakable blocks broken on the way (x, y)
    std::string wayRound;  // a way round it, when one is found
    std::vector<uint8_t> farSide;  // with a way round: the cells within 32 px of its inner face, by cell
};

class GatesFixture : public ::testing::Test {
protected:
    CInstance* Hero() const {
        const auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    // The gate's planet entered by the menus with every tool, the room as
    // the hero meets the gate and the hero stood at its outer face facing
    // it. Skips a gate with a way round, naming it.
    void EnterAtTheOuterFace(const GateRef& g) {
        game_test::PlanetEntry entry;
        entry.planet = g.planet;
        entry.slotIni = AllTools();
        entry.logDraws = false;
        entry.draw = false;  // no test here reads pixels; RunRoute fails on a pixel read
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
        host.Step(30);
        AtTheOuterFace(g, true);
    }
    // The room started again (every tool's work undone), the hero at the
    // gate's outer face once more.
    void AgainAtTheOuterFace(const GateRef& g) {
        // No tool in hand as he comes to the gate (the cloak would hide him
        // from the camera).
        host.SetGlobal("equip", -1);
        host.GotoRoom(host.Room());
        const game_test::RouteRun r =
            game_test::RunRoute(host, "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 20\n", "again");
        ASSERT_TRUE(r.ok) << r.error;
        inside = opened = false;
        AtTheOuterFace(g, false);
    }
    void AtTheOuterFace(const GateRef& g, bool first) {
        ASSERT_NE(Hero(), nullptr);
        // The gate's instances.
        plug = g.kind == "obj_hard_dirt";
        gate.clear();
        for (CInstance* i : host.Instances(GameHost::ObjectIndex(g.kind)))
            if (V(i, "x") >= g.left && V(i, "x") <= g.right && V(i, "y") >= g.top && V(i, "y") <= g.bottom)
                gate.push_back(static_cast<int32_t>(V(i, "id")));
        ASSERT_FALSE(gate.empty()) << g.name << ": not in the running room";
        // A yellow door its lever holds open is shut by throwing the lever
        // over, as the Electric Magnet throws it.
        if (!Shut() && g.kind == "obj_door_yellow") {
            for (CInstance* lever : host.Instances("obj_lever"))
                if (V(lever, "num") == V(host.Find(gate.front()), "num"))
                    host.SetVar(lever, "move", V(lever, "active") > 0.5 ? 2 : 1);
            host.Step(60);
        }
        if (first) side = FindSide(g);
        if (side.skip) GTEST_SKIP() << side.why;
        // The breakable blocks the hero broke on his way to the gate.
        for (const auto& [bx, by] : side.broken)
            for (const char* kind : {"obj_hard_dirt", "obj_cracked_rock"})
                for (CInstance* b : host.Instances(kind))
                    if (V(b, "x") == bx && V(b, "y") == by) host.Call("instance_destroy", {}, b);
        CInstance* h = Hero();
        const double x = side.facing > 0 ? g.left - 12 : g.right - 3;
        double y = g.bottom - 23;
        for (int up = 0; up < 48 && !(host.Call("place_free", {x, y}, h) > 0.5); ++up) y -= 1;
        host.SetVar(h, "x", x);
        host.SetVar(h, "y", y);
        host.SetVar(h, "vspeed", 0);
        host.Step(10);
        // The camera door shuts once the camera sees him at its face.
        for (int k = 0; k < 30 && !Shut(); ++k) host.Step();
        ASSERT_TRUE(Shut()) << g.name << " is not shut as the hero meets it";
    }
    // Shut: a door or lock while it stands solid; a plug while any of its
    // cells is left.
    bool Shut() const {
        int left = 0;
        for (int32_t id : gate) {
            CInstance* i = host.Find(id);
            if (i == nullptr) continue;
            if (!plug && !(V(i, "solid") > 0.5)) return false;
            ++left;
        }
        return plug ? left > 0 : left == static_cast<int>(gate.size());
    }
    // The room as the hero meets the gate: every other door, lock and
    // breakable block as it stands in the running room, the gate itself
    // shut. The cells reached from his start by a flood; where neither side
    // of the gate is reached, what the flood meets of the other doors, locks
    // and breakable blocks is opened (the hero opens or breaks what he
    // meets) and the flood runs again. The side reached first is the outer
    // one and the open cells behind it are the vault; a gate both sides of
    // which are reached has a way round, and the flood's path round it is
    // named.
    GateSide FindSide(const GateRef& g) {
        GateSide out;
        CInstance* h = Hero();
        const int w = out.w = g.roomWidth / kCell + 1;
        const int hgt = out.hgt = g.roomHeight / kCell + 1;
        const size_t n = static_cast<size_t>(w) * hgt;
        std::vector<uint8_t> base(n, 0);
        struct Box {
            int l, t, r, b;
            std::string what;
            bool breakable;
            double x, y;
            bool opened = false;
        };
        const auto cells = [&](CInstance* i) {
            return Box{std::max(0, static_cast<int>(V(i, "bbox_left")) / kCell),
                       std::max(0, static_cast<int>(V(i, "bbox_top")) / kCell),
                       std::min(w - 1, static_cast<int>(V(i, "bbox_right")) / kCell),
                       std::min(hgt - 1, static_cast<int>(V(i, "bbox_bottom")) / kCell),
                       "", false, V(i, "x"), V(i, "y")};
        };
        const auto mark = [&](std::vector<uint8_t>& grid, const Box& b) {
            for (int cy = b.t; cy <= b.b; ++cy)
                for (int cx = b.l; cx <= b.r; ++cx) grid[static_cast<size_t>(cy) * w + cx] = 1;
        };
        const std::set<int32_t> mine(gate.begin(), gate.end());
        std::set<int> gateLike;
        for (const char* kind : {"obj_door", "obj_door_blue", "obj_door_red", "obj_door_green", "obj_door_yellow",
                                 "obj_door_black", "obj_lock", "obj_hard_dirt", "obj_cracked_rock"})
            gateLike.insert(GameHost::ObjectIndex(kind));
        std::vector<Box> others;  // the other doors, locks and breakable blocks that stand shut
        for (int object = 0; object < game_idx::kObjectCount; ++object)
            for (CInstance* i : host.Instances(object)) {
                const bool solid = V(i, "solid") > 0.5;
                if (mine.count(static_cast<int32_t>(V(i, "id"))) != 0) {
                    mark(base, cells(i));
                } else if (gateLike.count(object) == 0) {
                    if (solid) mark(base, cells(i));
                } else if (solid) {
                    Box b = cells(i);
                    b.breakable = object == GameHost::ObjectIndex("obj_hard_dirt") ||
                                  object == GameHost::ObjectIndex("obj_cracked_rock");
                    b.what = std::string(b.breakable ? (object == GameHost::ObjectIndex("obj_hard_dirt")
                                                            ? "hard dirt "
                                                            : "cracked rock ")
                                                     : "door or lock ") +
                             std::to_string(static_cast<int>(b.x)) + " " + std::to_string(static_cast<int>(b.y));
                    others.push_back(b);
                }
            }
        const int sx = static_cast<int>(V(h, "x") + 8) / kCell, sy = static_cast<int>(V(h, "y") + 12) / kCell;
        std::vector<int> from(n, -1);
        std::vector<uint8_t> solid, reached;
        int side[2] = {0, 0};  // left, right: 1 reached, 2 open and not reached
        int sideCell[2] = {-1, -1};
        for (int round = 0; round < 64; ++round) {
            solid = base;
            for (const Box& b : others)
                if (!b.opened) mark(solid, b);
            // The flood from the hero's start, breadth first, keeping each
            // cell's way back.
            reached.assign(n, 0);
            std::fill(from.begin(), from.end(), -1);
            std::vector<int> open{sy * w + sx};
            reached[open.front()] = 1;
            for (size_t k = 0; k < open.size(); ++k) {
                const int c = open[k];
                const int cx = c % w, cy = c / w;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int x = cx + dx, y = cy + dy;
                    if (x < 0 || y < 0 || x >= w || y >= hgt) continue;
                    const int q = y * w + x;
                    if (solid[q] || reached[q]) continue;
                    reached[q] = 1;
                    from[q] = c;
                    open.push_back(q);
                }
            }
            for (int s = 0; s < 2; ++s) {
                side[s] = 0;
                const int cx = s == 0 ? (g.left - 1) / kCell : (g.right + 1) / kCell;
                for (int cy = g.top / kCell; cy <= g.bottom / kCell; ++cy) {
                    const int k = cy * w + cx;
                    if (reached[k]) side[s] |= 1, sideCell[s] = k;
                    else if (!solid[k]) side[s] |= 2;
                }
            }
            // A side walled off by another door, lock or breakable block
            // right against the gate: that one is opened first.
            bool walled = false;
            for (int s = 0; s < 2; ++s) {
                if (side[s] != 0) continue;
                const int cx = s == 0 ? (g.left - 1) / kCell : (g.right + 1) / kCell;
                for (Box& b : others)
                    if (!b.opened && cx >= b.l && cx <= b.r && b.b >= g.top / kCell && b.t <= g.bottom / kCell)
                        b.opened = walled = true;
            }
            if (walled) continue;
            if ((side[0] & 1) || (side[1] & 1)) break;
            // Neither side reached yet: open what the flood meets.
            bool more = false;
            for (Box& b : others) {
                if (b.opened) continue;
                for (int cy = std::max(0, b.t - 1); cy <= std::min(hgt - 1, b.b + 1) && !b.opened; ++cy)
                    for (int cx = std::max(0, b.l - 1); cx <= std::min(w - 1, b.r + 1) && !b.opened; ++cx)
                        if (reached[static_cast<size_t>(cy) * w + cx]) b.opened = more = true;
            }
            if (!more) break;
        }
        // What the hero opened on a way: the opened boxes its cells pass.
        const auto way = [&](int cell) {
            std::vector<int> path;
            for (int c = cell; c >= 0; c = from[c]) path.push_back(c);
            std::reverse(path.begin(), path.end());
            std::set<std::string> through;
            for (int c : path)
                for (const Box& b : others)
                    if (b.opened && c % w >= b.l && c % w <= b.r && c / w >= b.t && c / w <= b.b) through.insert(b.what);
            std::ostringstream o;
            o << "a way of " << path.size() * kCell << " px from (" << sx * kCell << ", " << sy * kCell << ") by";
            const size_t stride = std::max<size_t>(1, path.size() / 8);
            for (size_t k = stride; k < path.size(); k += stride)
                o << " (" << path[k] % w * kCell << ", " << path[k] / w * kCell << ")";
            o << " to (" << cell % w * kCell << ", " << cell / w * kCell << ")";
            if (through.empty()) o << ", over open ground";
            else {
                o << ", through the opened";
                for (const std::string& t : through) o << " [" << t << "]";
            }
            return o.str();
        };
        // The breadth-first distance in cells from the open cells beside one
        // face of the gate, the gate shut (-1 where none).
        const auto distance = [&](int s) {
            std::vector<int> d(n, -1);
            std::vector<int> open;
            const int cx = s == 0 ? (g.left - 1) / kCell : (g.right + 1) / kCell;
            for (int cy = g.top / kCell; cy <= g.bottom / kCell; ++cy) {
                const int k = cy * w + cx;
                if (!solid[k]) d[k] = 0, open.push_back(k);
            }
            for (size_t k = 0; k < open.size(); ++k) {
                const int c = open[k];
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int x = c % w + dx, y = c / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= hgt) continue;
                    const int q = y * w + x;
                    if (solid[q] || d[q] >= 0) continue;
                    d[q] = d[c] + 1;
                    open.push_back(q);
                }
            }
            return d;
        };
        int inner = side[0] == 2 && (side[1] & 1) ? 0 : side[1] == 2 && (side[0] & 1) ? 1 : -1;
        if ((side[0] & 1) && (side[1] & 1)) {
            // A way round: the side the flood reaches by the shorter way is
            // the outer one; the vault is what lies nearer the inner face
            // than round the gate by more than 32 pixels, so a teleporter
            // still may not carry him through it; the tools that could take
            // the way round are not tried.
            const auto length = [&](int cell) {
                int k = 0;
                for (int c = cell; c >= 0; c = from[c]) ++k;
                return k;
            };
            inner = length(sideCell[0]) > length(sideCell[1]) ? 0 : 1;
            out.wayRound = g.name + " has a way round: met from the " + (inner == 0 ? "right" : "left") + " by " +
                           way(sideCell[1 - inner]) + "; its " + (inner == 0 ? "left" : "right") +
                           " side reached round it by " + way(sideCell[inner]);
            const std::vector<int> dIn = distance(inner), dOut = distance(1 - inner);
            out.vault.assign(n, 0);
            out.farSide.assign(n, 0);
            for (size_t k = 0; k < n; ++k) {
                if (dIn[k] >= 0 && (dOut[k] < 0 || dIn[k] + 32 / kCell < dOut[k])) out.vault[k] = 1;
                const int x = static_cast<int>(k % w) * kCell;
                if (dIn[k] >= 0 && dIn[k] <= 32 / kCell && (inner == 0 ? x < g.left : x > g.right)) out.farSide[k] = 1;
            }
        } else if (inner < 0) {
            out.skip = true;
            out.why = g.name + " shuts nothing off (sides " + std::to_string(side[0]) + ", " +
                      std::to_string(side[1]) + ")";
            return out;
        } else {
            // The vault: the open cells behind the gate, flooded from its
            // inner face (none of them reached).
            const std::vector<int> dIn = distance(inner);
            out.vault.assign(n, 0);
            for (size_t k = 0; k < n; ++k) out.vault[k] = dIn[k] >= 0 ? 1 : 0;
        }
        out.facing = inner == 0 ? -1 : 1;
        for (const Box& b : others)
            if (b.opened && b.breakable) out.broken.emplace_back(b.x, b.y);
        if (out.wayRound.empty())
            std::printf("%s: met from the %s (%s)\n", g.name.c_str(), out.facing > 0 ? "left" : "right",
                        way(sideCell[inner == 0 ? 1 : 0]).c_str());
        else
            std::printf("%s\n", out.wayRound.c_str());
        return out;
    }
    bool Inside() const { return HeroOver(side.vault); }
    // Whether the hero's box overlaps a cell of `grid`.
    bool HeroOver(const std::vector<uint8_t>& grid) const {
        CInstance* h = Hero();
        if (h == nullptr || grid.empty()) return false;
        const int w = side.w, hgt = side.hgt;
        const int l = std::max(0, static_cast<int>(V(h, "bbox_left")) / kCell);
        const int r = std::min(w - 1, static_cast<int>(V(h, "bbox_right")) / kCell);
        const int t = std::max(0, static_cast<int>(V(h, "bbox_top")) / kCell);
        const int b = std::min(hgt - 1, static_cast<int>(V(h, "bbox_bottom")) / kCell);
        for (int cy = t; cy <= b; ++cy)
            for (int cx = l; cx <= r; ++cx)
                if (grid[static_cast<size_t>(cy) * w + cx]) return true;
        return false;
    }
    // Whether the hero's box overlaps one of the gate's instances.
    bool HeroInTheGate() const {
        CInstance* h = Hero();
        if (h == nullptr) return false;
        for (int32_t id : gate) {
            CInstance* i = host.Find(id);
            if (i != nullptr && V(h, "bbox_right") >= V(i, "bbox_left") && V(h, "bbox_left") <= V(i, "bbox_right") &&
                V(h, "bbox_bottom") >= V(i, "bbox_top") && V(h, "bbox_top") <= V(i, "bbox_bottom"))
                return true;
        }
        return false;
    }
    // One step, keeping the first place where the hero stands in the vault
    // while the gate is shut.
    void StepWatching() {
        host.Step();
        if (opened || inside) return;
        if (!Shut()) {
            opened = true;
            return;
        }
        if (Inside()) {
            inside = true;
            insideX = V(Hero(), "x"), insideY = V(Hero(), "y");
        }
    }
    // Keys played as a route text, each step watched.
    game_test::RouteRun PlayWatching(const GateRef& g, const std::string& text) {
        return game_test::RunRoute(host, text, g.name, [&] { StepWatching(); });
    }
    std::string In() const { return side.facing > 0 ? "right" : "left"; }
    std::string Out() const { return side.facing > 0 ? "left" : "right"; }

    GameHost host;
    std::vector<int32_t> gate;  // its instances' ids
    bool plug = false;
    GateSide side;
    bool inside = false, opened = false;
    double insideX = 0, insideY = 0;
};

// A gate's name (or a tool's case) as a test name.
std::string TestName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class GatesTest : public GatesFixture, public ::testing::WithParamInterface<int> {
protected:
    void Run(const GateRef& g, const std::string& text) {
        const game_test::RouteRun r = PlayWatching(g, text);
        ASSERT_TRUE(r.ok) << r.error;
    }
    // The first teleporter set down facing the gate from its outer face;
    // where the probe line meets the gate (or the low ceiling behind it)
    // nothing is set down, and he steps back out until one is (deaths
    // allowed: lava may lie behind him). With the fan, the Electric Fan set
    // down there blows it inwards for 300 steps. Then the partner is made
    // where he stands and he steps on it: he would arrive over the first
    // wherever his box is free there.
    void TryTheTeleporter(const GateRef& g, bool fan) {
        SCOPED_TRACE(fan ? "the Teleporter with the Fan" : "the Teleporter");
        std::string deaths;
        for (int k = 0; k < 4; ++k) deaths += "allow death\n";
        host.SetGlobal("equip", kTeleporter);
        Run(g, "press " + In() + "\nwait 5\npress use\nwait 30\n");
        if (HasFatalFailure()) return;
        if (host.Instances("obj_telaporter").empty()) {
            EXPECT_FALSE(inside) << "set down at the gate";
        }
        for (int back = 0; back < 10 && host.Instances("obj_telaporter").empty(); ++back) {
            Run(g, deaths + "hold " + Out() + " 2\npress " + In() + "\nwait 5\npress use\nwait 30\n");
            if (HasFatalFailure()) return;
        }
        if (host.Instances("obj_telaporter").empty()) {
            EXPECT_FALSE(inside);
            return;
        }
        ASSERT_EQ(host.Instances("obj_telaporter").size(), 1u);
        if (fan) {
            host.SetGlobal("equip", kFan);
            Run(g, "press use\nwait 300\n");
            if (HasFatalFailure()) return;
            host.SetGlobal("equip", kTeleporter);
        }
        // Blown into water or lava, the first teleporter is gone: nothing to
        // arrive at.
        const auto first = host.Instances("obj_telaporter");
        if (first.empty()) {
            EXPECT_FALSE(inside);
            return;
        }
        ASSERT_EQ(first.size(), 1u);
        const double tx = V(first.front(), "x"), ty = V(first.front(), "y");
        // The partner made where the hero stands (outside the narrow ledges'
        // lava a set-down partner would fall into).
        host.Call("instance_create", {V(Hero(), "x"), V(Hero(), "y") + 3, 32.0});
        Run(g, deaths + "wait 60\npress " + Out() + "\nwait 20\npress " + In() + "\nwait 20\n");
        if (HasFatalFailure()) return;
        EXPECT_EQ(host.Instances("obj_telaporter").size(), 2u);
        EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY
                             << " (the first teleporter at " << tx << ", " << ty << ")";
    }
};
class GateToolTest : public GatesFixture, public ::testing::WithParamInterface<int> {};

// The Teleporter alone and with the Fan, then the Shrinking Device used 32
// times against the gate's outer face, stepping towards it between uses;
// the room started again between them. His box never overlaps the vault
// while the gate is shut.
TEST_P(GatesTest, NeitherTheTeleporterWithOrWithoutTheFanNorTheShrinkingDeviceTakesTheHeroThroughAShutGate) {
    const GateRef& g = Gates()[GetParam()];
    SCOPED_TRACE(g.name);
    EnterAtTheOuterFace(g);
    if (HasFatalFailure() || IsSkipped()) return;
    TryTheTeleporter(g, false);
    if (HasFatalFailure()) return;
    AgainAtTheOuterFace(g);
    if (HasFatalFailure()) return;
    TryTheTeleporter(g, true);
    if (HasFatalFailure()) return;
    AgainAtTheOuterFace(g);
    if (HasFatalFailure()) return;
    SCOPED_TRACE("the Shrinking Device");
    host.SetGlobal("equip", kShrink);
    std::string route = "press " + In() + "\nwait 5\n";
    for (int k = 0; k < 16; ++k) route += "press use\nwait 20\npress use\nwait 3\npress " + In() + "\nwait 3\n";
    Run(g, route);
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY;
    host.Stop();
}

// Every other tool at the gate, one after another with the room started
// again between them: used facing it, walked and jumped into it, flown up
// it (the Jetpack), used again from a step back. Deaths are allowed (a C4
// charge beside him, a hazard near the gate): the hero put back at his
// respawn point stays outside.
TEST_P(GateToolTest, NoOtherToolCarriesTheHeroThroughAShutGate) {
    const GateRef& g = Gates()[GetParam()];
    SCOPED_TRACE(g.name);
    EnterAtTheOuterFace(g);
    if (HasFatalFailure() || IsSkipped()) return;
    bool first = true;
    for (int tool = 0; tool < 20; ++tool) {
        if (tool == kTeleporter || tool == kShrink) continue;
        // Flight takes a way round a gate that has one.
        if (tool == kJetpack && !side.wayRound.empty()) {
            std::printf("tool %d not tried: %s\n", tool, side.wayRound.c_str());
            continue;
        }
        SCOPED_TRACE("tool " + std::to_string(tool));
        if (!first) AgainAtTheOuterFace(g);
        first = false;
        if (HasFatalFailure()) return;
        host.SetGlobal("equip", tool);
        const std::string in = In(), out = Out();
        std::string deaths;
        for (int k = 0; k < 20; ++k) deaths += "allow death\n";
        const game_test::RouteRun r = PlayWatching(
            g, deaths + "press " + in + "\nwait 5\npress use\nwait 40\nhold " + in +
                   " 10\nhold " + in + "+up 12\nhold " + in + " 10\nwait 30\npress use\nwait 40\nhold up 30\nhold " + in +
                   "+up 20\nhold " + in + " 20\nwait 40\nhold " + out + " 4\npress " + in +
                   "\nwait 5\npress use\nwait 60\nhold " + in + " 20\nhold " + in + "+up 8\nwait 40\n");
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(inside) << "tool " << tool << ": the hero stood inside at " << insideX << ", " << insideY;
    }
    host.Stop();
}

// A hero who lands on a door's top sinks into it: the door is solid but not
// ground, so it stops his gravity and not his fall. Shrunk, he reaches the
// floor inside the door; another tool in hand grows him there, and he
// walks out on the far side. Hut 2's roof reaches over its door for that:
// the keys that take him in without the roof's block over the door (a
// jump that meets the roof's corner, the Shrinking Device used in the step
// after, a drift onto the door, a fall through it, the Oxygen Mask in hand)
// leave him outside with it.
class HutDoorTest : public GatesFixture {
protected:
    // The keys, from the outer face of hut 2's door.
    void PlayTheFall(bool roofed) {
        const auto hut = std::find_if(Gates().begin(), Gates().end(), [](const GateRef& g) {
            return g.planet == 5 && g.kind == "obj_door_blue" && g.left == 1920;
        });
        ASSERT_NE(hut, Gates().end());
        EnterAtTheOuterFace(*hut);
        if (HasFatalFailure() || IsSkipped()) return;
        if (!roofed)
            for (CInstance* block : host.Instances("obj_ground"))
                if (V(block, "x") == 1920 && V(block, "y") == 240) host.Call("instance_destroy", {}, block);
        host.SetGlobal("equip", kShrink);
        game_test::RouteRun r = PlayWatching(*hut, "hold left+up 6\nhold left 3\nhold right 13\nhold use+left 1\n"
                                                   "hold left 2\nhold none 1\nhold right 4\nhold left 7\n");
        ASSERT_TRUE(r.ok) << r.error;
        host.SetGlobal("equip", 2);
        r = PlayWatching(*hut, "hold right 6\nwait 10\n");
        ASSERT_TRUE(r.ok) << r.error;
    }
};

TEST_F(HutDoorTest, WithoutTheBlockOverTheDoorTheKeysTakeTheHeroIn) {
    PlayTheFall(false);
    EXPECT_TRUE(inside) << "the hero at " << V(Hero(), "x") << ", " << V(Hero(), "y");
    host.Stop();
}

TEST_F(HutDoorTest, WithTheRoofOverTheDoorTheSameKeysLeaveHimOutside) {
    PlayTheFall(true);
    EXPECT_FALSE(inside) << "the hero stood inside at " << insideX << ", " << insideY;
    host.Stop();
}

// The ways round the gates that have one, walked by keys from the outer
// face, the gate shut: the tool in hand (as the gear menu sets it) and the
// keys. A way round the flood names is a real one only if these keys take
// the hero to the far side without passing through the gate.
struct WayRoundWalk {
    int tool;
    const char* keys;
};
const std::map<std::string, WayRoundWalk>& WayRoundWalks() {
    static const std::map<std::string, WayRoundWalk> walks = {
        // Out from under the rock arch, up by Jetpack, over the rock, down
        // between it and the hole east of it and back in under the arch.
        {"planet 5 door 848 256",
         {kJetpack, "hold left 10\nhold up until hero.y < 140 max 60\nhold right until hero.x > 911 max 60\n"
                    "hold down until hero.vspeed == 0 and hero.y > 270 max 80\nwalk 868\nwait 10\n"}},
        // Up the tunnel to the surface by Jetpack, east along it to the
        // shaft, down past its ledges (flown down: the Jetpack hovers), west through door 707 (open while the lever
        // holds 706 shut) and over the three lava pits under the hall's ceiling.
        {"planet 2 door_yellow 1792 416",
         {kJetpack, "hold left+up until hero.y < 150 max 300\nhold right until hero.x > 2138 max 300\n"
                    "hold down until hero.y > 245 max 40\n"
                    "hold right until hero.x > 2172 max 20\nhold down until hero.y > 293 max 40\n"
                    "hold left until hero.x < 2164 max 20\nhold down until hero.y > 341 max 40\n"
                    "hold right until hero.x > 2172 max 20\nhold down until hero.y > 389 max 40\n"
                    "hold left until hero.x < 2164 max 20\nhold down until hero.y > 437 max 40\n"
                    "hold left until hero.x < 2090 max 20\nhold up until hero.y < 400 max 20\n"
                    "hold left+up until hero.x < 1812 max 120\n"
                    "hold down until hero.y > 437 max 40\nwait 10\n"}},
        // Up beside the block over the door by Jetpack onto the laser
        // hall's first step, the tool put away (3), its seven pits jumped
        // as planet 3's route jumps them, down the shaft at its east end
        // into the bats' crawl and west along it to the door.
        {"planet 3 door_yellow 912 1328",
         {kJetpack, "wait until count.obj_sucurity_lazer == 0 max 900\n"  // the beams' one sweep at the start
                    "hold left until hero.x < 882 max 10\nhold up until hero.y < 1190 max 60\n"
                    "hold right until hero.x > 940 max 20\nhold down until hero.y > 1205 max 20\npress 3\n"
                    "expect global.equip == -1\n"
                    "walk 958\nhold up+right until hero.x > 1042 max 40\nhold none until hero.vspeed == 0 and hero.y > 1207 max 80\n"
                    "walk 1054\nhold up+right until hero.x > 1138 max 40\nhold none until hero.vspeed == 0 and hero.y > 1207 max 80\n"
                    "walk 1150\nhold up+right until hero.x > 1234 max 40\nhold none until hero.vspeed == 0 and hero.y > 1207 max 80\n"
                    "walk 1246\nhold up+right until hero.x > 1330 max 40\nhold none until hero.vspeed == 0 and hero.y > 1207 max 80\n"
                    "walk 1342\nhold up+right until hero.x > 1426 max 40\nhold none until hero.vspeed == 0 and hero.y > 1207 max 80\n"
                    "walk 1438\nhold up+right until hero.x > 1522 max 40\nhold none until hero.vspeed == 0 and hero.y > 1207 max 80\n"
                    "walk 1534\nhold up+right until hero.x > 1586 max 40\nhold none until hero.vspeed == 0 and hero.y > 1207 max 80\n"
                    "walk 1700\nwait until hero.vspeed == 0 and hero.y > 1340 max 120\nwalk 930\nwait 10\n"}},
    };
    return walks;
}

class GateWayRoundTest : public GatesFixture, public ::testing::WithParamInterface<int> {};

// A gate the flood finds a way round is left out of what the tests above
// guard on its far side: the hero walks that way by keys here, the gate
// shut, and ends beside its inner face without his box ever meeting the
// gate's. A gate with no way round has no walk listed.
TEST_P(GateWayRoundTest, EveryWayRoundItNamesIsWalkedByKeys) {
    const GateRef& g = Gates()[GetParam()];
    SCOPED_TRACE(g.name);
    EnterAtTheOuterFace(g);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto walk = WayRoundWalks().find(g.name);
    const bool listed = walk != WayRoundWalks().end();
    if (side.wayRound.empty()) {
        EXPECT_FALSE(listed) << "a walk round a gate the flood finds no way round";
        host.Stop();
        return;
    }
    ASSERT_TRUE(listed) << side.wayRound << ": named, and no walk round it listed";
    host.SetGlobal("equip", walk->second.tool);
    bool through = false;
    double throughX = 0, throughY = 0;
    const game_test::RouteRun r = game_test::RunRoute(host, walk->second.keys, g.name, [&] {
        host.Step();
        if (!through && HeroInTheGate()) {
            through = true;
            throughX = V(Hero(), "x"), throughY = V(Hero(), "y");
        }
    });
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(through) << "the hero passed through the gate at " << throughX << ", " << throughY;
    EXPECT_TRUE(HeroOver(side.farSide)) << "the way round ends with the hero at " << V(Hero(), "x") << ", "
                                        << V(Hero(), "y") << ", not beside the gate's inner face";
    host.Stop();
}

// The rooms hold the gates the game's puzzles are built on: the doors and
// locks of planets 2 to 5 and planet 1's plug.
TEST(GatesFound, EveryPlanetsDoorsLocksAndPlugs) {
    std::map<std::string, int> kinds;
    for (const GateRef& g : Gates()) ++kinds[g.kind];
    EXPECT_EQ(kinds["obj_door_blue"], 5);
    EXPECT_EQ(kinds["obj_door_red"], 2);
    EXPECT_EQ(kinds["obj_door_green"], 1);
    EXPECT_EQ(kinds["obj_door_black"], 1);
    EXPECT_EQ(kinds["obj_lock"], 1);
    EXPECT_EQ(kinds["obj_door_yellow"], 5);
    EXPECT_EQ(kinds["obj_door"], 1);
    EXPECT_GE(kinds["obj_hard_dirt"], 1);
    EXPECT_EQ(Gates().size(), 17u);
}

std::vector<int> GateIndices() {
    std::vector<int> v;
    for (size_t k = 0; k < Gates().size(); ++k) v.push_back(static_cast<int>(k));
    return v;
}

INSTANTIATE_TEST_SUITE_P(EachGate, GatesTest, ::testing::ValuesIn(GateIndices()),
                         [](const ::testing::TestParamInfo<int>& info) { return TestName(Gates()[info.param].name); });
INSTANTIATE_TEST_SUITE_P(EachGate, GateWayRoundTest, ::testing::ValuesIn(GateIndices()),
                         [](const ::testing::TestParamInfo<int>& info) { return TestName(Gates()[info.param].name); });
INSTANTIATE_TEST_SUITE_P(EachGate, GateToolTest, ::testing::ValuesIn(GateIndices()),
                         [](const ::testing::TestParamInfo<int>& info) { return TestName(Gates()[info.param].name); });

}  // namespace

}  // namespace gates_test
