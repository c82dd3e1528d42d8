// obj_species: one object kind for all 38 creatures and plants. Its creator
// sets `species` after the create event, so the create event gives defaults
// and arms alarms 2 (set-up: look, path, timers) and 8 (display name) for the
// next alarm phase. Alarms 0/1 run the patrol, 3/4 the Dragon's fire, 5/6
// the Electric Eel's shocks, 7 the Lava Serpent's retreat. The step events
// move, animate and react to the hero; the Spider kills.
#include <cmath>

#include "game/indices.h"
#include "../scripts/hero_kill.h"
#include "world/game_api.h"
#include "with_each.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(speed);
LWL_VAR(direction);
LWL_VAR(depth);
LWL_VAR(visible);
LWL_VAR(alarm);
LWL_VAR(sprite_index);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(image_xscale);
LWL_VAR(image_alpha);
LWL_VAR(image_angle);
LWL_VAR(path_scale);
LWL_VAR(path_index);
LWL_VAR(path_position);
LWL_VAR(path_speed);
LWL_VAR(vspeed);
LWL_VAR(room);
LWL_VAR(species);
LWL_VAR(name);
LWL_VAR(interactable);
LWL_VAR(walk);
LWL_VAR(fire);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(length);
LWL_VAR(frog);
LWL_VAR(rhino);
LWL_VAR(goto_path);
LWL_VAR(pt_puff);
LWL_VAR(em_puff);
LWL_VAR(pt_dust);
LWL_VAR(species_got);
LWL_VAR(str_species_name);
LWL_VAR(fx_volume);
LWL_VAR(equip);

LWL_FUNC(instance_create);
LWL_FUNC(instance_destroy);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_activate_object);
LWL_FUNC(instance_deactivate_object);
LWL_FUNC(distance_to_object);
LWL_FUNC(distance_to_point);
LWL_FUNC(point_distance);
LWL_FUNC(move_towards_point);
LWL_FUNC(place_meeting);
LWL_FUNC(path_start);
LWL_FUNC(choose);
LWL_FUNC(clamp);
LWL_FUNC_AS(random_, "random");
LWL_FUNC_AS(abs_, "abs");
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(draw_self);
LWL_FUNC(draw_line_width_colour);
LWL_FUNC(part_system_create);
LWL_FUNC(part_system_position);
LWL_FUNC(part_system_depth);
LWL_FUNC(part_system_destroy);
LWL_FUNC(part_type_create);
LWL_FUNC(part_type_sprite);
LWL_FUNC(part_type_size);
LWL_FUNC(part_type_alpha3);
LWL_FUNC(part_type_scale);
LWL_FUNC(part_type_speed);
LWL_FUNC(part_type_direction);
LWL_FUNC(part_type_orientation);
LWL_FUNC(part_type_blend);
LWL_FUNC(part_type_life);
LWL_FUNC(part_type_gravity);
LWL_FUNC(part_emitter_create);
LWL_FUNC(part_emitter_region);
LWL_FUNC(part_emitter_burst);

