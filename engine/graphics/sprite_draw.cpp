// The sprite draw family over the texture drawing family.
#include "graphics/sprite_draw.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/console.h"
#include "base/profiler.h"
#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/matrix_state.h"
#include "graphics/renderer_state.h"
#include "graphics/texture_draw.h"
#include "graphics/view_area.h"

namespace sprite_draw_detail {

// Draws bitmap sprite frames by turning frame number, origin, scale and angle into calls on the
// texture layer. Each draw wraps the frame number, takes the page entry or texture id variant
// according to HasPageEntries, and reports a refusal through Refused. GR_Sprite_Draw,
// GR_Sprite_DrawSimple and GR_Sprite_DrawGeneral first pass a bounding circle to GR_Sprite_OffView
// and skip what it rules out; the other draws go ahead without that test.
constexpr float kDegreesToRadians = 0.0174533f;

// Opens a profiler section for the life of a draw.
class ProfileSection {
public:
    // The profiler's state is read once and remembered, so the destructor pops exactly when this
    // pushed, even if profiling is switched on or off during the draw.
    explicit ProfileSection(uint32_t id) : m_open(g_ProfilerActive.load(std::memory_order_relaxed) != 0) {
        if (m_open) Profiler::Push(PROFILE_KIND_RUNNER, id);
    }
    ~ProfileSection() {
        if (m_open) Profiler::Pop();
    }
    // A copy would pop the same section a second time.
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

private:
    bool m_open;
};

// Compares bytes, not values, so a matrix holding -0.0 does not count as identity. That only sends
// GR_Sprite_OffView down its general path.
bool WorldIsIdentity() {
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return std::memcmp(GR_Matrix_Get(MATRIX_WORLD), kIdentity, sizeof(kIdentity)) == 0;
}

void Refused(const SpriteFrames& s) {
    g_pDebugConsole->Output("Error attempting to draw sprite %s\n", s.m_pName != nullptr ? s.m_pName : "");
}

// The count test also protects Sprite_WrapFrame, which divides by the frame count.
bool Drawable(const SpriteFrames& s) { return s.m_frameCount >= 1 && s.m_type == SPRITE_TYPE_BITMAP; }

// Only the upper bound needs a test, since callers pass a wrapped, non-negative index. The vector
// may be shorter than m_frameCount; such a frame yields null.
ZoTPageEntry* EntryOf(const SpriteFrames& s, int32_t i) {
    return i < static_cast<int32_t>(s.m_frames.size()) ? s.m_frames[i] : nullptr;
}

// As EntryOf, with -1 for a frame that has no id.
int32_t TextureOf(const SpriteFrames& s, int32_t i) {
    return i < static_cast<int32_t>(s.m_textureIds.size()) ? s.m_textureIds[i] : -1;
}

}  // namespace sprite_draw_detail

// Measures from the origin to all four corners and keeps the longest. A 64 by 48 frame with origin
// (0, 0) has distances 0, 64, 48 and 80, so 80; with a 32 by 32 frame and origin (16, 16) each is
// 22.63, rounded up to 23.
int32_t Sprite_CullRadius(int32_t w, int32_t h, int32_t ox, int32_t oy) {
    // Origins and sizes come from scripts and the data file and may be far
    // outside the frame: each difference is taken in 64 bits and squared in
    // double (exact wherever the square fits an int, so ordinary sprites get
    // the radius they always had), the squares are summed in float as before,
    // and a radius past the largest int is held there.
    auto square = [](int64_t v) {
        const double d = static_cast<double>(v);
        return static_cast<float>(d * d);
    };
    const float a = square(ox), b = square(oy);
    // Distances to the right and bottom edges; an origin outside the frame makes a difference
    // negative, which squaring removes.
    const float c = square(int64_t{w} - ox), d = square(int64_t{h} - oy);
    const float corners[4] = {std::sqrt(a + b), std::sqrt(b + c), std::sqrt(a + d), std::sqrt(d + c)};
    float widest = 0.0f;
    for (float k : corners) widest = std::fmax(widest, std::ceil(k));
    // 2^31 is the first float past the largest int.
    return widest >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(widest);
}

