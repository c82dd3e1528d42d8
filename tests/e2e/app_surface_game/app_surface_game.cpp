// The application-surface probe as a program of its own: the runner with the
// handlers of the app_surface fixture (fixtures/app_surface: one 64 x 64 room,
// one object), whose step and draw events play the application-surface cases
// (graphics_gl/app_surface_cases.h) one after another, three frames each,
// and then end the game. What the events read, and whether the window stood
// in for the surface and handed frames over, is written to the file named
// first on the command line, a line each:
//   read CASE FRAME K SIZE HASH MARK   the K-th read of the frame: its size,
//                                      its bytes' FNV-1a, and "up" / "down"
//                                      for a whole read with the red bar at
//                                      its top / bottom, "red" for a red
//                                      pixel, else "-"
//   frame CASE FRAME STOOD HANDOVERS   whether the window stood in for the
//                                      surface in the draw event (1 / 0) and
//                                      the frames handed over to it
// The window's own pixels are written by the runner's frame-hash hook. The
// rest of the command line is the runner's.
//
//   e2e_app_surface_game READS_FILE -game app_surface.ios [runner options]
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/graphics_backend.h"
#include "graphics/surfaces.h"
#include "graphics_gl/app_surface_cases.h"
#include "runner/app/frame_hashes.h"
#include "e2e/probe_main.h"
#include "world/game_api.h"

namespace app_surface_game {

using namespace app_surface_cases;

constexpr int kFrames = 3;  // frames each case plays

LWL_FUNC(game_end);

std::FILE* g_out = nullptr;
const std::vector<Case>& TheCases() {
    static const std::vector<Case> cases = Cases();
    return cases;
}

World g_world;
std::vector<Bytes> g_reads;
int g_step = -1;          // the step being played
bool g_stood = false;     // the window stood in during this step's draw
int32_t g_handOvers = 0;  // the back end's count when this step began

const char* Mark(const Bytes& b) {
    if (b.size() == 4) return b[0] == 255 && b[1] == 0 && b[2] == 0 ? "red" : "-";
    if (Upright(b)) return "up";
    if (RedAt(b, 5, kSize - 3) && !RedAt(b, 5, 2)) return "down";
    return "-";
}

// The record of the step played last.
void WriteStep() {
    if (g_out == nullptr || g_step < 0) return;
    const int c = g_step / kFrames, f = g_step % kFrames;
    for (size_t k = 0; k < g_reads.size(); ++k)
        std::fprintf(g_out, "read %d %d %zu %zu %016" PRIx64 " %s\n", c, f, k, g_reads[k].size(),
                     FrameHashes_Hash(g_reads[k].data(), g_reads[k].size()), Mark(g_reads[k]));
    std::fprintf(g_out, "frame %d %d %d %d\n", c, f, g_stood ? 1 : 0,
                 g_GraphicsBackEnd.windowHandOvers - g_handOvers);
    std::fflush(g_out);
    g_reads.clear();
}

const Case* Current() {
    const size_t c = static_cast<size_t>(g_step / kFrames);
    return g_step >= 0 && c < TheCases().size() ? &TheCases()[c] : nullptr;
}

void Run(const Event Case::*event) {
    const Case* c = Current();
    if (c != nullptr && c->*event) (c->*event)(g_world);
}

// The step: the last frame written, then the next case's frame set up as the
// in-process play sets it up (the surfaces it reads cleared, the application
// surface's texture kept), and the case's own step.
LWL_OBJECT_EVENT(obj_probe, Step, 0) {
    WriteStep();
    ++g_step;
    g_stood = false;
    g_handOvers = g_GraphicsBackEnd.windowHandOvers;
    ResetAfterFrame();
    if (Current() == nullptr) {
        game_end();
        return;
    }
    g_world.reads = &g_reads;
    for (int32_t* id : {&g_world.other, &g_world.beside}) {
        if (!GR_Surface_Exists(*id)) *id = GR_Surface_Create(kSize, kSize, -1);
        GR_Surface_SetTarget(0, *id);
        GR_DrawClear(0xFF000000u);
        GR_Surface_ResetTarget();
    }
    if (GR_Surface_Exists(g_ApplicationSurface)) g_world.appTexture = GR_Surface_GetTexture(g_ApplicationSurface);
    Run(&Case::step);
}

LWL_OBJECT_EVENT(obj_probe, Draw, 76) { Run(&Case::preDraw); }
LWL_OBJECT_EVENT(obj_probe, Draw, 0) {
    g_stood = g_stood || (g_ApplicationSurface >= 0 && GR_Surface_WindowStandsFor() == g_ApplicationSurface);
    Run(&Case::draw);
}
LWL_OBJECT_EVENT(obj_probe, Draw, 73) { Run(&Case::drawEnd); }
LWL_OBJECT_EVENT(obj_probe, Draw, 64) { Run(&Case::gui); }

}  // namespace app_surface_game

int main(int argc, char** argv) {
    return e2e_probe::RunWritingTo(argc, argv, "e2e_app_surface_game READS_FILE [runner options]", &app_surface_game::g_out);
}
