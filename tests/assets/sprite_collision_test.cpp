// Precise collision tests as one table of cases (point, rectangle, ellipse,
// line, sprite against sprite; scaled, rotated, flipped, squeezed to zero),
// then the masks sprite_collision_mask builds and the box modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/sprite_record.h"

namespace {

// 4 x 4, origin (0, 0), only the left column solid.
CSprite LeftColumn() {
    // Box edges are inclusive, so a width of 4 gives a right edge of 3. The mask is one byte per
    // pixel, row by row, and the loop sets bytes 0, 4, 8 and 12.
    CSprite s;
    s.m_width = s.m_height = 4;
    s.m_bboxRight = s.m_bboxBottom = 3;
    s.m_precise = 1;
    s.m_masks.assign(1, std::vector<uint8_t>(16, 0));
    for (int v = 0; v < 4; ++v) s.m_masks[0][v * 4] = 1;
    return s;
}

// 4 x 4, origin (2, 2), solid everywhere but the top-left pixel.
CSprite Notched() {
    // With the origin at (2, 2), placing this sprite at (10, 10) covers 8 to 11 both ways and puts
    // the empty pixel at (8, 8).
    CSprite s;
    s.m_width = s.m_height = 4;
    s.m_bboxRight = s.m_bboxBottom = 3;
    s.m_xOrigin = s.m_yOrigin = 2;
    s.m_precise = 1;
    s.m_masks.assign(1, std::vector<uint8_t>(16, 1));
    s.m_masks[0][0] = 0;
    return s;
}

// The tests are stored as closures and run later. They capture the sprites and boxes by reference,
// so a case is valid only inside the test body that built it.
struct Case {
    const char* name;
    std::function<bool()> test;
    bool expected;
};

// Calls pass the frame, the sprite's box, its position, then the shape tested, and last the x
// scale, y scale and angle in degrees. Sprite against sprite repeats the first group for the
// second sprite.
TEST(SpriteCollision, PreciseTestsTable) {
    const CSprite column = LeftColumn(), notched = Notched();
    // Without masks the sprite counts as solid over its whole frame, so (13, 13) hits here
    // although the same pixel of the column sprite is empty.
    CSprite unmasked = LeftColumn();
    unmasked.m_masks.clear();
    CSprite empty = LeftColumn();
    empty.m_frameCount = 0;
    CSprite farRight = LeftColumn(), farLeft = LeftColumn();
    farRight.m_xOrigin = farRight.m_yOrigin = INT32_MAX;
    farLeft.m_xOrigin = farLeft.m_yOrigin = INT32_MIN;
    // Boxes are left, top, right, bottom with inclusive edges. Placed here, the column is solid at
    // x 10 for y 10 to 13 and empty from x 11 on.
    const int32_t box[4] = {10, 10, 13, 13};        // the column sprite placed at (10, 10)
    const int32_t notchBox[4] = {8, 8, 11, 11};     // the notched one at (10, 10)
    // Some cases worked through, for the column at (10, 10): x scale 2 makes it cover x 10 and 11,
    // so the point at 11 hits. Scale -1 mirrors it to x 9. A turn of 90 lays it along row 9 from x
    // 10 to 13. The steep line from (9, 8) to (12, 16) reaches x 10 near y 10.7, inside the
    // column. Against the notched sprite, a column at x 7 lies just left of its frame, but with x
    // scale 2 it also covers x 8 and meets solid pixels.
    const std::vector<Case> cases = {
        {"point on the solid column", [&] { return column.PreciseCollisionPoint(0, box, 10, 10, 10, 12, 1, 1, 0); }, true},
        {"point on an empty pixel", [&] { return column.PreciseCollisionPoint(0, box, 10, 10, 11, 12, 1, 1, 0); }, false},
        {"point, x scale 2 widens the column", [&] { return column.PreciseCollisionPoint(0, box, 10, 10, 11, 12, 2, 1, 0); }, true},
        {"point, flipped: the column lands left of x", [&] { return column.PreciseCollisionPoint(0, box, 10, 10, 9, 12, -1, 1, 0); }, true},
        {"point, rotated 90: the column lies along the row above",
         [&] { return column.PreciseCollisionPoint(0, box, 10, 10, 12, 9, 1, 1, 90); }, true},
        {"point, zero scale collides with nothing", [&] { return column.PreciseCollisionPoint(0, box, 10, 10, 10, 10, 0, 1, 0); }, false},
        {"point, no masks: the box answer stands", [&] { return unmasked.PreciseCollisionPoint(0, box, 10, 10, 13, 13, 1, 1, 0); }, true},
        {"point, no frames", [&] { return empty.PreciseCollisionPoint(0, box, 10, 10, 10, 10, 1, 1, 0); }, false},
        {"rectangle over the empty columns", [&] { const int32_t r[4] = {11, 0, 20, 20}; return column.PreciseCollisionRectangle(0, box, 10, 10, r, 1, 1, 0); }, false},
        {"rectangle touching the column", [&] { const int32_t r[4] = {0, 13, 10, 20}; return column.PreciseCollisionRectangle(0, box, 10, 10, r, 1, 1, 0); }, true},
        {"rectangle, y scale 0", [&] { const int32_t r[4] = {0, 0, 20, 20}; return column.PreciseCollisionRectangle(0, box, 10, 10, r, 1, 0, 0); }, false},
        {"ellipse around the column", [&] { const int32_t r[4] = {8, 10, 12, 14}; return column.PreciseCollisionEllipse(0, box, 10, 10, r, 1, 1, 0); }, true},
        {"ellipse over empty pixels only", [&] { const int32_t r[4] = {11, 10, 13, 13}; return column.PreciseCollisionEllipse(0, box, 10, 10, r, 1, 1, 0); }, false},
        {"ellipse, scaled", [&] { const int32_t r[4] = {8, 10, 12, 14}; return column.PreciseCollisionEllipse(0, box, 10, 10, r, 1.5f, 1, 0); }, true},
        {"vertical line through the column", [&] { return column.PreciseCollisionLine(0, box, 10, 10, 10, 0, 10, 20, 1, 1, 0); }, true},
        {"vertical line beside it", [&] { return column.PreciseCollisionLine(0, box, 10, 10, 12, 0, 12, 20, 1, 1, 0); }, false},
        {"horizontal line, ends swapped", [&] { return column.PreciseCollisionLine(0, box, 10, 10, 20, 11, 5, 11, 1, 1, 0); }, true},
        {"steep line crossing the column", [&] { return column.PreciseCollisionLine(0, box, 10, 10, 9, 8, 12, 16, 1, 1, 0); }, true},
        {"shallow line above the sprite", [&] { return column.PreciseCollisionLine(0, box, 10, 10, 0, 5, 30, 8, 1, 1, 0); }, false},
        {"sprites overlapping at the notch only",
         [&] { const int32_t b[4] = {8, 8, 8, 8}; return notched.PreciseCollisionSprite(0, b, 10, 10, 1, 1, 0, &column, 0, b, 8, 8, 1, 1, 0); }, false},
        {"sprites overlapping on solid pixels",
         [&] { return notched.PreciseCollisionSprite(0, notchBox, 10, 10, 1, 1, 0, &column, 0, box, 10, 10, 1, 1, 0); }, true},
        {"sprites overlapping where the column is empty",
         [&] { const int32_t cb[4] = {7, 8, 10, 11}; return notched.PreciseCollisionSprite(0, notchBox, 10, 10, 1, 1, 0, &column, 0, cb, 7, 8, 1, 1, 0); }, false},
        {"sprite against a scaled sprite",
         [&] { const int32_t cb[4] = {7, 8, 14, 11}; return notched.PreciseCollisionSprite(0, notchBox, 10, 10, 1, 1, 0, &column, 0, cb, 7, 8, 2, 1, 0); }, true},
        {"sprite against a rotated sprite",
         [&] { return notched.PreciseCollisionSprite(0, notchBox, 10, 10, 1, 1, 0, &column, 0, notchBox, 8, 11, 1, 1, 90); }, true},
        {"sprite squeezed to zero", [&] { return notched.PreciseCollisionSprite(0, notchBox, 10, 10, 0, 1, 0, &column, 0, box, 10, 10, 1, 1, 0); }, false},
        {"sprite against none", [&] { return notched.PreciseCollisionSprite(0, notchBox, 10, 10, 1, 1, 0, nullptr, 0, box, 10, 10, 1, 1, 0); }, false},
        {"sprite without masks is solid over its frame",
         [&] { return unmasked.PreciseCollisionSprite(0, box, 10, 10, 1, 1, 0, &column, 0, box, 10, 10, 1, 1, 0); }, true},
        // Origins at the ends of the int range put the frame far from every
        // pixel walked: nothing is solid, and no sum overflows.
        {"sprite, origin at the largest int",
         [&] { return farRight.PreciseCollisionSprite(0, box, 10, 10, 1, 1, 0, &column, 0, box, 10, 10, 1, 1, 0); }, false},
        {"sprite, origin at the smallest int",
         [&] { const int32_t b[4] = {0, 0, 13, 13}; return farLeft.PreciseCollisionSprite(0, b, 10, 10, 1, 1, 0, &column, 0, b, 10, 10, 1, 1, 0); }, false},
        {"sprite, flipped, origin at the smallest int",
         [&] { const int32_t b[4] = {0, 0, 13, 13}; return farLeft.PreciseCollisionSprite(0, b, 10, 10, -1, 1, 0, &column, 0, b, 10, 10, 1, 1, 0); }, false},
        {"ellipse, origin at the largest int",
         [&] { const int32_t r[4] = {8, 10, 12, 14}; return farRight.PreciseCollisionEllipse(0, box, 10, 10, r, 1, 1, 0); }, false},
        {"ellipse, origin at the smallest int",
         [&] { const int32_t r[4] = {0, 0, 12, 14}; return farLeft.PreciseCollisionEllipse(0, r, 10, 10, r, 1, 1, 0); }, false},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name says
    // which one failed.
    for (const Case& c : cases) EXPECT_EQ(c.test(), c.expected) << c.name;
}

// A runtime frame of w x h with the given pixels opaque.
CSprite Runtime(int32_t w, int32_t h, int32_t frames) {
    // All pixels start at 0, fully transparent, and a test that needs opaque ones writes them
    // afterwards. One bitmap is added per frame so that the list agrees with m_frameCount.
    CSprite s;
    s.m_width = w, s.m_height = h;
    s.m_frameCount = frames;
    s.m_precise = 1;
    for (int32_t f = 0; f < frames; ++f) s.m_bitmaps.push_back(SpriteBitmap{w, h, std::vector<uint32_t>(w * h, 0)});
    return s;
}

// GenerateCollisionMask takes the box mode, a box for manual mode, the shape and a tolerance.
// Ellipse, diamond and rectangle are drawn from the box alone, which is why wholly transparent
// frames still get solid pixels here. Only the precise shape reads the pixels.
TEST(SpriteMasks, ShapesOfTheCollisionMaskAndBoxModes) {
    CSprite ellipse = Runtime(9, 9, 1);
    const int32_t none[4] = {0, 0, 0, 0};
    // Full-image mode ignores the zero box and uses 0 to 8. The ellipse is centred on (4, 4), so
    // it touches the middle of the top edge at (4, 0) and misses the corner.
    ellipse.GenerateCollisionMask(true, SPRITE_BBOX_FULL_IMAGE, none, SPRITE_MASK_ELLIPSE, 0);
    EXPECT_FALSE(ellipse.MaskSolid(0, 0, 0));
    EXPECT_TRUE(ellipse.MaskSolid(0, 4, 0));
    EXPECT_TRUE(ellipse.MaskSolid(0, 4, 4));

    CSprite diamond = Runtime(3, 3, 1);
    // In manual mode the zero box is taken as given. With inclusive edges it is the single pixel
    // (0, 0), which must be solid although the shape has no extent to measure.
    diamond.GenerateCollisionMask(true, SPRITE_BBOX_MANUAL, none, SPRITE_MASK_DIAMOND, 0);
    EXPECT_TRUE(diamond.MaskSolid(0, 0, 0));
    EXPECT_FALSE(diamond.MaskSolid(0, 1, 0));

    CSprite manual = Runtime(32, 32, 1);
    const int32_t wide[4] = {-5, 2, 100, 3};
    // The manual box is clamped to the 32 x 32 frame: -5 becomes 0 and 100 becomes 31, while rows
    // 2 and 3 stay as they are.
    manual.GenerateCollisionMask(true, SPRITE_BBOX_MANUAL, wide, SPRITE_MASK_RECTANGLE, 0);
    EXPECT_EQ(manual.m_bboxLeft, 0);
    EXPECT_EQ(manual.m_bboxTop, 2);
    EXPECT_EQ(manual.m_bboxRight, 31);
    EXPECT_EQ(manual.m_bboxBottom, 3);
    EXPECT_TRUE(manual.MaskSolid(0, 31, 3));
    EXPECT_FALSE(manual.MaskSolid(0, 31, 4));

    // A box reaching the ends of the int range, as sprite_set_bbox may leave
    // it for a mode that keeps the box: the shape is measured on the whole box
    // and set where it meets the frame.
    CSprite far = Runtime(4, 4, 1);
    // The mode has to be manual before SetBoundingBox, which otherwise leaves the box alone.
    far.SetBoundingBoxMode(SPRITE_BBOX_MANUAL);
    far.SetBoundingBox(1, 1, INT32_MAX, INT32_MAX);
    // Mode 3 keeps the box set above and ignores the zero box passed in. Were that one used, (3,
    // 3) could not be solid in the rectangle check below.
    far.GenerateCollisionMask(true, 3, none, SPRITE_MASK_ELLIPSE, 0);
    EXPECT_FALSE(far.MaskSolid(0, 1, 1));   // the far corner of a huge ellipse
    far.GenerateCollisionMask(true, 3, none, SPRITE_MASK_RECTANGLE, 0);
    EXPECT_FALSE(far.MaskSolid(0, 0, 0));
    EXPECT_TRUE(far.MaskSolid(0, 1, 1));
    EXPECT_TRUE(far.MaskSolid(0, 3, 3));
    // This box is 4294967296 pixels wide, more than a 32-bit int holds, so its size must be worked
    // out in a wider type. Its centre lies at -0.5, right beside the frame, which is why every
    // pixel checked is inside the diamond.
    far.SetBoundingBox(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    far.GenerateCollisionMask(true, 3, none, SPRITE_MASK_DIAMOND, 0);
    EXPECT_TRUE(far.MaskSolid(0, 0, 0));   // the middle of a huge diamond
    EXPECT_TRUE(far.MaskSolid(0, 3, 3));

    // Precise from the pixels; combined masks OR every frame into the first.
    CSprite two = Runtime(4, 4, 2);
    two.m_bitmaps[0].pixels[5] = 0xFF000000u;    // (1, 1)
    two.m_bitmaps[1].pixels[10] = 0x80FFFFFFu;   // (2, 2)
    // The box spans all frames: its left edge 1 comes from frame 0 and its bottom edge 2 from
    // frame 1. With the first argument false, mask 1 holds the pixel of frame 0 as well as its
    // own, while mask 0 does not hold the one of frame 1. The alpha of 0x80 is enough to count at
    // tolerance 0.
    two.GenerateCollisionMask(false, SPRITE_BBOX_AUTOMATIC, none, SPRITE_MASK_PRECISE, 0);
    EXPECT_EQ(two.m_bboxLeft, 1);
    EXPECT_EQ(two.m_bboxBottom, 2);
    EXPECT_TRUE(two.MaskSolid(1, 1, 1));
    EXPECT_TRUE(two.MaskSolid(1, 2, 2));
    EXPECT_FALSE(two.MaskSolid(0, 2, 2));
    // A tolerance above the alpha drops the pixel: nothing passes, box 0.
    two.GenerateCollisionMask(true, SPRITE_BBOX_AUTOMATIC, none, SPRITE_MASK_PRECISE, 0xFF000000u);
    EXPECT_EQ(two.m_bboxRight, 0);
    EXPECT_FALSE(two.MaskSolid(0, 1, 1));

    // Frames of the game data keep their masks out of it.
    CSprite data = Runtime(4, 4, 1);
    // A null entry will do, since it is the presence of a page frame that matters. The sprite has
    // a bitmap as well, yet no mask is built.
    ZoTPageEntry* entry = nullptr;
    data.m_frames.push_back(entry);
    data.GenerateCollisionMask(true, SPRITE_BBOX_FULL_IMAGE, none, SPRITE_MASK_RECTANGLE, 0);
    EXPECT_TRUE(data.m_masks.empty());

    // Box modes of a runtime sprite.
    CSprite boxed = Runtime(8, 8, 1);
    // Index 3 * 8 + 2 is the pixel (2, 3), the only opaque one, so the automatic box shrinks to
    // it.
    boxed.m_bitmaps[0].pixels[3 * 8 + 2] = 0xFF000000u;
    boxed.ComputeBoundingBox();
    EXPECT_EQ(boxed.m_bboxLeft, 2);
    EXPECT_EQ(boxed.m_bboxBottom, 3);
    // Changing the mode recomputes the box at once, with no further call to ComputeBoundingBox.
    boxed.SetBoundingBoxMode(SPRITE_BBOX_FULL_IMAGE);
    EXPECT_EQ(boxed.m_bboxRight, 7);
    boxed.SetBoundingBox(1, 1, 2, 2);   // only in manual mode
    // The call above was ignored without an error: the left edge is still the 0 of the full image,
    // not the 1 passed in.
    EXPECT_EQ(boxed.m_bboxLeft, 0);
    // The same box is accepted once the mode is manual, which shows that the mode and not the
    // values decided the earlier outcome.
    boxed.SetBoundingBoxMode(SPRITE_BBOX_MANUAL);
    boxed.SetBoundingBox(1, 1, 2, 2);
    EXPECT_EQ(boxed.m_bboxLeft, 1);
}

}  // namespace
