// Registration of the built-in function families in their fixed order.
#include "script/vm/builtin_families.h"

#include <cstring>
#include <vector>

#include "base/console.h"

namespace builtin_families_detail {

// Collects initialisers under fixed labels and runs them in the order of this array, whatever
// order the labels were filled in. Runner_AddBuiltinFamily files an initialiser at its label's
// index, and InitLWLFunctions walks the same indexes, then does nothing until g_registered is
// cleared. An initialiser added after that run is stored but waits for the next one.
constexpr const char* kLabels[] = {"HighScore", "Game",     "Math",    "Graphic",    "Action",
                                   "File",      "Resource", "Interaction", "3D",     "Particle",
                                   "Misc",      "DS",       "Sound",   "Physics",    "Gamepad",
                                   "Buffers",   "Networking", "Shaders", "Zoko", "Layer"};
constexpr int kLabelCount = sizeof kLabels / sizeof kLabels[0];
// The layer family registers last, after the "Zoko.." line, without a line of its own.
constexpr int kLoggedLabelCount = kLabelCount - 1;

std::vector<void (*)()> g_families[kLabelCount];
bool g_registered = false;

}  // namespace builtin_families_detail

bool Runner_AddBuiltinFamily(const char* label, void (*init)()) {
    using namespace builtin_families_detail;
    if (label == nullptr || init == nullptr) return false;
    for (int i = 0; i < kLabelCount; ++i) {
        if (std::strcmp(kLabels[i], label) == 0) {
            g_families[i].push_back(init);
            return true;
        }
    }
    return false;
}

void InitLWLFunctions() {
    using namespace builtin_families_detail;
    if (g_registered) return;
    // Set before the loop, so an initialiser that calls back into this function returns at once.
    g_registered = true;
    for (int i = 0; i < kLabelCount; ++i) {
        if (i < kLoggedLabelCount) g_pTraceConsole->Output("%s..", kLabels[i]);
        // An initialiser must not add to its own label here, since push_back can invalidate the
        // iterators of this loop.
        for (auto init : g_families[i]) init();
    }
    g_pTraceConsole->Output("Fini\n");
}

void Runner_ResetBuiltinRegistration() { builtin_families_detail::g_registered = false; }

void Runner_ClearBuiltinFamilies() {
    using namespace builtin_families_detail;
    for (auto& f : g_families) f.clear();
    g_registered = false;
}