namespace {

constexpr int kGrass = 9, kStinkBomb = 11, kFatLipFemale = 7, kFatLipMale = 17, kEel = 20, kFruitTree = 25, kBat = 26,
              kDragon = 27, kMousetrap = 28, kSpider = 32, kSerpent = 35, kLavaCrab = 36, kToad = 2, kWolf = 24,
              kPixie = 16, kNinjaTree = 18, kWoodlouse = 12;
constexpr int kFlashlight = 15;
constexpr int kSprBatFlight = 40, kSprBat = 41, kSprDust = 67, kSprDragon = 69, kSprDragonFire = 70;
constexpr int kSndRoar = 13, kSndZap = 14, kSndFrog = 17;
constexpr int kLeave = -1000;  // a table cell left empty

// One row of the set-up table: sprite, animation speed, path and its speed,
// depth, and the flags a row may set. kLeave keeps what the instance has.
struct SetUp {
    int sprite;
    double imageSpeed;
    int path;
    double pathSpeed;
    bool thirdScale;
    int depth;
    bool walk;
    bool hidden;
};
constexpr double kNo = -1000.0;
constexpr SetUp kSetUp[38] = {
    {48, 0, 0, 1, false, kLeave, false, false},          // 0 Glow Fish
    {49, kNo, kLeave, 0, false, kLeave, false, false},   // 1 Strewed Mushroom
    {46, kNo, kLeave, 0, false, kLeave, false, false},   // 2 Miner Toad
    {57, 0, kLeave, 0, false, kLeave, false, false},     // 3 Pine Tree
    {47, 0.15, 0, 1, false, kLeave, false, false},       // 4 Balloon Squid
    {56, 0.1, kLeave, 0, false, kLeave, true, false},    // 5 Furry Beast
    {53, 0.1, kLeave, 0, false, kLeave, true, false},    // 6 Conrolias altinias
    {50, 0, 0, 1, false, kLeave, false, false},          // 7 Fat Lip (female)
    {66, kNo, kLeave, 0, false, kLeave, false, false},   // 8 The Big One
    {111, kNo, kLeave, 0, false, kLeave, false, true},   // 9 Grass
    {63, 0.5, kLeave, 0, false, kLeave, false, false},   // 10 Brachiosaurus
    {45, 0, kLeave, 0, false, kLeave, false, false},     // 11 Stink Bomb
    {64, 0.5, 0, 1, false, kLeave, false, false},        // 12 Sea Woodlouse
    {52, 0.25, kLeave, 0, false, -3, false, false},      // 13 Jelly Tree
    {55, 0, kLeave, 0, false, -1, false, false},         // 14 Bush
    {58, 0, kLeave, 0, false, kLeave, false, false},     // 15 Palm Tree
    {59, 1, 3, 3, false, kLeave, false, false},          // 16 Pixie
    {51, 0, kLeave, 0, false, kLeave, false, false},     // 17 Fat Lip (male)
    {65, 0, 4, 1, false, -1, false, false},              // 18 Ninja Tree
    {62, 0, 5, 1, false, kLeave, false, false},          // 19 Bulbous Elf
    {61, 0.166, 5, 2, false, kLeave, false, false},      // 20 Electric Eel
    {60, 0.2, kLeave, 0, false, kLeave, false, false},   // 21 Pan Mushroom
    {54, 0.1, kLeave, 0, false, kLeave, true, false},    // 22 Goat
    {37, 0.1, kLeave, 0, false, kLeave, true, false},    // 23 Giant Chicken
    {39, 0.1, kLeave, 0, false, -20, true, false},       // 24 Spirit Wolf
    {43, kNo, kLeave, 0, false, kLeave, false, false},   // 25 Fruit Tree
    {41, kNo, kLeave, 0, false, kLeave, false, false},   // 26 Bat
    {69, 0.5, kLeave, 0, false, -54, true, false},       // 27 Dragon
    {44, 0, kLeave, 0, false, kLeave, false, false},     // 28 Venus Mousetrap
    {71, kNo, kLeave, 0, false, kLeave, false, true},    // 29 Tree
    {38, kNo, 4, 0.0166666666666667, false, kLeave, false, false},  // 30 Sharanarc
    {kLeave, kNo, kLeave, 0, false, kLeave, false, false},          // 31 Great Tree: no settings
    {76, 0, kLeave, 0, false, kLeave, false, false},     // 32 Spider
    {73, 0.2, 4, 0.2, true, kLeave, false, false},       // 33 Rock Monster
    {75, 0.2, 4, 0.5, true, kLeave, false, false},       // 34 Crystal Beast
    {77, 0, kLeave, 0, false, -52, false, false},        // 35 Lava Serpent
    {68, 0.1, kLeave, 0, false, -52, false, false},      // 36 Lava Crab
    {74, 0.5, 4, 1, true, kLeave, false, false},         // 37 Slime Ball
};

// The five fruit of the Fruit Tree, as offsets from the tree.
constexpr double kFruit[5][2] = {{32, 5}, {20, 10}, {25, 21}, {10, 15}, {40, 20}};


// The species number; -1 while none is given (a placed instance whose
// creation code gives none), which matches no species rule.
int SpeciesOf(lwl::Instance self) {
    const lwl::Value s = self[species];
    return IsNumber(s) ? s.int32() : -1;
}

bool TouchesHero(lwl::Instance self) { return place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5; }

// Row 3 of the contacts: a female Fat Lip calls one male, who swims in from
// the left edge of the pool.
void CallMale(lwl::Instance self, lwl::Globals global) {
    lwl::Target male(instance_create(32, 176, game_idx::obj_species));
    male[species] = kFatLipMale;
    if (global[fx_volume] > 0 && !(audio_is_playing_2(kSndRoar, "snd_roar") > 0.5))
        audio_play_sound_2(kSndRoar, 1, 0, "snd_roar");
    self[rhino] = 1;
}

}  // namespace