bool GR_Sprite_OffView(float x, float y, float r) {
    using namespace sprite_draw_detail;
    if (g_RendererState.mode3D || g_RendererState.projectionOverride) return false;
    int32_t box[4];
    // The caller's x and y have not been through the world matrix. With an identity matrix they
    // compare directly with the view rectangle; otherwise the world cull box is used in its place.
    if (WorldIsIdentity()) {
        GR_GetViewCullRect(box);
    } else {
        GR_WorldMatrixCull();
        GR_GetWorldCullBox(box);
    }
    // The box is left, top, right, bottom. The circle is off only when it clears one side by more
    // than r: with left at 0 and r = 23, x = -20 is drawn and x = -24 is skipped. A circle just
    // past a corner may still be drawn, which costs time but loses nothing, and a NaN position
    // compares false and is kept.
    const bool off = static_cast<float>(box[1]) - y > r || y - static_cast<float>(box[3]) > r ||
                     static_cast<float>(box[0]) - x > r || x - static_cast<float>(box[2]) > r;
    if (!off) return false;
    // A perspective camera shows more than the rectangle: draw anyway.
    return !(g_GeneralInfo.newFormat && Camera_ActiveIsPerspective());
}

void GR_Sprite_Draw(const SpriteFrames& s, int32_t frame, uint32_t colour, float x, float y, float xs, float ys,
                    float angle, float alpha) {
    using namespace sprite_draw_detail;
    if (s.m_frameCount < 1) return;
    ProfileSection section(PROFILE_SpriteDraw);
    // The bitmap radius does not describe a skeleton, so that type bypasses the cull.
    if (s.m_type != SPRITE_TYPE_SKELETON) {
        // The larger scale stretches the radius, and fabs keeps a mirrored sprite's radius
        // positive: radius 23 at scales -2 and 1 gives 46. The angle is not needed, since turning
        // about the origin leaves corner distances unchanged.
        const float r = std::fmax(std::fabs(static_cast<float>(s.m_cullRadius) * xs),
                                  std::fabs(static_cast<float>(s.m_cullRadius) * ys));
        if (GR_Sprite_OffView(x, y, r)) return;
    }
    if (s.m_type != SPRITE_TYPE_BITMAP) return;
    const int32_t i = Sprite_WrapFrame(frame, s.m_frameCount);
    const float ox = static_cast<float>(s.m_xOrigin), oy = static_cast<float>(s.m_yOrigin);
    const float radians = angle * kDegreesToRadians;
    const bool ok = s.HasPageEntries()
                        ? GR_Texture_DrawExtTPE(EntryOf(s, i), colour, ox, oy, x, y, xs, ys, radians, alpha)
                        : GR_Texture_DrawExt(TextureOf(s, i), colour, ox, oy, x, y, xs, ys, radians, alpha);
    if (!ok) Refused(s);
}

void GR_Sprite_DrawSimple(const SpriteFrames& s, int32_t frame, float x, float y) {
    using namespace sprite_draw_detail;
    if (s.m_frameCount < 1) return;
    ProfileSection section(PROFILE_SpriteDrawSimple);
    // The circle is centred on the origin point (x, y), not on the shifted top-left corner
    // computed below, because m_cullRadius is measured from the origin.
    if (s.m_type != SPRITE_TYPE_SKELETON && GR_Sprite_OffView(x, y, static_cast<float>(s.m_cullRadius))) return;
    if (s.m_type != SPRITE_TYPE_BITMAP) return;
    const int32_t i = Sprite_WrapFrame(frame, s.m_frameCount);
    const float px = x - static_cast<float>(s.m_xOrigin), py = y - static_cast<float>(s.m_yOrigin);
    const bool ok = s.HasPageEntries() ? GR_Texture_DrawSimpleTPE(EntryOf(s, i), px, py)
                                       : GR_Texture_DrawSimple(TextureOf(s, i), px, py);
    if (!ok) Refused(s);
}

void GR_Sprite_DrawPos(const SpriteFrames& s, int32_t frame, uint32_t colour, float x1, float y1, float x2, float y2,
                       float x3, float y3, float x4, float y4, float alpha) {
    using namespace sprite_draw_detail;
    // Frames held only as texture ids are left undrawn here, without a console message.
    if (!Drawable(s) || !s.HasPageEntries()) return;
    const int32_t i = Sprite_WrapFrame(frame, s.m_frameCount);
    if (!GR_Texture_DrawPosTPE(EntryOf(s, i), colour, x1, y1, x2, y2, x3, y3, x4, y4, alpha)) Refused(s);
}

