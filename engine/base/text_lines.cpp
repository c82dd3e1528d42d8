// '#' line breaks and the line split of the CSV loader.
#include "base/text_lines.h"

#include <cstring>

#include "base/utf8.h"

// Weak, so that the runner may own the definition instead.
uint8_t g_NewFormat = 0;

int32_t Text_ConvertHashNewlines(char* text) {
    if (text == nullptr) return 0;
    if (g_NewFormat) return UTF8_Length(text);
    const char* in = text;
    char* out = text;
    int32_t count = 0;
    uint16_t previous = 0;
    while (*in) {
        const char* start = in;
        uint16_t c = UTF8_DecodeChar(&in);
        if (c == '#') {
            if (previous == '\\') {
                // The backslash already written becomes the '#'.
                out[-1] = '#';
            } else {
                *out++ = '\r';
                ++count;
            }
        } else {
            // Copy the character's own bytes: re-encoding a character cut
            // short by the terminator could take more bytes than it had.
            while (start < in) *out++ = *start++;
            ++count;
        }
        previous = c;
    }
    *out = '\0';
    return count;
}

int32_t Text_CountLineBreaks(const char* text, int32_t length) {
    if (text == nullptr) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == '\r') ++count;
        else if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++count;
    }
    return count;
}

int32_t Text_CountLineBreaks(const char* text) {
    return text ? Text_CountLineBreaks(text, static_cast<int32_t>(std::strlen(text))) : 0;
}

int32_t Text_SplitLines(char* text, int32_t length, char** lines, int32_t tableSize) {
    if (text == nullptr || lines == nullptr || tableSize <= 0) return 0;
    for (int32_t i = 0; i < tableSize; ++i) lines[i] = nullptr;
    int32_t line = 0;
    for (int32_t i = 0; i < length && line < tableSize; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            text[i] = '\0';
            if (c == '\r' && i + 1 < length && text[i + 1] == '\n') text[++i] = '\0';
            ++line;
        } else if (lines[line] == nullptr) {
            lines[line] = &text[i];
        }
    }
    // A final line without a line break counts when it has characters.
    if (line < tableSize && lines[line] != nullptr) ++line;
    return line;
}
