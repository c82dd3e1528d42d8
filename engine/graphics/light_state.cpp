/*
 * Keeps two global tables of eight lights in step: the script-side record and the back-end table
 * that lighting is fed from. The Lights_ functions check the index, write the record and then pass
 * the values to the matching Light_ function, which writes the back-end table. Lights_Get answers
 * from the record alone, so it returns the range and vector as scripts gave them and not as the
 * back end adjusted them.
 */
#include "graphics/light_state.h"

#include <cmath>

LightState g_LightState;
LightRecord g_LightRecord;

namespace light_state_detail {

constexpr float kByte = 0.003921569f;

// Red sits in the lowest byte, so 0x000080FF gives about 1.0, 0.502, 0.0. The top byte is ignored
// and alpha is always 1, which Lights_Get uses as the sign that a colour was defined.
void Unpack(uint32_t colour, float out[4]) {
    out[0] = static_cast<float>(colour & 0xFF) * kByte;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) * kByte;
    out[2] = static_cast<float>((colour >> 16) & 0xFF) * kByte;
    out[3] = 1.0f;
}

// The unsigned cast turns a negative index into a huge one (-1 becomes 4294967295), so one
// comparison covers both ends.
bool IndexOk(int32_t index) { return static_cast<uint32_t>(index) < static_cast<uint32_t>(MAX_LIGHTS); }

}  // namespace light_state_detail

int32_t Light_Count() {
    int32_t dir = 0, point = 0;
    for (const GraphicsLight& l : g_LightState.lights) {
        if (!l.enabled) continue;
        if (l.type == 0) ++dir;
        if (l.type == 1) ++point;
    }
    return dir > point ? dir : point;
}

void Light_DefineAmbient(uint32_t colour) { light_state_detail::Unpack(colour, g_LightState.ambient); }

void Light_DefineDirection(int32_t index, uint32_t colour, float x, float y, float z) {
    // The mask wraps the index into the table: 9 writes light 1 and -1 writes light 7. It matches
    // MAX_LIGHTS only while that is 8.
    GraphicsLight& l = g_LightState.lights[index & 7];
    light_state_detail::Unpack(colour, l.colour);
    l.posRange[0] = x, l.posRange[1] = y, l.posRange[2] = z, l.posRange[3] = 1000000.0f;
    l.type = 0;
}

void Light_DefinePoint(int32_t index, uint32_t colour, float x, float y, float z, float range) {
    GraphicsLight& l = g_LightState.lights[index & 7];
    light_state_detail::Unpack(colour, l.colour);
    l.posRange[0] = x, l.posRange[1] = y, l.posRange[2] = z;
    // A zero or negative range becomes 0.001, so the back end holds a positive range; the record
    // keeps the value given.
    l.posRange[3] = range > 0.0f ? range : 0.001f;
    l.type = 1;
}

void Light_Enable(int32_t index, bool on) {
    // Set before the recount, so the totals include this change.
    g_LightState.lights[index & 7].enabled = on;
    int32_t dir = 0, point = 0;
    for (const GraphicsLight& l : g_LightState.lights) {
        if (!l.enabled) continue;
        (l.type == 0 ? dir : point) += 1;
    }
    g_LightState.directionalCount = dir;
    g_LightState.pointCount = point;
}

bool Lights_DefineAmbient(uint32_t colour) {
    g_LightRecord.ambient = colour;
    Light_DefineAmbient(colour);
    return true;
}

bool Lights_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour) {
    using namespace light_state_detail;
    if (!IndexOk(index)) return false;
    float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    float n[3] = {dx / len, dy / len, dz / len};
    LightRecord& r = g_LightRecord;
    // The record points towards the light, the back end away from it: an input of (0, 0, -2) is
    // recorded with z 1 and passed on with z -1.
    r.direction[index][0] = -n[0], r.direction[index][1] = -n[1], r.direction[index][2] = -n[2];
    r.direction[index][3] = 1.0f;
    for (float& v : r.posRange[index]) v = 0.0f;
    Unpack(colour, r.colour[index]);
    r.type[index] = 0;
    Light_DefineDirection(index, colour | 0xFF000000u, n[0], n[1], n[2]);
    return true;
}

bool Lights_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour) {
    using namespace light_state_detail;
    if (!IndexOk(index)) return false;
    LightRecord& r = g_LightRecord;
    // Clears the vector an earlier directional definition may have left in this slot.
    for (float& v : r.direction[index]) v = 0.0f;
    r.posRange[index][0] = x, r.posRange[index][1] = y, r.posRange[index][2] = z, r.posRange[index][3] = range;
    Unpack(colour, r.colour[index]);
    r.type[index] = 1;
    Light_DefinePoint(index, colour | 0xFF000000u, x, y, z, range);
    return true;
}

bool Lights_Enable(int32_t index, bool on) {
    if (!light_state_detail::IndexOk(index)) return false;
    g_LightRecord.enable[index] = on ? 1.0f : 0.0f;
    Light_Enable(index, on);
    return true;
}

bool Lights_Get(int32_t index, double out[7]) {
    if (!light_state_detail::IndexOk(index)) return false;
    const LightRecord& r = g_LightRecord;
    const float* v = r.type[index] == 0 ? r.direction[index] : r.posRange[index];
    out[0] = r.enable[index];
    out[1] = r.type[index];
    for (int i = 0; i < 4; ++i) out[2 + i] = v[i];
    auto byte = [](float f) { return static_cast<uint32_t>(f * 255.0f) & 0xFFu; };
    const float* c = r.colour[index];
    // Tells a light defined as black, which reads 0xFF000000, from one never defined, which reads
    // 0.
    bool defined = c[3] != 0.0f;
    uint32_t packed = byte(c[0]) | byte(c[1]) << 8 | byte(c[2]) << 16 | (defined ? 0xFF000000u : 0u);
    out[6] = static_cast<double>(packed);
    return true;
}
