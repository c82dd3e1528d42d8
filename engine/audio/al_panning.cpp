// Speaker setup and the constant-power panning table.
#include "audio/al_panning.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/al_device.h"
#include "audio/al_enums.h"
#include "base/console.h"

namespace {
// Turns a device's output format into a table that tells, for each of 512 directions around the
// listener, how strongly each speaker channel plays. ALu_InitPanning picks the built-in layout of
// the format, lets ALu_ParseLayout move speakers by a text option, then fills each row from the
// two neighbouring speakers around its direction. RowAngle (row to angle) and ALu_PanningIndex
// (position to row) mirror each other, so a change to one needs the matching change in the other.
// An option source has to be installed before ALu_InitPanning runs to affect that table.
constexpr float kDegToRad = 0.017453292f;
constexpr float kPi = 3.14159265358979f;

const char* DefaultOption(const char*, const char* defaultValue) { return defaultValue; }
ALuOptionLookup s_optionLookup = &DefaultOption;

struct SpeakerName {
    const char* shortName;
    const char* longName;
    int32_t channel;
};
// The low-frequency channel 3 has no name here, so a layout option cannot move it.
constexpr SpeakerName kSpeakerNames[] = {
    {"fl", "front-left", 0}, {"fr", "front-right", 1}, {"fc", "front-center", 2}, {"bl", "back-left", 4},
    {"br", "back-right", 5}, {"bc", "back-center", 6}, {"sl", "side-left", 7},    {"sr", "side-right", 8},
};

int32_t SpeakerChannel(const char* name) {
    for (const SpeakerName& s : kSpeakerNames)
        if (std::strcmp(name, s.shortName) == 0 || std::strcmp(name, s.longName) == 0) return s.channel;
    return -1;
}

// One "name = angle" item of the layout text.
void ApplyItem(const char* optionName, const char* item, float* angles, const int32_t* order, int32_t count) {
    const char* eq = std::strchr(item, '=');
    // An item without '=' or with nothing before it is dropped without a message.
    if (!eq || eq == item) return;
    char name[256];
    // Blanks before '=' are trimmed so that "fl = -60" still matches "fl". The length fits into
    // name because the item comes from a text of at most 255 characters.
    size_t len = static_cast<size_t>(eq - item);
    while (len > 0 && item[len - 1] == ' ') --len;
    std::memcpy(name, item, len);
    name[len] = '\0';
    int32_t channel = SpeakerChannel(name);
    if (channel < 0) {
        g_pDebugConsole->Output("Unknown speaker for %s: \"%s\"\n", optionName, name);
        return;
    }
    int32_t position = -1;
    for (int32_t i = 0; i < count; ++i)
        if (order[i] == channel) position = i;
    // A known speaker that the current layout lacks, such as fc in stereo, is passed over
    // silently, so one option text can serve several formats.
    if (position < 0) return;
    long angle = std::strtol(eq + 1, nullptr, 10);  // skips leading blanks
    if (angle < -180 || angle > 180) {
        g_pDebugConsole->Output("Invalid angle for speaker \"%s\": %ld\n", name, angle);
        return;
    }
    angles[position] = static_cast<float>(angle) * kDegToRad;
}
}  // namespace

void ALu_SetOptionLookup(ALuOptionLookup lookup) { s_optionLookup = lookup ? lookup : &DefaultOption; }

void ALu_ParseLayout(const char* optionName, float* angles, int32_t* order, int32_t count) {
    char text[256];
    const char* value = s_optionLookup(optionName, "");
    // strncpy writes no terminator when the option has 255 characters or more, hence the explicit
    // one below; longer text is cut there. A null answer from the lookup counts as empty.
    std::strncpy(text, value ? value : "", 255);
    text[255] = '\0';
    if (text[0] == '\0') return;

    char* p = text;
    while (*p) {
        char* end = std::strchr(p, ',');
        if (end) *end = '\0';
        ApplyItem(optionName, p, angles, order, count);
        if (!end) break;
        p = end + 1;
        while (*p == ' ' || *p == ',') ++p;
    }
    // Selection sort by angle, angle and channel together.
    for (int32_t i = 0; i < count; ++i) {
        // ALu_InitPanning looks for neighbours in ascending angle, so a moved speaker may have to
        // change place. Stereo with "fl=90, fr=-90" ends as angles -90, 90 with order 1, 0.
        int32_t smallest = i;
        for (int32_t j = i + 1; j < count; ++j)
            if (angles[j] < angles[smallest]) smallest = j;
        if (smallest != i) {
            float a = angles[i];
            angles[i] = angles[smallest];
            angles[smallest] = a;
            int32_t c = order[i];
            order[i] = order[smallest];
            order[smallest] = c;
        }
    }
}

