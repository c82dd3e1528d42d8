// Timelines applied to a skeleton, and the animation state: tracks that play
// animations (looping or not), mixing from the previous animation of a track
// over the mix time, and the animation events passed on the way.
#include <algorithm>
#include <cmath>

#include "assets/skeleton/skeleton_pose.h"

namespace skel {
namespace skeleton_animation_detail {

// Index of the last key at or before t; -1 before the first.
[[gnu::always_inline]] inline int32_t KeyAt(const Timeline& tl, float t) {
    const std::vector<float>& times = tl.times;
    if (times.size() <= 4) {   // the common short timeline: a scan
        int32_t i = -1;
        while (static_cast<size_t>(i + 1) < times.size() && times[static_cast<size_t>(i + 1)] <= t) ++i;
        return i;
    }
    return static_cast<int32_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

// The curve's progress at x (0..1) for a cubic bezier from (0, 0) to (1, 1)
// through the control points (cx1, cy1) and (cx2, cy2): the curve parameter
// whose x is x, found by halving (x grows with it, the control x values
// being within 0..1), then its y.
float BezierAt(const float* c, float x) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    auto along = [](float s, float p1, float p2) {
        const float u = 1.0f - s;
        return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
    };
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (along(mid, c[0], c[2]) < x) lo = mid;
        else hi = mid;
    }
    return along(0.5f * (lo + hi), c[1], c[3]);
}

// Values at t, linear or along the key's curve between keys (held by a
// stepped key); false before the first key.
[[gnu::always_inline]] inline bool Sample(const Timeline& tl, float t, int32_t count, float out[4]) {
    const int32_t i = KeyAt(tl, t);
    if (i < 0) return false;
    const size_t k = static_cast<size_t>(i);
    const float* v0 = &tl.values[4 * k];
    if (k + 1 >= tl.times.size() || tl.stepped[k] == 1) {
        for (int32_t v = 0; v < count; ++v) out[v] = v0[v];
        return true;
    }
    const float* v1 = v0 + 4;
    const float span = tl.times[k + 1] - tl.times[k];
    float f = span > 0 ? (t - tl.times[k]) / span : 0.0f;
    if (tl.stepped[k] == 2 && 4 * k + 3 < tl.curves.size()) f = BezierAt(&tl.curves[4 * k], f);
    for (int32_t v = 0; v < count; ++v) out[v] = v0[v] + (v1[v] - v0[v]) * f;
    return true;
}

float Wrap(float t, float duration) {
    if (duration <= 0) return t;
    return t - std::floor(t / duration) * duration;
}

// Shortest signed turn from a to b in degrees.
float Turn(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace skeleton_animation_detail

void Animation_Apply(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha) {
    using namespace skeleton_animation_detail;
    const float t = loop ? Wrap(time, animation.duration) : std::min(time, animation.duration);
    for (const Timeline& tl : animation.timelines) {
        float v[4];
        switch (tl.kind) {
            case TIMELINE_ROTATE: {
                if (!Sample(tl, t, 1, v)) break;
                Bone& b = skeleton.bones[static_cast<size_t>(tl.target)];
                const float target = b.data->rotation + v[0];
                // A blend turns the short way round; a full weight just sets.
                b.rotation = alpha >= 1.0f ? target : b.rotation + Turn(b.rotation, target) * alpha;
                break;
            }
            case TIMELINE_TRANSLATE: {
                if (!Sample(tl, t, 2, v)) break;
                Bone& b = skeleton.bones[static_cast<size_t>(tl.target)];
                b.x += (b.data->x + v[0] - b.x) * alpha;
                b.y += (b.data->y + v[1] - b.y) * alpha;
                break;
            }
            case TIMELINE_SCALE: {
                if (!Sample(tl, t, 2, v)) break;
                Bone& b = skeleton.bones[static_cast<size_t>(tl.target)];
                b.scaleX += (b.data->scaleX * v[0] - b.scaleX) * alpha;
                b.scaleY += (b.data->scaleY * v[1] - b.scaleY) * alpha;
                break;
            }
            case TIMELINE_COLOR: {
                if (!Sample(tl, t, 4, v)) break;
                Slot& s = skeleton.slots[static_cast<size_t>(tl.target)];
                s.r += (v[0] - s.r) * alpha;
                s.g += (v[1] - s.g) * alpha;
                s.b += (v[2] - s.b) * alpha;
                s.a += (v[3] - s.a) * alpha;
                break;
            }
            case TIMELINE_ATTACHMENT: {
                const int32_t i = KeyAt(tl, t);
                if (i < 0 || alpha < 0.5f) break;
                Slot& s = skeleton.slots[static_cast<size_t>(tl.target)];
                const std::string& name = tl.keys[static_cast<size_t>(i)].name;
                s.attachment = name.empty() ? nullptr : skeleton.GetAttachment(tl.target, name);
                break;
            }
            case TIMELINE_DRAW_ORDER: {
                const int32_t i = KeyAt(tl, t);
                if (i < 0 || alpha < 0.5f) break;
                const std::vector<int32_t>& order = tl.keys[static_cast<size_t>(i)].drawOrder;
                for (size_t k = 0; k < skeleton.drawOrder.size(); ++k)
                    skeleton.drawOrder[k] = order.empty() ? static_cast<int32_t>(k) : order[k];
                break;
            }
            case TIMELINE_DEFORM: {
                const int32_t i = KeyAt(tl, t);
                if (i < 0 || tl.attachment == nullptr) break;
                Slot& s = skeleton.slots[static_cast<size_t>(tl.target)];
                if (s.attachment != tl.attachment) break;   // only the attachment it was made for
                const size_t k = static_cast<size_t>(i);
                const std::vector<float>& d0 = tl.keys[k].deform;
                const size_t n = d0.size();
                // The offsets between the two keys, along the key's curve.
                float f = 0.0f;
                const std::vector<float>* d1 = &d0;
                if (k + 1 < tl.keys.size() && tl.stepped[k] != 1) {
                    const float span = tl.times[k + 1] - tl.times[k];
                    f = span > 0 ? (t - tl.times[k]) / span : 0.0f;
                    if (tl.stepped[k] == 2 && 4 * k + 3 < tl.curves.size()) f = BezierAt(&tl.curves[4 * k], f);
                    d1 = &tl.keys[k + 1].deform;
                }
                if (s.deformAttachment != tl.attachment || s.deform.size() != n) {
                    s.deform.assign(n, 0.0f);
                    s.deformAttachment = tl.attachment;
                }
                for (size_t j = 0; j < n && j < d1->size(); ++j) {
                    const float target = d0[j] + ((*d1)[j] - d0[j]) * f;
                    s.deform[j] += (target - s.deform[j]) * alpha;
                }
                break;
            }
            case TIMELINE_EVENT:
                break;   // events are passed by the state's update
        }
    }
}

bool AnimationStateData::SetMixByNames(const std::string& from, const std::string& to, float seconds) {
    const Animation* a = data != nullptr ? data->FindAnimation(from) : nullptr;
    const Animation* b = data != nullptr ? data->FindAnimation(to) : nullptr;
    if (a == nullptr || b == nullptr) return false;
    mix[{a, b}] = seconds;
    return true;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
    auto it = mix.find({from, to});
    return it != mix.end() ? it->second : 0.0f;
}

TrackEntry* AnimationState::SetAnimation(int32_t track, const Animation* animation, bool loop) {
    if (track < 0 || track > 1000) return nullptr;
    if (static_cast<size_t>(track) >= tracks.size()) tracks.resize(static_cast<size_t>(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    std::unique_ptr<TrackEntry>& slot = tracks[static_cast<size_t>(track)];
    if (slot != nullptr && slot->animation != nullptr && m_mixData != nullptr) {
        const float mix = m_mixData->GetMix(slot->animation, animation);
        if (mix > 0) {
            // The animation being left keeps mixing out of whatever it was
            // still mixing from; a chain deeper than kMaxMixDepth drops its
            // oldest entry.
            TrackEntry* tail = slot.get();
            for (int depth = 1; tail->mixingFrom != nullptr; ++depth) {
                if (depth >= kMaxMixDepth) {
                    tail->mixingFrom.reset();
                    break;
                }
                tail = tail->mixingFrom.get();
            }
            entry->mixingFrom = std::move(slot);
            entry->mixDuration = mix;
        }
    }
    slot = std::move(entry);
    return slot.get();
}

void AnimationState::ClearTrack(int32_t track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks.size()) tracks[static_cast<size_t>(track)].reset();
}

TrackEntry* AnimationState::Current(int32_t track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks.size() ? tracks[static_cast<size_t>(track)].get()
                                                                     : nullptr;
}

void AnimationState::FireEvents(const TrackEntry& e, int32_t track, float from, float to) const {
    // Events between the last update and now; going backwards passes none.
    const Animation* anim = e.animation;
    if (anim == nullptr || !listener || !(to > from)) return;
    for (const Timeline& tl : anim->timelines) {
        if (tl.kind != TIMELINE_EVENT) continue;
        const float d = anim->duration;
        int64_t c0 = 0, c1 = 0;
        if (e.loop && d > 0) {
            c0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(std::max(from, 0.0f) / d)));
            c1 = static_cast<int64_t>(std::floor(to / d));
            if (c1 - c0 > 64) c0 = c1 - 64;   // a huge jump reports the last cycles only
        }
        for (int64_t c = c0; c <= c1; ++c)
            for (const Timeline::Key& k : tl.keys) {
                const float at = static_cast<float>(c) * d + k.time;
                if (!(from < at && at <= to)) continue;
                if (!e.loop && k.time > d) continue;
                FiredEvent ev;
                ev.track = track;
                ev.intValue = k.intValue;
                ev.floatValue = k.floatValue;
                ev.stringValue = k.stringValue;
                ev.hasString = k.hasString;
                const SkeletonData* data = m_mixData != nullptr ? m_mixData->data : nullptr;
                if (data != nullptr && k.eventIndex >= 0 && static_cast<size_t>(k.eventIndex) < data->events.size())
                    ev.data = &data->events[static_cast<size_t>(k.eventIndex)];
                listener(ev);
            }
    }
}

void AnimationState::Update(float delta) {
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        TrackEntry* e = tracks[ti].get();
        if (e == nullptr) continue;
        const int32_t track = static_cast<int32_t>(ti);
        const float from = e->lastTime, to = e->time + delta;
        e->time = to;
        e->lastTime = to;
        // The animations mixing out go on playing, and passing their events,
        // until the entry mixing in from them is fully in.
        for (TrackEntry* in = e; in->mixingFrom != nullptr;) {
            TrackEntry* out = in->mixingFrom.get();
            const float outFrom = out->lastTime < 0 ? out->time : out->lastTime;
            out->time += delta;
            out->lastTime = out->time;
            FireEvents(*out, track, outFrom, out->time);
            in->mixTime += delta;
            if (in->mixTime >= in->mixDuration) {
                in->mixingFrom.reset();
                break;
            }
            in = out;
        }
        FireEvents(*e, track, from, to);
    }
}

void AnimationState::ApplyEntry(const TrackEntry& e, Skeleton& skeleton, float alpha) const {
    if (e.animation == nullptr) return;
    if (e.mixingFrom != nullptr) {
        // The older animations first, each mixed into by the next.
        ApplyEntry(*e.mixingFrom, skeleton, 1.0f);
        const float in = e.mixDuration > 0 ? std::min(1.0f, e.mixTime / e.mixDuration) : 1.0f;
        alpha *= in;
    }
    Animation_Apply(*e.animation, skeleton, e.time, e.loop, alpha);
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& e : tracks)
        if (e != nullptr) ApplyEntry(*e, skeleton, 1.0f);
}

}  // namespace skel