void GR_Sprite_DrawStretched(const SpriteFrames& s, int32_t frame, uint32_t colour, float x, float y, float width,
                             float height, float alpha) {
    using namespace sprite_draw_detail;
    // Written as a negated test so that a NaN size is refused too. The sprite's own size must be
    // positive because it divides below.
    if (!(width > 0.0f && height > 0.0f) || !Drawable(s) || s.m_width <= 0 || s.m_height <= 0) return;
    const int32_t i = Sprite_WrapFrame(frame, s.m_frameCount);
    // The stretch is expressed as a scale: a width of 100 for a 32 pixel sprite gives 3.125.
    // Origin 0, 0 then puts the frame's corner on (x, y).
    const float xs = width / static_cast<float>(s.m_width), ys = height / static_cast<float>(s.m_height);
    const bool ok = s.HasPageEntries() ? GR_Texture_DrawExtTPE(EntryOf(s, i), colour, 0, 0, x, y, xs, ys, 0, alpha)
                                       : GR_Texture_DrawExt(TextureOf(s, i), colour, 0, 0, x, y, xs, ys, 0, alpha);
    if (!ok) Refused(s);
}

// The sprite's origin plays no part: (x, y) is passed on as given, with angle 0.
void GR_Sprite_DrawPart(const SpriteFrames& s, int32_t frame, uint32_t colour, float left, float top, float width,
                        float height, float x, float y, float xs, float ys, float alpha) {
    using namespace sprite_draw_detail;
    if (!Drawable(s)) return;
    const int32_t i = Sprite_WrapFrame(frame, s.m_frameCount);
    const bool ok =
        s.HasPageEntries()
            ? GR_Texture_DrawPartTPE(EntryOf(s, i), colour, left, top, width, height, x, y, xs, ys, 0, alpha)
            : GR_Texture_DrawPart(TextureOf(s, i), colour, left, top, width, height, x, y, xs, ys, 0, alpha);
    if (!ok) Refused(s);
}

void GR_Sprite_DrawGeneral(const SpriteFrames& s, int32_t frame, const uint32_t colours[4], float left, float top,
                           float width, float height, float x, float y, float xs, float ys, float angle, float alpha) {
    using namespace sprite_draw_detail;
    if (!Drawable(s)) return;
    const float radians = angle * kDegreesToRadians;
    // The larger scale serves both axes, so with positive scales the circle encloses the drawn
    // part even when they differ.
    const float half = std::fmax(xs, ys) * 0.5f;
    const float c = std::cos(radians), n = std::sin(radians);
    // Centre of the part after turning it about (x, y), with y pointing down. A 40 by 20 part at
    // (100, 100), scale 1 and 90 degrees, has its centre at (110, 80) and a radius of about 22.4.
    const float cx = x + (c * width + n * height) * half, cy = y + (c * height - n * width) * half;
    if (GR_Sprite_OffView(cx, cy, std::sqrt(width * width + height * height) * half)) return;
    const int32_t i = Sprite_WrapFrame(frame, s.m_frameCount);
    const bool ok = s.HasPageEntries() ? GR_Texture_DrawGeneralTPE(EntryOf(s, i), colours, left, top, width, height,
                                                                   x, y, xs, ys, radians, alpha)
                                       : GR_Texture_DrawGeneral(TextureOf(s, i), colours, left, top, width, height, x,
                                                                y, xs, ys, radians, alpha);
    if (!ok) Refused(s);
}

void GR_Sprite_DrawTiled(const SpriteFrames& s, int32_t frame, bool tileX, bool tileY, uint32_t colour, float x,
                         float y, float xs, float ys, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                         float alpha) {
    using namespace sprite_draw_detail;
    // No cull follows: tiles can fill the view even when (x, y) and the sprite's own circle lie
    // far outside it.
    if (!Drawable(s)) return;
    const int32_t i = Sprite_WrapFrame(frame, s.m_frameCount);
    const float ox = static_cast<float>(s.m_xOrigin), oy = static_cast<float>(s.m_yOrigin);
    const bool ok = s.HasPageEntries()
                        ? GR_Texture_DrawTiledTPE(EntryOf(s, i), tileX, tileY, colour, ox, oy, x, y, xs, ys, alpha)
                        : GR_Texture_DrawTiled(TextureOf(s, i), tileX, tileY, colour, ox, oy, x, y, xs, ys, areaLeft,
                                               areaTop, areaWidth, areaHeight, alpha);
    if (!ok) Refused(s);
}
