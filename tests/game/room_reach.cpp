// Reachability over a room's layout by a step-for-step model of the hero's
// movement (see room_reach.h).
#include "room_reach.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace game_test {

namespace fs = std::filesystem;

namespace {

struct ObjectRow {
    std::string parent, sprite, mask;
    bool solid = false;
    std::vector<int32_t> collisions;  // object indices of the Collision_N events
};

struct SpriteRow {
    int32_t w = 16, h = 16, ox = 0, oy = 0;
};

struct Tables {
    std::vector<std::string> names;  // by object index
    std::map<std::string, ObjectRow> objects;
    std::map<std::string, SpriteRow> sprites;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

Tables ReadTables(const fs::path& dataDir) {
    Tables t;
    std::ifstream objects(dataDir / "objects.txt");
    if (!objects) throw std::runtime_error("cannot read " + (dataDir / "objects.txt").string());
    for (std::string line; std::getline(objects, line);) {
        const auto w = Words(line);
        if (w.size() < 7 || w[0][0] == '#') continue;
        const size_t index = std::stoul(w[0]);
        if (t.names.size() <= index) t.names.resize(index + 1);
        t.names[index] = w[1];
        ObjectRow row{w[2], w[3], w[4], w[5].find('s') != std::string::npos, {}};
        for (size_t k = 7; k < w.size(); ++k)
            if (w[k].rfind("Collision_", 0) == 0) row.collisions.push_back(std::stoi(w[k].substr(10)));
        t.objects[w[1]] = row;
    }
    std::ifstream sprites(dataDir / "sprites.txt");
    if (!sprites) throw std::runtime_error("cannot read " + (dataDir / "sprites.txt").string());
    for (std::string line; std::getline(sprites, line);) {
        const auto w = Words(line);
        if (w.size() < 7 || w[0][0] == '#') continue;
        t.sprites[w[1]] = SpriteRow{std::stoi(w[3]), std::stoi(w[4]), std::stoi(w[5]), std::stoi(w[6])};
    }
    return t;
}

void BoxFor(const Tables& t, ReachInstance& i) {
    const auto o = t.objects.find(i.object);
    if (o == t.objects.end()) throw std::runtime_error("unknown object " + i.object);
    const std::string& s = o->second.mask != "-" ? o->second.mask : o->second.sprite;
    const auto sp = t.sprites.find(s);
    const SpriteRow r = sp != t.sprites.end() ? sp->second : SpriteRow{1, 1, 0, 0};
    i.left = i.x - r.ox;
    i.top = i.y - r.oy;
    i.right = i.left + r.w - 1;
    i.bottom = i.top + r.h - 1;
}

// Is `kind` `ancestor` or one of its children?
bool IsA(const Tables& t, std::string kind, const std::string& ancestor) {
    for (int guard = 0; guard < 32 && kind != "-"; ++guard) {
        if (kind == ancestor) return true;
        const auto o = t.objects.find(kind);
        if (o == t.objects.end()) return false;
        kind = o->second.parent;
    }
    return false;
}

fs::path DefaultDataDir() {
#ifdef ZIVUZO_GAME_DATA_SOURCE
    return ZIVUZO_GAME_DATA_SOURCE;
#else
    return "game/data";
#endif
}

// Bits of the layout map.
constexpr uint8_t kWall = 1, kGround = 2, kHazard = 4, kWater = 8;

// Summed-area tables of each bit, for box queries in constant time.
class Layout {
public:
    Layout(const ReachRoom& room, const Tables& t, const std::set<int32_t>& tools) : w_(room.width), h_(room.height) {
        std::vector<uint8_t> bits(static_cast<size_t>(w_) * h_, 0);
        const ObjectRow& hero = t.objects.at("obj_hero");
        for (const ReachInstance& i : room.instances) {
            const auto o = t.objects.find(i.object);
            if (o == t.objects.end()) continue;
            uint8_t b = 0;
            if (o->second.solid) {
                b |= kWall;
                for (int32_t c : hero.collisions)
                    if (c >= 0 && c < static_cast<int32_t>(t.names.size()) && IsA(t, i.object, t.names[c])) b |= kGround;
                // The hero's end step stands him on a mine cart's or a conveyor
                // block's top (taken where it was placed).
                if (i.object == "obj_mine_cart" || i.object == "obj_conveyer_block") b |= kGround;
            }
            if (i.object == "obj_lava" || i.object == "obj_fire" || i.object == "obj_sucurity_lazer" ||
                i.object == "obj_fire_sprinning")
                b |= kHazard;
            if (i.object == "obj_water") b |= kWater;
            // Dug or blasted away with the tool in hand.
            if ((tools.count(1) && IsA(t, i.object, "obj_hard_dirt")) ||
                (tools.count(9) && IsA(t, i.object, "obj_cracked_rock")))
                b = 0;
            if (b == 0) continue;
            for (int32_t y = std::max(0, i.top); y <= std::min(h_ - 1, i.bottom); ++y)
                for (int32_t x = std::max(0, i.left); x <= std::min(w_ - 1, i.right); ++x)
                    bits[static_cast<size_t>(y) * w_ + x] |= b;
        }
        for (int k = 0; k < 4; ++k) {
            auto& s = sums_[k];
            s.assign(static_cast<size_t>(w_ + 1) * (h_ + 1), 0);
            for (int32_t y = 0; y < h_; ++y)
                for (int32_t x = 0; x < w_; ++x)
                    s[Idx(x + 1, y + 1)] = ((bits[static_cast<size_t>(y) * w_ + x] >> k) & 1) + s[Idx(x, y + 1)] +
                                           s[Idx(x + 1, y)] - s[Idx(x, y)];
        }
    }
    // Any pixel of the bit in the inclusive box? Outside the room: none.
    bool Any(int bit, int32_t l, int32_t t, int32_t r, int32_t b) const {
        l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, w_ - 1), b = std::min(b, h_ - 1);
        if (l > r || t > b) return false;
        const auto& s = sums_[bit];
        return s[Idx(r + 1, b + 1)] - s[Idx(l, b + 1)] - s[Idx(r + 1, t)] + s[Idx(l, t)] > 0;
    }
    int32_t W() const { return w_; }
    int32_t H() const { return h_; }

private:
    size_t Idx(int32_t x, int32_t y) const { return static_cast<size_t>(y) * (w_ + 1) + x; }
    int32_t w_, h_;
    std::vector<uint32_t> sums_[4];
};

// The hero's box (its sprite's opaque pixels): columns 3 to 14 and rows 1 to
// 23 from its position, the near sides rounded as the engine rounds them.
constexpr int32_t kHeroW = 16, kHeroH = 24;
constexpr int32_t kBoxL = 3, kBoxR = 14, kBoxT = 1, kBoxB = 23;
int32_t Round(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

struct Hero {
    float x = 0, y = 0, vs = 0, ej = 0, grav = 0, fr = 0;
    bool up = false;  // gravity direction 90
    bool held = false;  // up held since the jump
};

struct Input {
    int h = 0;
    bool up = false, down = false;
};

class Model {
public:
    Model(const Layout& l, const std::set<int32_t>& tools)
        : l_(l), mask_(tools.count(2) > 0), jetpack_(tools.count(6) > 0) {}

    bool Meets(int bit, float x, float y) const {
        const int32_t left = Round(x), top = Round(y);
        return l_.Any(bit, left + kBoxL, top + kBoxT, left + kBoxR, top + kBoxB);
    }
    bool Free(float x, float y) const { return !Meets(0, x, y); }
    bool WaterPoint(float x, float y) const {
        const int32_t px = Round(x), py = Round(y);
        return l_.Any(3, px, py, px, py);
    }

    // One game step; false when the hero dies or leaves the room.
    bool Step(Hero& s, const Input& in) const {
        const float px = s.x, py = s.y;
        // Begin step: jump, boost, Jetpack.
        if (in.up) {
            bool boost = true;
            if (jetpack_) {
                if (Free(s.x, s.y - 5)) s.vs = -5, s.ej = 1, boost = false;
                else if (Free(s.x, s.y - 2)) s.vs = -2, s.ej = 1, boost = false;
            } else if (!WaterPoint(s.x, s.y)) {
                if (!Free(s.x, s.y + 1)) {
                    s.vs = -8, s.ej = 0, boost = false;
                } else if (WaterPoint(s.x, s.y + 16) && Free(s.x, s.y - 8)) {
                    s.vs = -8, s.ej = 1, boost = false;
                }
            }
            if (boost && s.ej < 1 && s.vs < 0) s.vs -= 1, s.ej += 0.125f;
        } else if (jetpack_) {
            if (in.down) {
                if (Free(s.x, s.y + 5)) s.vs = 5;
                else if (Free(s.x, s.y + 2)) s.vs = 2;
            } else {
                s.vs = 0;
            }
        }
        // Step: gravity from the surroundings, then the walk.
        if (jetpack_) {
            s.grav = 0;
        } else if (Free(s.x, s.y + 1) && !WaterPoint(s.x, s.y + 8)) {
            s.up = false, s.grav = 0.9f, s.fr = 0;
        } else if (!s.up && !Free(s.x, s.y + 1)) {
            s.up = false, s.grav = 0, s.fr = 0;
            if (s.vs > 9) s.vs = 9;
        } else if (!mask_ && !Free(s.x, s.y - 1)) {
            s.up = false, s.grav = 0, s.fr = 0;
            if (s.vs > 5) s.vs = 5;
        }
        if (in.h != 0 && Free(s.x + 5.0f * in.h, s.y)) s.x += 5.0f * in.h;
        // Motion: friction, gravity, move.
        if (s.fr != 0 && s.vs != 0) {
            const float n = s.vs > 0 ? s.vs - s.fr : s.vs + s.fr;
            s.vs = (s.vs > 0) == (n > 0) ? n : 0;
        }
        s.vs += s.up ? -s.grav : s.grav;
        s.y += s.vs;
        // Collisions: the ground puts the hero back and it moves to contact.
        if (Meets(1, s.x, s.y)) {
            const int dir = s.vs < 0 ? -1 : 1;
            s.x = px, s.y = py;
            if (Free(s.x, s.y)) {
                for (int k = 0; k < 8 && Free(s.x, s.y + dir); ++k) s.y += dir;
            }
            s.vs = 0;
        }
        if (Meets(3, s.x, s.y)) {
            s.ej = 1;
            s.grav = 0.2f, s.fr = 0.1f;
            if (!mask_) {
                s.up = true;
                if (s.vs > 3) s.vs = 3;
            } else {
                s.up = false;
                if (s.vs > 2) s.vs = 2;
                if (in.down && Free(s.x, s.y + 2)) s.vs = 2;
                else if (in.up && WaterPoint(s.x, s.y - 2) && Free(s.x, s.y - 2)) s.vs = -2;
            }
        }
        if (Meets(2, s.x, s.y)) return false;
        return s.x >= 0 && s.y >= -kHeroH && s.x < l_.W() && s.y < l_.H();
    }

    bool OnGround(const Hero& s) const { return !Free(s.x, s.y + 1) && s.vs == 0; }

private:
    const Layout& l_;
    bool mask_, jetpack_;
};

// The visited set: open addressing over packed keys.
class KeySet {
public:
    explicit KeySet(size_t expected) {
        size_t n = 1 << 16;
        while (n < expected * 2) n <<= 1;
        slots_.assign(n, 0);
    }
    bool Insert(uint64_t key) {
        key += 1;  // 0 marks an empty slot
        if (count_ * 2 >= slots_.size()) Grow();
        return Put(key);
    }
    size_t Count() const { return count_; }

private:
    bool Put(uint64_t key) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++count_;
                return true;
            }
        }
    }
    void Grow() {
        std::vector<uint64_t> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, 0);
        count_ = 0;
        for (uint64_t k : old)
            if (k != 0) Put(k);
    }
    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};

