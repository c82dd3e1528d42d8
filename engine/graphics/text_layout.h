// Text as lines: the number-sign line break, CR and LF, and word wrap at a
// maximum width measured in a font. Texts are writable zero-terminated UTF-8
// (the number-sign conversion works in place, so callers pass a copy); lines
// are zero-terminated runs of UTF-16 code units in one buffer the list owns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CFontLW;

class TStringList {
public:
    int32_t Count() const { return static_cast<int32_t>(m_lines.size()); }
    const uint16_t* Line(int32_t i) const { return m_buffer.data() + m_lines[static_cast<size_t>(i)]; }
    void Clear() {
        m_lines.clear();
        m_buffer.clear();
    }

private:
    friend void Text_SplitLines(CFontLW* font, char* text, int32_t maxWidth, TStringList& list);
    std::vector<uint16_t> m_buffer;
    std::vector<uint32_t> m_lines;   // start of each line in the buffer
};

// Splits text into lines; a maximum width below 0 means no wrapping, and
// then only CR, LF and their pairs break. With wrapping only CR breaks, at
// the last space before the width is crossed; a word wider than the width
// stays whole on its own line.
void Text_SplitLines(CFontLW* font, char* text, int32_t maxWidth, TStringList& list);

// Widest line, and (lines - 1) x separation + line height; a separation
// below 0 is the font's line height. Both 0 without lines.
int32_t Text_Width(CFontLW* font, char* text, int32_t separation, int32_t maxWidth);
int32_t Text_Height(CFontLW* font, char* text, int32_t separation, int32_t maxWidth);

// Number of 16-bit units before the terminating zero.
int64_t UTF16_Length(const uint16_t* text);
