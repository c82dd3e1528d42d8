// sprites.json: frames cut from strips or read from files, with their boxes
// and masks worked out from the pixels.
#include "gamepack/source_sprites.h"

#include <json-c/json.h>

#include <algorithm>
#include <filesystem>

namespace gamepack {

namespace {

// Turns the reader's false result into a failure at the key that named the file, so callers get an
// image without checking for an error.
RgbaImage ReadImage(const std::string& folder, const std::string& file, const JsonPlace& place, const char* key) {
    RgbaImage image;
    std::string error;
    if (!ReadPngFile((std::filesystem::path(folder) / file).string(), image, error)) place.Fail(key, error);
    return image;
}

// Column k of n equal columns of a strip.
RgbaImage CutFrame(const RgbaImage& strip, int32_t k, int32_t n) {
    // The caller makes sure that n is at least 1 and divides the strip's width; k runs from 0 to n
    // - 1.
    RgbaImage f;
    f.width = strip.width / n;
    f.height = strip.height;
    f.pixels.resize(static_cast<size_t>(f.width) * f.height * 4);
    // Copied row by row because a strip row spans all n frames. With a strip 128 wide and n = 4,
    // row 1 of frame 2 starts at pixel 1 * 128 + 2 * 32 = 192, which is byte 768.
    for (int32_t y = 0; y < f.height; ++y)
        std::copy_n(strip.pixels.begin() + (static_cast<size_t>(y) * strip.width + static_cast<size_t>(k) * f.width) * 4,
                    static_cast<size_t>(f.width) * 4, f.pixels.begin() + static_cast<size_t>(y) * f.width * 4);
    return f;
}

// Tests the alpha byte, the fourth of each pixel, so even an alpha of 1 counts as opaque. The
// coordinates are not checked; callers keep them inside the frame.
bool Opaque(const RgbaImage& f, int32_t x, int32_t y) {
    return f.pixels[(static_cast<size_t>(y) * f.width + x) * 4 + 3] != 0;
}

// Requires the key to be there with exactly count items, so callers may index the result directly.
// An optional key has to be tested with Get first.
std::vector<int32_t> IntList(const JsonPlace& p, const char* key, size_t count) {
    json_object* v = p.Get(key);
    std::vector<int32_t> out;
    if (v == nullptr || !json_object_is_type(v, json_type_array) || json_object_array_length(v) != count)
        p.Fail(key, "expected a list of " + std::to_string(count) + " whole numbers");
    for (size_t i = 0; i < count; ++i) {
        json_object* item = json_object_array_get_idx(v, i);
        // A number written with a fraction, such as 2.0, is a double to json-c and is refused, as
        // is a null item.
        if (!json_object_is_type(item, json_type_int)) p.Fail(key, "expected whole numbers");
        out.push_back(json_object_get_int(item));
    }
    return out;
}

}  // namespace

SpritesFolderSource ReadSpritesSource(const JsonDocument& doc, const std::string& folder) {
    static const char* const kKeys[] = {"sprites", nullptr};
    static const char* const kSpriteKeys[] = {"name", "strip", "frames", "files", "origin", "bbox", "collision",
                                              "separate_masks", "transparent", "smooth", "preload",
                                              "playback_speed", "playback_speed_type", nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    SpritesFolderSource out;
    json_object* list = root.Get("sprites");
    if (list == nullptr) return out;
    if (!json_object_is_type(list, json_type_array)) root.Fail("sprites", "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        if (item == nullptr) {
            out.sprites.emplace_back();
            continue;
        }
        const std::string field = "sprites[" + std::to_string(i) + "]";
        if (!json_object_is_type(item, json_type_object)) root.Fail(field, "expected an object { ... }");
        JsonPlace p{&doc, field, item};
        p.CheckKeys(kSpriteKeys);
        SpriteSource s;
        s.name = p.String("name", "");
        if (s.name.empty()) p.Fail("name", "each sprite needs a name");

        std::vector<RgbaImage> frames;
        // A strip takes precedence: when it is given, "files" is not looked at. The "frames" count
        // is read only for a strip.
        if (p.Get("strip") != nullptr) {
            const RgbaImage strip = ReadImage(folder, p.String("strip", ""), p, "strip");
            const int32_t n = p.I32("frames", 1);
            // The test for n < 1 comes first so that the remainder is never taken with zero. A
            // width of 100 passes with 4 frames of 25 and fails with 3.
            if (n < 1 || strip.width % n != 0) p.Fail("frames", "the strip's width must divide into that many frames");
            for (int32_t k = 0; k < n; ++k) frames.push_back(CutFrame(strip, k, n));
        } else if (json_object* files = p.Get("files")) {
            if (!json_object_is_type(files, json_type_array)) p.Fail("files", "expected a list of PNG file names");
            for (size_t k = 0; k < json_object_array_length(files); ++k) {
                json_object* name = json_object_array_get_idx(files, k);
                if (!json_object_is_type(name, json_type_string)) p.Fail("files", "expected PNG file names");
                frames.push_back(ReadImage(folder, json_object_get_string(name), p, "files"));
                // One width and height is stored per sprite, and the mask loops below index every
                // frame with it, so a frame of another size cannot be let through.
                if (frames.back().width != frames[0].width || frames.back().height != frames[0].height)
                    p.Fail("files", "every frame must have the first frame's size");
            }
        }
        if (!frames.empty()) {
            s.width = frames[0].width;
            s.height = frames[0].height;
        }
        if (p.Get("origin") != nullptr) {
            const std::vector<int32_t> o = IntList(p, "origin", 2);
            s.xOrigin = o[0];
            s.yOrigin = o[1];
        }
        s.transparent = p.Bool("transparent", true);
        s.smooth = p.Bool("smooth", false);
        s.preload = p.Bool("preload", true);

        // Bounding box: the opaque pixels of every frame, the whole frame, or given.
        json_object* bbox = p.Get("bbox");
        if (bbox != nullptr && json_object_is_type(bbox, json_type_array)) {
            const std::vector<int32_t> b = IntList(p, "bbox", 4);
            s.bboxMode = 2;
            s.bboxLeft = b[0], s.bboxTop = b[1], s.bboxRight = b[2], s.bboxBottom = b[3];
        } else {
            const std::string mode = p.String("bbox", "auto");
            if (mode != "auto" && mode != "full") p.Fail("bbox", "expected \"auto\", \"full\" or [left, top, right, bottom]");
            s.bboxMode = mode == "full" ? 1 : 0;
            // The box is inclusive, so a frame 32 wide ends at 31. Both named modes start from the
            // whole frame; "auto" then narrows it if it finds an opaque pixel.
            s.bboxLeft = s.bboxTop = 0;
            s.bboxRight = std::max(0, s.width - 1);
            s.bboxBottom = std::max(0, s.height - 1);
            if (mode == "auto") {
                // The starting values lie outside the frame, so the first opaque pixel replaces
                // all four. Opaque pixels at (3, 5) and (10, 7), even in different frames, give 3,
                // 5, 10, 7.
                int32_t l = s.width, t = s.height, r = -1, b = -1;
                for (const RgbaImage& f : frames)
                    for (int32_t y = 0; y < f.height; ++y)
                        for (int32_t x = 0; x < f.width; ++x)
                            if (Opaque(f, x, y)) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                // r is still -1 when no frame has an opaque pixel; the whole-frame box then stays.
                if (r >= 0) s.bboxLeft = l, s.bboxTop = t, s.bboxRight = r, s.bboxBottom = b;
            }
        }

        const std::string collision = p.String("collision", "rectangle");
        if (collision == "precise") {
            s.collisionKind = 1;
            const bool separate = p.Bool("separate_masks", true);
            // A mask here takes one byte per pixel, row by row, 1 for solid and 0 for clear.
            const size_t bytes = static_cast<size_t>(s.width) * s.height;
            // A shared mask is the union of the frames: a pixel opaque only in the third of four
            // frames is solid for all of them. A sprite without frames gets no mask in either
            // case.
            if (separate) s.masks.assign(frames.size(), std::vector<uint8_t>(bytes, 0));
            else s.masks.assign(frames.empty() ? 0 : 1, std::vector<uint8_t>(bytes, 0));
            for (size_t k = 0; k < frames.size(); ++k)
                for (int32_t y = 0; y < s.height; ++y)
                    for (int32_t x = 0; x < s.width; ++x)
                        if (Opaque(frames[k], x, y)) s.masks[separate ? k : 0][static_cast<size_t>(y) * s.width + x] = 1;
        } else if (collision == "rotated") {
            s.collisionKind = 2;
        } else if (collision != "rectangle") {
            p.Fail("collision", "expected \"rectangle\", \"precise\" or \"rotated\"");
        }
        // Either key alone switches on the extended form, and the other then takes its default of
        // 30 or 0.
        if (p.Get("playback_speed") != nullptr || p.Get("playback_speed_type") != nullptr) {
            s.extended = true;
            s.playbackSpeed = static_cast<float>(p.Number("playback_speed", 30.0));
            s.playbackSpeedType = p.I32("playback_speed_type", 0);
        }
        // Done last because the images are moved away, while the box and masks above still read
        // their pixels. Indices run on across sprites: after one with 4 frames (0 to 3), the next
        // starts at 4.
        for (RgbaImage& f : frames) {
            s.frames.push_back(static_cast<int32_t>(out.images.size()));
            out.images.push_back(std::move(f));
        }
        out.sprites.emplace_back(std::move(s));
    }
    return out;
}

}  // namespace gamepack