LWL_OBJECT_EVENT(obj_species, Create, 0) {
    self[walk] = 0;
    self[rhino] = 0;
    self[alarm][2] = 1;
    self[length] = 3;
    self[checkx] = 1488;
    self[checky] = 640;
    self[fire] = 0;
    self[frog] = 0;
    self[goto_path] = 1;
    self[name] = "";
    self[alarm][8] = 1;
}

// Patrol, at the outer end: walk back, or pause facing back.
LWL_OBJECT_EVENT(obj_species, Alarm, 0) {
    if (choose(0, 1) == 0) {
        move_towards_point(self[xstart], self[ystart], (self[x] - self[xstart]) / 32);
        self[alarm][1] = 32;
        self[image_xscale] = 1;
    } else {
        self[speed] = 0;
        self[alarm][0] = random_(20) + 10;
        self[direction] = 180;
        self[image_xscale] = 1;
        self[image_index] = 1;
    }
}

// Patrol, at the start end: walk out, or pause facing out.
LWL_OBJECT_EVENT(obj_species, Alarm, 1) {
    if (choose(0, 1) == 0) {
        move_towards_point(self[xstart] + 32, self[ystart], ((self[xstart] + 32) - self[x]) / 32);
        self[alarm][0] = 32;
        self[image_xscale] = -1;
    } else {
        self[speed] = 0;
        self[alarm][1] = random_(20) + 10;
        self[direction] = 0;
        self[image_xscale] = -1;
        self[image_index] = 1;
    }
}

// The per-species set-up, once `species` is in place.
LWL_OBJECT_EVENT(obj_species, Alarm, 2) {
    const int s = SpeciesOf(self);
    if (s < 0 || s > 37) return;  // no species given: the object's own look
    self[interactable] = global[species_got][s + 1] > 0.5 ? 0 : 1;
    self[image_index] = 0;
    if (global[species_got][10] == 1 && s == kGrass) {
        instance_destroy();
        return;
    }
    if (s >= 0 && s < 38) {
        const SetUp& row = kSetUp[s];
        if (row.sprite != kLeave) self[sprite_index] = row.sprite;
        if (row.imageSpeed != kNo) self[image_speed] = row.imageSpeed;
        if (row.path != kLeave) path_start(row.path, row.pathSpeed, 1, false);
        if (row.thirdScale) self[path_scale] = 0.333333333333333;
        if (row.depth != kLeave) self[depth] = row.depth;
        if (row.walk) self[walk] = 1;
        if (row.hidden) self[visible] = false;
        if (s == 3 && self[room] == game_idx::rm_planet_4) self[image_index] = 1;
        if (s == kDragon) self[alarm][3] = 100;
        if (s == kMousetrap) {
            self[checkx] = 864;
            self[checky] = 288;
        }
        if (s == kFruitTree)
            for (const auto& f : kFruit) instance_create(self[x] + f[0], self[y] + f[1], game_idx::obj_fruit);
    }
    if (s == kEel) {
        instance_deactivate_object(game_idx::obj_shock);
        self[alarm][5] = 120;
    }
}

// Dragon: fire on, then off.
LWL_OBJECT_EVENT(obj_species, Alarm, 3) {
    self[alarm][4] = 70;
    self[fire] = 1;
}
LWL_OBJECT_EVENT(obj_species, Alarm, 4) {
    self[fire] = 0;
    self[alarm][3] = 180;
}

// Electric Eel: every shock hazard of the room live (with the zap near the
// hero), then off again.
LWL_OBJECT_EVENT(obj_species, Alarm, 5) {
    self[alarm][6] = 60;
    instance_activate_object(game_idx::obj_shock);
    if (global[fx_volume] > 0 && distance_to_object(game_idx::obj_hero) < 300)
        audio_play_sound_2(kSndZap, 1, false, "snd_zap");
}
LWL_OBJECT_EVENT(obj_species, Alarm, 6) {
    self[alarm][5] = random_(60) + 120;
    instance_deactivate_object(game_idx::obj_shock);
}

