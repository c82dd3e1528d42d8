// Collision masks and the collision box: packed masks of the game data,
// masks of runtime frames, the shapes of sprite_collision_mask, and the box
// modes.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

#include "assets/sprite_record.h"
#include "graphics/texture_page_entry.h"

namespace sprite_masks_detail {

// The alpha stays in the top byte, so tolerance is on that scale too: 0x80000000 rejects alpha
// 0x80 and accepts 0x81, while a tolerance below 0x01000000 acts like 0 and accepts every non-zero
// alpha.
bool Opaque(uint32_t pixel, uint32_t tolerance) { return (pixel & 0xFF000000u) > tolerance; }

// One byte per pixel, row after row. Both sides are widened before the product, so a large frame
// does not overflow an int; a negative side would turn into a huge size.
size_t MaskSize(const CSprite& s) { return static_cast<size_t>(s.m_width) * static_cast<size_t>(s.m_height); }

// One mask of a shape over the box {l, t, r, b}; base, when given, is ORed in.
void BuildMask(const CSprite& s, const SpriteBitmap* frame, int32_t shape, uint32_t tolerance, const int32_t box[4],
               std::vector<uint8_t>& mask, const std::vector<uint8_t>* base) {
    const int32_t l = box[0], t = box[1], r = box[2], b = box[3];
    // The precise shape ignores the box and copies the frame's opacity index for index. Without a
    // bitmap the mask stays as the caller passed it, which is all zero from GenerateCollisionMask.
    if (shape == SPRITE_MASK_PRECISE) {
        if (frame != nullptr)
            for (size_t k = 0; k < mask.size() && k < frame->pixels.size(); ++k)
                mask[k] = Opaque(frame->pixels[k], tolerance) ? 1 : 0;
    } else {
        std::fill(mask.begin(), mask.end(), 0);
        auto set = [&](int32_t x, int32_t y) {
            if (x >= 0 && y >= 0 && x < s.m_width && y < s.m_height)
                mask[static_cast<size_t>(y) * s.m_width + x] = 1;
        };
        // The box may be a script's, anywhere in the int range: the shape is
        // measured on it in 64 bits, and only the pixels where it meets the
        // frame are walked (no other pixel can be set).
        const int32_t x0 = std::max(l, 0), y0 = std::max(t, 0);
        const int32_t x1 = std::min(r, s.m_width - 1), y1 = std::min(b, s.m_height - 1);
        if (shape == SPRITE_MASK_RECTANGLE) {
            if (b >= t && l <= r)
                for (int32_t y = y0; y <= y1; ++y)
                    for (int32_t x = x0; x <= x1; ++x) set(x, y);
        } else if (shape == SPRITE_MASK_ELLIPSE || shape == SPRITE_MASK_DIAMOND) {
            const int64_t cx = (int64_t{l} + r) / 2, cy = (int64_t{t} + b) / 2;
            // The extra half pixel keeps the edge pixels inside and the divisor above zero. For l
            // = 0, r = 10 the centre is 5 and hw 5.5, so x = 0 gives 5 / 5.5 = 0.91; a box one
            // pixel wide gives hw 0.5.
            const float hw = static_cast<float>(cx - l) + 0.5f, hh = static_cast<float>(cy - t) + 0.5f;
            if (t <= b && hw > 0.0f && hh > 0.0f && l <= r) {
                for (int32_t y = y0; y <= y1; ++y)
                    for (int32_t x = x0; x <= x1; ++x) {
                        const float ex = static_cast<float>(x - cx) / hw, ey = static_cast<float>(y - cy) / hh;
                        // The ellipse sums the squared distances, the diamond the plain ones. With
                        // hw = hh = 5.5, a pixel 4 across and 3 down gives 0.83 for the ellipse
                        // (in) and 1.27 for the diamond (out).
                        const bool in = shape == SPRITE_MASK_ELLIPSE
                                            ? ex * ex + ey * ey < 1.0f
                                            : static_cast<double>(std::abs(static_cast<float>(x - cx)) / hw) +
                                                      static_cast<double>(std::abs(static_cast<float>(y - cy)) / hh) <
                                                  1.0;
                        if (in) set(x, y);
                    }
            }
        }
    }
    if (base != nullptr)
        for (size_t k = 0; k < mask.size() && k < base->size(); ++k)
            if ((*base)[k] != 0) mask[k] = 1;
}

}  // namespace sprite_masks_detail

