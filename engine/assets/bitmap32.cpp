// CBitmap32: the pixels of runtime sprites and backgrounds, made from
// colours, gradients and bitmaps, and the edits the sprite and background
// code needs (background removal, edge smoothing, resize, alpha, bounds).
#include <algorithm>
#include <cmath>

#include "assets/bitmap.h"

namespace bitmap32_detail {

constexpr uint32_t kAlpha = 0xFF000000u;

// Yields 0 for fully transparent up to 255 for opaque.
uint32_t Alpha(uint32_t p) { return p >> 24; }

// One channel of the gradient: lrint(t * c2 + (1 - t) * c1).
uint32_t Mix(double t, uint32_t c1, uint32_t c2, int shift) {
    // The shift selects the channel. At t = 0.25, from 0 to 200, the result is 0.25 * 200 + 0.75 *
    // 0 = 50.
    const double a = static_cast<double>(c1 >> shift & 0xFFu);
    const double b = static_cast<double>(c2 >> shift & 0xFFu);
    return static_cast<uint32_t>(std::lrint(t * b + (1.0 - t) * a)) & 0xFFu;
}

// Fills one 24-bit pixel (blue, green, red) with the engine colour between
// colour 1 and colour 2 at t.
void PutGradient(uint8_t* at, double t, uint32_t c1, uint32_t c2) {
    // An engine colour keeps blue in bits 16 to 23 and red in the low byte, so the shifts run 16,
    // 8, 0 to fill a blue-first pixel.
    at[0] = static_cast<uint8_t>(Mix(t, c1, c2, 16));
    at[1] = static_cast<uint8_t>(Mix(t, c1, c2, 8));
    at[2] = static_cast<uint8_t>(Mix(t, c1, c2, 0));
}

// Expects a 24-bit bitmap already set to w x h, since each pixel address is formed with a step of
// 3 bytes. If the buffer cannot be made, nothing is drawn.
void FillGradient(TBitmap& b, int32_t w, int32_t h, uint32_t c1, uint32_t c2, int32_t kind) {
    int32_t stride = 0;
    uint8_t* pixels = b.LockBits(0, nullptr, &stride);
    if (pixels == nullptr) return;
    auto at = [&](int32_t x, int32_t y) { return pixels + static_cast<ptrdiff_t>(y) * stride + 3 * x; };
    // Distance from the nearest side to the centre along the shorter axis; it scales t for the
    // rectangle and the ellipse. With sides of at least 1 it is at least 0.5, so dividing by it is
    // defined.
    const double half = 0.5 * std::min(w, h);
    if (kind == 3) {
        // The corners lie outside even the largest ellipse, so everything is first set to colour
        // 1.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) PutGradient(at(x, y), 0.0, c1, c2);
        // Draws filled ellipses from the outside in, each one pixel smaller on every side and
        // painted over the last, so a pixel keeps the t of the smallest ellipse that contains it.
        // For 4 x 4, half is 2: the first pass uses t = 0 and the second t = 0.5.
        for (int32_t i = 0; i < half; ++i) {
            const double t = i / half;
            // Because i stays below half, both radii remain above 0 and the divisions in the
            // ellipse test are defined.
            const double rx = (w - 2.0 * i) / 2.0, ry = (h - 2.0 * i) / 2.0;
            for (int32_t y = i; y < h - i; ++y)
                for (int32_t x = i; x < w - i; ++x) {
                    const double dx = x - w / 2.0, dy = y - h / 2.0;
                    if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0) PutGradient(at(x, y), t, c1, c2);
                }
        }
        return;
    }
    if (kind < 0 || kind > 5) return;   // left black
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            double t = 0.0;
            switch (kind) {
                // Runs from 0 to just below 1: a width of 4 gives 0, 0.25, 0.5, 0.75, so pure
                // colour 2 is not reached.
                case 0: t = static_cast<double>(x) / w; break;
                case 1: t = static_cast<double>(y) / h; break;
                // Uses the distance to the nearest of the four sides, so the border has colour 1
                // and the middle comes closest to colour 2.
                case 2: t = std::min({x, w - 1 - x, y, h - 1 - y}) / half; break;
                // Colour 1 at both sides, moving towards colour 2 in the middle: a width of 4
                // gives t = 0, 0.5, 0.5, 0.
                case 4: t = std::min(x, w - 1 - x) / (0.5 * w); break;
                default: t = std::min(y, h - 1 - y) / (0.5 * h); break;
            }
            PutGradient(at(x, y), t, c1, c2);
        }
}

