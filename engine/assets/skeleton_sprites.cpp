// Skeleton sprites: loading the skeleton and atlas texts (game data or
// files), page textures, drawing posed skeletons into the vertex batch, and
// what the world asks of an instance's skeleton state.
#include "assets/skeleton_sprites.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "assets/image_decode.h"
#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton/skeleton_scramble.h"
#include "assets/sprite_record.h"
#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"

// Turns a skeleton text, an atlas text and page images into drawable data, and submits posed
// skeletons to the vertex batch as triangle lists. Both constructors end in LoadTexts, which
// parses the atlas before the skeleton because the skeleton reader needs it. The draw methods pick
// or build a CSkeletonInstance, set its animation and skin, pose it, and then hand its skeleton to
// DrawSkeleton or its bounds to Skeleton_DrawBounds. Page loading depends on g_SkeletonPageImage:
// while its data pointer is set, textures come from that memory instead of from files. Instance
// state is reached through g_SkeletonHooks, whose defaults report none.
SkeletonPageImage g_SkeletonPageImage;
// The destructor raises this around its release loop; DisposePageTexture frees textures under no
// other condition.
bool g_SkeletonReleasingPages = false;
// Draw reads this to find whose state to pose. While it is null, Draw falls back to a temporary
// state.
CInstance* g_pDrawingInstance = nullptr;

namespace skeleton_sprites_detail {

void NoEvent(CInstance*, int32_t) {}
// Backs the default event-data hooks: the last value kept, or -1 before the first one.
int32_t s_eventData = -1;
void KeepEventData(int32_t map) { s_eventData = map; }
int32_t EventData() { return s_eventData; }
int32_t ThirtyFps() { return 30; }
CSkeletonInstance* NoState(CInstance*) { return nullptr; }

// A whole file from the save area, else from the game folder; empty when
// neither has it.
bool ReadWhole(const std::string& name, std::vector<char>& out) {
    // A file that exists but is empty returns true with an empty vector. The loaded buffer belongs
    // to this function, so it is copied and then released with MemFree. On failure the output
    // vector is left as it was.
    int32_t size = 0;
    char* bytes = LoadSave_ReadSaveOrBundle(name.c_str(), &size);
    if (bytes == nullptr) return false;
    out.assign(bytes, bytes + (size > 0 ? size : 0));
    MemFree(bytes);
    return true;
}

// Gives a page its texture: the game data's page image when one is set,
// else the page's image file.
void CreatePageTexture(skel::AtlasPage& page, const std::string& directory) {
    // A failed read or decode returns without touching the page, so its texture id and size stay
    // as they were.
    DecodedImage image;
    bool decoded = false;
    if (g_SkeletonPageImage.data != nullptr) {
        decoded = g_SkeletonPageImage.size > 0 &&
                  Image_DecodePNG(g_SkeletonPageImage.data, static_cast<size_t>(g_SkeletonPageImage.size), image, false);
        if (decoded) {
            // The page takes the size supplied with the game data, while the texture below is
            // created at the decoded image's own size. The two need not be equal.
            page.width = g_SkeletonPageImage.width;
            page.height = g_SkeletonPageImage.height;
        }
    } else {
        std::vector<char> file;
        if (!ReadWhole(directory + page.name, file)) return;
        decoded = Image_DecodePNG(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image, false);
        if (decoded) {
            page.width = image.width;
            page.height = image.height;
        }
    }
    if (!decoded) return;
    page.textureId = GR_Texture_CreateFromPixels(image.width, image.height, image.pixels.data(),
                                                 static_cast<uint32_t>(image.pixels.size()));
}

// Resetting the id to -1 marks the page as having no texture, so a second call cannot free the
// same one again. Outside the destructor the id is merely forgotten.
void DisposePageTexture(skel::AtlasPage& page) {
    if (page.textureId >= 0 && g_SkeletonReleasingPages) GR_Texture_Free(page.textureId);
    page.textureId = -1;
}

// Written straight into the memory AllocVerts returns, so the field order and size must stay as
// they are: 12 bytes of position, 4 of colour and 8 of texture coordinates.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "the 24-byte layout");
constexpr uint32_t kPosColTex = 24;

// One buffer shared by all meshes, so that its capacity is reused from draw to draw. Its contents
// last only until the next mesh is drawn, so don't keep pointers into it.
std::vector<float>& MeshScratch() {
    static std::vector<float> scratch;
    return scratch;
}

}  // namespace skeleton_sprites_detail