uint64_t Key(const Hero& s) {
    const auto q = [](float v, float scale, int64_t bias, int bits) {
        int64_t n = static_cast<int64_t>(std::lround(v * scale)) + bias;
        n = std::clamp<int64_t>(n, 0, (int64_t{1} << bits) - 1);
        return static_cast<uint64_t>(n);
    };
    uint64_t k = q(s.x, 1, 64, 13);
    k = k << 16 | q(s.y, 2, 2048, 16);
    k = k << 10 | q(s.vs, 4, 512, 10);
    k = k << 4 | q(s.ej, 8, 0, 4);
    k = k << 3 | (s.grav == 0 ? 0 : s.grav > 0.5f ? 1 : 2) | (s.up ? 4 : 0);
    k = k << 2 | (s.fr != 0 ? 1 : 0) | (s.held ? 2 : 0);
    return k;
}

}  // namespace

ReachRoom LoadReachRoom(const fs::path& roomFile, fs::path dataDir) {
    if (dataDir.empty()) dataDir = DefaultDataDir();
    const Tables t = ReadTables(dataDir);
    std::ifstream in(roomFile);
    if (!in) throw std::runtime_error("cannot read " + roomFile.string());
    ReachRoom room;
    std::map<char, std::pair<std::string, int32_t>> legend;
    std::vector<std::string> grid;
    std::vector<ReachInstance> placed;
    int32_t cell = 16;
    enum { Settings, Legend, Grid } section = Settings;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error(roomFile.string() + ":" + std::to_string(lineNo) + ": " + why);
        };
        if (section == Grid) {
            if (line == "end") section = Settings;
            else grid.push_back(line);
            continue;
        }
        const auto w = Words(line);
        if (w.empty()) continue;
        if (section == Legend) {
            if (w[0] == "grid") {
                section = Grid;
            } else {
                if (w[0].size() != 1 || w.size() < 2) fail("bad legend line");
                legend[w[0][0]] = {w[1], w.size() > 2 ? std::stoi(w[2]) : cell};
            }
            continue;
        }
        if (w[0][0] == '#') continue;
        if (w[0] == "room" && w.size() > 1) room.name = w[1];
        else if (w[0] == "size" && w.size() > 2) room.width = std::stoi(w[1]), room.height = std::stoi(w[2]);
        else if (w[0] == "cell" && w.size() > 1) cell = std::stoi(w[1]);
        else if (w[0] == "legend") section = Legend;
        else if (w[0] == "place") {
            if (w.size() < 4) fail("bad place line");
            ReachInstance i;
            i.object = w[1];
            i.x = std::stoi(w[2]);
            i.y = std::stoi(w[3]);
            i.placed = true;
            if (w.size() >= 6 && w[4] == "code") i.code = std::stoi(w[5]);
            BoxFor(t, i);
            placed.push_back(i);
        }
    }
    room.instances = placed;
    std::set<std::pair<size_t, size_t>> covered;
    for (size_t row = 0; row < grid.size(); ++row) {
        for (size_t col = 0; col < grid[row].size(); ++col) {
            const char c = grid[row][col];
            if (c == '.' || c == ' ' || covered.count({row, col})) continue;
            const auto e = legend.find(c);
            if (e == legend.end()) throw std::runtime_error(roomFile.string() + ": grid character not in the legend");
            const size_t cells = static_cast<size_t>(e->second.second / cell);
            for (size_t dr = 0; dr < cells; ++dr)
                for (size_t dc = 0; dc < cells; ++dc) covered.insert({row + dr, col + dc});
            ReachInstance i;
            i.object = e->second.first;
            i.x = static_cast<int32_t>(col) * cell;
            i.y = static_cast<int32_t>(row) * cell;
            BoxFor(t, i);
            room.instances.push_back(i);
        }
    }
    return room;
}