// Expands the packed bits to one byte per pixel on first need. The precise tests call it before
// they look at m_masks, because MaskSolid takes an empty list to mean that the whole frame is
// solid. Once masks exist the call changes nothing, so generated masks are not overwritten.
void CSprite::UnpackMasks() const {
    if (!m_masks.empty() || m_packedMaskCount <= 0 || m_pPackedMasks == nullptr) return;
    m_separateMasks = m_packedMaskCount == m_frameCount;
    // Rows are padded to whole bytes: a width of 10 takes 2 bytes, the last 6 bits unused.
    // LoadFromChunk computes the packed size by the same rule, and the two must stay in step.
    const size_t rowBytes = (static_cast<size_t>(m_width) + 7) / 8;
    const uint8_t* at = m_pPackedMasks;
    m_masks.assign(static_cast<size_t>(m_packedMaskCount), std::vector<uint8_t>(sprite_masks_detail::MaskSize(*this)));
    for (std::vector<uint8_t>& mask : m_masks) {
        for (int32_t y = 0; y < m_height; ++y) {
            const uint8_t* row = at + static_cast<size_t>(y) * rowBytes;
            // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right
            // by 5.
            for (int32_t x = 0; x < m_width; ++x)
                mask[static_cast<size_t>(y) * m_width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
        at += static_cast<size_t>(m_height) * rowBytes;
    }
}

// Builds one mask per frame from the runtime bitmaps. Leaving early keeps the list empty, which
// makes the full frame solid, unless packed masks are still set: then the next UnpackMasks expands
// those again.
void CSprite::CreateMasks() {
    m_masks.clear();
    if (!m_precise || !m_transparent || m_frameCount == 0 || m_type != SPRITE_TYPE_BITMAP) return;
    if (HasPageEntries() && !m_ownedEntries) return;
    m_masks.assign(static_cast<size_t>(m_frameCount), std::vector<uint8_t>(sprite_masks_detail::MaskSize(*this)));
    // A frame with no bitmap, or pixels beyond the end of a short one, keep the zeros from assign
    // and so are not solid.
    for (size_t f = 0; f < m_masks.size() && f < m_bitmaps.size(); ++f) {
        const std::vector<uint32_t>& pixels = m_bitmaps[f].pixels;
        for (size_t k = 0; k < m_masks[f].size() && k < pixels.size(); ++k)
            m_masks[f][k] = pixels[k] > 0x00FFFFFFu ? 1 : 0;
    }
}

// Rebuilds the masks only on a real change, so setting the same value again keeps masks made by
// GenerateCollisionMask.
void CSprite::SetPrecise(bool precise) {
    if ((m_precise != 0) == precise) return;
    m_precise = precise ? 1 : 0;
    if (m_type == SPRITE_TYPE_BITMAP) CreateMasks();
}

// Switching to the manual mode keeps the current box as the starting point, because
// ComputeBoundingBox returns before it touches the edges.
void CSprite::SetBoundingBoxMode(int32_t mode) {
    if (mode >= 3 || mode == m_bboxMode) return;
    m_bboxMode = mode;
    ComputeBoundingBox();
}

// Ignored outside the manual mode, where the box is computed. The edges are stored unclamped, so
// code reading the box must cope with one that leaves the frame.
void CSprite::SetBoundingBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (m_bboxMode != SPRITE_BBOX_MANUAL) return;
    m_bboxLeft = left;
    m_bboxTop = top;
    m_bboxRight = right;
    m_bboxBottom = bottom;
}

void CSprite::ComputeBoundingBox() {
    ComputeCullRadius();
    if (m_bboxMode == SPRITE_BBOX_MANUAL) return;
    // A sprite that is not transparent takes the full frame whatever its automatic setting says;
    // only the manual mode, handled above, wins over this.
    const bool full = m_bboxMode == SPRITE_BBOX_FULL_IMAGE || !m_transparent;
    if (m_type == SPRITE_TYPE_VECTOR) {
        if (full) {
            m_bboxLeft = m_bboxTop = 0;
            m_bboxRight = m_width - 1;
            m_bboxBottom = m_height - 1;
            if (m_frameCount == 0) m_bboxRight = m_bboxBottom = 0;
        }
        return;
    }
    // Frames of the game data have no pixels here: their box stays.
    if (m_bitmaps.empty()) return;
    if (full) {
        m_bboxLeft = m_bboxTop = 0;
        m_bboxRight = m_width - 1;
        m_bboxBottom = m_height - 1;
        return;
    }
    // Starts inside out so that the first visible pixel sets all four edges; the result is the
    // union over the frames. With no visible pixel a 16 by 16 sprite keeps left 15 and right 0, a
    // box that spans no pixels.
    int32_t box[4] = {m_width - 1, m_height - 1, 0, 0};
    for (int32_t f = 0; f < m_frameCount && f < static_cast<int32_t>(m_bitmaps.size()); ++f) {
        const SpriteBitmap& b = m_bitmaps[f];
        for (int32_t y = 0; y < b.height; ++y)
            for (int32_t x = 0; x < b.width; ++x) {
                if ((b.pixels[static_cast<size_t>(y) * b.width + x] & 0xFF000000u) == 0) continue;
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
    }
    m_bboxLeft = box[0];
    m_bboxTop = box[1];
    m_bboxRight = box[2];
    m_bboxBottom = box[3];
}

// Settles the box first and then builds the masks, since every shape but the precise one is
// measured on that box. The old masks are dropped even when the sprite uses page entries it does
// not own and nothing new is built.
void CSprite::GenerateCollisionMask(bool separate, int32_t mode, const int32_t manualBox[4], int32_t shape,
                                    uint32_t tolerance) {
    using namespace sprite_masks_detail;
    if (m_type != SPRITE_TYPE_BITMAP) return;
    m_masks.clear();
    if (HasPageEntries() && !m_ownedEntries) return;
    m_separateMasks = separate ? 1 : 0;
    const int32_t frames = std::max(m_frameCount, 0);
    auto frameAt = [&](int32_t f) -> const SpriteBitmap* {
        return f < static_cast<int32_t>(m_bitmaps.size()) ? &m_bitmaps[static_cast<size_t>(f)] : nullptr;
    };
    if (mode == SPRITE_BBOX_AUTOMATIC) {
        int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int32_t f = 0; f < frames; ++f) {
            const SpriteBitmap* b = frameAt(f);
            if (b == nullptr) continue;
            // The frame's own bounds count every pixel with non-zero alpha and ignore the
            // tolerance: they trim the page entry used for drawing, where faint pixels must
            // survive even if they do not collide.
            int32_t own[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (int32_t y = 0; y < b->height; ++y)
                for (int32_t x = 0; x < b->width; ++x) {
                    const uint32_t pixel = b->pixels[static_cast<size_t>(y) * b->width + x];
                    if (Opaque(pixel, tolerance)) {
                        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
                    }
                    if ((pixel & 0xFF000000u) != 0) {
                        own[0] = std::min(own[0], x), own[1] = std::min(own[1], y);
                        own[2] = std::max(own[2], x), own[3] = std::max(own[3], y);
                    }
                }
            ZoTPageEntry* e = m_ownedEntries && f < static_cast<int32_t>(m_frames.size()) ? m_frames[f] : nullptr;
            if (e != nullptr) {
                if (own[0] == INT32_MAX) {
                    e->xOffset = e->yOffset = 0;
                    e->cropWidth = e->cropHeight = 1;
                } else {
                    // Moves the position by the change in offset, so a repeated call does not
                    // drift: x 100 with offset 0 and own left 5 becomes 105 with offset 5, and the
                    // next call gives 105 + 5 - 5. The old offsets must therefore be read before
                    // the lines below replace them.
                    e->x = static_cast<int16_t>(e->x + own[0] - e->xOffset);
                    e->y = static_cast<int16_t>(e->y + own[1] - e->yOffset);
                    e->xOffset = static_cast<int16_t>(own[0]);
                    e->yOffset = static_cast<int16_t>(own[1]);
                    e->cropWidth = e->w = static_cast<int16_t>(own[2] - own[0] + 1);
                    e->cropHeight = e->h = static_cast<int16_t>(own[3] - own[1] + 1);
                }
            }
        }
        // With no pixel above the tolerance the box shrinks to the single pixel (0, 0) instead of
        // keeping the extreme start values.
        if (box[0] == INT32_MAX) box[0] = box[1] = box[2] = box[3] = 0;
        m_bboxLeft = box[0], m_bboxTop = box[1], m_bboxRight = box[2], m_bboxBottom = box[3];
    } else if (mode == SPRITE_BBOX_FULL_IMAGE) {
        m_bboxLeft = m_bboxTop = 0;
        m_bboxRight = m_width - 1;
        m_bboxBottom = m_height - 1;
    } else if (mode == SPRITE_BBOX_MANUAL) {
        // Edges are inclusive, so for a width of 64 the values end up in 0 to 63.
        auto clampTo = [](int32_t v, int32_t size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); };
        m_bboxLeft = clampTo(manualBox[0], m_width);
        m_bboxTop = clampTo(manualBox[1], m_height);
        m_bboxRight = clampTo(manualBox[2], m_width);
        m_bboxBottom = clampTo(manualBox[3], m_height);
    }
    // Taken after the branches above; a mode that matches none of them uses the box the record
    // already had.
    const int32_t box[4] = {m_bboxLeft, m_bboxTop, m_bboxRight, m_bboxBottom};
    m_masks.assign(static_cast<size_t>(frames), std::vector<uint8_t>(MaskSize(*this)));
    for (int32_t f = 0; f < frames; ++f) {
        // Frame 0 is built first because, without separate masks, each later frame also takes in
        // its solid pixels. The list has its final size before the loop, so this pointer stays
        // valid.
        const std::vector<uint8_t>* base = separate || f == 0 ? nullptr : &m_masks[0];
        BuildMask(*this, frameAt(f), shape, tolerance, box, m_masks[static_cast<size_t>(f)], base);
    }
}
