// The render-state cache: wanted and applied copies, dirty sets, the stack.
#include "graphics/render_state.h"

#include <cstring>

#include "base/console.h"
#include "data/buffer.h"

// Setters change only the wanted copy and the dirty bits. Flush then hands the dirty states to
// ApplyRenderStateGL and ApplySamplerStateGL and records them as applied, so a change reaches GL
// only once Flush has run. Push and Pop work on the wanted copy too. Reset fills both copies with
// the defaults and marks every state dirty.
GLStateMirror g_GLStateMirror;
RenderSideState g_RenderSideState;

uint64_t RenderStateManager::s_renderDirty = 0;
// A sampler state has the index stage * SAMPLER_STATES_PER_STAGE + state, and the set spans two
// words: index 65 is bit 1 of the second word.
uint64_t RenderStateManager::s_samplerDirty[2] = {0, 0};
uint32_t RenderStateManager::s_appliedRender[RENDER_STATE_COUNT] = {};
uint32_t RenderStateManager::s_appliedSampler[SAMPLER_STATE_COUNT] = {};
uint32_t RenderStateManager::s_wantedRender[RENDER_STATE_COUNT] = {};
uint32_t RenderStateManager::s_wantedSampler[SAMPLER_STATE_COUNT] = {};
// An entry holds the wanted render and sampler values only; g_RenderSideState is not saved with
// them.
RenderStateManager::Entry RenderStateManager::s_stack[GPU_STATE_STACK_DEPTH] = {};
int32_t RenderStateManager::s_depth = 0;

namespace render_state_detail {

// One bit for each render state. RENDER_STATE_COUNT must stay below 64, since shifting a 64-bit
// value by 64 is undefined.
constexpr uint64_t kAllRender = (uint64_t{1} << RENDER_STATE_COUNT) - 1;

// Defaults after Reset; state 0 is left as it is.
constexpr uint32_t kRenderDefaults[RENDER_STATE_COUNT] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4,            // 0..9
    0, 5, 1, 0, 0, 0, 1, 0x00000000u, 0x3F800000u, 0,   // 10..19 (17 0.0f, 18 1.0f)
    0, 0, 0, 3, 15, 0, 1, 1, 1, 8,          // 20..29
    0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 5, 6};  // 30..35

constexpr uint32_t kSamplerDefaults[SAMPLER_STATES_PER_STAGE] = {
    1, 1, 0, 0, 1, 0x00000000u, 0x41800000u, 0x00000000u, 16, 2};   // 5 0.0f, 6 16.0f, 7 0.0f

bool SamplerBit(const uint64_t* set, int32_t i) { return (set[i >> 6] >> (i & 63)) & 1; }
void SetSamplerBit(uint64_t* set, int32_t i, bool on) {
    uint64_t bit = uint64_t{1} << (i & 63);
    if (on)
        set[i >> 6] |= bit;
    else
        set[i >> 6] &= ~bit;
}

}  // namespace render_state_detail

uint32_t g_SamplerParams[SAMPLER_STAGES][9] = {};
SamplerReapplyHook g_pSamplerReapplyHook = nullptr;

void RenderStateManager::Reset() {
    using namespace render_state_detail;
    // Both copies get the same value, so the dirty bits set below are what makes the next Flush
    // send the defaults.
    for (int32_t n = 1; n < RENDER_STATE_COUNT; ++n) s_wantedRender[n] = s_appliedRender[n] = kRenderDefaults[n];
    for (int32_t i = 0; i < SAMPLER_STATE_COUNT; ++i)
        s_wantedSampler[i] = s_appliedSampler[i] = kSamplerDefaults[i % SAMPLER_STATES_PER_STAGE];
    s_renderDirty = kAllRender;
    s_samplerDirty[0] = ~uint64_t{0};
    // Covers the states from index 64 up. The shift is valid only while SAMPLER_STATE_COUNT is at
    // least 64 and below 128.
    s_samplerDirty[1] = (uint64_t{1} << (SAMPLER_STATE_COUNT - 64)) - 1;
    // Entries still on the stack are dropped without being restored.
    s_depth = 0;

    RenderSideState& side = g_RenderSideState;
    for (int32_t st = 0; st < SAMPLER_STAGES; ++st) {
        side.interpolation[st] = true;
        side.repeat[st] = false;
    }
    side.perspective = true;
    side.depthTestWanted = true;
    side.fogEnabled = false;
    side.fogColour = 0;
    side.fogStart = 0.0f;
    side.fogEnd = 1.0f;
    // The mirror follows the applied copy, so the first flush after a reset
    // sends whole, default GL values (a blend function with both defaults).
    g_GLStateMirror = GLStateMirror{};
    g_GLStateMirror.blendSrc = 0x0302;    // GL_SRC_ALPHA
    g_GLStateMirror.blendDest = 0x0303;   // GL_ONE_MINUS_SRC_ALPHA
}