ReachRoom LoadGameRoom(int32_t roomIndex) {
    const fs::path rooms = DefaultDataDir() / "rooms";
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d_", roomIndex);
    for (const auto& e : fs::directory_iterator(rooms))
        if (e.path().filename().string().rfind(prefix, 0) == 0 && e.path().extension() == ".room")
            return LoadReachRoom(e.path(), DefaultDataDir());
    throw std::runtime_error("no room file for room " + std::to_string(roomIndex));
}

ReachResult ComputeReach(const ReachRoom& room, const ReachOptions& options) {
    const Tables t = ReadTables(DefaultDataDir());
    const Layout layout(room, t, options.tools);
    const Model model(layout, options.tools);
    ReachResult result;
    result.reached.assign(room.instances.size(), false);

    Hero start;
    if (options.startX >= 0) {
        start.x = static_cast<float>(options.startX), start.y = static_cast<float>(options.startY);
    } else {
        bool found = false;
        for (const char* kind : {"obj_hero", "obj_ship"}) {
            for (const ReachInstance& i : room.instances)
                if (!found && i.object == kind) {
                    // Beside the ship: the hero stands on the ship's bottom line.
                    start.x = static_cast<float>(i.object == "obj_ship" ? i.left + 16 : i.x);
                    start.y = static_cast<float>(i.object == "obj_ship" ? i.bottom + 1 - kHeroH : i.y);
                    found = true;
                }
        }
        if (!found) throw std::runtime_error("no ship or hero in " + room.name);
    }
    result.startX = start.x, result.startY = start.y;

    // Every hero position (rounded top-left) the model passes.
    const int32_t w = room.width, h = room.height;
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    const auto mark = [&](const Hero& s) {
        const int32_t x = Round(s.x), y = Round(s.y);
        if (x >= 0 && y >= 0 && x < w && y < h) seen[static_cast<size_t>(y) * w + x] = 1;
    };

    KeySet visited(1 << 20);
    std::vector<Hero> queue{start};
    visited.Insert(Key(start));
    const bool swims = options.tools.count(2) > 0, flies = options.tools.count(6) > 0;
    const bool pad = options.tools.count(0) > 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        if (visited.Count() >= options.maxStates) {
            result.truncated = true;
            break;
        }
        const Hero s = queue[head];
        mark(s);
        const bool ground = model.OnGround(s);
        for (int hdir = -1; hdir <= 1; ++hdir) {
            for (int v = 0; v < 3; ++v) {
                Input in{hdir, v == 1, v == 2};
                if (in.down && !swims && !flies) continue;
                // A jump is held from its start; pressing again in the air is left out.
                if (in.up && !flies && !ground && !s.held && !model.WaterPoint(s.x, s.y + 16) &&
                    !model.Meets(3, s.x, s.y))
                    continue;
                Hero n = s;
                if (!model.Step(n, in)) continue;
                n.held = in.up && !model.OnGround(n);
                if (visited.Insert(Key(n))) queue.push_back(n);
            }
        }
        // The Levitation Pad at the hero's feet: its wind lifts the hero
        // 2 pixels a step up to the first ceiling; the hero leaves the
        // column where a ledge lies beside it, or at the top.
        if (pad && ground) {
            Hero n = s;
            n.vs = 0, n.grav = 0, n.held = false;
            const auto push = [&](const Hero& h) {
                if (visited.Insert(Key(h))) queue.push_back(h);
            };
            while (model.Free(n.x, n.y - 2) && n.y > 2) {
                n.y -= 2;
                mark(n);
                const float ny = std::floor(n.y);
                for (int d : {-1, 1}) {
                    const float sx = n.x + 12.0f * d;
                    if (model.Free(sx, ny) && !model.Free(sx, ny + 2) && model.Free(sx, ny - 2)) {
                        Hero e = n;
                        e.y = ny;
                        push(e);
                    }
                }
            }
            push(n);
        }
    }
    result.states = visited.Count();

    for (size_t k = 0; k < room.instances.size(); ++k) {
        const ReachInstance& i = room.instances[k];
        for (int32_t y = std::max(0, i.top - kBoxB); y <= std::min(h - 1, i.bottom - kBoxT) && !result.reached[k]; ++y)
            for (int32_t x = std::max(0, i.left - kBoxR); x <= std::min(w - 1, i.right - kBoxL); ++x)
                if (seen[static_cast<size_t>(y) * w + x]) {
                    result.reached[k] = true;
                    break;
                }
    }
    return result;
}

