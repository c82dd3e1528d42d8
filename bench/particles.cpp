// 100,000 live particles of one type (speed, direction, gravity, wiggles,
// size growth, a two-colour fade, three alphas, turning disks) updated and
// drawn each frame through the particle module, against a plain loop that
// updates the same particle records with the same arithmetic and streams
// the same six-vertex quads into one vertex buffer. GL is a table of no-op
// functions, so the drawing side measures the batch and its flushes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "base/colour.h"
#include "base/random.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/vertex_batch.h"
#include "motion/particle_draw.h"
#include "motion/particle_room_hooks.h"
#include "motion/particle_system.h"
#include "motion/particle_types.h"

namespace {

// Fills one particle system, then times two ways of moving and drawing it for a frame. The fixture
// puts no-op functions in the GL table, resets the modules, seeds the generator and creates the
// particles before the timed loop starts. One benchmark goes through the particle module and its
// vertex batch; the other copies the records and the type out of that module and runs PlainFrame
// on the copies. Both report particles processed, so their item rates compare directly.
constexpr int kParticles = 100000;

template <typename F>
struct NoopOf;
// Splits a function pointer type into result and arguments so that Call matches it exactly. A
// non-void entry returns a value-initialised R, such as zero or a null pointer.
template <typename R, typename... A>
struct NoopOf<R (*)(A...)> {
    static R Call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

void InstallNoopGL() {
#define ZIVUZO_GL_NOOP(name) g_GL.name = &NoopOf<decltype(g_GL.name)>::Call;
    ZIVUZO_GL_FUNCTIONS(ZIVUZO_GL_NOOP)
#undef ZIVUZO_GL_NOOP
}

// The type both sides simulate.
int32_t MakeType() {
    const int32_t t = ParticleType_Create();
    ParticleType_SetShape(t, 1);
    ParticleType_SetLife(t, 2000000000, 2000000000);   // nobody dies during the run
    ParticleType_SetSpeed(t, 0.5f, 3.0f, -0.001f, 0.5f);
    ParticleType_SetDirection(t, 0, 360, 0.5f, 10);
    ParticleType_SetGravity(t, 0.05f, 270);
    ParticleType_SetOrientation(t, 0, 360, 2, 0, false);
    ParticleType_SetSize(t, 0.2f, 0.5f, 0.0001f, 0);
    ParticleType_SetColor2(t, 0x0000FF, 0xFF8800);
    ParticleType_SetAlpha3(t, 1, 0.8f, 0);
    return t;
}

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Triangle wave between -1 and 1. With s = 1/6, k = 0 gives -1, k = 12 gives the peak 1, and k =
// 18 is folded from 3 back to 1, giving 0.
float Wave(int32_t k, float s) {
    float t = static_cast<float>(k) * s;
    if (t > 2) t = 4 - t;
    return t - 1;
}

// The reference: the same records and the same arithmetic in one loop,
// quads written into one buffer.
void PlainFrame(std::vector<CParticle>& list, const CParticleType& t, std::vector<Vertex>& out) {
    constexpr float k = 0.017453292f;
    // Writes through v are unchecked, so out must already hold six vertices for each particle in
    // the list.
    Vertex* v = out.data();
    for (CParticle& p : list) {
        p.age += 1;
        p.speed = std::max(p.speed + t.speedIncr, 0.0f);
        p.direction += t.dirIncr;
        p.orientation += t.angIncr;
        // Gravity is added as a vector, so the polar motion is turned into x and y; y grows
        // downward, hence the minus signs.
        const float d = p.direction * k, gd = t.gravDir * k;
        const float vx = std::cos(d) * p.speed + std::cos(gd) * t.gravAmount;
        const float vy = -std::sin(d) * p.speed - std::sin(gd) * t.gravAmount;
        const float a = std::atan2(vy, vx) * 57.295776f;
        // Turns the y-down angle back into a direction: a = 90 gives 270 and a = -90 gives 90. The
        // floor step keeps it within one turn.
        float dir = (a > 0 ? 360.0f : 0.0f) - a;
        p.direction = dir - 360.0f * std::floor(dir / 360.0f);
        p.speed = std::sqrt(vx * vx + vy * vy);
        // The wiggles bend this step only and are not stored in direction or speed; the seed
        // shifts the phase from particle to particle.
        const float angle = p.direction + Wave((3 * p.wiggleSeed + p.age) % 24, 0.16666667f) * t.dirWiggle;
        const float step = p.speed + Wave((4 * p.wiggleSeed + p.age) % 20, 0.2f) * t.speedWiggle;
        p.x += std::cos(angle * k) * step;
        p.y -= std::sin(angle * k) * step;
        p.size = std::max(p.size + t.sizeIncr, 0.0f);
        const float f = static_cast<float>(p.age) / static_cast<float>(p.life);
        p.colour = static_cast<int32_t>(Colour_Merge(static_cast<uint32_t>(t.colourPar[0]),
                                                     static_cast<uint32_t>(t.colourPar[1]), std::min(f, 1.0f)));
        // Alpha blends alpha1 to alpha2 over the first half of life, then on to alpha3: with 1,
        // 0.8 and 0, f = 0.25 gives 0.9 and f = 0.75 gives 0.4.
        const float f2 = 2 * f;
        p.alpha = f2 >= 1 ? (2 - f2) * t.alpha2 + (f2 - 1) * t.alpha3 : (1 - f2) * t.alpha1 + f2 * t.alpha2;
        // The quad.
        const float cx = std::trunc(p.x), cy = std::trunc(p.y);
        const float hx = 32 * t.xScale * p.size, hy = 32 * t.yScale * p.size;
        const float c = std::cos(p.orientation * k), s = std::sin(p.orientation * k);
        // Alpha fills the byte above the 24 colour bits, so 0.8 becomes 204; the clamp stops it
        // overflowing that byte.
        const uint32_t colour = (static_cast<uint32_t>(p.colour) & 0xFFFFFF) |
                                (static_cast<uint32_t>(std::clamp(static_cast<int>(p.alpha * 255), 0, 255)) << 24);
        const float dx[6] = {-hx, hx, hx, hx, -hx, -hx}, dy[6] = {-hy, -hy, hy, hy, hy, -hy};
        const float u[6] = {0, 1, 1, 1, 0, 0}, w[6] = {0, 0, 1, 1, 1, 0};
        for (int j = 0; j < 6; ++j) *v++ = Vertex{cx + c * dx[j] + s * dy[j], cy - s * dx[j] + c * dy[j], 0, colour, u[j], w[j]};
    }
}

class Particles : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        InstallNoopGL();
        RenderStateManager::Reset();
        ParticleRoomHooks_Reset();
        Particle_Init();
        Random_Seed(42);
        m_type = MakeType();
        m_system = ParticleSystem_Create(-1, true);
        Particles_Create(m_system, m_type, kParticles, 512, 384);
        ParticleSystem_Update(m_system);   // every particle past its birth
    }
    void TearDown(benchmark::State&) override {
        Particle_Init();
        ResetVerts();
        GL_ClearFunctions();
    }
    int32_t m_type = -1, m_system = -1;
};

BENCHMARK_F(Particles, UpdateAndDraw)(benchmark::State& state) {
    for (auto _ : state) {
        ParticleSystem_Update(m_system);
        ParticleSystem_DrawIt(m_system);
        // Flushed inside the timed loop, so vertices still waiting in the batch are paid for by
        // their own frame.
        FlushVerts();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

BENCHMARK_F(Particles, PlainLoopReference)(benchmark::State& state) {
    // Copied after SetUp's first update, so the reference starts from records already past their
    // birth and leaves the system's own list alone.
    std::vector<CParticle> list = ParticleSystem_Get(m_system)->particles;
    const CParticleType type = *ParticleType_Get(m_type);
    std::vector<Vertex> out(static_cast<size_t>(kParticles) * 6);
    for (auto _ : state) {
        PlainFrame(list, type, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

}  // namespace

BENCHMARK_MAIN();
