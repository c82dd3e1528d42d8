// obj_dialog_end: persistent. At every room end it stops the voiced lines
// (remarks, the shopkeeper, the story and its phone) so that no voice runs
// on into the next room; on the title a released back key ends the game
// where the system lets a game end itself.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(room);

LWL_FUNC(device_can_quit_game);
LWL_FUNC(scr_menu_back_keys);
LWL_FUNC(game_end_2);
LWL_FUNC(audio_stop_sound_2);

namespace {

struct Voice {
    int32_t index;
    const char* name;
};
// In the order they are stopped.
constexpr Voice kVoices[28] = {
    {game_idx::snd_job_done, "snd_job_done"},
    {game_idx::snd_the_job, "snd_the_job"},
    {game_idx::snd_some_artifacts, "snd_some_artifacts"},
    {game_idx::snd_explore, "snd_explore"},
    {game_idx::snd_levatation_pad, "snd_levatation_pad"},
    {game_idx::snd_shoval, "snd_shoval"},
    {game_idx::snd_back_to_ship, "snd_back_to_ship"},
    {game_idx::snd_fat_lip_fish, "snd_fat_lip_fish"},
    {game_idx::snd_store1, "snd_store1"},
    {game_idx::snd_store2, "snd_store2"},
    {game_idx::snd_store3, "snd_store3"},
    {game_idx::snd_store4, "snd_store4"},
    {game_idx::snd_store5, "snd_store5"},
    {game_idx::snd_store6, "snd_store6"},
    {game_idx::snd_store7, "snd_store7"},
    {game_idx::snd_store8, "snd_store8"},
    {game_idx::snd_store9, "snd_store9"},
    {game_idx::snd_store10, "snd_store10"},
    {game_idx::snd_store11, "snd_store11"},
    {game_idx::snd_flame, "snd_flame"},
    {game_idx::snd_spider1, "snd_spider1"},
    {game_idx::snd_spider2, "snd_spider2"},
    {game_idx::snd_story_1, "snd_story_1"},
    {game_idx::snd_story_2, "snd_story_2"},
    {game_idx::snd_story_3, "snd_story_3"},
    {game_idx::snd_story_4, "snd_story_4"},
    {game_idx::snd_story_5, "snd_story_5"},
    {game_idx::snd_phone, "snd_phone"},
};

}  // namespace

LWL_OBJECT_EVENT(obj_dialog_end, Step, 0) {
    if (self[room] == game_idx::rm_title && device_can_quit_game() > 0.5 && scr_menu_back_keys() > 0.5)
        game_end_2();
}

LWL_OBJECT_EVENT(obj_dialog_end, Other, 5) {
    for (const Voice& v : kVoices) audio_stop_sound_2(v.index, v.name);
}
