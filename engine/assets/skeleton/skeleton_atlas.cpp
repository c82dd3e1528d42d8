// The atlas text: pages, each a name line followed by "key: value" lines,
// then its regions, each a name line followed by indented "key: value" lines.
// A blank line ends a page. Every line and count is bounded.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/skeleton/skeleton_data.h"

namespace skel {
namespace skeleton_atlas_detail {

// Reads atlas text line by line into pages and regions, then turns each region's pixel rectangle
// into texture coordinates. Two pointers, the open page and the open region, decide what a line
// means: a line without a colon names a new page or region, and one with a colon sets a value on
// whichever is open. Trim and Pair take the lines and number pairs apart. The coordinates wait
// until all lines are read, because they need the final page sizes. Any error leaves the atlas
// empty and puts the line number in the message where there is one.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// "a, b" or "a,b" -> two integers; false when not two numbers.
bool Pair(const std::string& value, int32_t& a, int32_t& b) {
    const char* p = value.c_str();
    char* end = nullptr;
    // strtol skips leading blanks and stops at the first character that is no digit, so text after
    // the second number is ignored: "12, 34, 5" gives 12 and 34.
    const long x = std::strtol(p, &end, 10);
    if (end == p) return false;
    p = end;
    while (*p == ' ' || *p == ',') ++p;
    const long y = std::strtol(p, &end, 10);
    if (end == p) return false;
    // Numbers too long for strtol come back as its extreme values and fail here too. The limit
    // also keeps a later sum such as x + width within 2000000, well inside int32_t.
    if (x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000) return false;
    a = static_cast<int32_t>(x);
    b = static_cast<int32_t>(y);
    return true;
}

}  // namespace skeleton_atlas_detail

bool Atlas_Parse(const char* text, size_t length, Atlas& out, std::string& error, int32_t forceWidth,
                 int32_t forceHeight) {
    using namespace skeleton_atlas_detail;
    // Emptied before any check, so the caller never sees regions from an earlier parse.
    out = Atlas{};
    if (text == nullptr || length > kMaxTextBytes) {
        error = "atlas text missing or too long";
        return false;
    }
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    int32_t lineNumber = 0;
    size_t at = 0;
    // Resetting out frees the objects page and region point to, so each caller returns at once.
    auto fail = [&](const char* what) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "atlas line %d: %s", lineNumber, what);
        error = buf;
        out = Atlas{};
        return false;
    };
    while (at < length) {
        size_t end = at;
        while (end < length && text[end] != '\n') ++end;
        const std::string raw(text + at, end - at);
        // Steps over the newline. A last line without one leaves at beyond length, which ends the
        // loop.
        at = end + 1;
        ++lineNumber;
        // The string is built by length and can hold a NUL, at which strtol would silently stop.
        if (raw.find('\0') != std::string::npos) return fail("NUL byte");
        const std::string line = Trim(raw);
        if (line.empty()) {
            page = nullptr;
            region = nullptr;
            continue;
        }
        // Taken from the raw line, as Trim has removed the indent from the other; a non-empty
        // trimmed line means raw[0] exists.
        const bool indented = raw[0] == ' ' || raw[0] == '\t';
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (page == nullptr) {
                if (static_cast<int32_t>(out.pages.size()) >= kMaxPages) return fail("too many pages");
                // Pages and regions are held by pointer, so page and each region's link to it stay
                // valid when the vectors grow.
                out.pages.push_back(std::make_unique<AtlasPage>());
                page = out.pages.back().get();
                page->name = line;
                region = nullptr;
            } else {
                if (static_cast<int32_t>(out.regions.size()) >= kMaxRegions) return fail("too many regions");
                out.regions.push_back(std::make_unique<AtlasRegion>());
                region = out.regions.back().get();
                region->name = line;
                region->page = page;
            }
            continue;
        }
        if (page == nullptr) return fail("a value before any page name");
        const std::string key = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
        // Until the first region every value belongs to the page, indented or not. After it, an
        // unindented value is an error, not a return to the page.
        if (region == nullptr || !indented) {
            if (region != nullptr) return fail("page value after a region");
            if (key == "size") {
                if (!Pair(value, page->width, page->height) || page->width < 0 || page->height < 0)
                    return fail("bad page size");
            }
            continue;   // format, filter, repeat: our textures choose their own
        }
        // Keys not matched below are accepted and ignored.
        int32_t a = 0, b = 0;
        if (key == "rotate") {
            // Packed turned a quarter clockwise; other angles are not packed.
            if (value == "true" || value == "90") region->rotate = true;
            else if (value != "false" && value != "0") return fail("bad rotate");
        } else if (key == "xy") {
            if (!Pair(value, region->x, region->y)) return fail("bad xy");
        } else if (key == "size") {
            if (!Pair(value, region->width, region->height) || region->width < 0 || region->height < 0)
                return fail("bad region size");
        } else if (key == "orig") {
            if (!Pair(value, region->originalWidth, region->originalHeight)) return fail("bad orig");
        } else if (key == "offset") {
            if (!Pair(value, a, b)) return fail("bad offset");
            region->offsetX = static_cast<float>(a);
            region->offsetY = static_cast<float>(b);
        }
    }
    for (auto& p : out.pages) {
        // Both sizes must be positive to take effect, and then they replace the size of every
        // page. This comes before the divisions below, so the coordinates fit the forced size.
        if (forceWidth > 0 && forceHeight > 0) {
            p->width = forceWidth;
            p->height = forceHeight;
        }
    }
    for (auto& r : out.regions) {
        // Without an "orig" line the region counts as untrimmed, its original size being its
        // packed size.
        if (r->originalWidth <= 0) r->originalWidth = r->width;
        if (r->originalHeight <= 0) r->originalHeight = r->height;
        // A page without a size divides by 1, which leaves the coordinates in pixels. The page is
        // never null, since regions are only made while one is open.
        const float w = r->page->width > 0 ? static_cast<float>(r->page->width) : 1.0f;
        const float h = r->page->height > 0 ? static_cast<float>(r->page->height) : 1.0f;
        r->u = static_cast<float>(r->x) / w;
        r->v = static_cast<float>(r->y) / h;
        // A turned region covers its height across the page and its width down.
        r->u2 = static_cast<float>(r->x + (r->rotate ? r->height : r->width)) / w;
        r->v2 = static_cast<float>(r->y + (r->rotate ? r->width : r->height)) / h;
    }
    return true;
}

}  // namespace skel