// Whether w x h pixels of 4 bytes fit the record's 32-bit byte count.
bool FitsByteCount(int32_t w, int32_t h) { return w >= 0 && h >= 0 && int64_t{w} * h <= 0x7FFFFFFF / 4; }

}  // namespace bitmap32_detail

void CBitmap32::MakeEmpty() {
    m_Valid = false;
    m_Width = m_Height = m_ByteCount = 0;
    m_Pixels.clear();
}

// Zero sides are accepted and give a valid bitmap without pixels, so code that reads a pixel has
// to check the size as well as m_Valid.
void CBitmap32::Allocate(int32_t w, int32_t h) {
    // A size whose byte count does not fit the record stays empty.
    if (!bitmap32_detail::FitsByteCount(w, h)) {
        MakeEmpty();
        return;
    }
    m_Valid = true;
    m_Width = w;
    m_Height = h;
    // Cannot overflow, because FitsByteCount has limited w * h to a quarter of the int32_t
    // maximum.
    m_ByteCount = w * h * 4;
    m_Pixels.assign(static_cast<size_t>(w) * h, 0);
}

// Compares x with the source width minus w instead of adding x and w, which could overflow for
// large arguments. From a source 10 wide, w = 4 allows x up to 6.
CBitmap32::CBitmap32(const CBitmap32& source, int32_t x, int32_t y, int32_t w, int32_t h) {
    // A negative corner counts as outside, like a far edge past the source.
    if (!source.m_Valid || x < 0 || y < 0 || w <= 0 || h <= 0 || x > source.m_Width - w ||
        y > source.m_Height - h)
        return;
    Allocate(w, h);
    for (int32_t row = 0; row < h; ++row)
        std::copy_n(source.m_Pixels.begin() + static_cast<ptrdiff_t>(y + row) * source.m_Width + x, w,
                    m_Pixels.begin() + static_cast<ptrdiff_t>(row) * w);
}

CBitmap32::CBitmap32(int32_t w, int32_t h, uint32_t colour) {
    // After a refused size the pixel vector is empty and the fill below does nothing.
    Allocate(std::max(w, 1), std::max(h, 1));
    std::fill(m_Pixels.begin(), m_Pixels.end(), Bitmap_PixelFromColour(colour));
}

CBitmap32::CBitmap32(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Too large for the record: stays empty without drawing the gradient first.
    if (!bitmap32_detail::FitsByteCount(w, h)) {
        MakeEmpty();
        return;
    }
    // The gradient is drawn into a temporary 24-bit bitmap and then read back through the plain
    // path, which makes every pixel opaque.
    TBitmap b;
    b.SetPixelFormat(kBitmap24);
    b.SetWidth(w);
    b.SetHeight(h);
    bitmap32_detail::FillGradient(b, w, h, colour1, colour2, kind);
    FromBitmapPlain(&b, false, false);
}

CBitmap32::CBitmap32(IBitmap* source, bool removeBackground, bool smooth, bool keepAlpha) {
    if (keepAlpha) FromBitmapKeepingAlpha(source, removeBackground, smooth);
    else FromBitmapPlain(source, removeBackground, smooth);
}

// Hands out the bitmap's own storage, not a copy. The byte count is written even when the result
// is null, and is then 0.
uint32_t* CBitmap32::GetData(int32_t* byteCount) {
    if (byteCount) *byteCount = m_ByteCount;
    return m_Valid ? m_Pixels.data() : nullptr;
}

const uint32_t* CBitmap32::GetData(int32_t* byteCount) const {
    if (byteCount) *byteCount = m_ByteCount;
    return m_Valid ? m_Pixels.data() : nullptr;
}

