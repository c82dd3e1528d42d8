// Texts as lines: the old convention in which '#' stands for a line break,
// and the line-break count and in-place line split of the CSV loader.
#pragma once
#include <cstdint>

// Set while the loaded game data file is of the newer format (major version
// above 1): '#' is then an ordinary character. The general-chunk reader sets it.
extern uint8_t g_NewFormat;

// Converts the text in place: '#' becomes a carriage return (13), and a
// backslash followed by '#' becomes one '#'. With g_NewFormat set the text is
// left alone. Returns the number of UTF-8 characters of the result; 0 for null.
int32_t Text_ConvertHashNewlines(char* text);

// Line breaks of the first `length` bytes: each CR counts one, each LF one
// unless it directly follows a CR.
int32_t Text_CountLineBreaks(const char* text, int32_t length);
int32_t Text_CountLineBreaks(const char* text);

// Splits the first `length` bytes of text in place: every line-break byte
// becomes a terminator, and lines[i] points at the first character of line i
// (null for an empty line). At most tableSize entries are written; a final
// line without a line break gets an entry too when there is room. The caller
// makes sure text[length] is a terminator. Returns the number of lines
// started (those with a line break, plus a non-empty final line), never more
// than tableSize.
int32_t Text_SplitLines(char* text, int32_t length, char** lines, int32_t tableSize);
