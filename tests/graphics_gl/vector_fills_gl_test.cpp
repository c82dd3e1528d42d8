// Vector fills placed on texture pages and the texture coordinates a user
// shader receives, drawn on Mesa and read back.
#include <algorithm>
#include <cstring>
#include <string>

#include "assets/asset_tables.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_sprites.h"
#include "gamepack/texture_pages.h"
#include "gamedata/game_file.h"
#include "graphics/shader_table.h"
#include "graphics_gl/vector_gl_fixture.h"
#include "support/load_helper.h"

namespace {

using namespace vector_gl;
using namespace vector_sprite;

// A 33 x 4 ramp: column c is red c * 8 (clamped), the rows alike.
gamepack::RgbaImage Ramp() {
    gamepack::RgbaImage img{33, 4, std::vector<uint8_t>(33 * 4 * 4)};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 33; ++c) {
            uint8_t* p = img.pixels.data() + (r * 33 + c) * 4;
            p[0] = static_cast<uint8_t>(std::min(255, c * 8)), p[1] = 0, p[2] = 0, p[3] = 255;
        }
    return img;
}

// A 4 x 4 bitmap whose pixel (i, j) is (10 + 60 i, 10 + 60 j, 200).
Rgba Tile(int i, int j) { return {10 + 60 * i, 10 + 60 * j, 200, 255}; }
gamepack::RgbaImage Tiles() {
    gamepack::RgbaImage img{4, 4, std::vector<uint8_t>(4 * 4 * 4)};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Rgba c = Tile(i, j);
            for (int k = 0; k < 4; ++k) img.pixels[(j * 4 + i) * 4 + k] = static_cast<uint8_t>(c[k]);
        }
    return img;
}

// Gradient fill on page entry `page`: shape x 0..200 twips runs over the whole ramp.
FillStyle PageGradient(int32_t page) {
    FillStyle f;
    f.type = FILL_GRADIENT;
    f.kind = 0;
    f.pageEntry = page;
    f.matrix[0] = 32768.0f / 200.0f;
    f.matrix[2] = -16384.0f;
    f.matrix[4] = 1;
    f.entries = {{0, 0xFF000000u}, {255, 0xFF0000FFu}};
    return f;
}

// Bitmap fill of item id 2, one bitmap pixel per screen pixel from x0.
FillStyle BitmapFill(float x0) {
    FillStyle f;
    f.type = FILL_BITMAP;
    f.kind = 1;
    f.bitmapId = 2;
    f.matrix[0] = f.matrix[4] = 1.0f / 20.0f;
    f.matrix[2] = -x0;
    return f;
}

// Items: 0 the gradient square (0..10), 1 the bitmap on page `bitmapPage`,
// 2 the bitmap square (12..16).
VectorData PageData(int32_t gradientPage, int32_t bitmapPage) {
    VectorData v;
    v.version = 8;
    v.items.push_back(vector_test::ShapeItem(1, PageGradient(gradientPage), 0, 0, 10));
    Item bmp;
    bmp.kind = ITEM_BITMAP;
    bmp.id = 2;
    bmp.bitmapKind = 6;
    bmp.width = bmp.height = 4;
    bmp.pageEntry = bitmapPage;
    v.items.push_back(bmp);
    v.items.push_back(vector_test::ShapeItem(3, BitmapFill(12), 12, 0, 4));
    OneFrame(v, {0, 2});
    return v;
}

// Ramp texel under screen column i of the gradient square: the ramp's 32
// texel steps spread over 10 pixels.
int RampRed(int i) { return std::min(255, static_cast<int>(3.2f * (static_cast<float>(i) + 0.5f)) * 8); }

class VectorPageFillsGL : public VectorGL {
protected:
    void TearDown() override {
        VectorGL::TearDown();
        Assets_ClearTables();
        GameData_Forget();
        GameData_ResetRegistry();
    }
};

// Written by gamepack with its texture sheet, loaded as game data, drawn.
TEST_F(VectorPageFillsGL, GradientAndBitmapOnTheSheetDrawFromTheirEntries) {
    const gamepack::TexturePages pages = gamepack::BuildTexturePages({Ramp(), Tiles()});
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = 2;
    g.gameName = "vector pages";
    gamepack::WriteGeneral(w, g);
    const gamepack::ChunkBuilder& tpag = gamepack::WriteTexturePages(w, pages.entries);
    gamepack::SpriteSource s;
    s.name = "spr_pages";
    s.vector = PageData(0, 1);
    s.frames = {0, 1};
    GameData_ResetRegistry();
    Sprite_RegisterChunkReader();
    gamepack::WriteSprites(w, {s}, tpag, static_cast<uint32_t>(pages.entries.size()), true);
    gamepack::WriteTextureSheets(w, pages.sheets, true);
    w.AddStringsChunk();
    std::vector<uint8_t> image = w.Finish();
    const gamepack_test::LoadResult r = gamepack_test::LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    const CSprite* sprite = Sprite_Data(0);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->m_frames.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_NE(sprite->m_frames[k], nullptr);
        EXPECT_EQ(sprite->m_frames[k]->x, pages.entries[k].fields[0]) << k;
        EXPECT_EQ(sprite->m_frames[k]->y, pages.entries[k].fields[1]) << k;
        EXPECT_NE(GR_Texture_Get(sprite->m_frames[k]->tp), nullptr) << k;
    }

    sprite->Draw(0, 0xFFFFFF, 0, 0, 1, 1, 0, 1);
    const auto px = Grab();
    for (int i = 0; i < 10; ++i) {
        const Rgba c = At(px, i, 5);
        EXPECT_NEAR(c[0], RampRed(i), 8) << i;
        EXPECT_EQ(c[1], 0) << i;
        EXPECT_EQ(c[2], 0) << i;
    }
    EXPECT_EQ(At(px, 10, 5), kBlack);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(At(px, 12 + i, j), Tile(i, j)) << i << "," << j;
    EXPECT_EQ(At(px, 16, 1), kBlack);
}

