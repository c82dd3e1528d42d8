// Run-time images without a window: downloads of sprites and backgrounds
// finished with a body (the image-loaded event, its map, refused bodies),
// and frames read back from a texture page, reduced or trimmed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/runtime_images.h"
#include "assets/runtime_sprites.h"
#include "data/ds_map.h"
#include "data/event_maps.h"
#include "gamepack/texture_pages.h"
#include "image_fixtures.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "platform/http_bridge.h"
#include "platform/http_requests.h"

namespace {

// An opaque white image, every byte 255. These tests check sizes and frame counts, so the content
// does not matter.
gamepack::Bytes StripPng(int w, int h) {
    gamepack::RgbaImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
    return gamepack::EncodePng(image);
}

// The -9 defaults differ from the -99 that MapReal gives for a missing key, so a failed check
// tells whether the result map was absent or only lacked the key.
struct Finished {
    int32_t event = 0;
    std::string filename;
    double id = -9, httpStatus = -9, status = -9;
};

// The key is a temporary string value that must be released after the lookup. The entry found
// belongs to the map, so it stays readable after that release, but only until the map is
// destroyed.
double MapReal(CDS_Map* m, const char* key) {
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    const CDS_MapEntry* e = m->Find(&k);
    RValue_Release(&k);
    return e != nullptr ? e->m_value.val : -99;
}

// Completes the listed request with the body, runs its result step and
// cleanup as the asynchronous phase would, and answers what it raised.
Finished Finish(int32_t id, const void* body, int32_t length, int32_t httpStatus) {
    // The body and HTTP status are handed over first, because the result step run below works from
    // the completed request.
    HttpRequest_Complete(body, httpStatus, "", id, length, nullptr);
    Finished f;
    // Walking the address of each link lets the head and a later request be unlinked by the same
    // assignment. An id that is not listed returns the defaults, with event 0.
    HTTP_REQ_CONTEXT** link = &g_pHttpRequestHead;
    while (*link != nullptr && (*link)->m_id != id) link = &(*link)->m_pNext;
    if (*link == nullptr) return f;
    HTTP_REQ_CONTEXT* r = *link;
    *link = r->m_pNext;
    // Stays -1 when the result step makes no map. The fields of the answer then keep their
    // defaults.
    int32_t map = -1;
    f.event = r->m_pProcess(r, r->m_pUserData, &map);
    if (CDS_Map* m = DS_GetMap(map)) {
        RValue k = RValue_MakeUndefined();
        RValue_SetString(&k, "filename");
        const CDS_MapEntry* e = m->Find(&k);
        RValue_Release(&k);
        // The name is copied into a std::string here because the map holding it is destroyed a few
        // lines below.
        if (e != nullptr && RValue_GetString(&e->m_value) != nullptr) f.filename = RValue_GetString(&e->m_value);
        f.id = MapReal(m, "id");
        f.httpStatus = MapReal(m, "http_status");
        f.status = MapReal(m, "status");
    }
    DS_DestroyMapById(map);
    // Cleanup takes the request itself, so it has to run before the delete. The request is already
    // off the list, so nothing can reach it there afterwards.
    if (r->m_pCleanup != nullptr) r->m_pCleanup(r);
    delete r;
    return f;
}

class RuntimeImage : public ::testing::Test {
protected:
    // The sprite table, the background table and the request list are shared by the whole process,
    // so each test has to leave them empty for the next one.
    void TearDown() override {
        HttpBridge_Shutdown();
        for (int32_t i = 0; i < Sprite_Count(); ++i) Sprite_Delete(i);
        Assets_ClearTables();
    }
};

TEST_F(RuntimeImage, SpriteDownloadFillsTheSpriteWhenTheImageArrives) {
    const char* url = "http://127.0.0.1:9/strip.png";
    // The id is read before Sprite_Add because the add uses it up. Read afterwards, it would name
    // a request that does not exist yet and Finish would find nothing.
    const int32_t next = HttpRequests_PeekNextId();
    const int32_t s = Sprite_Add(url, 3, false, false, false, false, 0, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(Sprite_Data(s)->m_frameCount, 0);   // empty until the event
    // A strip 96 wide cut into the 3 frames asked for above gives frames 32 wide, the width
    // checked below.
    const gamepack::Bytes png = StripPng(96, 32);
    const Finished f = Finish(next, png.data(), static_cast<int32_t>(png.size()), 200);
    EXPECT_EQ(f.event, kImageLoadedEvent);
    EXPECT_EQ(f.filename, url);
    EXPECT_EQ(f.id, s);
    EXPECT_EQ(f.httpStatus, 200);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(Sprite_Data(s)->m_frameCount, 3);
    EXPECT_EQ(Sprite_Data(s)->m_width, 32);
    // The default name is built from the index, so sprite 0 is called __newsprite0.
    EXPECT_STREQ(Sprite_GetName(s), ("__newsprite" + std::to_string(s)).c_str());
}

// Both strips are 60 x 10 and are cut into 4 frames, so each frame is 60 / 4 = 15 wide and keeps
// the height of 10. The sprite is loaded directly from the bytes, with no request involved.
TEST_F(RuntimeImage, JpegAndGifStripsMakeTheirFrames) {
    GifFixture gif;
    gif.screenWidth = gif.width = 60;
    gif.screenHeight = gif.height = 10;
    gif.globalMap = {255, 0, 0, 0, 0, 255};
    // One index per pixel, 60 * 10 = 600, all pointing at the second colour of the map, blue.
    gif.raster.assign(600, 1);
    const Bytes images[] = {MakeJpeg(60, 10, 3, Bytes(60 * 10 * 3, 128)), MakeGif(gif)};
    for (const Bytes& data : images) {
        CSprite sprite;
        sprite.Clear();
        ASSERT_TRUE(sprite.LoadFromData(data.data(), data.size(), 4, false, false, false, 1, 2, true));
        EXPECT_EQ(sprite.m_frameCount, 4);
        EXPECT_EQ(sprite.m_width, 15);
        EXPECT_EQ(sprite.m_height, 10);
        EXPECT_EQ(sprite.m_xOrigin, 1);
        EXPECT_EQ(sprite.m_bitmaps.size(), 4u);
        // This sprite is a local that never enters the sprite table, so TearDown cannot release
        // its textures.
        sprite.FreeTextures();
    }
}

TEST_F(RuntimeImage, RefusedDownloadsLeaveTheImageEmpty) {
    const gamepack::Bytes png = StripPng(8, 8);
    // Begins like a GIF but breaks off before a full signature, so a check of the first four bytes
    // alone would let it through.
    const std::string text = "GIF8 but not a picture";
    struct Case {
        const char* what;
        const void* body;
        int32_t length;
        int32_t httpStatus;
        double mapStatus;
    };
    // The 404 case carries a valid PNG, so only the HTTP status can be the reason for refusing it.
    // The map status is 0 whenever a body arrived, even a useless one, and -1 for the empty body.
    // The bodies point into png and text, which must outlive this table.
    const Case cases[] = {
        {"not found", png.data(), static_cast<int32_t>(png.size()), 404, 0},
        {"no image signature", text.data(), static_cast<int32_t>(text.size()), 200, 0},
        {"empty body", "", 0, 200, -1},
    };
    for (const Case& c : cases) {
        const int32_t next = HttpRequests_PeekNextId();
        const int32_t s = Sprite_Add("https://127.0.0.1:9/a.png", 1, false, false, false, false, 0, 0);
        // Each add takes one request id, so the next id is read again between the two adds.
        const int32_t next2 = HttpRequests_PeekNextId();
        const int32_t b = Background_Add("https://127.0.0.1:9/b.png", false, false, false);
        const Finished fs = Finish(next, c.body, c.length, c.httpStatus);
        const Finished fb = Finish(next2, c.body, c.length, c.httpStatus);
        EXPECT_EQ(fs.event, kImageLoadedEvent) << c.what;
        EXPECT_EQ(fs.httpStatus, c.httpStatus) << c.what;
        EXPECT_EQ(fs.status, c.mapStatus) << c.what;
        EXPECT_EQ(fb.id, b) << c.what;
        // The refused entries stay in their tables, empty but still reachable by id. The event is
        // raised all the same, so a game learns that the download ended.
        EXPECT_EQ(Sprite_Data(s)->m_frameCount, 0) << c.what;
        EXPECT_EQ(Background_Data(b)->GetWidth(), 0) << c.what;
    }
}

TEST_F(RuntimeImage, BackgroundDownloadDecodesThePng) {
    const int32_t next = HttpRequests_PeekNextId();
    const int32_t b = Background_Add("http://127.0.0.1:9/sky.png", false, false, true);
    const gamepack::Bytes png = StripPng(12, 5);
    EXPECT_EQ(Finish(next, png.data(), static_cast<int32_t>(png.size()), 200).event, kImageLoadedEvent);
    ASSERT_NE(Background_Data(b), nullptr);
    EXPECT_EQ(Background_Data(b)->GetWidth(), 12);
    EXPECT_EQ(Background_Data(b)->GetHeight(), 5);
    // No game data file is loaded here, so the background needs a page entry of its own and must
    // be marked as its owner.
    ASSERT_NE(Background_Data(b)->m_pTPE, nullptr);
    EXPECT_TRUE(Background_Data(b)->m_ownsTPE);
}

// A 4 x 4 page: column x holds red = 10 * (x + 1), row y green = 10 * (y + 1).
std::vector<uint8_t> Page() {
    std::vector<uint8_t> rgba(64, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Four bytes per pixel, row by row: (1, 1) starts at (1 * 4 + 1) * 4 = 20 and holds
            // red 20, green 20, blue 0.
            uint8_t* p = rgba.data() + (y * 4 + x) * 4;
            p[0] = static_cast<uint8_t>(10 * (x + 1));
            p[1] = static_cast<uint8_t>(10 * (y + 1));
            p[3] = 255;
        }
    return rgba;
}

TEST_F(RuntimeImage, FramesReadBackFromPagesKeepTheirPlaceAndScale) {
    const std::vector<uint8_t> page = Page();
    const int32_t texture = GR_Texture_CreateFromPixels(4, 4, page.data(), static_cast<uint32_t>(page.size()));
    ASSERT_GE(texture, 0);
    const int16_t tp = static_cast<int16_t>(texture);
    // Trimmed: the 2 x 2 block at (1, 1) sits at (3, 0) of a 6 x 3 frame.
    int32_t k = 0;
    // The entry lists the source box on the page, its place and size in the frame, the full frame
    // size and the page texture. The second argument receives the reduction factor, here 1 because
    // source and target are both 2 wide.
    std::unique_ptr<CBitmap32> trimmed = RuntimeImage_FromPageEntry(ZoTPageEntry{1, 1, 2, 2, 3, 0, 2, 2, 6, 3, tp}, &k);
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(trimmed->GetWidth(), 6);
    EXPECT_EQ(trimmed->GetHeight(), 3);
    EXPECT_EQ(trimmed->Pixel(0, 0), 0u);   // margins stay transparent
    EXPECT_EQ(trimmed->Pixel(3, 0), 0xFF141400u);   // red 20, green 20 as 0xAARRGGBB
    // Reduced: the sheet holds a 4 x 4 frame at half size (target 4 x 4 from 2 x 2).
    std::unique_ptr<CBitmap32> reduced = RuntimeImage_FromPageEntry(ZoTPageEntry{0, 0, 2, 2, 0, 0, 4, 4, 4, 4, tp}, &k);
    ASSERT_NE(reduced, nullptr);
    // The factor is target over source, 4 / 2 = 2. The bitmap keeps the resolution of the sheet,
    // so the frame of 4 comes back 2 wide.
    EXPECT_EQ(k, 2);
    EXPECT_EQ(reduced->GetWidth(), 2);
    // Entries with no area, or a source wider than its target, never divide by zero.
    EXPECT_EQ(RuntimeImage_FromPageEntry(ZoTPageEntry{0, 0, 0, 2, 0, 0, 4, 4, 4, 4, tp}, &k), nullptr);
    std::unique_ptr<CBitmap32> wide = RuntimeImage_FromPageEntry(ZoTPageEntry{0, 0, 4, 4, 0, 0, 2, 2, 4, 4, tp}, &k);
    ASSERT_NE(wide, nullptr);
    // In whole numbers 2 / 4 is 0, so the factor has to be held at 1 before anything is divided by
    // it.
    EXPECT_EQ(k, 1);
    // Entries reaching past the sheet are refused.
    EXPECT_EQ(RuntimeImage_FromPageEntry(ZoTPageEntry{3, 3, 2, 2, 0, 0, 2, 2, 4, 4, tp}, &k), nullptr);

    // A game-data sprite of the reduced frame duplicates to full size.
    CSprite game;
    game.Clear();
    // A 2 x 2 source for a 4 x 4 frame, the same reduction by 2 as above.
    ZoTPageEntry entry{0, 0, 2, 2, 0, 0, 4, 4, 4, 4, tp};
    game.m_width = game.m_height = 4;
    game.m_frameCount = 1;
    game.m_frames = {&entry};
    const int32_t source = Sprite_AddRecord("spr_game", game);
    const int32_t copy = Sprite_Duplicate(source);
    ASSERT_GE(copy, 0);
    EXPECT_TRUE(Sprite_Data(copy)->HasRuntimeFrames());
    ASSERT_EQ(Sprite_Data(copy)->m_bitmaps.size(), 1u);
    // The duplicate holds pixels of its own, enlarged by the factor of 2 to the sprite's declared
    // size rather than left at the 2 x 2 found on the page.
    EXPECT_EQ(Sprite_Data(copy)->m_bitmaps[0].width, 4);
    EXPECT_EQ(Sprite_Data(copy)->m_bitmaps[0].height, 4);
    Sprite_Delete(copy);
    // The test created this texture itself and TearDown handles only sprites and tables, so it is
    // released here.
    GR_Texture_Free(texture);
}

}  // namespace
