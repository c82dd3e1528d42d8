// Writes the 14 built-in particle shape images as a C++ source: each a
// 64 x 64 "RAW " record (header, then RGBA pixels), white, with the shape in
// the alpha channel. Run by the build; the runner embeds the result in its
// resource directory (entries 1 to 14).
//
// usage: make_particle_shapes OUT.cpp
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr int kShapes = 14;
constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Deterministic value noise in [0, 1] on a lattice of the given cell size.
float Hash01(int x, int y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, float cell, uint32_t salt) {
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash01(ix, iy, salt), b = Hash01(ix + 1, iy, salt);
    const float c = Hash01(ix, iy + 1, salt), d = Hash01(ix + 1, iy + 1, salt);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fractal(float x, float y, uint32_t salt) {
    return Noise(x, y, 16, salt) * 0.5f + Noise(x, y, 8, salt + 1) * 0.3f + Noise(x, y, 4, salt + 2) * 0.2f;
}

// Distance from a point to the edge of a five-pointed star (outer radius R,
// inner radius r, one point up): negative inside.
float StarEdge(float dx, float dy, float R, float r) {
    // Angle measured from the upward point, folded into one half-arm.
    float a = std::atan2(dx, -dy);
    const float arm = 2 * kPi / 5;
    a = std::fmod(std::fabs(a), arm);
    if (a > arm / 2) a = arm - a;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float px = d * std::sin(a), py = d * std::cos(a);
    // The edge from the point (0, R) to the inner corner at half an arm.
    const float ix = r * std::sin(arm / 2), iy = r * std::cos(arm / 2);
    const float ex = ix, ey = iy - R;
    const float len = std::sqrt(ex * ex + ey * ey);
    // Signed distance to the line through the point and the corner.
    return ((px - 0) * ey - (py - R) * ex) / len * -1.0f;
}

// Alpha (0 .. 255) of shape s at pixel (x, y).
float Alpha(int s, int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Most shapes are centred on the pixel boundary at 32, 32.
    const float dx = fx + 0.5f - 32.0f, dy = fy + 0.5f - 32.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    switch (s) {
        case 0: {  // one opaque pixel with a soft cross around it
            const int ax = std::abs(x - 32), ay = std::abs(y - 32);
            if (ax == 0 && ay == 0) return 255;
            if (ax + ay == 1) return 118;
            if (ax == 1 && ay == 1) return 45;
            if ((ax == 2 && ay == 0) || (ax == 0 && ay == 2)) return 26;
            return 0;
        }
        case 1: {  // a disk: opaque from 5 to 58 across the middle, a two-pixel rim
            const float c = std::sqrt((fx - 31.5f) * (fx - 31.5f) + (fy - 31.5f) * (fy - 31.5f));
            if (c <= 27.0f) return 255;
            if (c <= 28.0f) return 176;
            if (c <= 29.0f) return 105;
            return 0;
        }
        case 2: {  // an opaque square from 4 to 59 with a one-pixel rim
            if (x >= 4 && x <= 59 && y >= 4 && y <= 59) return 255;
            if (x >= 3 && x <= 60 && y >= 3 && y <= 60) return 105;
            return 0;
        }
        case 3: {  // a horizontal bar, opaque rows 29 to 34, ends and edges fading
            auto fade = [](int v, int lo, int hi, int width) {
                if (v >= lo && v <= hi) return 1.0f;
                const int out = v < lo ? lo - v : v - hi;
                return out > width ? 0.0f : 1.0f - static_cast<float>(out) / static_cast<float>(width + 1);
            };
            return 255 * fade(y, 29, 34, 3) * fade(x, 8, 55, 4);
        }
        case 4: {  // a five-pointed star, lighter (less opaque) towards the middle
            const float e = StarEdge(dx, dy, 25.5f, 10.5f);
            const float cover = Clamp01(0.5f - e);
            return 222 * cover * (0.55f + 0.45f * Clamp01(r / 20.0f));
        }
        case 5:  // a thin ring of radius 25
            return 206 * Clamp01(1.0f - std::fabs(r - 25.0f) / 1.5f);
        case 6: {  // brightest at the outer edge (radius 25), fading inwards to radius 9
            if (r <= 9 || r >= 27) return 0;
            if (r <= 25) return 239 * (r - 9) / 16;
            return 239 * (27 - r) / 2;
        }
        case 7:  // a radial gradient
            return 238 * Clamp01(1.0f - r / 31.0f);
        case 8:  // an opaque core with a glow to the edge
            return r <= 4 ? 255 : 255 * std::exp(-(r - 4) / 8.8f);
        case 9: {  // thin rays from a bright centre
            float a = std::atan2(dy, dx);
            const float arm = 2 * kPi / 12;
            a = std::fmod(a + 2 * kPi, arm);
            const float across = std::min(a, arm - a) * r;   // distance from the nearest ray
            const float ray = Clamp01(1.2f - across);
            const float reach = Clamp01(1.0f - r / 27.0f);
            const float core = Clamp01(1.0f - r / 6.0f);
            return 255 * Clamp01(std::max(ray * reach, core));
        }
        case 10: {  // an irregular cloudy blob
            const float n = Fractal(fx, fy, 11);
            const float edge = 22.0f + 8.0f * (Noise(fx, fy, 10, 21) - 0.5f);
            return (150 + 60 * n) * (1.0f - Smooth(edge - 6, edge + 4, r));
        }
        case 11:  // a faint cloudy texture over the whole image
            return 92 * Clamp01(Fractal(fx, fy, 31) * 1.3f - 0.15f);
        case 12:  // a soft circular blob
            return 205 * (1.0f - Smooth(0, 31, r));
        case 13: {  // a six-pointed snowflake, opaque within radius 13
            if (r <= 13) return 255;
            if (r > 26.5f) return 0;
            float best = 0;
            for (int k = 0; k < 6; ++k) {
                const float ang = kPi / 3 * static_cast<float>(k) - kPi / 2;
                const float ux = std::cos(ang), uy = std::sin(ang);
                const float along = dx * ux + dy * uy;
                if (along < 0) continue;
                const float across = std::fabs(dx * uy - dy * ux);
                best = std::max(best, Clamp01(2.0f - across));
                // Two side branches on each arm.
                for (float at : {17.0f, 22.0f}) {
                    for (float side : {-1.0f, 1.0f}) {
                        const float bx = ux * at, by = uy * at;
                        const float ba = ang + side * kPi / 4;
                        const float vx = std::cos(ba), vy = std::sin(ba);
                        const float ox = dx - bx, oy = dy - by;
                        const float t = ox * vx + oy * vy;
                        if (t < 0 || t > 4) continue;
                        best = std::max(best, Clamp01(1.5f - std::fabs(ox * vy - oy * vx)));
                    }
                }
            }
            return 255 * best;
        }
        default: return 0;
    }
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Image(int s) {
    std::vector<uint8_t> out = {'R', 'A', 'W', ' '};
    Put32(out, kSize);
    Put32(out, kSize);
    Put32(out, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const long a = std::lround(std::clamp(Alpha(s, x, y), 0.0f, 255.0f));
            out.insert(out.end(), {255, 255, 255, static_cast<uint8_t>(a)});
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.cpp\n", argv[0]);
        return 2;
    }
    FILE* f = std::fopen(argv[1], "w");
    if (f == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "// Generated by tools/particle_shapes; do not edit.\n");
    std::fprintf(f, "#include \"base/particle_shape_images.h\"\n\n");
    std::fprintf(f, "const uint8_t kParticleShapeImages[%d][%d] = {\n", kShapes, 16 + kSize * kSize * 4);
    for (int s = 0; s < kShapes; ++s) {
        const std::vector<uint8_t> image = Image(s);
        std::fprintf(f, "{");
        for (size_t i = 0; i < image.size(); ++i) std::fprintf(f, "%u,%s", image[i], (i % 32 == 31) ? "\n" : "");
        std::fprintf(f, "},\n");
    }
    std::fprintf(f, "};\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
