// Line splitting and measuring.
#include "graphics/text_layout.h"

#include <algorithm>

#include "base/text_lines.h"
#include "base/utf8.h"
#include "graphics/font.h"

namespace text_layout_detail {

// Turns UTF-8 text into zero-terminated UTF-16 lines and measures them with a font.
// Text_SplitLines decodes the whole text into the list's buffer, then records line starts and
// writes zeros over the units where lines end, so no line is copied. Text_Width and Text_Height
// run the same split first and then measure the result.
constexpr int32_t kNoWrap = 10000000;
constexpr uint16_t kCR = 13, kLF = 10, kSpace = 32;

}  // namespace text_layout_detail

void Text_SplitLines(CFontLW* font, char* text, int32_t maxWidth, TStringList& list) {
    using namespace text_layout_detail;
    const int32_t M = maxWidth < 0 ? kNoWrap : maxWidth;
    list.Clear();
    const int32_t n = text != nullptr ? Text_ConvertHashNewlines(text) : 0;
    // The extra unit holds the final terminator. The buffer gets its full size before its pointer
    // is taken, because growing it later would leave buf dangling.
    list.m_buffer.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    if (n < 1) return;
    uint16_t* buf = list.m_buffer.data();
    const char* p = text;
    for (int32_t k = 0; k < n; ++k) buf[k] = UTF8_DecodeChar(&p);
    buf[n] = 0;
    auto add = [&](int32_t start, int32_t end) {
        list.m_lines.push_back(static_cast<uint32_t>(start));
        // The end index is at most n, which the extra unit covers. Writing the zero destroys the
        // break unit, so callers look at it beforehand.
        buf[end] = 0;
    };
    int32_t i = 0;
    while (i < n) {
        if (M == kNoWrap) {
            int32_t e = i;
            while (e < n && buf[e] != kLF && buf[e] != kCR) ++e;
            int32_t next = e + 1;
            // A mixed pair counts as one break, while two LFs in a row count as two and leave an
            // empty line between them.
            if (e + 1 < n && ((buf[e] == kCR && buf[e + 1] == kLF) || (buf[e] == kLF && buf[e + 1] == kCR)))
                next = e + 2;
            add(i, e);
            i = next;
            continue;
        }
        // Leading spaces are left out of the measured width but stay in the line, since its start
        // remains i.
        int32_t j = i;
        while (j < n && buf[j] == kSpace) ++j;
        int32_t k = j;
        if (j < n && M >= 1) {
            int64_t w = 0;
            while (true) {
                if (buf[k] == kCR) break;
                w += font != nullptr ? font->GlyphAdvance(buf[k]) : 0;
                ++k;
                if (k >= n || w >= M) break;
            }
            // The unit that crossed the limit moves to the next line.
            if (w > M) --k;
        }
        int32_t e = k;
        if (e < n && buf[e] == kCR) {
            add(i, e);
            i = e + 1;
            continue;
        }
        if (e == i) break;   // not even one unit fits: the rest yields no lines
        if (e < n && buf[e] != kSpace) {
            // Back to the last space before the cut.
            while (e > i) {
                --e;
                if (buf[e] == kSpace) break;
            }
        }
        // Trailing spaces are trimmed, and a stretch of nothing but spaces adds no line.
        if (e > i) {
            while (e > i && buf[e - 1] == kSpace) --e;
            if (e > i) add(i, e);
        } else {
            // No space to break at: the word stays whole.
            while (buf[e] != kSpace && buf[e] != 0) ++e;
            if (e > i) add(i, e);
        }
        // Steps over the unit that ended the line, which also guarantees progress when no line was
        // added.
        i = e + 1;
    }
}

int32_t Text_Width(CFontLW* font, char* text, int32_t /*separation*/, int32_t maxWidth) {
    TStringList lines;
    Text_SplitLines(font, text, maxWidth, lines);
    int32_t widest = 0;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        if (font != nullptr) widest = std::max(widest, font->TextWidth(lines.Line(i)));
    }
    return widest;
}

int32_t Text_Height(CFontLW* font, char* text, int32_t separation, int32_t maxWidth) {
    TStringList lines;
    Text_SplitLines(font, text, maxWidth, lines);
    const int32_t lineHeight = font != nullptr ? font->LineHeight() : 0;
    const int32_t s = separation < 0 ? lineHeight : separation;
    // Without this test an empty text would report a negative separation plus a line height. Three
    // lines at separation 20 and line height 16 give 2 x 20 + 16 = 56.
    if (lines.Count() == 0) return 0;
    // A separation from a script can be any integer: compute wide, answer 32 bits.
    return static_cast<int32_t>(static_cast<int64_t>(lines.Count() - 1) * s + lineHeight);
}

int64_t UTF16_Length(const uint16_t* text) {
    int64_t n = 0;
    if (text != nullptr)
        while (text[n] != 0) ++n;
    return n;
}