// Hand-made entries on a 16 x 16 texture holding the tiles at (8, 8).
class VectorPageEntriesGL : public VectorGL {
protected:
    void SetUp() override {
        VectorGL::SetUp();
        std::vector<uint8_t> rgba(16 * 16 * 4, 0);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const Rgba c = Tile(i, j);
                for (int k = 0; k < 4; ++k) rgba[((8 + j) * 16 + 8 + i) * 4 + k] = static_cast<uint8_t>(c[k]);
            }
        m_page = Texture(16, 16, rgba);
    }
    int32_t m_page = -1;
};

TEST_F(VectorPageEntriesGL, ScaledMissingAndEmptyEntries) {
    const struct {
        const char* name;
        ZoTPageEntry entry;
        int32_t bitmapPage;
        int scale;   // screen pixels per texel; 0: nothing drawn
    } cases[] = {
        {"whole", Entry(8, 8, 4, 4, 4, 4, 0), 0, 1},
        {"halved by the converter", Entry(8, 8, 2, 2, 4, 4, 0), 0, 2},
        {"texture gone", Entry(8, 8, 4, 4, 4, 4, 9999), 0, 0},
        {"no area", Entry(8, 8, 0, 4, 4, 4, 0), 0, 0},
        {"index past the list", Entry(8, 8, 4, 4, 4, 4, 0), 3, 0},
    };
    for (const auto& c : cases) {
        NewTarget();
        m_sprite.Clear();
        Load(PageData(7, c.bitmapPage));   // the gradient names no entry: nothing
        ZoTPageEntry entry = c.entry;
        if (entry.tp == 0) entry.tp = static_cast<int16_t>(m_page);
        m_sprite.m_frames = {&entry};
        m_sprite.Draw(0, 0xFFFFFF, 0, 0, 1, 1, 0, 1);
        const auto px = Grab();
        EXPECT_EQ(At(px, 5, 5), kBlack) << c.name;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(At(px, 12 + i, j), c.scale == 0 ? kBlack : Tile(i / c.scale, j / c.scale))
                    << c.name << " " << i << "," << j;
        m_sprite.m_frames.clear();
    }
}

const char* const kUVVertex = R"(#version 120
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
uniform mat4 lw_Matrices[5];
varying vec2 v_uv;
void main() {
    gl_Position = lw_Matrices[4] * vec4(in_Position, 1.0);
    v_uv = in_TextureCoord;
}
)";
const char* const kUVFragment = R"(#version 120
varying vec2 v_uv;
void main() { gl_FragColor = vec4(v_uv, 0.0, 1.0); }
)";

// A user shader that shows its texture coordinates as red and green.
TEST_F(VectorPageEntriesGL, SolidFillsGiveAUserShaderPageEntryZerosCorner) {
    static const char* attributes[] = {"in_Position", "in_Colour", "in_TextureCoord"};
    CShader shader;
    shader.name = "sh_uv";
    shader.texts[2] = kUVVertex;
    shader.texts[3] = kUVFragment;
    shader.attributeCount = 3;
    shader.attributeNames = attributes;
    ASSERT_TRUE(Shader_Load(&shader)) << (shader.errorText ? shader.errorText : "");
    VectorData v;
    v.version = 8;
    FillStyle solid;
    solid.type = FILL_SOLID;
    solid.colour = 0xFF0000FFu;
    v.items.push_back(vector_test::ShapeItem(1, solid, 0, 0, 10));
    OneFrame(v, {0});
    Load(v);
    ZoTPageEntry entry = Entry(4, 8, 4, 4, 4, 4, m_page);
    m_sprite.m_frames = {&entry};

    Shader_SetWanted(&shader);
    Shader_Activate();
    m_sprite.Draw(0, 0xFFFFFF, 0, 0, 1, 1, 0, 1);
    FlushVerts();
    Shader_SetWanted(nullptr);
    Shader_Activate();
    auto px = Grab();
    // (4 / 16, 8 / 16) on every vertex.
    EXPECT_NEAR(At(px, 5, 5)[0], 64, 1);
    EXPECT_NEAR(At(px, 5, 5)[1], 128, 1);
    EXPECT_EQ(At(px, 5, 5)[2], 0);

    // Without a shader the fill keeps its colour.
    NewTarget();
    m_sprite.Draw(0, 0xFFFFFF, 0, 0, 1, 1, 0, 1);
    px = Grab();
    EXPECT_EQ(At(px, 5, 5), (Rgba{254, 0, 0, 254}));
    m_sprite.m_frames.clear();
}

}  // namespace
