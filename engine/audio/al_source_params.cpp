// A source's mixing parameters: distance attenuation, cone, Doppler shift and
// the panning gains per speaker position; the flat form and the sample
// conversion that sit beside them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/al_enums.h"
#include "audio/al_context.h"
#include "audio/al_mixer.h"
#include "audio/al_panning.h"

namespace {
// Works out how loud each speaker plays a source and at what pitch. ALu_CalcSourceParams brings
// the source into listener space, multiplies distance and cone factors into the gain, clamps it,
// shifts the pitch and hands the level to Pan, which spreads it over the speakers.
// ALu_CalcFlatParams goes straight to Pan with the source's current gain and writes into the
// source itself. Pan reads the device's panning table, so ALu_InitPanning has to run first.
// ALu_ConvertToFloat is independent of the rest and shares no state with it.
struct Vec3 {
    float x, y, z;
};
inline Vec3 Load(const float* v) { return {v[0], v[1], v[2]}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged instead of being divided by 0.
inline Vec3 Normalised(Vec3 v) {
    float len = Length(v);
    return len != 0.0f ? Vec3{v.x / len, v.y / len, v.z / len} : v;
}
// Into listener space: right, up, backward.
inline Vec3 ToListener(Vec3 w, Vec3 r, Vec3 u, Vec3 a) { return {Dot(w, r), Dot(w, u), -Dot(w, a)}; }

// R is the reference distance, M the maximum and F the rolloff. With R = 1 and F = 1, distance 4
// gives 1 / (1 + 3) = 0.25 in the inverse model; with M = 11, distance 6 gives 1 - 5 / 10 = 0.5 in
// the linear one. Settings that would make a divisor 0 answer 1.0, and the clamped forms check M
// >= R first because std::clamp needs ordered bounds. The linear forms fall below 0 when F is
// large enough; the caller's minimum gain catches that.
float Attenuation(int32_t model, float dist, float R, float M, float F) {
    switch (model) {
        case AL_INVERSE_DISTANCE:
            if (R > 0 && R + F * (dist - R) > 0) return R / (R + F * (dist - R));
            return 1.0f;
        case AL_INVERSE_DISTANCE_CLAMPED:
            if (R > 0 && M >= R) {
                float d = std::clamp(dist, R, M);
                if (R + F * (d - R) > 0) return R / (R + F * (d - R));
            }
            return 1.0f;
        case AL_LINEAR_DISTANCE:
            if (M != R) return 1.0f + F * (R - std::min(dist, M)) / (M - R);
            return 1.0f;
        case AL_LINEAR_DISTANCE_CLAMPED:
            if (M >= R) {
                float d = std::clamp(dist, R, M);
                if (M != R) return 1.0f + F * (R - std::min(d, M)) / (M - R);
            }
            return 1.0f;
        case AL_EXPONENT_DISTANCE:
            if (R > 0 && dist > 0) return static_cast<float>(std::pow(static_cast<double>(dist / R), -static_cast<double>(F)));
            return 1.0f;
        case AL_EXPONENT_DISTANCE_CLAMPED:
            if (M >= R) {
                float d = std::clamp(dist, R, M);
                if (R > 0 && d > 0) return static_cast<float>(std::pow(static_cast<double>(d / R), -static_cast<double>(F)));
            }
            return 1.0f;
        default:
            return 1.0f;
    }
}

// Spreads level L over the speaker positions: the row of the direction for
// the directional part, an equal share of the rest on every speaker.
void Pan(const ALCdevice_struct* device, Vec3 p, float L, float* gains) {
    const int32_t n = std::clamp(device->speakerCount, 0, 8);
    const int32_t row = ALu_PanningIndex(p.x, p.z);
    const float dg = std::sqrt(p.x * p.x + p.z * p.z);
    // am is the even share. A source straight above has dg = 0, so each of n speakers gets L /
    // sqrt(n), which keeps the summed power at L squared.
    const float am = n > 0 ? (1.0f - dg) / std::sqrt(static_cast<float>(n)) : 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        // The table is indexed by speaker channel, the gains by speaker position; speakerOrder
        // translates between them.
        const int32_t channel = std::clamp(device->speakerOrder[k], 0, ALU_SPEAKER_CHANNELS - 1);
        gains[k] = (device->panning[row][channel] * dg + am) * L;
    }
}
}  // namespace