void RenderStateManager::SetRenderState(int32_t n, uint32_t value) {
    // A number out of range is ignored, and so is a value that is already wanted.
    if (n < 0 || n >= RENDER_STATE_COUNT || s_wantedRender[n] == value) return;
    s_wantedRender[n] = value;
    uint64_t bit = uint64_t{1} << n;
    // The comparison is with the applied value, not the last wanted one. With 1 applied, setting 2
    // marks the state; setting 1 again before a flush clears the mark, and nothing is sent.
    if (value != s_appliedRender[n])
        s_renderDirty |= bit;
    else
        s_renderDirty &= ~bit;
}

void RenderStateManager::SetSamplerState(int32_t stage, int32_t s, uint32_t value) {
    if (stage < 0 || stage >= SAMPLER_STAGES || s < 0 || s >= SAMPLER_STATES_PER_STAGE) return;
    int32_t i = stage * SAMPLER_STATES_PER_STAGE + s;
    if (s_wantedSampler[i] == value) return;
    s_wantedSampler[i] = value;
    render_state_detail::SetSamplerBit(s_samplerDirty, i, value != s_appliedSampler[i]);
}

// A pair of states set on every stage, for a pair known when compiled: the
// dirty bits are gathered in registers with constant shifts and written once
// (sixteen read-modify-writes of one word in memory would wait on each other).
template <int32_t First>
void RenderStateManager::SetSamplerPairAllStages(uint32_t value) {
    static_assert(First >= 0 && First + 1 < SAMPLER_STATES_PER_STAGE, "a pair within a stage");
    static_assert(SAMPLER_STATE_COUNT <= 128, "the dirty set is two words");
    using Bits = unsigned __int128;
    // mask collects the pair's bits on every stage, differ only those whose new value is not the
    // applied one.
    Bits mask = 0, differ = 0;
#pragma GCC unroll 8
    for (int32_t stage = 0; stage < SAMPLER_STAGES; ++stage) {
        const int32_t k = stage * SAMPLER_STATES_PER_STAGE + First;
        s_wantedSampler[k] = value;
        s_wantedSampler[k + 1] = value;
        mask |= Bits{3} << k;
        differ |= (Bits{value != s_appliedSampler[k]} | Bits{value != s_appliedSampler[k + 1]} << 1) << k;
    }
    // Bits outside the pair are kept, and the pair's own bits are replaced by differ, so an old
    // mark goes away when the new value is already applied.
    const Bits dirty = ((Bits{s_samplerDirty[1]} << 64 | s_samplerDirty[0]) & ~mask) | differ;
    s_samplerDirty[0] = static_cast<uint64_t>(dirty);
    s_samplerDirty[1] = static_cast<uint64_t>(dirty >> 64);
}

// The template's body is in this file, so each pair used from other files has to be instantiated
// here; a new pair without such a line would fail to link.
template void RenderStateManager::SetSamplerPairAllStages<SS_MAGFILTER>(uint32_t);
template void RenderStateManager::SetSamplerPairAllStages<SS_ADDRESSU>(uint32_t);

uint32_t RenderStateManager::GetRenderState(int32_t n) {
    // Answers the wanted value, which GL may not have yet. A number out of range answers 0, the
    // same as a state that holds 0.
    return n < 0 || n >= RENDER_STATE_COUNT ? 0 : s_wantedRender[n];
}

uint32_t RenderStateManager::GetSamplerState(int32_t stage, int32_t s) {
    if (stage < 0 || stage >= SAMPLER_STAGES || s < 0 || s >= SAMPLER_STATES_PER_STAGE) return 0;
    return s_wantedSampler[stage * SAMPLER_STATES_PER_STAGE + s];
}

// Floats are kept as their bit patterns, so changes are found by comparing bits: -0.0f counts as
// different from 0.0f.
void RenderStateManager::SetRenderStateFloat(int32_t n, float value) { SetRenderState(n, FloatBits(value)); }
float RenderStateManager::GetRenderStateFloat(int32_t n) { return BitsFloat(GetRenderState(n)); }

