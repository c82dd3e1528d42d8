#include "graphics/light_state.h"

LightState g_LightState;

int32_t Light_Count() {
    int32_t dir = 0, point = 0;
    for (const GraphicsLight& l : g_LightState.lights) {
        if (!l.enabled) continue;
        if (l.type == 0) ++dir;
        if (l.type == 1) ++point;
    }
    return dir > point ? dir : point;
}
