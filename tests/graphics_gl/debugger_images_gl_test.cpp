// The debugger link's images request on Mesa: a surface's pixels from its
// framebuffer, a texture's pixels, and -1 for what does not exist.
#include <gtest/gtest.h>

#include "debugger/debug_test_support.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics_gl/back_end_fixture.h"

namespace {

using namespace debug_test;

class DebuggerImagesGL : public BackEndGLFixture {};

TEST_F(DebuggerImagesGL, SurfacesAndTexturesAnswerTheirPixels) {
    ASSERT_TRUE(s_started);
    Textures_ResetTargetStack();
    ASSERT_TRUE(Textures_PushTargetLevel());
    const int32_t surface = GR_Surface_Create(4, 2, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(GR_Surface_SetTarget(0, surface));
    GR_Clear(0xFF0000FFu, 0, 1, 1.0f);  // red everywhere
    ASSERT_TRUE(GR_Surface_ResetTarget());
    const uint8_t texels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Every byte differs, so a swapped channel or a wrong pixel order would show in the reply.
    const int32_t texture = GR_Texture_CreateFromPixels(2, 1, texels, sizeof texels);
    ASSERT_GE(texture, 0);

    std::string red;
    // Eight pixels for the 4 x 2 surface. The length is given because the zero bytes would
    // otherwise end the literal early.
    for (int i = 0; i < 8; ++i) red += std::string("\xFF\x00\x00\xFF", 4);
    // Three pairs of id and kind, where 0 asks for a surface and 1 for a texture; 999 is a surface
    // that does not exist.
    const std::string reply = Handle(Request(18, U32(3) + U32(static_cast<uint32_t>(surface)) + U32(0) +
                                                     U32(static_cast<uint32_t>(texture)) + U32(1) + U32(999) + U32(0)));
    // The first 12 bytes are skipped in the comparison, and substr would throw on a shorter reply.
    ASSERT_GE(reply.size(), 12u);
    // Each image answers texture id, surface id, width, height, byte count and pixels. A plain
    // texture has -1 as its surface, and the missing image is a single -1.
    const std::string expected =
        U32(3) + U32(static_cast<uint32_t>(GR_Surface_GetTexture(surface))) + U32(static_cast<uint32_t>(surface)) +
        U32(4) + U32(2) + U32(32) + red + U32(static_cast<uint32_t>(texture)) + U32(0xFFFFFFFF) + U32(2) + U32(1) +
        U32(8) + std::string(reinterpret_cast<const char*>(texels), 8) + U32(0xFFFFFFFF);
    EXPECT_EQ(Hex(reply.substr(12)), Hex(expected));
    GR_Surface_Free(surface, true);
    GR_Texture_Free(texture);
}

}  // namespace