// The initialisers are positional: their order must follow the fields of SkeletonHooks, here and
// in Skeleton_ResetHooks.
SkeletonHooks g_SkeletonHooks = {skeleton_sprites_detail::NoEvent, skeleton_sprites_detail::KeepEventData,
                                 skeleton_sprites_detail::EventData, skeleton_sprites_detail::ThirtyFps,
                                 skeleton_sprites_detail::NoState};

// Puts the default functions back but leaves the value held in s_eventData alone.
void Skeleton_ResetHooks() {
    using namespace skeleton_sprites_detail;
    g_SkeletonHooks = {NoEvent, KeepEventData, EventData, ThirtyFps, NoState};
}

// ---- CSkeletonSprite: loading ----

CSkeletonSprite::CSkeletonSprite(const uint8_t* data, int32_t J, int32_t A, int32_t P, int32_t W, int32_t H) {
    // The block holds J bytes of skeleton text, A bytes of atlas text and P bytes of page image,
    // back to back. With J = 100 and A = 40 the atlas starts at byte 100 and the image at byte
    // 140. A null block or negative length leaves the sprite without skeleton data.
    if (data == nullptr || J < 0 || A < 0 || P < 0) return;
    // Must be set before LoadTexts, which creates page textures only when this pointer is set. It
    // points into the caller's block without copying it.
    g_SkeletonPageImage = {data + J + A, P, W, H};
    // Unscrambling works in place, so it runs on copies and the caller's block stays unchanged.
    // The key restarts for each text, hence two calls: a single run over both would garble the
    // atlas.
    std::vector<uint8_t> json(data, data + J), atlas(data + J, data + J + A);
    Skeleton_Unscramble(json.data(), json.size());
    Skeleton_Unscramble(atlas.data(), atlas.size());
    LoadTexts(reinterpret_cast<const char*>(json.data()), json.size(), reinterpret_cast<const char*>(atlas.data()),
              atlas.size(), W, H);
}

CSkeletonSprite::CSkeletonSprite(const char* path) {
    // DIR/NAME.EXT: the directory keeps its separator; the base name stops at
    // the last '.' after it.
    const std::string p = path != nullptr ? path : "";
    // Scanning backwards and stopping at the first separator means that a dot in a directory name
    // is never taken for the extension. "art/hero.json" gives slash = 3 and dot = 8, so the
    // directory is "art/" and the base is 8 - 3 - 1 = 4 characters, "hero".
    size_t dot = std::string::npos, slash = std::string::npos;
    for (size_t i = p.size(); i-- > 0;) {
        if (p[i] == '/' || p[i] == '\\') {
            slash = i;
            break;
        }
        if (p[i] == '.' && dot == std::string::npos) dot = i;
    }
    // Clears what an earlier load from game data may have left, so that the pages of this sprite
    // come from their own files.
    g_SkeletonPageImage.data = nullptr;
    // A path without a separator names no directory: the load fails.
    if (slash == std::string::npos) return;
    const std::string directory = p.substr(0, slash + 1);
    const std::string base = p.substr(slash + 1, (dot == std::string::npos ? p.size() : dot) - slash - 1);
    LoadFiles(base.c_str(), directory.c_str());
}