// Lava Serpent: the open mouth closes again.
LWL_OBJECT_EVENT(obj_species, Alarm, 7) { self[image_speed] = -0.1; }

// The display name, in the language of the moment.
LWL_OBJECT_EVENT(obj_species, Alarm, 8) {
    const int s = SpeciesOf(self);
    if (s >= 0 && s < 38) self[name] = global[str_species_name][s];
}

LWL_OBJECT_EVENT(obj_species, Step, 1) {
    const int s = SpeciesOf(self);
    if (self[walk] == 1 && self[x] < self[xstart] + 32) {
        move_towards_point(self[xstart] + 32, self[y], (self[xstart] + 32 - self[x]) / 32);
        self[alarm][0] = 32;
        self[walk] = 2;
    }
    if (s == 5 || s == 6 || s == 22 || s == 23 || s == kWolf) self[image_speed] = self[speed] == 0 ? 0 : 0.1;
    if (s == kWolf) {
        const lwl::Value heroAlpha = lwl::Target(game_idx::obj_hero)[image_alpha];
        const lwl::Value gap = distance_to_object(game_idx::obj_hero);
        if (heroAlpha == 1 && self[image_alpha] > 0 && gap < 100)
            self[image_alpha] -= 0.05;
        else if (self[image_alpha] < 1 && (heroAlpha < 1 || gap > 100))
            self[image_alpha] += 0.1;
        self[image_alpha] = clamp(self[image_alpha], 0, 1);
    }
    if (s == kBat) {
        const bool frightened = global[equip] == kFlashlight && distance_to_object(game_idx::obj_hero) < 300;
        if (frightened) {
            if ((self[path_index] < 1 && self[path_position] == 0) ||
                (self[x] == self[xstart] && self[path_position] == 1)) {
                self[sprite_index] = kSprBatFlight;
                path_start(6, 3, 0, 0);
            } else if (self[path_position] == 1 && self[x] != self[xstart]) {
                self[sprite_index] = kSprBatFlight;
                path_start(7, 3, 0, 0);
            }
        } else if (self[path_position] == 0 || self[path_position] == 1) {
            self[sprite_index] = kSprBat;
        }
    }
    if (s == kDragon) {
        if (self[fire] == 1) {
            const lwl::Value d = self[direction];
            const lwl::Value flame =
                instance_create(self[x] + (d - 90) * -0.222222222222222, self[y] - 50, game_idx::obj_fire);
            lwl::Target f(flame);
            f[direction] = d + (d - 90) * 4 / 9 + 180;
            f[checkx] = self[checkx];
            f[checky] = self[checky];
            f[length] = self[length];
            self[sprite_index] = kSprDragonFire;
        } else {
            self[sprite_index] = kSprDragon;
        }
    }
}

LWL_OBJECT_EVENT(obj_species, Step, 0) {
    const int s = SpeciesOf(self);
    if (s == 0 || s == kToad || s == kFatLipFemale || s == 8 || s == kFatLipMale)
        self[image_index] = (self[path_position] > 0.2 && self[path_position] < 0.7) ? 1 : 0;
    if (s == kWoodlouse) self[image_angle] = self[direction];
    if (s == 30 || s == 33 || s == 34 || s == 37) self[image_xscale] = self[direction] == 0 ? -1 : 1;
    if (s == kFatLipMale && self[goto_path] == 1) {
        move_towards_point(432, 240, 6);
        self[image_index] = 1;
        if (distance_to_point(432, 240) < 12) {
            self[goto_path] = 0;
            path_start(0, 1, 1, 0);
        }
    }
    if (point_distance(self[x], self[y], self[xstart], self[ystart]) > 400) {
        self[x] = self[xstart];
        self[y] = self[ystart];
    }

    // Contact with the hero: the first row that holds runs.
    if (s == kMousetrap && self[image_index] != 0 && !TouchesHero(self)) {
        self[image_index] = 0;
        return;
    }
    if (s == kToad && self[frog] != 0 && !TouchesHero(self)) {
        self[frog] = 0;
        return;
    }
    if (s == kFatLipFemale && global[equip] == kFlashlight && self[rhino] == 0 && TouchesHero(self)) {
        CallMale(self, global);
        return;
    }
    if (s == kStinkBomb && lwl::Target(game_idx::obj_hero)[vspeed] > 0 && TouchesHero(self)) {
        self[image_index] = 1;
        part_emitter_burst(self[pt_puff], self[em_puff], self[pt_dust], 30);
        return;
    }
    if (s == kToad && !(self[frog] > 0.5) && global[fx_volume] > 0 && !(audio_is_playing_2(kSndFrog, "snd_frog") > 0.5) &&
        TouchesHero(self)) {
        audio_play_sound_2(kSndFrog, 1, 0, "snd_frog");
        self[frog] = 1;
        return;
    }
    if (s == kSpider && self[speed] > 0 && TouchesHero(self)) {
        // The Spider's victim always lands on this fixed point of its room.
        self[x] = self[xstart];
        self[y] = self[ystart];
        self[speed] = 0;
        self[image_angle] = 0;
        HeroKill(1152, 224, false);
    }
}

