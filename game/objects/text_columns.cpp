/*
 * Lays out the help text in two passes over the same rows. The string is cut at the first "##" and
 * its first part split at "#" into rows; one pass measures the widest label, the next draws each
 * row against the column found. What follows "##" goes below, wrapped.
 */
#include "text_columns.h"

#include <algorithm>
#include <string>
#include <vector>

LWL_FUNC(draw_text_transformed);
LWL_FUNC(draw_text_ext_transformed);
LWL_FUNC(string_width);

namespace game_text {

namespace {

// Room between the widest label and the keys, before scaling.
constexpr double kColumnGap = 16;

struct Row {
    std::string label, keys;
};

std::vector<std::string> Split(const std::string& s, const std::string& by) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size()) out.push_back(s.substr(from, at - from));
    out.push_back(s.substr(from));
    return out;
}

// "Label:    keys" -> {"Label:", "keys"}; a line without a colon and a
// space after it is a label alone.
Row SplitRow(const std::string& line) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) return {line, ""};
    const size_t keys = line.find_first_not_of(' ', colon + 1);
    // The colon stays with the label. "Walk:   A" gives "Walk:" and "A"; spaces alone after the
    // colon give empty keys, which are then not drawn.
    return {line.substr(0, colon + 1), keys == std::string::npos ? "" : line.substr(keys)};
}

}  // namespace

double DrawControlColumns(double x, double y, const lwl::Value& text, double sep, double wrap, double scale) {
    const std::string all = text.text() != nullptr ? text.text() : "";
    const size_t para = all.find("##");
    std::vector<Row> rows;
    for (const std::string& line : Split(all.substr(0, para), "#")) rows.push_back(SplitRow(line));
    double widest = 0;
    for (const Row& r : rows) widest = std::max(widest, string_width(r.label.c_str()).real());
    const double keysX = x + (widest + kColumnGap) * scale;
    double lineY = y;
    for (const Row& r : rows) {
        draw_text_transformed(x, lineY, r.label.c_str(), scale, scale, 0);
        if (!r.keys.empty()) draw_text_transformed(keysX, lineY, r.keys.c_str(), scale, scale, 0);
        lineY += sep * scale;
    }
    // lineY already stands one line below the last row, so the extra step leaves a blank line:
    // with y 100, sep 20, scale 1 and two rows, the paragraph starts at 160.
    if (para != std::string::npos)
        draw_text_ext_transformed(x, lineY + sep * scale, all.substr(para + 2).c_str(), sep, wrap, scale, scale, 0);
    return keysX;
}

}  // namespace game_text
