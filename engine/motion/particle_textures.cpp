// The built-in shape textures: entries 1 to 14 of the embedded resource
// directory (64 x 64 "RAW " images, white with the shape in alpha), made into
// textures once the graphics are up and freed at shutdown.
#include "base/resource_directory.h"
#include "graphics/texture_table.h"
#include "motion/particle_draw.h"
#include "motion/particle_types.h"

namespace particle_textures_detail {

struct ShapeTexture {
    int32_t id = -1;
    GPUTexture* texture = nullptr;   // to tell our texture from a later one under the same id
};

ShapeTexture g_shapes[PT_SHAPE_COUNT];

}  // namespace particle_textures_detail

using particle_textures_detail::g_shapes;

void Particle_CreateTextures() {
    Particle_FreeTextures();
    for (int32_t s = 0; s < PT_SHAPE_COUNT; ++s) {
        const int32_t id = GR_Texture_CreateFromData(Resource_GetData(s + 1), Resource_GetSize(s + 1));
        g_shapes[s] = {id, GR_Texture_Get(id)};
    }
}

void Particle_FreeTextures() {
    for (auto& shape : g_shapes) {
        // The graphics shutdown may have freed every texture already.
        if (shape.texture != nullptr && GR_Texture_Get(shape.id) == shape.texture) GR_Texture_Free(shape.id);
        shape = {};
    }
}

int32_t Particle_ShapeTexture(int32_t shape) {
    if (shape < 0 || shape >= PT_SHAPE_COUNT) return -1;
    const auto& s = g_shapes[shape];
    return s.texture != nullptr && GR_Texture_Get(s.id) == s.texture ? s.id : -1;
}
