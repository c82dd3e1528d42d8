// The instance state changes that belong to the runner core: position,
// motion, alarms, image and path state. Physics and skeletons are not here
// yet: their hooks are least stand-ins.
#include <cmath>

#include "gamedata/options_chunk.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_pending_lists.h"
#include "world/instance_lists.h"
#include "world/instance_motion.h"

uint64_t EventPassNumber = 0;
uint32_t InstanceVariableCount = 2;

namespace instance_runner_detail {

constexpr double kDegToRad = 0.017453292;
constexpr double kRadToDeg = 57.295776;

// Snaps a value to the nearest integer when it lies within 0.0001 of it.
double Snap(double v) {
    double r = std::round(v);
    return std::fabs(v - r) < 0.0001 ? r : v;
}

// Without the tree, or for a kind the tree skips, a move only marks the box
// (the tree's own test, made here before the call: every move comes here).
void MarkDirty(CInstance* self) { CInstance_MarkMoved(self); }

}  // namespace instance_runner_detail

void Instance_RemovePendingActivation(CInstance* instance) {
    PendingActivations.Remove(instance);
    PendingObjectChanges.Remove(instance);
    // A deleted instance must not stay on the current room's lists.
    if (g_RunInstances != nullptr) g_RunInstances->UnlinkInstance(instance);
}

// ---- CInstance ----

void CInstance::SetPosition(float x, float y) { CInstance_MoveTo(this, x, y); }

void CInstance::RecomputeDirectionAndSpeed() const {
    using namespace instance_runner_detail;
    const double h = i_hspeed(), v = i_vspeed();
    double direction;
    if (h == 0.0) {
        direction = v > 0.0 ? 270.0 : (v < 0.0 ? 90.0 : 0.0);
    } else {
        double a = std::atan2(v, h) * kRadToDeg;
        direction = a > 0.0 ? 360.0 - a : -a;
    }
    direction = std::fmod(Snap(direction), 360.0);
    m_directionKept = static_cast<float>(direction);
    m_speedKept = static_cast<float>(Snap(std::sqrt(h * h + v * v)));
    Hot().m_polarStale = 0;
}

void CInstance::RecomputeSpeeds() {
    using namespace instance_runner_detail;
    const double d = i_direction() * kDegToRad;
    i_hspeed() = static_cast<float>(Snap(std::cos(d) * i_speed()));
    i_vspeed() = static_cast<float>(Snap(-std::sin(d) * i_speed()));
}

void CInstance::SetHspeed(float value) {
    if (value == i_hspeed()) return;
    i_hspeed() = value;
    Hot().m_polarStale = 1;
    instance_runner_detail::MarkDirty(this);
}

void CInstance::SetVspeed(float value) {
    if (value == i_vspeed()) return;
    i_vspeed() = value;
    Hot().m_polarStale = 1;
    instance_runner_detail::MarkDirty(this);
}

void CInstance::SetDirection(float degrees) {
    // Reduce with fmod first: adding or subtracting 360 in a loop never ends for
    // huge values (x - 360 == x). NaN and infinity become 0.
    double d = degrees;
    if (!std::isfinite(d)) {
        d = 0.0;
    } else {
        d = std::fmod(d, 360.0);
        if (d < 0.0) d += 360.0;
    }
    SettlePolar();  // the speed as it stands
    m_directionKept = static_cast<float>(std::fmod(d, 360.0));
    RecomputeSpeeds();
    instance_runner_detail::MarkDirty(this);
}

void CInstance::SetSpeed(float value) {
    if (value != i_speed()) {
        m_speedKept = value;
        RecomputeSpeeds();
    }
    instance_runner_detail::MarkDirty(this);
}

int32_t CInstance::GetTimer(uint32_t index) const { return index < INSTANCE_ALARM_COUNT ? i_timer[index] : -1; }

void CInstance::SetTimer(uint32_t index, int32_t value) {
    if (index < INSTANCE_ALARM_COUNT) i_timer[index] = value;
}

void CInstance::SetImageScaleX(float value) {
    if (value == i_imagescalex) return;
    i_imagescalex = value;
    instance_runner_detail::MarkDirty(this);
}

void CInstance::SetImageScaleY(float value) {
    if (value == i_imagescaley) return;
    i_imagescaley = value;
    instance_runner_detail::MarkDirty(this);
}

void CInstance::SetImageAngle(float value) {
    if (value == i_imageangle) return;
    i_imageangle = value;
    instance_runner_detail::MarkDirty(this);
}

void CInstance::SetMaskIndex(int32_t mask) {
    if (mask == i_maskindex) return;
    i_maskindex = mask;
    instance_runner_detail::MarkDirty(this);
}

void CInstance::SetPathPosition(float value) {
    i_pathposition = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    Hot().m_stepExtras = 1;
}

void CInstance::SetPathPositionPrevious(float value) {
    i_pathpositionprevious = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    Hot().m_stepExtras = 1;
}

void CInstance::SetPathSpeed(float value) { i_pathspeed = value; }
