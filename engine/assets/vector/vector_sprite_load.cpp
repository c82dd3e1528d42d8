// Loading vector data into a sprite: size, box, origin, masks.
#include <cmath>
#include <string>

#include "assets/runtime_images.h"
#include "assets/sprite_record.h"
#include "assets/vector/vector_sprite.h"
#include "assets/builtins_assets.h"
#include "base/console.h"

// Parses vector data into a VectorSprite, takes the sprite's size, box, origin and masks from it,
// and hands frames on to DrawFrame. LoadVectorFile reads a file and goes through LoadVectorData,
// which calls BuildVectorMasks once size, precision and frame count are set. With fromChunk true
// the precision, box mode and preload flag already in the sprite are kept; otherwise they are set
// here.
bool CSprite::LoadVectorData(const uint8_t* data, size_t size, int32_t xOrigin, int32_t yOrigin, bool fromChunk) {
    using namespace vector_sprite;
    auto vs = std::make_shared<VectorSprite>();
    std::string error;
    if (!Read(data, size, vs->data, error)) {
        g_pDebugConsole->Output("Vector sprite data refused: %s\n", error.c_str());
        m_pVector.reset();
        return false;
    }
    const Timeline& t = vs->data.timeline;
    const int32_t maskCount = static_cast<int32_t>(vs->data.maskRuns.size());
    if (maskCount > 0) {
        m_width = t.maskWidth;
        m_height = t.maskHeight;
        if (!fromChunk) m_precise = 1;
    } else {
        m_width = static_cast<int32_t>(t.right);
        m_height = static_cast<int32_t>(t.bottom);
        if (!fromChunk) m_precise = 0;
    }
    m_pVector = vs;
    // Set before BuildVectorMasks, which compares it with the number of masks; m_pVector,
    // m_precise and the size are read there too.
    m_frameCount = static_cast<int32_t>(t.frames.size());
    BuildVectorMasks();
    if (!fromChunk) {
        m_bboxMode = SPRITE_BBOX_AUTOMATIC;
        m_preload = 1;
    }
    // A chunk sprite that is not precise keeps the box and origin it already has.
    if (!fromChunk || m_precise) {
        m_bboxLeft = static_cast<int32_t>(t.left);
        m_bboxTop = static_cast<int32_t>(t.top);
        m_bboxRight = static_cast<int32_t>(t.right);
        m_bboxBottom = static_cast<int32_t>(t.bottom);
        m_xOrigin = xOrigin;
        m_yOrigin = yOrigin;
    }
    m_frameCount = static_cast<int32_t>(t.frames.size());
    m_transparent = 1;
    // Distance from the origin to the farthest box corner: a box from 0,0 to 30,40 gives 50 with
    // the origin at 0,0 and 25 with it at 15,20.
    double radius = 0;
    for (int32_t cx : {m_bboxLeft, m_bboxRight})
        for (int32_t cy : {m_bboxTop, m_bboxBottom})
            radius = std::fmax(radius, std::hypot(double(cx) - m_xOrigin, double(cy) - m_yOrigin));
    m_cullRadius = static_cast<int32_t>(radius);
    m_vectorLoaded = 1;
    return true;
}

bool CSprite::LoadVectorFile(const char* path, int32_t xOrigin, int32_t yOrigin) {
    const std::vector<uint8_t> bytes = RuntimeImage_ReadFile(path);
    if (bytes.empty()) return false;
    if (!LoadVectorData(bytes.data(), bytes.size(), xOrigin, yOrigin, false)) return false;
    m_type = SPRITE_TYPE_VECTOR;
    return true;
}

void CSprite::BuildVectorMasks() {
    m_masks.clear();
    if (!m_pVector || !m_precise) return;
    for (const std::vector<uint8_t>& runs : m_pVector->data.maskRuns)
        m_masks.push_back(vector_sprite::ExpandMask(runs, m_width, m_height));
    // True only for one mask per frame: 4 masks for 4 frames, but not 1 mask for 4 frames.
    m_separateMasks = static_cast<int32_t>(m_masks.size()) == m_frameCount;
}

void CSprite::DrawVector(int32_t frame, uint32_t colour, float x, float y, float xScale, float yScale, float angle,
                         float alpha) const {
    if (!m_pVector) return;
    vector_sprite::VectorAA aa;
    aa.enabled = g_VectorDrawSettings.antiAlias;
    aa.level = g_VectorDrawSettings.level;
    vector_sprite::DrawFrame(*this, *m_pVector, frame, colour, x, y, xScale, yScale, angle, alpha, aa);
}
