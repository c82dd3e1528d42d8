// Reachability over a room's layout by a step-for-step model of the hero's
// movement (see room_reach.h).
#include "room_reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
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

// Bits of the layout map: solid (place_free's obstacles), ground the hero
// lands on, hazards that end a path, water, the ground family (object 9 and
// its children: what the tools' probe lines and a teleporter's landing
// meet), what destroys a teleporter or a fan (water and lava) and the blocks
// (object 5 and its children) that end a laser shot.
constexpr uint8_t kWall = 1, kGround = 2, kHazard = 4, kWater = 8, kProbe = 16, kDestroys = 32, kBlock = 64;
constexpr int kBits = 7;

// Summed-area tables of each bit, for box queries in constant time.
class Layout {
public:
    Layout(const ReachRoom& room, const Tables& t, const std::set<int32_t>& tools, const std::vector<bool>& removed)
        : w_(room.width), h_(room.height) {
        std::vector<uint8_t> bits(static_cast<size_t>(w_) * h_, 0);
        const ObjectRow& hero = t.objects.at("obj_hero");
        for (size_t k = 0; k < room.instances.size(); ++k) {
            const ReachInstance& i = room.instances[k];
            if (k < removed.size() && removed[k]) continue;
            const auto o = t.objects.find(i.object);
            if (o == t.objects.end()) continue;
            uint8_t b = 0;
            if (o->second.solid) {
                b |= kWall;
                for (int32_t c : hero.collisions)
                    if (c >= 0 && c < static_cast<int32_t>(t.names.size()) && IsA(t, i.object, t.names[c])) b |= kGround;
                // The hero's end step stands him on a mine cart's or a conveyor
                // block's top (taken where it was placed), and keeps him out of
                // the block and the weight as the ground does. An elevator is
                // left a wall: its box here is its whole frame, over its
                // platform, and the routes reach it by touching it.
                if (i.object == "obj_mine_cart" || i.object == "obj_conveyer_block" || IsA(t, i.object, "obj_block") ||
                    i.object == "obj_weight")
                    b |= kGround;
            }
            if (IsA(t, i.object, "obj_ground")) {
                b |= kProbe;
                probes_.push_back(i);
            }
            if (i.object == "obj_lava" || i.object == "obj_fire" || i.object == "obj_fire_sprinning") b |= kHazard;
            // The Electric Shield walks through a security beam.
            if (i.object == "obj_sucurity_lazer" && !tools.count(7)) b |= kHazard;
            if (i.object == "obj_water") b |= kWater | kDestroys;
            if (i.object == "obj_lava") b |= kDestroys;
            if (IsA(t, i.object, "obj_block")) b |= kBlock;
            if (b == 0) continue;
            for (int32_t y = std::max(0, i.top); y <= std::min(h_ - 1, i.bottom); ++y)
                for (int32_t x = std::max(0, i.left); x <= std::min(w_ - 1, i.right); ++x)
                    bits[static_cast<size_t>(y) * w_ + x] |= b;
        }
        bw_ = w_ / kBucket + 1, bh_ = h_ / kBucket + 1;
        buckets_.assign(static_cast<size_t>(bw_) * bh_, {});
        for (size_t k = 0; k < probes_.size(); ++k) {
            const ReachInstance& i = probes_[k];
            for (int32_t r = std::max(0, i.top / kBucket); r <= std::min(bh_ - 1, std::max(0, i.bottom) / kBucket); ++r)
                for (int32_t c = std::max(0, i.left / kBucket); c <= std::min(bw_ - 1, std::max(0, i.right) / kBucket); ++c)
                    buckets_[static_cast<size_t>(r) * bw_ + c].push_back(k);
        }
        for (int k = 0; k < kBits; ++k) {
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
    // A probe line (collision_line with bounding boxes) against the ground
    // family: a box is met when the segment, cut to the box's columns (the
    // right edge one past the last pixel), has an end within its rows.
    bool ProbeLine(float x1, float y1, float x2, float y2) const {
        const int32_t c0 = std::max(0, static_cast<int32_t>(std::floor(std::min(x1, x2))) / kBucket - 1);
        const int32_t c1 = std::min(bw_ - 1, static_cast<int32_t>(std::floor(std::max(x1, x2))) / kBucket + 1);
        const int32_t r0 = std::max(0, static_cast<int32_t>(std::floor(std::min(y1, y2))) / kBucket - 1);
        const int32_t r1 = std::min(bh_ - 1, static_cast<int32_t>(std::floor(std::max(y1, y2))) / kBucket + 1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                for (size_t k : buckets_[static_cast<size_t>(r) * bw_ + c])
                    if (LineMeetsBox(probes_[k], x1, y1, x2, y2)) return true;
        return false;
    }
    // The ground family's blocks whose boxes may meet the box, in creation order.
    void ProbesNear(int32_t l, int32_t t, int32_t r, int32_t b, std::vector<size_t>& out) const {
        out.clear();
        for (int32_t row = std::max(0, t / kBucket); row <= std::min(bh_ - 1, std::max(0, b) / kBucket); ++row)
            for (int32_t c = std::max(0, l / kBucket); c <= std::min(bw_ - 1, std::max(0, r) / kBucket); ++c)
                for (size_t k : buckets_[static_cast<size_t>(row) * bw_ + c]) out.push_back(k);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    const ReachInstance& Probe(size_t k) const { return probes_[k]; }
    static bool LineMeetsBox(const ReachInstance& i, float x1, float y1, float x2, float y2) {
        if (std::min(x1, x2) >= static_cast<float>(i.right) + 1.0f || std::max(x1, x2) < static_cast<float>(i.left) ||
            std::min(y1, y2) >= static_cast<float>(i.bottom) + 1.0f || std::max(y1, y2) < static_cast<float>(i.top))
            return false;
        float ax = x1, ay = y1, bx = x2, by = y2;
        if (bx < ax) std::swap(ax, bx), std::swap(ay, by);
        const float left = static_cast<float>(i.left), right1 = static_cast<float>(i.right) + 1.0f;
        const float top = static_cast<float>(i.top), bottom1 = static_cast<float>(i.bottom) + 1.0f;
        if (ax < left) {
            ay += (left - ax) * (by + 1.0f - ay) / (1.0f + bx - ax);
            ax = left;
        }
        if (bx > right1) {
            by += (right1 - bx) * (by + 1.0f - ay) / (bx + 1.0f - ax);
            bx = right1;
        }
        return !((ay < top && by < top) || (ay >= bottom1 && by >= bottom1));
    }
    int32_t W() const { return w_; }
    int32_t H() const { return h_; }

private:
    size_t Idx(int32_t x, int32_t y) const { return static_cast<size_t>(y) * (w_ + 1) + x; }
    static constexpr int32_t kBucket = 32;
    int32_t w_, h_, bw_ = 0, bh_ = 0;
    std::vector<ReachInstance> probes_;             // the ground family's boxes
    std::vector<std::vector<size_t>> buckets_;      // probes_ by the 32-pixel cells their boxes cover
    std::vector<uint32_t> sums_[kBits];
};

// The hero's box (his sprite's collision box, as wide as his boots, the same
// for both facings): columns 4 to 11 and rows 1 to 23 from its position, the
// near sides rounded as the engine rounds them.
constexpr int32_t kHeroW = 16, kHeroH = 24;
constexpr int32_t kBoxL = 4, kBoxR = 11, kBoxT = 1, kBoxB = 23;
// Shrunk by the Shrinking Device (scale 0.4) the box is the engine's box of
// the scaled sprite: its near sides rounded from the scaled offsets (1.6,
// 0.4) added to the position, 3 columns and 9 rows from there. From the
// rounded position that is columns 1 or 2 to 3 or 4 and rows 0 or 1 to 8 or
// 9; where a place reached is marked, the union of the two is taken.
constexpr float kSmallScale = 0.4f;
constexpr int32_t kSmallW = 3, kSmallH = 9;
constexpr int32_t kSmallL = 1, kSmallR = 4, kSmallT = 0, kSmallB = 9;
int32_t Round(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The hero's box at (x, y), full size or small: left, top, right, bottom
// (inclusive).
std::array<int32_t, 4> HeroBoxAt(bool small, float x, float y) {
    if (!small) {
        const int32_t left = Round(x), top = Round(y);
        return {left + kBoxL, top + kBoxT, left + kBoxR, top + kBoxB};
    }
    const int32_t left = Round(static_cast<float>(kBoxL) * kSmallScale + x);
    const int32_t top = Round(static_cast<float>(kBoxT) * kSmallScale + y);
    return {left, top, left + kSmallW - 1, top + kSmallH - 1};
}

struct Hero {
    float x = 0, y = 0, vs = 0, ej = 0, grav = 0, fr = 0;
    bool up = false;  // gravity direction 90
    bool held = false;  // up held since the jump
    bool small = false;  // shrunk by the Shrinking Device
    bool used = false;   // the Shrinking Device's key pressed this step
};

struct Input {
    int h = 0;
    bool up = false, down = false;
};

class Model {
public:
    // A shrunk hero's model has the small box and no Jetpack (equipping
    // another tool brings him back to his size).
    Model(const Layout& l, const std::set<int32_t>& tools, bool small = false)
        : l_(l), mask_(tools.count(2) > 0), jetpack_(tools.count(6) > 0 && !small), small_(small) {}

    bool Meets(int bit, float x, float y) const {
        const std::array<int32_t, 4> b = HeroBoxAt(small_, x, y);
        return l_.Any(bit, b[0], b[1], b[2], b[3]);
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

    const Layout& L() const { return l_; }

private:
    const Layout& l_;
    bool mask_, jetpack_;
    bool small_;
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
    return k << 2 | (s.small ? 1 : 0) | (s.used ? 2 : 0);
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

namespace {

// A teleporter (its box: columns 1 to 14, rows 0 to 23) or a fan (columns 3
// to 12, rows 2 to 14) set down by the hero, step by step as the game moves
// it: it falls while the row below is free of solids; a fan in front of it
// blowing its way slides it 2 pixels a step with no test of the place; water
// and lava destroy it. Then each ground-family block it overlaps, in
// creation order, puts it back where the step began; a teleporter then
// moves to contact (down while falling, up while rising, else right, at most
// 8 pixels) and, still on that block, is lifted 8 pixels; where it would
// still overlap that block it is put back again.
struct Thing {
    int32_t l, r, t, b;
    bool contact;  // the teleporter's contact move and lift
};
constexpr Thing kTeleporter{1, 14, 0, 23, true}, kFan{3, 12, 2, 14, false};
constexpr int kLaserSteps = 29;

struct Fan {
    float x = 0, y = 0;
    int dir = 0;  // +1 blows right, -1 left, 0 no fan
};

bool ThingMeets(const Layout& l, const Thing& k, int bit, float x, float y) {
    const int32_t left = Round(x), top = Round(y);
    return l.Any(bit, left + k.l, top + k.t, left + k.r, top + k.b);
}

bool ThingOn(const ReachInstance& i, const Thing& k, float x, float y) {
    const int32_t left = Round(x), top = Round(y);
    return i.left <= left + k.r && i.right >= left + k.l && i.top <= top + k.b && i.bottom >= top + k.t;
}

// Calls `at` with each place the thing passes; answers where it ends (or
// false when destroyed).
template <class At>
bool MoveThing(const Layout& l, const Thing& k, float x, float y, float gravity, const Fan& fan, int steps, At at) {
    float vs = 0;
    int still = 0;
    std::vector<size_t> near;
    for (int n = 0; n < steps && still < 3; ++n) {
        const float px = x, py = y;
        const float g = ThingMeets(l, k, 0, x, y + 1) ? 0.0f : gravity;
        if (fan.dir > 0 && fan.x < x + 16 && fan.x > x - 350 && std::fabs(fan.y - y) < 32) x += 2;
        else if (fan.dir < 0 && fan.x > x - 16 && fan.x < x + 350 && std::fabs(fan.y - y) < 32) x -= 2;
        vs += g;
        y += vs;
        if (ThingMeets(l, k, 5, x, y)) return false;
        if (ThingMeets(l, k, 4, x, y)) {
            l.ProbesNear(Round(std::min(x, px)) - 16, Round(std::min(y, py)) - 16, Round(std::max(x, px)) + 32,
                         Round(std::max(y, py)) + 40, near);
            for (size_t h : near) {
                const ReachInstance& block = l.Probe(h);
                if (!ThingOn(block, k, x, y)) continue;
                const int dir = vs > 0 ? 1 : vs < 0 ? -1 : 0;
                x = px, y = py;
                vs = 0;
                if (!k.contact) continue;
                if (!ThingMeets(l, k, 0, x, y))
                    for (int m = 0; m < 8; ++m) {
                        const float nx = dir == 0 ? x + 1 : x, ny = y + static_cast<float>(dir);
                        if (ThingMeets(l, k, 0, nx, ny)) break;
                        x = nx, y = ny;
                    }
                if (ThingOn(block, k, x, y)) y -= 8;
                if (ThingOn(block, k, x, y)) x = px, y = py;
            }
        }
        if (y < -64 || y > l.H() + 64 || x < -64 || x > l.W() + 64) return false;
        still = (x == px && y == py && vs == 0) ? still + 1 : 0;
        at(x, y);
    }
    return true;
}

// The breakables (hard dirt and cracked rock: obj_par_breakable's children).
std::vector<size_t> Breakables(const ReachRoom& room, const Tables& t) {
    std::vector<size_t> out;
    for (size_t k = 0; k < room.instances.size(); ++k)
        if (IsA(t, room.instances[k].object, "obj_par_breakable")) out.push_back(k);
    return out;
}

// A box met by a rectangle query (collision_rectangle by bounding boxes).
bool RectMeets(const ReachInstance& i, double x1, double y1, double x2, double y2) {
    return x1 < i.right + 1.0 && x2 >= i.left && y1 < i.bottom + 1.0 && y2 >= i.top;
}

// What one use of a breaking tool breaks from a hero standing at (x, y)
// facing `facing` (+1 right): the Shovel the first hard dirt under his feet
// (the box from (x, y + 16) to (x + 16, y + 24)); a C4 charge, set at
// (x + 16, y) or (x - 8, y), every breakable whose box lies within 70
// pixels; a Mining Laser shot, from (x + 16, y + 6) or (x, y + 6), flies 10
// pixels a step for 30 steps through ground, breaks the first cracked rock
// its 4-pixel spark meets and ends at a block.
void BreaksFrom(const ReachRoom& room, const Tables& t, const Layout& layout, const std::vector<size_t>& breakables,
                const std::vector<bool>& removed, int32_t tool, double x, double y, int facing,
                std::vector<size_t>& out) {
    if (tool == 1) {
        for (size_t k : breakables)
            if (!removed[k] && IsA(t, room.instances[k].object, "obj_hard_dirt") &&
                RectMeets(room.instances[k], x, y + 16, x + 16, y + 24)) {
                out.push_back(k);
                return;
            }
    } else if (tool == 9) {
        const double cx = x + (facing > 0 ? 16 : -8), cy = y;
        for (size_t k : breakables) {
            if (removed[k]) continue;
            const ReachInstance& b = room.instances[k];
            const double dx = cx < b.left ? cx - b.left : cx > b.right ? cx - b.right : 0;
            const double dy = cy < b.top ? cy - b.top : cy > b.bottom ? cy - b.bottom : 0;
            if (std::sqrt(dx * dx + dy * dy) < 70) out.push_back(k);
        }
    } else if (tool == 3) {
        double sx = x + (facing > 0 ? 16 : 0);
        const double sy = y + 6;
        for (int n = 1; n <= kLaserSteps; ++n) {
            sx += 10.0 * facing;
            const int32_t l = Round(static_cast<float>(sx)) - 2, tp = Round(static_cast<float>(sy)) - 2;
            for (size_t k : breakables) {
                const ReachInstance& b = room.instances[k];
                if (!removed[k] && IsA(t, b.object, "obj_cracked_rock") && b.left <= l + 3 && b.right >= l &&
                    b.top <= tp + 3 && b.bottom >= tp) {
                    out.push_back(k);
                    return;
                }
            }
            if (layout.Any(6, l, tp, l + 3, tp + 3)) return;
        }
    }
}

// The tool pass: each breaking tool used from every place reached, facing
// either way, until that place breaks nothing more.
bool Breaks(const ReachRoom& room, const Tables& t, const Layout& layout, const std::set<int32_t>& tools,
            const std::vector<std::pair<int32_t, int32_t>>& places, std::vector<bool>& removed) {
    std::vector<int32_t> used;
    for (int32_t tool : {1, 3, 9})
        if (tools.count(tool)) used.push_back(tool);
    const std::vector<size_t> breakables = Breakables(room, t);
    if (used.empty() || breakables.empty()) return false;
    // Only places within a laser shot's reach of some breakable can break it.
    int32_t l = 1 << 30, r = -(1 << 30), tp = 1 << 30, bt = -(1 << 30);
    for (size_t k : breakables) {
        const ReachInstance& b = room.instances[k];
        l = std::min(l, b.left), r = std::max(r, b.right), tp = std::min(tp, b.top), bt = std::max(bt, b.bottom);
    }
    const int32_t reach = 10 * kLaserSteps + 32;
    bool any = false;
    std::vector<size_t> hit;
    for (const auto& [x, y] : places) {
        if (x < l - reach || x > r + reach || y < tp - reach || y > bt + reach) continue;
        for (bool more = true; more;) {
            more = false;
            for (int32_t tool : used)
                for (int f : {1, -1}) {
                    hit.clear();
                    BreaksFrom(room, t, layout, breakables, removed, tool, x, y, f, hit);
                    for (size_t k : hit) removed[k] = true, more = any = true;
                }
        }
    }
    return any;
}

// A hero changed in size in a step: where his new box meets the ground he
// collides with, he is put back where the step began.
Hero Settled(const Model& full, Hero n, const Hero& from) {
    if (full.Meets(1, n.x, n.y)) n.x = from.x, n.y = from.y, n.vs = 0;
    return n;
}

// A rectangle query against the ground family (collision_rectangle by
// bounding boxes over the float rectangle).
bool GroundInRect(const Layout& layout, double x1, double y1, double x2, double y2) {
    return layout.Any(4, static_cast<int32_t>(std::floor(x1)), static_cast<int32_t>(std::floor(y1)),
                      static_cast<int32_t>(std::floor(x2)), static_cast<int32_t>(std::floor(y2)));
}

// The Shrinking Device's grow rule: a small hero at (x, y) grows where no
// ground lies from 10 pixels over him to 5 under his position, over his
// full width, else one cell to the left (13 pixels wide), and only where the
// full-size hero meets no solid with his feet where the small hero's are:
// his box's bottom row kept, from a whole y. False: no room, he stays small.
bool GrowsAt(const Layout& layout, const Model& full, float x, float y, float* gx, float* gy) {
    float at;
    if (!GroundInRect(layout, x, y - 10.0, x + 15.0, y + 5.0)) {
        at = x;
    } else if (!GroundInRect(layout, x - 16.0, y - 10.0, x - 3.0, y + 5.0)) {
        at = x - 16;
    } else {
        return false;
    }
    const float grownY = static_cast<float>(HeroBoxAt(true, x, y)[3] - kBoxB);
    if (!full.Free(at, grownY)) return false;
    *gx = at, *gy = grownY;
    return true;
}

// Grown by another tool in hand where his box meets a solid: he stands back
// left to the nearest free place within 9 pixels.
float StandsBack(const Model& full, float x, float y) {
    if (full.Free(x, y)) return x;
    for (int back = 1; back <= 9; ++back)
        if (full.Free(x - static_cast<float>(back), y)) return x - static_cast<float>(back);
    return x;
}

// Shrunk, the hero moves 3 pixels right where the small box is free there,
// else stays; false where it is free at neither (his head against a
// ceiling: the small box reaches a row above the full-size one), and he
// stays full size.
bool ShrunkX(const Model& shrunk, float x, float y, float* sx) {
    if (shrunk.Free(x + 3.0f, y)) *sx = x + 3.0f;
    else if (shrunk.Free(x, y)) *sx = x;
    else return false;
    return true;
}

// A small hero `n` (standing where `from` stands) grown by the Shrinking
// Device's key (his box then free, so nothing puts him back); false: no
// room, he stays small.
bool GrownByTheDevice(const Layout& layout, const Model& full, Hero n, const Hero& from, Hero* out) {
    n.small = false;
    if (!GrowsAt(layout, full, from.x, from.y, &n.x, &n.y)) return false;
    *out = n;
    return true;
}

// A small hero `n` (standing where `from` stands) grown by another tool taken
// in hand: 15 pixels higher, standing back left out of a solid; where his
// box then meets the ground its collision puts him back where he stood.
Hero GrownByAnotherTool(const Model& full, Hero n, const Hero& from) {
    n.small = false;
    n.y = from.y - 15.0f;
    n.x = StandsBack(full, from.x, n.y);
    return Settled(full, n, from);
}

}  // namespace

ReachResult ComputeReach(const ReachRoom& room, const ReachOptions& options) {
    const Tables t = ReadTables(DefaultDataDir());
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

    const std::set<int32_t>& tools = options.tools;
    const bool swims = tools.count(2) > 0, flies = tools.count(6) > 0, pad = tools.count(0) > 0;
    const bool shrinks = tools.count(11) > 0, teleports = tools.count(12) > 0, fans = tools.count(17) > 0;
    const int32_t w = room.width, h = room.height;
    std::vector<bool> removed(room.instances.size(), false);
    // Every hero position (rounded top-left) the model passes, at full size
    // and shrunk.
    std::vector<uint8_t> seen, seenSmall;
    for (;;) {
        const Layout layout(room, t, tools, removed);
        const Model full(layout, tools), shrunk(layout, tools, true);
        seen.assign(static_cast<size_t>(w) * h, 0);
        seenSmall.assign(static_cast<size_t>(w) * h, 0);
        std::vector<std::pair<int32_t, int32_t>> places;
        KeySet placedFrom(1 << 16);
        KeySet visited(1 << 20);
        // Breadth first; a visited state is dropped from the queue (the key
        // set remembers it), so memory follows the frontier.
        std::deque<Hero> queue{start};
        visited.Insert(Key(start));
        const auto push = [&](const Hero& n) {
            if (visited.Insert(Key(n))) queue.push_back(n);
        };
        // A teleporter's partner set down from (x, y): the hero arrives at
        // its x and 9 pixels over its y wherever his box is free there.
        const auto arrive = [&](const Hero& from, float tx, float ty) {
            Hero a;
            a.x = tx, a.y = ty - 9, a.small = from.small;
            if ((a.small ? shrunk : full).Free(a.x, a.y)) push(a);
        };
        while (!queue.empty()) {
            if (visited.Count() >= options.maxStates) {
                result.truncated = true;
                break;
            }
            const Hero s = queue.front();
            queue.pop_front();
            const Model& model = s.small ? shrunk : full;
            const int32_t rx = Round(s.x), ry = Round(s.y);
            const std::array<int32_t, 4> box = HeroBoxAt(s.small, s.x, s.y);
            if ((box[0] < 0 || box[1] < 0 || box[2] >= w || box[3] >= h) && result.outside.size() < 8)
                result.outside.push_back("(" + std::to_string(rx) + ", " + std::to_string(ry) + ")" +
                                         (s.small ? " small" : ""));
            if (rx >= 0 && ry >= 0 && rx < w && ry < h) {
                std::vector<uint8_t>& grid = s.small ? seenSmall : seen;
                uint8_t& cell = grid[static_cast<size_t>(ry) * w + rx];
                if (!cell) {
                    cell = 1;
                    places.emplace_back(rx, ry);
                }
            }
            const bool ground = model.OnGround(s);
            for (int hdir = -1; hdir <= 1; ++hdir) {
                for (int v = 0; v < 3; ++v) {
                    Input in{hdir, v == 1, v == 2};
                    if (in.down && !swims && !(flies && !s.small)) continue;
                    // A jump is held from its start; pressing again in the air is left out.
                    if (in.up && !(flies && !s.small) && !ground && !s.held && !model.WaterPoint(s.x, s.y + 16) &&
                        !model.Meets(3, s.x, s.y))
                        continue;
                    Hero n = s;
                    n.used = false;
                    if (!model.Step(n, in)) continue;
                    n.held = in.up && !model.OnGround(n);
                    push(n);
                }
            }
            // The Shrinking Device, standing still: shrunk (3 pixels right
            // where there is room), or grown again where the box above (or
            // one cell left) is free. Its key is pressed again only after a
            // step has passed, when gravity has taken a hero grown in the air.
            if (shrinks && s.vs == 0 && !s.used) {
                Hero n = s;
                n.grav = 0, n.held = false, n.up = false, n.ej = 0, n.fr = 0, n.used = true;
                if (!s.small) {
                    n.small = true;
                    if (ShrunkX(shrunk, s.x, s.y, &n.x)) push(n);
                } else if (Hero grown; GrownByTheDevice(layout, full, n, s, &grown)) {
                    push(grown);
                }
            }
            // Shrunk, another tool taken in hand (its own key, at any speed).
            if (shrinks && s.small) {
                Hero n = s;
                n.held = false;
                push(GrownByAnotherTool(full, n, s));
            }
            // The Teleporter from this place, standing (once per rounded
            // place and size), facing either way, with the Electric Fan set
            // down from the same place blowing it further on.
            if (teleports && ground && placedFrom.Insert(static_cast<uint64_t>(rx + 64) << 20 | static_cast<uint64_t>(ry + 64) << 1 |
                                               (s.small ? 1 : 0))) {
                for (int f : {1, -1}) {
                    if (layout.ProbeLine(s.x, s.y, s.x + (f > 0 ? 48.0f : -32.0f), s.y + 3)) continue;
                    const float tx = s.x + (f > 0 ? 16.0f : -32.0f), ty = s.y + 3;
                    const auto at = [&](float x, float y) { arrive(s, x, y); };
                    MoveThing(layout, kTeleporter, tx, ty, 0.8f, Fan{}, 400, at);
                    if (fans && !layout.ProbeLine(s.x, s.y, s.x + (f > 0 ? 32.0f : -16.0f), s.y - 2)) {
                        Fan fan{s.x + 16.0f * f, s.y - 2, f};
                        // The fan falls (gravity 0.5) and rests on the ground.
                        bool rests = MoveThing(layout, kFan, fan.x, fan.y, 0.5f, Fan{}, 400,
                                               [&](float x, float y) { fan.x = x, fan.y = y; });
                        if (rests) MoveThing(layout, kTeleporter, tx, ty, 0.8f, fan, 600, at);
                    }
                }
            }
            // The Levitation Pad at the hero's feet: its wind lifts the hero
            // 2 pixels a step up to the first ceiling; the hero leaves the
            // column where a ledge lies beside it, or at the top.
            if (pad && ground && !s.small) {
                Hero n = s;
                n.vs = 0, n.grav = 0, n.held = false;
                while (model.Free(n.x, n.y - 2) && n.y > 2) {
                    n.y -= 2;
                    const int32_t nx = Round(n.x), ny2 = Round(n.y);
                    if (nx >= 0 && ny2 >= 0 && nx < w && ny2 < h) seen[static_cast<size_t>(ny2) * w + nx] = 1;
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
        if (result.truncated || !Breaks(room, t, layout, tools, places, removed)) break;
    }

    for (size_t k = 0; k < room.instances.size(); ++k) {
        const ReachInstance& i = room.instances[k];
        const auto touched = [&](const std::vector<uint8_t>& grid, int32_t bl, int32_t br, int32_t bt, int32_t bb) {
            for (int32_t y = std::max(0, i.top - bb); y <= std::min(h - 1, i.bottom - bt); ++y)
                for (int32_t x = std::max(0, i.left - br); x <= std::min(w - 1, i.right - bl); ++x)
                    if (grid[static_cast<size_t>(y) * w + x]) return true;
            return false;
        };
        result.reached[k] = touched(seen, kBoxL, kBoxR, kBoxT, kBoxB) ||
                            (shrinks && touched(seenSmall, kSmallL, kSmallR, kSmallT, kSmallB));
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
    const Layout layout(room, t, {}, {});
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
    const Layout layout(room, t, {}, {});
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

namespace game_test {

namespace {

struct Loaded {
    explicit Loaded(const ReachRoom& room)
        : tables(ReadTables(DefaultDataDir())), removed(room.instances.size(), false),
          layout(room, tables, {}, removed) {}
    Tables tables;
    std::vector<bool> removed;
    Layout layout;
};

}  // namespace

std::vector<size_t> ModelBreaks(const ReachRoom& room, int32_t tool, double x, double y, int facing) {
    const Loaded l(room);
    std::vector<size_t> out;
    BreaksFrom(room, l.tables, l.layout, Breakables(room, l.tables), l.removed, tool, x, y, facing, out);
    return out;
}

ModelPath ModelPlace(const ReachRoom& room, int32_t tool, double x, double y, int facing, int32_t steps) {
    const Loaded l(room);
    ModelPath path;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const auto at = [&](float px, float py) { path.at.emplace_back(px, py); };
    if (tool == 12) {
        if (l.layout.ProbeLine(fx, fy, fx + (facing > 0 ? 48.0f : -32.0f), fy + 3)) return path;
        const float tx = fx + (facing > 0 ? 16.0f : -32.0f), ty = fy + 3;
        path.destroyed = !MoveThing(l.layout, kTeleporter, tx, ty, 0.8f, Fan{}, steps, at);
    } else if (tool == 17) {
        if (l.layout.ProbeLine(fx, fy, fx + (facing > 0 ? 32.0f : -16.0f), fy - 2)) return path;
        const float tx = fx + 16.0f * facing, ty = fy - 2;
        path.destroyed = !MoveThing(l.layout, kFan, tx, ty, 0.5f, Fan{}, steps, at);
    }
    return path;
}

ModelPath ModelDrift(const ReachRoom& room, double tx, double ty, double fx, double fy, int dir, int32_t steps) {
    const Loaded l(room);
    ModelPath path;
    path.destroyed = !MoveThing(l.layout, kTeleporter, static_cast<float>(tx), static_cast<float>(ty), 0.8f,
                                Fan{static_cast<float>(fx), static_cast<float>(fy), dir}, steps,
                                [&](float px, float py) { path.at.emplace_back(px, py); });
    return path;
}

bool ModelArrival(const ReachRoom& room, double tx, double ty, bool small, double* ax, double* ay) {
    const Loaded l(room);
    const Model model(l.layout, {}, small);
    *ax = tx, *ay = static_cast<float>(ty) - 9.0f;
    return model.Free(static_cast<float>(*ax), static_cast<float>(*ay));
}

bool ModelShrink(const ReachRoom& room, double x, double y, bool small, bool unequip, ModelHero* out) {
    const Loaded l(room);
    const Model full(l.layout, {}), shrunk(l.layout, {}, true);
    if (!small) {
        if (unequip) return false;
        float sx = 0;
        if (!ShrunkX(shrunk, static_cast<float>(x), static_cast<float>(y), &sx)) return false;
        *out = ModelHero{sx, y, true};
        return true;
    }
    Hero from, n;
    from.x = static_cast<float>(x), from.y = static_cast<float>(y), from.small = true;
    if (unequip) n = GrownByAnotherTool(full, from, from);
    else if (!GrownByTheDevice(l.layout, full, from, from, &n)) return false;
    *out = ModelHero{n.x, n.y, false};
    return true;
}

std::vector<int32_t> ModelHeroBox(bool small, double x, double y) {
    const std::array<int32_t, 4> b = HeroBoxAt(small, static_cast<float>(x), static_cast<float>(y));
    return {b[0], b[1], b[2], b[3]};
}

}  // namespace game_test
