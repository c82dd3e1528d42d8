#include "tree_growth.h"

LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(grow_scale);

namespace game_tree_growth {

void StartGrowth(lwl::Instance self, double scale) {
    self[image_xscale] = scale;
    self[image_yscale] = scale;
    self[grow_scale] = scale;
}

// The sum goes on from its double-precision value while the scale still
// holds it: the instance keeps its scale in single precision, and 57
// single-precision sums from 0.05 end just under 1 and would grow a step too
// many (to 1.0166664). A scale set from outside is grown from.
void Grow(lwl::Instance self) {
    if (self[image_yscale] < 1) {
        const double kept = lwl::Value(self[grow_scale]).real();
        const double scale = lwl::Value(self[image_yscale]).real();
        const double base = static_cast<float>(kept) == static_cast<float>(scale) ? kept : scale;
        self[grow_scale] = base + 0.0166666666666667;
        self[image_yscale] = self[grow_scale];
    }
    self[image_xscale] = self[image_yscale];
}

}  // namespace game_tree_growth