void ALu_CalcSourceParams(const ALsource* source, const ALCcontext* context, const ALCdevice_struct* device,
                          ALsourceParams* out, float gain) {
    const float DF = source->dopplerFactor * context->dopplerFactor;
    const float DV = context->dopplerVelocity;
    const float SS = context->speedOfSound;
    Vec3 P = Load(source->position), V = Load(source->velocity), D = Load(source->direction);
    Vec3 LV = Load(context->listenerVelocity);
    if (source->relative) {
        LV = {0, 0, 0};
    } else {
        // Builds the listener's axes. With the listener facing (0, 0, -1) and up at (0, 1, 0), r
        // becomes (1, 0, 0), and a point ahead keeps a negative z, which ALu_PanningIndex reads as
        // ahead.
        const Vec3 a = Normalised(Load(context->listenerAt));
        const Vec3 u = Normalised(Load(context->listenerUp));
        const Vec3 r = Normalised(Cross(a, u));
        const Vec3 lp = Load(context->listenerPosition);
        // Positions are moved to the listener before they are turned; velocities and directions
        // are only turned, as they have no origin.
        P = {P.x - lp.x, P.y - lp.y, P.z - lp.z};
        P = ToListener(P, r, u, a);
        V = ToListener(V, r, u, a);
        D = ToListener(D, r, u, a);
        LV = ToListener(LV, r, u, a);
    }
    const float dist = Length(P);
    // S points from the source to the listener, so a positive speed along it means a source coming
    // closer or a listener moving away.
    const Vec3 S = Normalised(Vec3{-P.x, -P.y, -P.z});
    D = Normalised(D);

    const float R = source->referenceDistance, M = source->maxDistance, F = source->rolloffFactor;
    const float a = Attenuation(source->distanceModel, dist, R, M, F);

    const float angle = std::acos(Dot(D, S)) * 57.295776f;
    const float inner = source->coneInnerAngle, outer = source->coneOuterAngle;
    float c = 1.0f;
    if (inner <= angle && angle <= outer) {
        // Between the two angles the factor moves linearly from 1 to the outer gain. Inner 60,
        // outer 120, outer gain 0.5 and angle 90 give 1 - 0.5 * 30 / 60 = 0.75.
        c = 1.0f + (source->coneOuterGain - 1.0f) * (angle - inner) / (outer - inner);
    } else if (angle > outer) {
        c = source->coneOuterGain;
    }

    float x = a * gain * c;
    // The minimum is applied last, so it wins when it is above the maximum. The listener gain
    // comes after both and is not clamped.
    x = std::min(x, source->maxGain);
    x = std::max(x, source->minGain);
    const float L = x * context->listenerGain;

    std::memset(out->gains, 0, sizeof out->gains);
    if (source->unpanned) {
        // An unpanned source has the same level on each speaker and plays at pitch 1.0, whatever
        // its own pitch; distance, cone and gain limits still count in L.
        out->pitch = 1.0f;
        const int32_t n = std::clamp(device->speakerCount, 0, 8);
        for (int32_t k = 0; k < n; ++k) out->gains[k] = L;
        return;
    }

    if (DF != 0.0f) {
        // Speeds are held one unit inside the limit. With a positive DF the divisor below then
        // stays at DF or more instead of reaching 0.
        const float limit = SS * DV / DF;
        float vs = Dot(V, S), vl = Dot(LV, S);
        if (vs >= limit) vs = limit - 1; else if (vs <= -limit) vs = 1 - limit;
        if (vl >= limit) vl = limit - 1; else if (vl <= -limit) vl = 1 - limit;
        // With SS * DV = 343 and DF = 1, a source approaching at 34.3 gives 343 / 308.7, about
        // 1.11 times its pitch.
        out->pitch = source->pitch * (SS * DV - DF * vl) / (SS * DV - DF * vs);
    } else {
        out->pitch = source->pitch;
    }

    // Inside the reference distance P stays shorter than 1, so Pan blends towards an even spread
    // as the source comes close. With R = 10 and a source 5 to the right in stereo, the right side
    // gets 0.5 + 0.354 and the left 0.354 of L.
    const float len = std::max(R, dist);
    if (len > 0) P = {P.x / len, P.y / len, P.z / len};
    Pan(device, P, L, out->gains);
}

float ALu_CalcFlatParams(ALsource* source, const ALCcontext* context, const ALCdevice_struct* device) {
    source->params.pitch = source->pitch;
    float L = std::min(source->currentGain, source->maxGain);
    L = std::max(L, source->minGain) * context->listenerGain;
    // The position is used as stored, without the listener's place or facing. At (0, 0, 0) it
    // stays zero and Pan spreads the level evenly.
    const Vec3 P = Normalised(Load(source->position));
    Pan(device, P, L, source->params.gains);
    return L;
}

void ALu_ConvertToFloat(float* out, const void* samples, int32_t bytesPerSample, int32_t count) {
    if (!out || !samples || count < 1) return;
    switch (bytesPerSample) {
        case 1: {
            const auto* in = static_cast<const uint8_t*>(samples);
            for (int32_t i = 0; i < count; ++i) {
                // Unsigned samples have their centre at 128: 0 becomes -1.0, 128 becomes 0 and 255
                // becomes 1.0. There is one more step below the centre than above, hence the two
                // divisors.
                const int32_t v = static_cast<int32_t>(in[i]) - 128;
                out[i] = v < 0 ? static_cast<float>(v) / 128.0f : static_cast<float>(v) / 127.0f;
            }
            break;
        }
        case 2: {
            const auto* in = static_cast<const int16_t*>(samples);
            for (int32_t i = 0; i < count; ++i)
                out[i] = in[i] < 0 ? static_cast<float>(in[i]) / 32768.0f : static_cast<float>(in[i]) / 32767.0f;
            break;
        }
        // Four-byte samples are already floats and are copied bit for bit.
        case 4: std::memcpy(out, samples, static_cast<size_t>(count) * 4); break;
        case 8: {
            const auto* in = static_cast<const double*>(samples);
            for (int32_t i = 0; i < count; ++i) out[i] = static_cast<float>(in[i]);
            break;
        }
        // Other sample sizes leave out unwritten.
        default: break;
    }
}