// The extension of the original path plays no part: the two texts are always the stem plus
// ".atlas" and ".json". Either one missing fails the load before anything is parsed.
bool CSkeletonSprite::LoadFiles(const char* baseName, const char* directory) {
    using namespace skeleton_sprites_detail;
    std::vector<char> atlas, json;
    const std::string stem = std::string(directory) + baseName;
    const bool haveAtlas = ReadWhole(stem + ".atlas", atlas);
    if (!ReadWhole(stem + ".json", json) || !haveAtlas) return false;
    std::string dir = directory;
    const bool ok = LoadTexts(json.data(), json.size(), atlas.data(), atlas.size(), 0, 0);
    // The atlas can exist even when ok is false, because LoadTexts keeps it if only the skeleton
    // text failed. Its pages then still get textures, which the destructor releases.
    if (m_pAtlas != nullptr) {
        // Page images are files beside the atlas.
        for (auto& page : m_pAtlas->pages) {
            DisposePageTexture(*page);
            CreatePageTexture(*page, dir);
        }
        if (!m_pAtlas->regions.empty()) {
            const skel::AtlasRegion& r = *m_pAtlas->regions.front();
            g_pDebugConsole->Output("First region name: %s, x: %d, y: %d\n", r.name.c_str(), r.x, r.y);
        }
        if (!m_pAtlas->pages.empty()) {
            const skel::AtlasPage& pg = *m_pAtlas->pages.front();
            g_pDebugConsole->Output("First page name: %s, size: %d, %d\n", pg.name.c_str(), pg.width, pg.height);
        }
    }
    if (!ok) {
        g_pDebugConsole->Output("Error: %s\n", m_error.c_str());
        return false;
    }
    g_pDebugConsole->Output("Default skin name: %s\n",
                            m_pData->defaultSkin != nullptr ? m_pData->defaultSkin->name.c_str() : "");
    return true;
}

bool CSkeletonSprite::LoadTexts(const char* json, size_t jsonLength, const char* atlas, size_t atlasLength,
                                int32_t forceWidth, int32_t forceHeight) {
    using namespace skeleton_sprites_detail;
    // Old skeleton data goes before the old atlas is replaced, since attachments reach atlas pages
    // through their region pointers.
    m_pData.reset();
    m_pAtlas = std::make_unique<skel::Atlas>();
    if (!skel::Atlas_Parse(atlas, atlasLength, *m_pAtlas, m_error, forceWidth, forceHeight)) {
        m_pAtlas.reset();
        return false;
    }
    if (g_SkeletonPageImage.data != nullptr)
        for (auto& page : m_pAtlas->pages) CreatePageTexture(*page, "");
    auto data = std::make_unique<skel::SkeletonData>();
    // The data is built in a local and moved into m_pData only on success, so a non-null m_pData
    // means the skeleton was read completely.
    if (!skel::SkeletonJson_Read(json, jsonLength, *m_pAtlas, *data, m_error)) return false;
    m_pData = std::move(data);
    return true;
}

CSkeletonSprite::~CSkeletonSprite() {
    // Released before the atlas for the same reason as in LoadTexts: attachments refer to atlas
    // regions.
    m_pData.reset();
    if (m_pAtlas != nullptr) {
        g_SkeletonReleasingPages = true;
        for (auto& page : m_pAtlas->pages) skeleton_sprites_detail::DisposePageTexture(*page);
        m_pAtlas.reset();
        g_SkeletonReleasingPages = false;
    }
}

// Builds the skeleton sprite on first use and keeps it in the sprite, which owns the returned
// pointer. The sprite's data block must therefore remain valid until that first call. A load that
// fails still leaves an object behind, so it is not tried again on later calls.
CSkeletonSprite* Skeleton_SpriteSkeleton(const CSprite* sprite) {
    if (sprite == nullptr || sprite->m_type != SPRITE_TYPE_SKELETON) return nullptr;
    if (sprite->m_pSkeleton == nullptr && sprite->m_pSkeletonData != nullptr) {
        const int32_t* p = sprite->m_skeletonParams;
        sprite->m_pSkeleton = std::make_shared<CSkeletonSprite>(sprite->m_pSkeletonData, p[0], p[1], p[2], p[3], p[4]);
    }
    return sprite->m_pSkeleton.get();
}