namespace {
// order[i] is the channel standing at degrees[i]; entries from count on are not read.
struct Layout {
    int32_t count;
    int32_t order[8];
    float degrees[8];
};

// The layout of a format, or null for a format with none.
const Layout* LayoutOf(int32_t format) {
    static const Layout kMono = {1, {2}, {0}};
    static const Layout kStereo = {2, {0, 1}, {-90, 90}};
    static const Layout kQuad = {4, {4, 0, 1, 5}, {-135, -45, 45, 135}};
    static const Layout k51 = {5, {4, 0, 2, 1, 5}, {-110, -30, 0, 30, 110}};
    static const Layout k61 = {6, {7, 0, 2, 1, 8, 6}, {-90, -30, 0, 30, 90, 180}};
    static const Layout k71 = {8, {4, 7, 0, 2, 1, 8, 5, 3}, {-150, -90, -30, 0, 30, 90, 150, 0}};
    switch (format) {
        case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: return &kMono;
        case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32: return &kStereo;
        case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32: return &kQuad;
        case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32: return &k51;
        case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32: return &k61;
        case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32: return &k71;
        default: return nullptr;
    }
}

// Direction of a table row, radians: 0 ahead, positive to the right.
float RowAngle(int32_t p) {
    // Each 128 rows cover 90 degrees, and within them the tangent is p / (128 - p), the same scale
    // ALu_PanningIndex uses. Row 64 gives atan(64 / 64) = 45 degrees, row 320 gives 45 - 180 =
    // -135. The result runs from -pi to just below pi.
    if (p < 128) return std::atan(static_cast<float>(p) / static_cast<float>(128 - p));
    if (p < 256) return std::atan(static_cast<float>(p - 128) / static_cast<float>(256 - p)) + kPi / 2;
    if (p < 384) return std::atan(static_cast<float>(p - 256) / static_cast<float>(384 - p)) - kPi;
    return std::atan(static_cast<float>(p - 384) / static_cast<float>(512 - p)) - kPi / 2;
}
}  // namespace

void ALu_InitPanning(ALCdevice_struct* device) {
    std::memset(device->panning, 0, sizeof device->panning);
    const Layout* layout = LayoutOf(device->format);
    // A format without a layout ends with a zeroed table and keeps the previous speaker count and
    // order.
    if (!layout) return;

    float angles[8];
    device->speakerCount = layout->count;
    for (int32_t i = 0; i < layout->count; ++i) {
        device->speakerOrder[i] = layout->order[i];
        angles[i] = layout->degrees[i] * kDegToRad;
    }
    if (layout->count > 1) ALu_ParseLayout("layout", angles, device->speakerOrder, layout->count);

    // 7.1 pans over its first seven positions: the low-frequency column stays 0.
    const int32_t n = layout->count == 8 ? 7 : layout->count;
    const int32_t* order = device->speakerOrder;
    for (int32_t p = 0; p < ALU_PANNING_ROWS; ++p) {
        float* row = device->panning[p];
        if (device->speakerCount == 1) {
            // A single speaker takes the full signal from every direction, as there is no pair to
            // fade between.
            row[order[0]] = 1.0f;
            continue;
        }
        float theta = RowAngle(p);
        // The test is half-open, so two speakers at the same angle never form a pair and the
        // division below has no zero width.
        int32_t s = 0;
        while (s < n - 1 && !(angles[s] <= theta && theta < angles[s + 1])) ++s;
        if (s < n - 1) {
            // The gap between the two speakers is stretched to a quarter turn, so the squares of
            // both shares add up to 1. Straight ahead in stereo, alpha is 45 degrees and each side
            // gets about 0.707.
            float alpha = (kPi / 2) * (theta - angles[s]) / (angles[s + 1] - angles[s]);
            row[order[s]] = std::cos(alpha);
            row[order[s + 1]] = std::sin(alpha);
        } else {
            // The direction lies in the gap from the last speaker round to the first. The full
            // turn puts it beyond the last one: stereo row 256 goes from -180 to 180 degrees,
            // halfway across a gap of 180, so both sides get about 0.707.
            if (theta < angles[0]) theta += 2 * kPi;
            float alpha = (kPi / 2) * (theta - angles[n - 1]) / (angles[0] + 2 * kPi - angles[n - 1]);
            row[order[n - 1]] = std::cos(alpha);
            row[order[0]] = std::sin(alpha);
        }
    }
}

// Finds the row within one quarter from the share of |x|, then mirrors it to the back and to the
// left. x = -1, z = 1 gives 64, then 256 - 64 = 192, then 512 - 192 = 320. With x and z both 0 the
// answer is row 0.
int32_t ALu_PanningIndex(float x, float z) {
    float ax = std::fabs(x), az = std::fabs(z);
    float d = ax + az;
    int32_t k = d > 0 ? static_cast<int32_t>(128.0f * ax / d + 0.5f) : 0;
    if (z > 0) k = 256 - k;
    if (x < 0) k = 512 - k;
    // A direction barely left of straight ahead rounds to k = 0 and becomes 512, which the wrap
    // turns into row 0.
    return ((k % 512) + 512) % 512;
}
