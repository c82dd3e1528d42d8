// Reachability over a room's layout: from a start point (the ship), every
// place the hero can get to by walking 5 pixels a step and jumping as
// obj_hero jumps (up pressed on the ground: vspeed -8; held while rising:
// 1 more for up to 8 steps; gravity 0.9), with the tools given (Jetpack:
// flies at 5 a step in any direction; Levitation Pad: lifted from any spot
// it stands on up to the ceiling; Oxygen Mask: swims down). A step of the
// model is a step of the game: the same float arithmetic, the same order
// (jump, gravity, walk, motion, a put-back and contact move on hitting the
// ground) and the engine's rounded boxes, so what it finds the hero can
// really do with keys held. Hazards (lava, flames, beams, a spinning fire's
// body) end a path; a spinning fire's jets and a wind blower's push are not
// modelled. Water lifts the
// hero without the mask and lets it jump from the surface.
//
// The other tools, as the game uses them: one use of the Shovel digs the
// first hard dirt its box under the hero's feet touches, a C4 charge set
// beside him breaks every breakable block within 70 pixels, a Mining Laser
// shot flies 29 steps of 10 pixels through ground and breaks the first
// cracked rock its spark meets unless a block ends it first (each from
// every place reached, facing either way, over again until nothing more
// breaks); the Shrinking Device makes him small (the engine's box of his sprite at
// 0.4, no Jetpack; 3 pixels right where that box is free) and big again by
// its grow rule where his full-size box on his feet is free (its key used
// at rest, and not in the step after its last use), or by another tool
// taken in hand at any time, 15 pixels higher, standing back left out of a
// solid (where his box then meets the ground he is put back where he
// stood, full size); the Teleporter's partner is set down beside him
// where he stands (its probe line clear of the ground), falls, and each
// ground block it overlaps puts it back, moves it to contact and lifts it
// out unless that block is still there; with the Electric Fan set down
// beside it, it slides on with no test of the place, and he arrives 9 pixels
// over it wherever his box is free; the Electric Shield walks through
// security beams. Each of these moves is also offered on its own (Model*
// below) for checking it against the game. What
// the rest move (crates, rafts, the pad's lift of things, the boots' speed,
// the magnet's pull, carts) stays within what the Jetpack's flight reaches,
// so a gate shut against the Jetpack, against the Teleporter with the Fan,
// against the Shrinking Device and against the breaking tools is shut
// against all twenty (each family is searched on its own: all of them at
// once is more states than a test can visit).
//
// The room comes from its text file (game/data/rooms/NN_name.room) with the
// object kinds and sprites of game/data: instance boxes are the sprites'
// frames, solid kinds those flagged "s", and the hero stops on the solid
// kinds it has a collision event with (and their children), on the block
// and the weight (his end step keeps him out of them), and on mine carts
// and conveyor blocks, all where they were placed (an elevator's whole frame
// is a wall). Every place
// reached whose box leaves the room is named (ReachResult::outside).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace game_test {

struct ReachInstance {
    std::string object;
    int32_t x = 0, y = 0;
    int32_t code = -1;     // creation code, -1 none
    bool placed = false;   // a "place" line (else a grid cell)
    int32_t left = 0, top = 0, right = 15, bottom = 15;  // box in room pixels, inclusive
};

struct ReachRoom {
    std::string name;
    int32_t width = 0, height = 0;
    std::vector<ReachInstance> instances;  // in the room's creation order
};

// Reads a room file with the object and sprite tables of `dataDir`
// (default: the game's data folder, game/data). Throws
// std::runtime_error naming the line on a bad file.
ReachRoom LoadReachRoom(const std::filesystem::path& roomFile, std::filesystem::path dataDir = {});
// The game's own room by index (game/data/rooms/NN_*.room).
ReachRoom LoadGameRoom(int32_t roomIndex);

struct ReachOptions {
    std::set<int32_t> tools;       // tool numbers held (0 pad, 1 Shovel, 2 mask, 3 laser, 6 Jetpack, 7 shield,
                                   // 9 C4, 11 shrink, 12 Teleporter, 17 fan; the others add nothing)
    // The start: the placed hero (the rooms place it at the ship), else the
    // ship's bottom line; startX/startY >= 0 name another.
    double startX = -1, startY = -1;
    std::size_t maxStates = 6000000;
};

struct ReachResult {
    std::vector<bool> reached;  // by instance index: a hero box the model reached touched its box
    std::size_t states = 0;
    bool truncated = false;     // maxStates was hit
    double startX = 0, startY = 0;
    // Places reached (the first few) where the hero's box lies partly or
    // wholly outside the room: a room's shell open to him.
    std::vector<std::string> outside;
    // The instances of these kinds not reached, one line each
    // ("obj_species 640 512 code 636").
    std::vector<std::string> Unreached(const ReachRoom& room, const std::set<std::string>& objects) const;
};

ReachResult ComputeReach(const ReachRoom& room, const ReachOptions& options);

// The hero's jump with up held from flat, open ground, by the model: the
// height (pixels the top rises) and the widest gap walked over while
// landing back on the same level.
struct JumpShape {
    double height = 0;
    double width = 0;
    int32_t stepsUp = 0;
};
JumpShape ModelJump();

// The model's trajectory of the hero's y, one entry per step, from standing
// on a flat floor whose top is `floorTop` and holding up for `holdSteps`.
std::vector<float> ModelJumpYs(float startY, int32_t floorTop, int32_t holdSteps, int32_t steps);

// Single moves of the model, for checking them against the game: the hero
// stands at (x, y) in `room` facing `facing` (+1 right, -1 left).
//
// A breaking tool (1 Shovel, 3 Mining Laser, 9 C4) used once: the indices of
// the instances it breaks.
std::vector<size_t> ModelBreaks(const ReachRoom& room, int32_t tool, double x, double y, int facing);

// A thing's places, one per step from its first (empty when it is not set
// down); `destroyed` when water or lava took it.
struct ModelPath {
    bool destroyed = false;
    std::vector<std::pair<float, float>> at;
};
// The Teleporter (12) or the Electric Fan (17) set down and left `steps` steps.
ModelPath ModelPlace(const ReachRoom& room, int32_t tool, double x, double y, int facing, int32_t steps);
// A teleporter at rest at (tx, ty) before a fan standing at (fx, fy) that
// blows `dir` (+1 right): its places for `steps` steps.
ModelPath ModelDrift(const ReachRoom& room, double tx, double ty, double fx, double fy, int dir, int32_t steps);
// Where the hero (small or not) arrives over a teleporter at (tx, ty);
// false when his box is not free there.
bool ModelArrival(const ReachRoom& room, double tx, double ty, bool small, double* ax, double* ay);

// The Shrinking Device used at rest at (x, y): where the hero is afterwards
// and whether small; false when nothing happens. `unequip`: another tool
// taken in hand while small instead.
struct ModelHero {
    double x = 0, y = 0;
    bool small = false;
};
bool ModelShrink(const ReachRoom& room, double x, double y, bool small, bool unequip, ModelHero* out);
// The hero's box at (x, y), full size or small: left, top, right, bottom
// (inclusive).
std::vector<int32_t> ModelHeroBox(bool small, double x, double y);

}  // namespace game_test