// ---- Drawing ----

void CSkeletonSprite::DrawSkeleton(const skel::Skeleton& skeleton, uint32_t colour, float alpha) {
    using namespace skeleton_sprites_detail;
    if (skeleton.slots.empty()) return;
    // The colour holds red in its low byte, then green, then blue. Alpha comes from the separate
    // argument, so the top byte of colour is ignored.
    const float red = static_cast<float>(colour & 255), green = static_cast<float>((colour >> 8) & 255),
                blue = static_cast<float>((colour >> 16) & 255), A = alpha * 255.0f;
    // All slots share one depth, so their layering follows the order in which drawOrder submits
    // them.
    const float z = GR_GetDepth();
    for (int32_t index : skeleton.drawOrder) {
        const skel::Slot& slot = skeleton.slots[static_cast<size_t>(index)];
        const skel::Attachment* att = slot.attachment;
        if (att == nullptr) continue;
        // The skeleton, draw and slot colours multiply, and the fraction is dropped: 1.0 * 200 *
        // 0.5 gives 100. The mask keeps just the low 8 bits and does not clamp, so the factors
        // should stay within 0 to 1.
        const uint32_t R = static_cast<uint32_t>(static_cast<int32_t>(skeleton.r * red * slot.r)) & 255;
        const uint32_t G = static_cast<uint32_t>(static_cast<int32_t>(skeleton.g * green * slot.g)) & 255;
        const uint32_t B = static_cast<uint32_t>(static_cast<int32_t>(skeleton.b * blue * slot.b)) & 255;
        const uint32_t L = static_cast<uint32_t>(static_cast<int32_t>(skeleton.a * A * slot.a)) & 255;
        // Red lands in the low byte and alpha in the high one: R = 255, G = 128, B = 0, L = 127
        // packs to 0x7F0080FF.
        const uint32_t vc = R | G << 8 | B << 16 | L << 24;
        const skel::Bone& bone = skeleton.bones[static_cast<size_t>(slot.bone)];
        if (att->kind == skel::ATTACHMENT_REGION) {
            if (att->region == nullptr || att->region->page == nullptr) continue;
            GPUTexture* texture = GR_Texture_Get(att->region->page->textureId);
            if (texture == nullptr) continue;   // a page without an image draws nothing
            float c[8];
            skel::Region_WorldCorners(*att, bone, c);
            // Vertices are requested only after every check that can skip the slot, because
            // whatever is reserved has to be filled.
            auto* v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLELIST, texture, kPosColTex, 6));
            if (v == nullptr) continue;
            // Two triangles that share the diagonal from c2 to c4. The same index picks the corner
            // and its texture coordinates, so both arrays must keep the same corner order.
            const int order[6] = {1, 2, 3, 3, 0, 1};   // c2, c3, c4, c4, c1, c2
            for (int k = 0; k < 6; ++k) {
                const int i = order[k];
                v[k] = Vertex{c[2 * i], c[2 * i + 1], z, vc, att->uvs[2 * i], att->uvs[2 * i + 1]};
            }
        } else if (att->kind == skel::ATTACHMENT_MESH) {
            if (att->region == nullptr || att->region->page == nullptr) continue;
            GPUTexture* texture = GR_Texture_Get(att->region->page->textureId);
            const int32_t n = static_cast<int32_t>(att->triangles.size());
            // A mesh larger than one batch request is skipped.
            if (texture == nullptr || n == 0 || n >= BATCH_COUNT_LIMIT) continue;
            // Each mesh vertex is transformed once and then copied out per triangle index: a quad
            // with 4 vertices and 6 indices needs 4 transforms and emits 6 batch vertices.
            std::vector<float>& world = MeshScratch();
            world.resize(static_cast<size_t>(att->vertexCount) * 2);
            skel::Vertices_World(*att, skeleton, slot, world.data());
            auto* v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLELIST, texture, kPosColTex, n));
            if (v == nullptr) continue;
            for (int32_t k = 0; k < n; ++k) {
                const size_t i = att->triangles[static_cast<size_t>(k)];
                v[k] = Vertex{world[2 * i], world[2 * i + 1], z, vc, att->meshUvs[2 * i], att->meshUvs[2 * i + 1]};
            }
        }
        // Bounding boxes, linked meshes and paths are not drawn.
    }
}