// Whatever the bitmap held is dropped first, so an unsupported format, a negative size or a failed
// lock leaves it empty.
void CBitmap32::FromBitmapPlain(IBitmap* s, bool removeBackground, bool smooth) {
    MakeEmpty();
    if (s == nullptr) return;
    const int32_t format = s->GetPixelFormat();
    if (format != kBitmap24 && format != kBitmap32) return;
    const int32_t w = s->GetWidth(), h = s->GetHeight();
    if (w < 0 || h < 0) return;
    int32_t stride = 0;
    uint8_t* rows = s->LockBits(0, nullptr, &stride);
    if (rows == nullptr) return;
    Allocate(w, h);
    if (!m_Valid) return;
    // Both formats begin with blue, green, red; only the distance to the next pixel differs. A
    // fourth byte is skipped, so the source's alpha has no effect here.
    const int32_t step = format == kBitmap24 ? 3 : 4;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = rows + static_cast<ptrdiff_t>(y) * stride;
        for (int32_t x = 0; x < w; ++x, p += step)
            m_Pixels[static_cast<size_t>(y) * w + x] = bitmap32_detail::kAlpha | static_cast<uint32_t>(p[2]) << 16 |
                                                     static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    s->UnlockBits(rows);
    // Smoothing depends on the transparent pixels that background removal makes, so smooth has no
    // effect without removeBackground.
    if (!removeBackground) return;
    RemoveBackground();
    if (smooth) SmoothEdges();
}

void CBitmap32::FromBitmapKeepingAlpha(IBitmap* s, bool removeBackground, bool smooth) {
    MakeEmpty();
    // A 24-bit source has no alpha to keep and gives an empty bitmap, unlike in the plain form.
    if (s == nullptr || s->GetPixelFormat() != kBitmap32) return;
    if (s->PendingData() != nullptr) s->Assign(s);
    const int32_t w = s->GetWidth(), h = s->GetHeight();
    if (w < 0 || h < 0) return;
    int32_t stride = 0;
    uint8_t* rows = s->LockBits(0, nullptr, &stride);
    if (rows == nullptr) return;
    Allocate(w, h);
    if (!m_Valid) return;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = rows + static_cast<ptrdiff_t>(y) * stride;
        for (int32_t x = 0; x < w; ++x, p += 4)
            m_Pixels[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(p[3]) << 24 |
                                                     static_cast<uint32_t>(p[2]) << 16 |
                                                     static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    s->UnlockBits(rows);
    if (!removeBackground) return;
    RemoveBackground();
    if (smooth) SmoothEdges();
}

// Matching ignores alpha and covers the whole image, not just the area connected to the corner.
// With a key of 0x00FF00, a pixel 0xFF00FF00 inside the figure also becomes 0x0000FF00,
// transparent.
void CBitmap32::RemoveBackground() {
    if (!m_Valid || m_Width == 0 || m_Height == 0) return;
    const uint32_t key = Pixel(0, m_Height - 1) & 0xFFFFFFu;
    for (uint32_t& p : m_Pixels)
        if ((p & 0xFFFFFFu) == key) p = key;
    // Must follow the keying, because it looks for pixels whose alpha is already 0.
    BleedTransparentColours();
}

// Gives each transparent pixel that touches a visible one that neighbour's colour, so blending
// across the edge mixes in the figure's colour, not the removed background's. The first visible
// neighbour wins, in the order left, right, above, below.
void CBitmap32::BleedTransparentColours() {
    if (!m_Valid) return;
    using bitmap32_detail::Alpha;
    const int32_t w = m_Width, h = m_Height;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t& p = m_Pixels[static_cast<size_t>(y) * w + x];
            if (Alpha(p) != 0) continue;
            const int32_t nx[4] = {x - 1, x + 1, x, x};
            const int32_t ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || nx[k] >= w || ny[k] < 0 || ny[k] >= h) continue;
                const uint32_t q = Pixel(nx[k], ny[k]);
                if (Alpha(q) == 0) continue;
                // Alpha stays 0, so a pixel filled here is not a colour source for later ones, and
                // the colour spreads by one pixel only even though the image is edited in place.
                p = q & 0xFFFFFFu;
                break;
            }
        }
}

// Every transparent pixel takes 0x20 off the alpha of the pixels in the 3 x 3 block around it, so
// the loss adds up. An opaque pixel on a straight edge touches three transparent ones and drops
// from 0xFF to 0x9F.
void CBitmap32::SmoothEdges() {
    if (!m_Valid) return;
    const int32_t w = m_Width, h = m_Height;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (bitmap32_detail::Alpha(Pixel(x, y)) != 0) continue;
            for (int32_t yy = std::max(y - 1, 0); yy <= std::min(y + 1, h - 1); ++yy)
                for (int32_t xx = std::max(x - 1, 0); xx <= std::min(x + 1, w - 1); ++xx) {
                    uint32_t& q = m_Pixels[static_cast<size_t>(yy) * w + xx];
                    const uint32_t a = bitmap32_detail::Alpha(q);
                    // Alpha below 0x20 is left as it is, which keeps the subtraction from
                    // wrapping. An opaque pixel surrounded on all eight sides stops at 0x1F.
                    if (a >= 0x20) q = (q & 0xFFFFFFu) | (a - 0x20) << 24;
                }
        }
}

