// Instance motion: speed/direction against components, friction, gravity
// and the per-step move. All trigonometry is single precision so that the
// snapping below lands on the same whole numbers every time.
#include "world/instance_motion.h"

#include <bit>
#include <cmath>

#include "world/instance.h"
#include "world/instance_path.h"
#include "world/events.h"

// Keeps an instance's velocity in its two forms, speed with direction and hspeed with vspeed, and
// applies the forces that change it. CInstance_Compute_SpeedDirection goes from components to
// polar form and CInstance_SpeedToComponents goes back, so code that writes one form calls the
// matching one afterwards. Friction works on the polar form, gravity and added motion on the
// components. CInstance_MotionForces runs both forces and then the path step, before the inline
// move in CInstance_MotionStep.
float Motion_Snap(float v) {
    const float r = std::nearbyint(v);
    return std::fabs(v - r) < 0.0001f ? r : v;
}

float Motion_WrapDirection(float degrees) {
    double d = degrees;
    // A bounded wrap: the loops only run for values near the range; anything
    // else goes straight to the remainder, which gives the same result.
    if (std::isfinite(d) && std::fabs(d) < 3600.0) {
        while (d < 0.0) d += 360.0;
        while (d > 360.0) d -= 360.0;
    } else if (std::isfinite(d)) {
        d = std::fmod(d, 360.0);
        if (d < 0.0) d += 360.0;
    }
    // The loops leave exactly 360 alone, and this remainder turns it into 0. For example, -450
    // becomes -90, then 270, and stays 270 here.
    d = std::fmod(d, 360.0);
    return static_cast<float>(d);
}

void CInstance_Compute_SpeedDirection(CInstance* self) {
    const float h = self->i_hspeed(), v = self->i_vspeed();
    float direction;
    if (h != 0.0f) {
        // Room y grows downward while angles grow counterclockwise, so the sign is turned: h = 1,
        // v = 1 gives a = 45 and direction 315, and v = -1 gives 45.
        const float a = std::atan2(v, h) * MOTION_RAD_TO_DEG;
        direction = a > 0.0f ? 360.0f - a : -a;
    } else {
        direction = v > 0.0f ? 270.0f : (v < 0.0f ? 90.0f : 0.0f);
    }
    // Snapping can lift a direction just under 360 to 360 itself, so the remainder is taken after
    // it.
    self->SetPolarKept(static_cast<float>(std::fmod(static_cast<double>(Motion_Snap(direction)), 360.0)),
                       Motion_Snap(std::sqrt(h * h + v * v)));
    CInstance_MarkBoxStale(self);
}

void CInstance_SpeedToComponents(CInstance* self) {
    const float r = self->i_direction() * MOTION_DEG_TO_RAD;
    const float s = self->i_speed();
    // Single-precision cosine of 90 degrees is not quite 0. Snapping makes direction 90 with speed
    // 4 come out as exactly (0, -4).
    self->i_hspeed() = Motion_Snap(std::cos(r) * s);
    self->i_vspeed() = Motion_Snap(-(std::sin(r) * s));
}

void CInstance_AddMotion(CInstance* self, float direction, float speed) {
    const float r = direction * MOTION_DEG_TO_RAD;
    self->i_hspeed() += std::cos(r) * speed;
    self->i_vspeed() -= std::sin(r) * speed;
    CInstance_Compute_SpeedDirection(self);
}

void CInstance_ApplyFrictionAndGravity(CInstance* self) {
    const float f = self->i_friction;
    const float s = self->i_speed();
    if (f != 0.0f && s != 0.0f) {
        const float n = s > 0.0f ? s - f : s + f;
        // Friction that would carry the speed through 0 stops the instance instead of reversing
        // it: speed 0.5 with friction 1 gives -0.5, so the speed becomes 0. The direction is kept.
        if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f)) {
            self->SetPolarKept(self->i_direction(), 0.0f);
            self->i_hspeed() = 0.0f;
            self->i_vspeed() = 0.0f;
            CInstance_MarkBoxStale(self);
        } else if (n != s) {
            self->SetPolarKept(self->i_direction(), n);
            CInstance_SpeedToComponents(self);
            CInstance_MarkBoxStale(self);
        }
    }
    // Gravity comes after friction, so this step's pull is not reduced by this step's friction.
    const float g = self->i_gravity;
    if (g != 0.0f) {
        const float r = self->i_gravitydir * MOTION_DEG_TO_RAD;
        self->i_hspeed() += std::cos(r) * g;
        self->i_vspeed() -= std::sin(r) * g;
        CInstance_Compute_SpeedDirection(self);
    }
}

void CInstance_MotionForces(CInstance* self, uint64_t phaseStamp) {
    if (self->i_friction != 0.0f || self->i_gravity != 0.0f) CInstance_ApplyFrictionAndGravity(self);
    // The path step runs whatever the creation stamp is; the stamp, tested last, only holds back
    // the event.
    if (self->i_pathindex >= 0 && CInstance_AdvancePath(self) && self->m_creationPass() <= phaseStamp) {
        Perform_Event(self, self, MOTION_EVENT_OTHER, MOTION_EVENT_PATH_END);
    }
}