// Draws the enclosing rectangle first, even when there are no polygons, then the outline of each
// polygon.
void Skeleton_DrawBounds(const skel::SkeletonBounds& b) {
    GR_DrawLine(b.minX, b.minY, b.minX, b.maxY);
    GR_DrawLine(b.minX, b.maxY, b.maxX, b.maxY);
    GR_DrawLine(b.maxX, b.maxY, b.maxX, b.minY);
    GR_DrawLine(b.maxX, b.minY, b.minX, b.minY);
    for (const skel::BoundsPolygon& p : b.polygons) {
        const size_t n = p.points.size() / 2;
        if (n == 0) continue;
        for (size_t i = 0; i < n; ++i) {
            // Wraps the last point back to the first to close the outline: with 4 points, i = 3
            // joins point 3 to point 0.
            const size_t j = (i + 1) % n;
            GR_DrawLine(p.points[2 * i], p.points[2 * i + 1], p.points[2 * j], p.points[2 * j + 1]);
        }
    }
}

void CSkeletonSprite::Draw(int32_t frame, uint32_t colour, float x, float y, float xs, float ys, float angle,
                           float alpha) {
    CInstance* instance = g_pDrawingInstance;
    CSkeletonInstance* state = instance != nullptr ? g_SkeletonHooks.instanceState(instance) : nullptr;
    if (state != nullptr) {
        // An instance that has a state but no skeleton draws nothing; it does not fall back to the
        // temporary state below.
        if (state->m_pSkeleton == nullptr) return;
        // The instance goes along to Pose here; the other draw methods pass null in its place.
        state->Pose(frame, instance, x, y, xs, ys, angle);
        DrawSkeleton(*state->m_pSkeleton, colour, alpha);
        if (state->m_drawBounds) Skeleton_DrawBounds(*state->m_pBounds);
        return;
    }
    DrawAnimation(nullptr, nullptr, frame, colour, nullptr, x, y, xs, ys, angle, alpha);
}

namespace skeleton_sprites_detail {

// Track 0's animation by name when it differs (none: the first animation),
// and the skin by name when it differs (none: the default skin).
void ChooseAnimationAndSkin(CSkeletonInstance& s, const char* animation, const char* skin) {
    // With no entry on track 0 the current name is empty, so any non-empty requested name counts
    // as different.
    const skel::TrackEntry* e = s.m_pState != nullptr ? s.m_pState->Current(0) : nullptr;
    const std::string current = e != nullptr && e->animation != nullptr ? e->animation->name : "";
    if (animation != nullptr) {
        // Setting the animation only on a change lets a running one carry on; setting it on every
        // draw would replace the track entry each time.
        if (current != animation) s.SetAnimation(animation);
    } else {
        s.SetAnimation(nullptr);
    }
    if (s.m_pSkeleton == nullptr) return;
    if (skin != nullptr) {
        const std::string currentSkin = s.m_pSkeleton->skin != nullptr ? s.m_pSkeleton->skin->name : "";
        if (currentSkin != skin) {
            // The skin is switched first, so that the slots return to their setup state under the
            // new skin. When the name already matches, both steps are skipped and the slots keep
            // their present attachments. An unknown name leaves the skin unchanged but still
            // resets the slots.
            s.m_pSkeleton->SetSkinByName(skin);
            s.m_pSkeleton->SetSlotsToSetupPose();
        }
    } else {
        if (s.m_pData->defaultSkin != nullptr) s.m_pSkeleton->SetSkinByName(s.m_pData->defaultSkin->name);
        s.m_pSkeleton->SetSlotsToSetupPose();
    }
}

}  // namespace skeleton_sprites_detail

