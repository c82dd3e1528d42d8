// The game's sound layer: the wrappers every sound call of the game goes
// through (each hands a fixed number of its leading arguments to the built-in
// of the same name and ignores the rest, such as the sound's name that the
// callers append), the effect and voice volumes applied as asset gains, the
// menu music and the death sound.
#include "world/game_api.h"

LWL_VAR(fx_volume);
LWL_VAR(voice_volume);
LWL_VAR(music);
LWL_VAR(species_got);

LWL_FUNC(audio_play_sound);
LWL_FUNC(audio_is_playing);
LWL_FUNC(audio_is_paused);
LWL_FUNC(audio_sound_gain);
LWL_FUNC(audio_stop_sound);
LWL_FUNC(audio_pause_sound);
LWL_FUNC(audio_resume_sound);
LWL_FUNC(audio_master_gain);
LWL_FUNC(audio_pause_all);
LWL_FUNC(audio_resume_all);
LWL_FUNC(audio_stop_all);
LWL_FUNC(choose);

LWL_FUNC(audio_play_sound_2);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(audio_sound_gain_2);
LWL_FUNC(audio_stop_sound_2);

namespace {
// A built-in's answer, copied. With the runner's audio switched off the
// built-ins return without touching their result, which would leave it
// undefined; callers take the answer as a number, so that reads as 0.
lwl::Value Answer(lwl::Value v) { return v.kind() == VALUE_UNDEFINED ? lwl::Value(0) : v; }
}  // namespace

LWL_SCRIPT(audio_play_sound_2) { return Answer(audio_play_sound(args[0], args[1], args[2])); }
LWL_SCRIPT(audio_is_playing_2) { return Answer(audio_is_playing(args[0])); }
LWL_SCRIPT(audio_is_playing_id_2) { return Answer(audio_is_playing(args[0])); }
LWL_SCRIPT(audio_is_paused_2) { return Answer(audio_is_paused(args[0])); }
LWL_SCRIPT(audio_is_paused_id_2) { return Answer(audio_is_paused(args[0])); }
LWL_SCRIPT(audio_sound_gain_2) {
    audio_sound_gain(args[0], args[1], args[2]);
    return 0;
}
// Always at once: the time argument is not read.
LWL_SCRIPT(audio_sound_gain_id_2) {
    audio_sound_gain(args[0], args[1], 0);
    return 0;
}
LWL_SCRIPT(audio_stop_sound_2) {
    audio_stop_sound(args[0]);
    return 0;
}
LWL_SCRIPT(audio_stop_sound_id_2) {
    audio_stop_sound(args[0]);
    return 0;
}
LWL_SCRIPT(audio_pause_sound_2) {
    audio_pause_sound(args[0]);
    return 0;
}
LWL_SCRIPT(audio_pause_sound_id_2) {
    audio_pause_sound(args[0]);
    return 0;
}
LWL_SCRIPT(audio_resume_sound_2) {
    audio_resume_sound(args[0]);
    return 0;
}
LWL_SCRIPT(audio_resume_sound_id_2) {
    audio_resume_sound(args[0]);
    return 0;
}
LWL_SCRIPT(audio_master_gain_2) {
    audio_master_gain(args[0]);
    return 0;
}
LWL_SCRIPT(audio_pause_all_2) {
    audio_pause_all();
    return 0;
}
LWL_SCRIPT(audio_resume_all_2) {
    audio_resume_all();
    return 0;
}
LWL_SCRIPT(audio_stop_all_2) {
    audio_stop_all();
    return 0;
}

// ---- Volumes: the engine knows one gain per asset, so a group's volume is
// set on each of its sounds ----

namespace {
struct Named {
    int index;
    const char* name;
};
// The effects, in the order they are applied; snd_bubble is quieter.
constexpr Named kEffects[] = {{3, "snd_clank"},  {4, "snd_crunch"},  {5, "snd_door"},   {6, "snd_node"},
                              {7, "snd_mine_cart"}, {8, "snd_explotion"}, {9, "snd_land"}, {10, "snd_chicken"},
                              {2, "snd_fire"},   {11, "snd_laser"},  {1, "snd_fan"},    {0, "snd_bubble"},
                              {12, "snd_splash"}, {13, "snd_roar"},  {14, "snd_zap"},   {15, "snd_jetpack"},
                              {19, "snd_phone"}, {17, "snd_frog"},   {18, "snd_acorn"}, {16, "snd_cash"}};
constexpr Named kVoices[] = {
    {27, "snd_the_job"},  {28, "snd_some_artifacts"}, {29, "snd_all_artifacts"}, {30, "snd_job_done"},
    {31, "snd_start"},    {32, "snd_explore"},        {33, "snd_levatation_pad"}, {34, "snd_shoval"},
    {35, "snd_back_to_ship"}, {36, "snd_three_doors"}, {37, "snd_hay_pile"},     {38, "snd_fat_lip_fish"},
    {39, "snd_dead_1"},   {40, "snd_dead_2"},         {41, "snd_dead_3"},        {42, "snd_spider1"},
    {43, "snd_spider2"},  {44, "snd_flame"},          {45, "snd_store1"},        {46, "snd_store2"},
    {47, "snd_store3"},   {48, "snd_store4"},         {49, "snd_store5"},        {50, "snd_store6"},
    {51, "snd_store7"},   {52, "snd_store8"},         {53, "snd_store9"},        {54, "snd_store10"},
    {55, "snd_store11"},  {56, "snd_story_1"},        {57, "snd_story_2"},       {58, "snd_story_3"},
    {59, "snd_story_4"},  {60, "snd_story_5"}};
}  // namespace

LWL_SCRIPT(scr_fx_volume) {
    for (const Named& s : kEffects) {
        lwl::Value gain = global[fx_volume];
        if (s.index == 0) gain = gain * 0.6;
        audio_sound_gain_2(s.index, gain, 0, s.name);
    }
    return 0;
}

LWL_SCRIPT(scr_voice_volume) {
    for (const Named& s : kVoices) audio_sound_gain_2(s.index, global[voice_volume], 0, s.name);
    return 0;
}

// ---- Menu music: snd_intro until all 38 species are found, then
// snd_game_finish ----

LWL_SCRIPT(scr_play_menu_music) {
    if (!(global[music] > 0)) return 0;
    audio_sound_gain_2(26, 0.6 * global[music], 0, "snd_game_finish");
    audio_sound_gain_2(20, 0.8 * global[music], 0, "snd_intro");
    const lwl::Value found = global[species_got][0];
    if (found == 38) {
        if (!audio_is_playing_2(26, "snd_game_finish")) {
            audio_stop_sound_2(20, "snd_intro");
            audio_play_sound_2(26, 1, 1, "snd_game_finish");
        }
        return 0;
    }
    if (found < 38 && !audio_is_playing_2(20, "snd_intro")) {
        audio_stop_sound_2(26, "snd_game_finish");
        audio_play_sound_2(20, 1, 1, "snd_intro");
    }
    return 0;
}

// One of the three death clips, at random, while voices are audible.
LWL_SCRIPT(scr_play_death_sound) {
    if (!(global[voice_volume] > 0)) return 0;
    const lwl::Value pick = choose(1, 2, 3);
    if (pick == 1)
        audio_play_sound_2(39, 1, 0, "snd_dead_1");
    else if (pick == 2)
        audio_play_sound_2(40, 1, 0, "snd_dead_2");
    else
        audio_play_sound_2(41, 1, 0, "snd_dead_3");
    return 0;
}