// Takes the nearest source pixel, rounding down, without blending: going from 2 to 4 columns reads
// 0, 0, 1, 1. An empty bitmap or a target side of 0 or less changes nothing.
void CBitmap32::Resize(int32_t w, int32_t h) {
    if (!m_Valid || w <= 0 || h <= 0 || (w == m_Width && h == m_Height)) return;
    if (static_cast<int64_t>(w) * h * 4 > 0x7FFFFFFF) return;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * w + x] =
                Pixel(static_cast<int32_t>(static_cast<int64_t>(x) * m_Width / w),
                      static_cast<int32_t>(static_cast<int64_t>(y) * m_Height / h));
    // Swapped in only after the loop, because Pixel reads the old pixels with the old width
    // throughout.
    m_Pixels.swap(out);
    m_Width = w;
    m_Height = h;
    m_ByteCount = w * h * 4;
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32& other) {
    if (!m_Valid || !other.m_Valid) return;
    // Only the overlap from the top-left corner is changed; pixels beyond the other bitmap keep
    // their alpha.
    const int32_t w = std::min(m_Width, other.m_Width), h = std::min(m_Height, other.m_Height);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t o = other.Pixel(x, y);
            // The plain average of the three channels, with the other bitmap's own alpha ignored:
            // 0x306090 gives (48 + 96 + 144) / 3 = 96.
            const uint32_t grey = ((o >> 16 & 0xFFu) + (o >> 8 & 0xFFu) + (o & 0xFFu)) / 3;
            uint32_t& p = m_Pixels[static_cast<size_t>(y) * m_Width + x];
            // Taking the smaller value means the mask can lower alpha but not raise it, so
            // transparent pixels stay transparent under a white mask.
            p = (p & 0xFFFFFFu) | std::min(p >> 24, grey) << 24;
        }
}

BitmapBounds CBitmap32::GetBoundingBox() const {
    BitmapBounds b;
    if (!m_Valid) return b;
    // Starts inverted so that the first visible pixel sets all four sides. Right and bottom are
    // inclusive: one visible pixel at (2, 1) gives 2, 1, 2, 1. If no pixel is visible, these
    // starting values are returned.
    b = {m_Width - 1, m_Height - 1, 0, 0};
    for (int32_t y = 0; y < m_Height; ++y)
        for (int32_t x = 0; x < m_Width; ++x) {
            if (bitmap32_detail::Alpha(Pixel(x, y)) == 0) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

// An empty bitmap, or a size that LockBits refuses, gives null. With the 24-bit format alpha is
// dropped, and transparent pixels come out in their stored colour.
std::unique_ptr<IBitmap> CBitmap32::ToBitmap(int32_t format) const {
    if (!m_Valid) return nullptr;
    auto b = TBitmap::Create();
    b->SetPixelFormat(format);
    // Size and format must be set before LockBits, which builds the buffer from them.
    b->SetWidth(m_Width);
    b->SetHeight(m_Height);
    int32_t stride = 0;
    uint8_t* rows = b->LockBits(0, nullptr, &stride);
    if (rows == nullptr) return nullptr;
    const int32_t step = format == kBitmap24 ? 3 : 4;
    for (int32_t y = 0; y < m_Height; ++y) {
        uint8_t* p = rows + static_cast<ptrdiff_t>(y) * stride;
        for (int32_t x = 0; x < m_Width; ++x, p += step) {
            const uint32_t v = Pixel(x, y);
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
            p[2] = static_cast<uint8_t>(v >> 16);
            if (step == 4) p[3] = static_cast<uint8_t>(v >> 24);
        }
    }
    b->UnlockBits(rows);
    return b;
}

std::unique_ptr<IBitmap> CBitmap32::ToBitmap24() const { return ToBitmap(kBitmap24); }
std::unique_ptr<IBitmap> CBitmap32::ToBitmap32() const { return ToBitmap(kBitmap32); }