LWL_OBJECT_EVENT(obj_species, Step, 2) {
    const int s = SpeciesOf(self);
    if (s == kSerpent) {
        // The instance keeps its animation speed in single precision: the
        // speeds set as 0.1 and -0.1 read back as those floats.
        constexpr double kOpening = static_cast<double>(0.1f), kClosing = static_cast<double>(-0.1f);
        if (self[image_speed] == kOpening && self[image_index] > 3) {
            self[alarm][7] = 90;
            self[image_speed] = 0;
        }
        if (self[image_speed] == kClosing && self[image_index] < 1) self[image_speed] = 0;
        if (self[image_index] > 2.9) {
            game_objects::WithEach("lwl_Object_obj_species_Step_2", self, game_idx::obj_heat_raft, [&](lwl::Instance raft) {
                if (raft[y] < self[y] + 64 && abs_(raft[x] - self[x]) < 96) instance_destroy();
            });
            lwl::Target f(instance_create(self[x] + 35, self[y] + 15, game_idx::obj_fire));
            f[direction] = -90;
            f[checkx] = 1152;
            f[checky] = 224;
            f[length] = 2;
        }
    }
    if (s == kPixie) self[speed] = 3;
    if (s == kNinjaTree) self[path_speed] = distance_to_object(game_idx::obj_hero) > 400 ? 1 : 0;
}

// The Stink Bomb's dust: its own system, type and emitter, burst on contact.
LWL_OBJECT_EVENT(obj_species, Other, 4) {
    if (SpeciesOf(self) != kStinkBomb) return;
    self[pt_puff] = part_system_create();
    part_system_position(self[pt_puff], self[x], self[y]);
    part_system_depth(self[pt_puff], 0);
    self[pt_dust] = part_type_create();
    part_type_sprite(self[pt_dust], kSprDust, 0, 0, 0);
    part_type_size(self[pt_dust], 0.7, 0.3, 0, -0.1);
    part_type_alpha3(self[pt_dust], 0.7, 0.5, 0);
    part_type_scale(self[pt_dust], 1, 1);
    part_type_speed(self[pt_dust], 5, 7, -0.4, -0.1);
    part_type_direction(self[pt_dust], 35, 145, 0, 0);
    part_type_orientation(self[pt_dust], 0, 359, 1, 1, 1);
    part_type_blend(self[pt_dust], 0);
    part_type_life(self[pt_dust], 10, 30);
    part_type_gravity(self[pt_dust], 0.05, 270);
    self[em_puff] = part_emitter_create(self[pt_puff]);
    part_emitter_region(self[pt_puff], self[em_puff], 0, 32, 0, 32, 1, 1);
}

LWL_OBJECT_EVENT(obj_species, Other, 5) {
    if (SpeciesOf(self) == kStinkBomb) part_system_destroy(self[pt_puff]);
}

// Every species but the Lava Crab draws itself here; the Spider hangs from
// its white thread.
LWL_OBJECT_EVENT(obj_species, Draw, 0) {
    const int s = SpeciesOf(self);
    if (s == kLavaCrab) return;
    if (s == kSpider) draw_line_width_colour(1424, 64, self[x], self[y], 1, 16777215, 16777215);
    draw_self();
}

// The Lava Crab is drawn over everything of the draw phase.
LWL_OBJECT_EVENT(obj_species, Draw, 73) {
    if (SpeciesOf(self) == kLavaCrab) draw_self();
}
