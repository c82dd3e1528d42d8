/*
 * Packs channel bytes into colour words, blends them and converts them to and from HSV, in
 * functions that share no state. The two conversions work on RGB words, so colour words pass
 * through SwapRB before Colour_RGBToHSV and after Colour_HSVToRGB. Channels become floats near
 * 0..1 in between and return through ToByte, so a round trip may not restore the exact bytes.
 */
#include "base/colour.h"

#include <cmath>

namespace colour_detail {

constexpr float kInv255 = 0.003921569f;

// v truncated toward zero, limited to 0..255.
inline uint32_t ClampByte(float v) {
    // The limits must come before the cast: converting a float that does not fit the integer type
    // is undefined.
    if (!(v >= 0.0f)) return 0;  // negatives and NaN
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

// A 0..1 channel as a byte: x * 255 + 0.5 truncated, limited to 0..255.
inline uint32_t ToByte(float x) { return ClampByte(x * 255.0f + 0.5f); }

inline uint32_t SwapRB(uint32_t w) { return ((w & 0xFF) << 16) | (w & 0xFF00) | ((w >> 16) & 0xFF); }

// b * t + a * u in single precision, rounded in the current mode (ties to even).
inline int64_t MergeChannel(uint32_t a, uint32_t b, float t, float u) {
    float x = static_cast<float>(b) * t + static_cast<float>(a) * u;
    return std::llrint(x);
}

}  // namespace colour_detail

uint32_t Colour_MakeRGB(int32_t red, int32_t green, int32_t blue) {
    // A blue above 255 spills into bits 24-31: 0x1FF sets bit 24.
    return (uint32_t(red) & 0xFF) | ((uint32_t(green) & 0xFF) << 8) | (uint32_t(blue) << 16);
}

uint32_t Colour_PackHighFirst(int32_t a, int32_t b, int32_t c) {
    return (uint32_t(a) << 16) | ((uint32_t(b) & 0xFF) << 8) | (uint32_t(c) & 0xFF);
}

uint32_t Colour_FromBytesHighFirst(const uint8_t* p) {
    return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
}

uint32_t Colour_SwapRedBlue(const uint32_t* colour) {
    uint32_t w = *colour;
    // SwapRB drops the top byte, so byte 3 is free for the copy: 0x00112233 gives 0x22332211.
    return colour_detail::SwapRB(w) | ((w & 0xFF00) << 16);
}

uint32_t Colour_ToHSV(uint32_t colour) { return Colour_RGBToHSV(colour_detail::SwapRB(colour)); }

uint32_t Colour_RGBToHSV(uint32_t rgb) {
    using colour_detail::kInv255;
    float R = float((rgb >> 16) & 0xFF), G = float((rgb >> 8) & 0xFF), B = float(rgb & 0xFF);
    float r = R * kInv255, g = G * kInv255, b = B * kInv255;
    float mx = std::fmax(r, std::fmax(g, b));
    float mn = std::fmin(r, std::fmin(g, b));
    float delta = mx - mn;
    float s = mx != 0.0f ? delta / mx : 0.0f;
    float h = 0.0f;
    if (s != 0.0f) {
        const float k = 0.23529413f;  // 60 / 255
        // The exact comparison works because mx is one of r, g and b unchanged. R 255, G 128, B 0
        // gives about 30 degrees, stored as hue 21.
        if (r == mx)
            h = (G - B) * k / delta;
        else if (g != mx)
            h = (R - G) * k / delta + 240.0f;
        else
            h = (B - R) * k / delta + 120.0f;
        // Only the red branch can go below zero, when blue exceeds green: magenta gives -60, which
        // becomes 300.
        if (h < 0.0f) h += 360.0f;
    }
    uint32_t hue = colour_detail::ClampByte(h * 0.7083333f + 0.5f);  // 255 / 360
    uint32_t sat = colour_detail::ToByte(s);
    uint32_t val = colour_detail::ToByte(mx);
    return (val << 16) | (sat << 8) | hue;
}

uint32_t Colour_HSVToRGB(const uint8_t* hsv) {
    using colour_detail::kInv255;
    float s = float(hsv[1]) * kInv255, v = float(hsv[2]) * kInv255;
    float red, green, blue;
    if (s == 0.0f) {
        red = green = blue = v;
    } else {
        // Without the fold, hue 255 would reach sector 6 and take the default case, giving magenta
        // instead of red.
        float hh = hsv[0] == 255 ? 0.0f : float(hsv[0]) * 0.023529414f;  // 6 / 255
        int i = static_cast<int>(hh);
        float f = hh - float(i);
        float p = (1.0f - s) * v, q = (1.0f - f * s) * v, t = (1.0f - (1.0f - f) * s) * v;
        switch (i) {
            case 0: red = v, green = t, blue = p; break;
            case 1: red = q, green = v, blue = p; break;
            case 2: red = p, green = v, blue = t; break;
            case 3: red = p, green = q, blue = v; break;
            case 4: red = t, green = p, blue = v; break;
            default: red = v, green = p, blue = q; break;
        }
    }
    using colour_detail::ToByte;
    return (ToByte(red) << 16) | (ToByte(green) << 8) | ToByte(blue);
}

uint32_t Colour_FromHSV(const uint8_t* hsv) { return colour_detail::SwapRB(Colour_HSVToRGB(hsv)) & 0xFFFFFF; }

uint32_t Colour_Merge(uint32_t a, uint32_t b, float t) { return Colour_MergeUnlimited(a, b, t) & 0xFFFFFF; }

uint32_t Colour_MergeUnlimited(uint32_t a, uint32_t b, float t) {
    float u = 1.0f - t;
    auto ch = [&](int shift) {
        return colour_detail::MergeChannel((a >> shift) & 0xFF, (b >> shift) & 0xFF, t, u);
    };
    uint32_t red = uint32_t(ch(0)) & 0xFF, green = uint32_t(ch(8)) & 0xFF;
    // With t outside 0..1 a channel can leave 0..255: blue 100 and 200 at t = 2 give 300, which
    // sets bit 24 here, while Colour_Merge keeps 44.
    uint32_t blue = uint32_t(ch(16));
    return red | (green << 8) | (blue << 16);
}