std::vector<std::string> ReachResult::Unreached(const ReachRoom& room, const std::set<std::string>& objects) const {
    std::vector<std::string> out;
    for (size_t k = 0; k < room.instances.size() && k < reached.size(); ++k) {
        const ReachInstance& i = room.instances[k];
        if (reached[k] || !objects.count(i.object)) continue;
        std::string line = i.object + " " + std::to_string(i.x) + " " + std::to_string(i.y);
        if (i.code >= 0) line += " code " + std::to_string(i.code);
        out.push_back(line);
    }
    return out;
}

namespace {

// A flat floor from x 0 to 1024 with its top at `floorTop`.
ReachRoom FlatRoom(int32_t floorTop) {
    ReachRoom room;
    room.name = "flat";
    room.width = 1024, room.height = floorTop + 64;
    for (int32_t x = 0; x < room.width; x += 16) {
        ReachInstance i;
        i.object = "obj_ground";
        i.x = x, i.y = floorTop;
        i.left = x, i.top = floorTop, i.right = x + 15, i.bottom = floorTop + 15;
        room.instances.push_back(i);
    }
    return room;
}

}  // namespace

std::vector<float> ModelJumpYs(float startY, int32_t floorTop, int32_t holdSteps, int32_t steps) {
    const Tables t = ReadTables(DefaultDataDir());
    const ReachRoom room = FlatRoom(floorTop);
    const Layout layout(room, t, {});
    const Model model(layout, {});
    Hero s;
    s.x = 64, s.y = startY;
    std::vector<float> ys;
    for (int32_t k = 0; k < steps; ++k) {
        model.Step(s, Input{0, k < holdSteps, false});
        ys.push_back(s.y);
    }
    return ys;
}

JumpShape ModelJump() {
    const Tables t = ReadTables(DefaultDataDir());
    const int32_t floorTop = 400;
    const ReachRoom room = FlatRoom(floorTop);
    const Layout layout(room, t, {});
    const Model model(layout, {});
    JumpShape shape;
    Hero s;
    s.x = 64, s.y = static_cast<float>(floorTop - kHeroH);
    const float y0 = s.y;
    float top = s.y;
    int32_t k = 0;
    for (; k < 200; ++k) {
        model.Step(s, Input{1, true, false});
        if (s.y < top) top = s.y, shape.stepsUp = k + 1;
        if (k > 0 && model.OnGround(s)) break;
    }
    shape.height = y0 - top;
    // The hero walks 5 a step from the take-off to the landing, less its box's width.
    shape.width = s.x - 64 - (kBoxR - kBoxL + 1);
    return shape;
}

}  // namespace game_test
