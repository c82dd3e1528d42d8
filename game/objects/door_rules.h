// The six door kinds share one step: a pass over their source kind (cameras,
// nodes, a lever or pipe connectors with the door's `num`) sets the lock, and
// the lock drives the three-frame animation and `solid`. A door that is to
// shut while the hero stands in it stays open until he is out.
#pragma once
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

namespace door_rules {

LWL_VAR(num);
LWL_VAR(lock);
LWL_VAR(check);
LWL_VAR(scan);
LWL_VAR(active);
LWL_VAR(index);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(image_angle);
LWL_VAR(solid);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(fx_volume);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(place_meeting);

enum class Rule { Camera, Active, Check, Red };

inline void PlayDoor() {
    lwl::Globals global;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_door, 1, false, "snd_door");
}

// The source pass: every matching source overwrites the lock (the last wins).
inline void SourcePass(const char* where, lwl::Instance self, int32_t source, Rule rule) {
    game_objects::WithEach(where, self, source, [&](lwl::Instance src) {
        const bool same = src[num] == self[num];
        switch (rule) {
            case Rule::Camera:
                if (same && src[scan] == 1 && self[lock] == 0) {
                    self[lock] = 1;
                    PlayDoor();
                } else if (same && src[scan] == 0) {
                    self[lock] = 0;
                }
                break;
            case Rule::Active:
                if (same) self[lock] = src[active] == 1 ? 0 : 1;
                break;
            case Rule::Check:
                if (same) self[lock] = src[active] == self[check] ? 0 : 1;
                break;
            case Rule::Red:
                if (same) self[lock][lwl::Value(src[index]).int32()] = src[active] == 1 ? 0 : 1;
                break;
        }
        return true;
    });
}

inline void Step(const char* where, lwl::Instance self, int32_t source, Rule rule) {
    SourcePass(where, self, source, rule);
    const bool red = rule == Rule::Red;
    const lwl::Value sum = red ? self[lock][0] + self[lock][1] + self[lock][2] : lwl::Value(self[lock]);
    if (sum == 0 && self[image_index] < 2) {
        self[image_speed] = 1;
        self[solid] = 0;
        if (red) PlayDoor();
        return;
    }
    const bool locked = red ? sum > 0 : sum == 1;
    if (self[image_index] > 0 && locked) {
        // A door never shuts over the hero: it waits, open, until his box
        // is clear of it.
        if (!(self[solid] > 0.5) && place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5) {
            self[image_speed] = 0;
            return;
        }
        self[image_speed] = -1;
        self[solid] = 1;
        return;
    }
    self[image_speed] = 0;
}

// Sprite 130 at the door's own frame, tinted with the kind's colour.
inline void Draw(lwl::Instance self, double colour) {
    draw_sprite_ext(game_idx::spr_doors, -1, self[x], self[y], self[image_xscale], self[image_yscale],
                    self[image_angle], colour, 1);
}

}  // namespace door_rules