void CSkeletonSprite::DrawAnimation(const char* animation, const char* skin, int32_t frame, uint32_t colour,
                                    CInstance* instance, float x, float y, float xs, float ys, float angle,
                                    float alpha) {
    // An instance with its own state has that state changed by this call: the chosen animation and
    // skin stay after the draw. Without one, a temporary state is used and destroyed on return.
    CSkeletonInstance* own = instance != nullptr ? g_SkeletonHooks.instanceState(instance) : nullptr;
    std::unique_ptr<CSkeletonInstance> temporary;
    if (own == nullptr) {
        temporary = std::make_unique<CSkeletonInstance>(this);
        own = temporary.get();
    }
    skeleton_sprites_detail::ChooseAnimationAndSkin(*own, animation, skin);
    own->Pose(frame, nullptr, x, y, xs, ys, angle);
    if (own->m_pSkeleton != nullptr) DrawSkeleton(*own->m_pSkeleton, colour, alpha);
}

void CSkeletonSprite::DrawTime(const char* animation, const char* skin, uint32_t colour, float time, float x, float y,
                               float xs, float ys, float angle, float alpha) {
    CSkeletonInstance s(this);
    if (s.m_pSkeleton == nullptr) return;
    s.SetAnimation(animation);
    if (skin != nullptr)
        s.m_pSkeleton->SetSkinByName(skin);
    else if (m_pData->defaultSkin != nullptr)
        s.m_pSkeleton->SetSkinByName(m_pData->defaultSkin->name);
    // Slots are reset before posing, so that the animation's slot changes apply on top of the
    // setup state. Resetting afterwards would wipe them out.
    s.m_pSkeleton->SetSlotsToSetupPose();
    s.PoseAtTime(time, x, y, xs, ys, angle);
    DrawSkeleton(*s.m_pSkeleton, colour, alpha);
}

void CSkeletonSprite::DrawInstance(CSkeletonInstance* source, const char* animation, const char* skin,
                                   uint32_t colour, float frame, float x, float y, float xs, float ys, float angle,
                                   float alpha) {
    if (source == nullptr || source->m_pData == nullptr) return;
    // Animation, skin and pose are set on a local state filled from the source, so the source's
    // own playback is not what gets changed.
    CSkeletonInstance s(this);
    s.CopyFrom(*source);
    if (s.m_pSkeleton == nullptr) return;
    s.SetAnimation(animation);
    if (skin != nullptr)
        s.m_pSkeleton->SetSkinByName(skin);
    else if (s.m_pData->defaultSkin != nullptr)
        s.m_pSkeleton->SetSkinByName(s.m_pData->defaultSkin->name);
    s.m_pSkeleton->SetSlotsToSetupPose();
    // The fractional part of the frame is dropped toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    s.Pose(static_cast<int32_t>(std::trunc(frame)), nullptr, x, y, xs, ys, angle);
    if (source->m_pSkeleton != nullptr) {
        // Done after the slot reset and the pose, so that the attachments the source shows now win
        // over those chosen by the skin or animation. Slots are matched by name, and one showing
        // nothing passes a null attachment name.
        for (const skel::Slot& slot : source->m_pSkeleton->slots) {
            const skel::Attachment* a = slot.attachment;
            s.SetAttachment(slot.data->name.c_str(), a != nullptr ? a->name.c_str() : nullptr, true);
        }
    }
    DrawSkeleton(*s.m_pSkeleton, colour, alpha);
}

void CSkeletonSprite::DrawCollision(const char* animation, int32_t frame, uint32_t, float x, float y, float xs,
                                    float ys, float angle) {
    // A throwaway state is posed just to get its bounds. No skin is chosen here, so the outlines
    // depend on the skin a new state starts with.
    CSkeletonInstance s(this);
    if (s.m_pSkeleton == nullptr) return;
    s.SetAnimation(animation);
    s.Pose(frame, nullptr, x, y, xs, ys, angle);
    Skeleton_DrawBounds(*s.m_pBounds);
}