void RenderStateManager::Push() {
    // On a full stack the message is printed and nothing is saved; the depth does not change.
    if (s_depth >= GPU_STATE_STACK_DEPTH) {
        g_pDebugConsole->Output("GPU state stack has run out of space\n");
        return;
    }
    Entry& e = s_stack[s_depth++];
    // Saving the wanted copy keeps changes that have not been flushed yet, and needs no work in
    // GL.
    std::memcpy(e.render, s_wantedRender, sizeof(e.render));
    std::memcpy(e.sampler, s_wantedSampler, sizeof(e.sampler));
}

void RenderStateManager::Pop() {
    if (s_depth > 0)
        --s_depth;
    else
        g_pDebugConsole->Output("Attempting to drop below bottom of GPU state stack\n");
    const Entry& e = s_stack[s_depth];
    // Restoring goes through the setters, which keep the dirty bits right: values equal to the
    // applied ones are not sent again, and GL changes only at the next Flush.
    for (int32_t n = 0; n < RENDER_STATE_COUNT; ++n) SetRenderState(n, e.render[n]);
    for (int32_t i = 0; i < SAMPLER_STATE_COUNT; ++i)
        SetSamplerState(i / SAMPLER_STATES_PER_STAGE, i % SAMPLER_STATES_PER_STAGE, e.sampler[i]);
}

void RenderStateManager::Flush() {
    using namespace render_state_detail;
    if (s_renderDirty != 0) {
        // States are sent in rising order of their numbers, all render states before the sampler
        // states, whatever order they were set in.
        for (int32_t n = 0; n < RENDER_STATE_COUNT; ++n) {
            if ((s_renderDirty >> n) & 1) {
                ApplyRenderStateGL(n, s_wantedRender[n]);
                // Recording the value as applied must go with sending it, since the setters decide
                // from this copy whether a later change has to be sent.
                s_appliedRender[n] = s_wantedRender[n];
            }
        }
        s_renderDirty = 0;
    }
    if ((s_samplerDirty[0] | s_samplerDirty[1]) != 0) {
        for (int32_t i = 0; i < SAMPLER_STATE_COUNT; ++i) {
            if (SamplerBit(s_samplerDirty, i)) {
                ApplySamplerStateGL(i / SAMPLER_STATES_PER_STAGE, i % SAMPLER_STATES_PER_STAGE, s_wantedSampler[i]);
                s_appliedSampler[i] = s_wantedSampler[i];
            }
        }
        s_samplerDirty[0] = s_samplerDirty[1] = 0;
    }
}

void RenderStateManager::ForceAll() {
    s_renderDirty = render_state_detail::kAllRender;
    // Only the first stage's samplers are forced. The other stages keep the marks they have, so
    // Flush sends them only if they were already dirty.
    s_samplerDirty[0] |= (uint64_t{1} << SAMPLER_STATES_PER_STAGE) - 1;
    Flush();
}

int32_t RenderStateManager::WriteStates(IBuffer* buffer) {
    if (buffer != nullptr) {
        uint8_t bytes[4 * (RENDER_STATE_COUNT - 1)];
        for (int32_t n = 1; n < RENDER_STATE_COUNT; ++n) {
            uint32_t v = s_wantedRender[n];
            // The low byte goes first on any machine: 0x11223344 is written as 44 33 22 11. State
            // 0 is left out, so state n starts at byte 4 * (n - 1).
            for (int32_t b = 0; b < 4; ++b) bytes[4 * (n - 1) + b] = static_cast<uint8_t>(v >> (8 * b));
        }
        buffer->WriteBlock(bytes, 4, RENDER_STATE_COUNT - 1);
    }
    // The count is the same with a null buffer, so a caller can ask for it without writing
    // anything.
    return RENDER_STATE_COUNT - 1;
}

bool RenderStateManager::AnyDirty() { return (s_renderDirty | s_samplerDirty[0] | s_samplerDirty[1]) != 0; }

bool RenderStateManager::IsRenderDirty(int32_t n) {
    return n >= 0 && n < RENDER_STATE_COUNT && ((s_renderDirty >> n) & 1);
}

bool RenderStateManager::IsSamplerDirty(int32_t stage, int32_t s) {
    if (stage < 0 || stage >= SAMPLER_STAGES || s < 0 || s >= SAMPLER_STATES_PER_STAGE) return false;
    return render_state_detail::SamplerBit(s_samplerDirty, stage * SAMPLER_STATES_PER_STAGE + s);
}

int32_t RenderStateManager::Depth() { return s_depth; }
