// The sound, information, game, resource, question, script, score, lives and
// health actions.
#include <cmath>
#include <cstdio>

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "assets/asset_tables.h"
#include "assets/background_table.h"
#include "assets/runtime_sprites.h"
#include "assets/sprite_record.h"
#include "base/file_locations.h"
#include "base/random.h"
#include "gamedata/options_chunk.h"
#include "gamedata/scripts.h"
#include "graphics/primitives.h"
#include "platform/dialogs.h"
#include "platform/highscore.h"
#include "platform/input_state.h"
#include "platform/message_box.h"
#include "room/room.h"
#include "script/math_functions.h"
#include "script/value/value_compare.h"
#include "script/vm/arguments.h"
#include "script/vm/event_kinds.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "world/builtins_action.h"
#include "world/builtins_action_support.h"
#include "world/events.h"
#include "world/game_commands.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_place_move.h"
#include "world/instance_queries.h"
#include "world/object_kinds.h"
#include "base/memory_manager.h"

namespace builtins_action_game_detail {

// Event numbers within the EVENT_OTHER group, used when lives or health run out.
constexpr int32_t kNoMoreLives = 6, kNoMoreHealth = 9;

void AnswerBool(RValue* result, bool value) { RValue_SetReal(result, value ? 1.0 : 0.0); }

// The file argument of a replace action names an existing file of the save
// area or the game folder.
bool ReplaceChecks(bool resourceExists, const char* file) {
    // The resource is tested before the file, so a call that has both wrong reports only the
    // resource. Each failure shows its message here and the caller just returns.
    if (!resourceExists) {
        Error_ShowRuntime("Trying to replace non-existing resource.", false);
        return false;
    }
    // Either place is enough, and the null test comes first so that neither lookup gets a null
    // name.
    if (file == nullptr || !(LoadSave_SaveFileExists(file) || LoadSave_BundleFileExists(file))) {
        Error_ShowRuntime("File does not exist.", false);
        return false;
    }
    return true;
}

// Caption then number, as the score and lives displays draw them.
void DrawCaptioned(CInstance* self, RValue* args, int32_t number) {
    // Argument 2 is the caption. The number is joined straight on, so "Score: " with 50 gives
    // "Score: 50", and a caption without a final space touches the digits.
    std::string text = Action_Text(&args[2]);
    char digits[64];
    std::snprintf(digits, sizeof digits, "%d", number);
    text += digits;
    Action_DrawText(self, Action_X(self, ZoGetFloat(args, 0)), Action_Y(self, ZoGetFloat(args, 1)), text);
}

// Health-bar colours (BGR): back colours by argument, bar colours at 0, 50
// and 100 by argument.
const uint32_t kBackColours[17] = {0x000000, 0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080,
                                   0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF,
                                   0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

// Fills the three colours that DrawHealthbar blends between. Index 0 runs red, yellow, green and 1
// runs black, grey, white. From 2 to 17 the bar has one colour, taken one entry lower in the table
// than the same back argument would be: 7 uses entry 6, 0x008000. Anything else is black.
void BarColours(int32_t index, uint32_t out[3]) {
    if (index == 0) {
        out[0] = 0x0000FF, out[1] = 0x00FFFF, out[2] = 0x00FF00;
    } else if (index == 1) {
        out[0] = 0x000000, out[1] = 0x808080, out[2] = 0xFFFFFF;
    } else if (index >= 2 && index <= 17) {
        out[0] = out[1] = out[2] = kBackColours[index - 1];
    } else {
        out[0] = out[1] = out[2] = 0;
    }
}

// Blends each of the three bytes separately. The weight t must lie between 0 and 1: then each
// result stays within 0 to 255 and cannot spill into the next byte. Half way from 0x00FFFF to
// 0x00FF00 gives 0x00FF80, as the low byte's 127.5 rounds to 128.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    uint32_t c = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double x = ((a >> shift) & 0xFF) * (1.0 - t) + ((b >> shift) & 0xFF) * t;
        c |= static_cast<uint32_t>(std::lrint(x)) << shift;
    }
    return c;
}

// A horizontal bar filled from the left by amount (0 to 100), its colour
// blended through the three bar colours, over the back colour and within a
// black border.
void DrawHealthbar(uint32_t back, const uint32_t bar[3], bool showBack, float x1, float y1, float x2, float y2,
                   double amount) {
    // The draw colour is shared state that later drawing uses, so it is kept here and put back at
    // the end.
    const uint32_t saved = GR_GetDrawColour();
    // The limits apply only to the picture; the stored health may lie outside 0 to 100. They also
    // keep the blend weight within range and the fill inside the bar.
    if (amount < 0) amount = 0;
    if (amount > 100) amount = 100;
    if (showBack) {
        GR_SetDrawColour(back);
        GR_DrawRectangle(false, x1, y1, x2, y2);
    }
    // The halves meet at 50, where the second branch has weight 0 and gives the middle colour
    // exactly. An amount of 75 lies half way between the middle and the last colour.
    const uint32_t colour =
        amount < 50 ? Mix(bar[0], bar[1], amount / 50.0) : Mix(bar[1], bar[2], (amount - 50.0) / 50.0);
    GR_SetDrawColour(colour);
    // A bar from x 10 to 110 with an amount of 75 is filled up to x 85. At 0 the fill is skipped
    // entirely, so not even a thin edge is painted.
    if (amount > 0) GR_DrawRectangle(false, x1, y1, x1 + static_cast<float>((x2 - x1) * amount / 100.0), y2);
    GR_SetDrawColour(0x000000);
    // Drawn last, so the border lies over both the fill and the back.
    GR_DrawRectangle(true, x1, y1, x2, y2);
    GR_SetDrawColour(saved);
}

}  // namespace builtins_action_game_detail

using namespace builtins_action_game_detail;

// ---- Sounds ----

void F_ActionSound(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t sound = ZoGetInt32(args, 0);
    const bool loop = ZoGetBool(args, 1);
    // The option picks one of two audio paths. The newer one receives the index as it is; the
    // older one needs the sound record for its file name and hardware id, and so has to check that
    // it exists.
    if (g_Options.newAudioSystem) {
        Audio_PlaySoundSimple(sound, loop ? 1 : 0, 1.0f);
        return;
    }
    CSound* s = Sound_Get(sound);
    if (s == nullptr) return Error_ShowRuntime("Trying to play non-existing sound.", false);
    Sound_Play(s->fileName.c_str(), s->GetHardwareId(), loop);
}

void F_ActionEndSound(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t sound = ZoGetInt32(args, 0);
    // The message for a missing sound belongs to the older path only; the newer one returns before
    // the lookup.
    if (g_Options.newAudioSystem) return Audio_StopSound(sound);
    CSound* s = Sound_Get(sound);
    if (s == nullptr) return Error_ShowRuntime("Trying to stop non-existing sound.", false);
    Sound_Stop(s->fileName.c_str(), s->GetHardwareId());
}

void F_ActionIfSound(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t sound = ZoGetInt32(args, 0);
    if (g_Options.newAudioSystem) return AnswerBool(result, Audio_IsPlaying(sound));
    CSound* s = Sound_Get(sound);
    // A question about a missing sound is answered with no, without the message that play and stop
    // show. The null test has to come first.
    AnswerBool(result, s != nullptr && Sound_IsPlaying(s->fileName.c_str(), s->GetHardwareId()));
}

// ---- Information, the game and resources ----

void F_ActionMessage(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    g_ScriptHost.debugModalBegin();  // the IDE stays served while the window waits
    // The text is built as a temporary that lives until the call returns, which is long enough
    // because the call waits for the window.
    Mac_ShowMessage(Action_Text(&args[0]).c_str(), "", "OK", "");
    g_ScriptHost.debugModalEnd();
    // Clears the input state after the wait, so that keys and buttons from before or during the
    // window do not act on the game.
    IO_Clear();
}

void F_ActionShowInfo(RValue*, CInstance*, CInstance*, int32_t, RValue*) { IO_Clear(); }

// This platform plays no videos: the show answers done at once, as the
// show_video built-ins do, and the game goes on without a message.
bool Runner_ShowVideo(const char*, bool) { return true; }

void F_ActionShowVideo(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // The argument count is checked before each read, so a short call gives a null name and no
    // loop.
    const char* file = argc > 0 ? ZoGetString(args, 0) : nullptr;
    const bool loop = argc > 2 && ZoGetBool(args, 2);
    if (!Runner_ShowVideo(file, loop)) Error_ShowRuntime("Video file not found (or name too long).", false);
    IO_Clear();
}

void F_ActionEndGame(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Command_GameEnd(); }
void F_ActionRestartGame(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Command_GameRestart(); }

void F_ActionSaveGame(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // The file name value is passed on as it came, with no conversion to text here;
    // Action_CallBuiltin copies it.
    Action_CallBuiltin("game_save", self, {args[0]});
}

void F_ActionLoadGame(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Action_CallBuiltin("game_load", self, {args[0]});
}

void F_ActionReplaceSprite(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t sprite = ZoGetInt32(args, 0);
    // Ends the action before the record is read. The existence check is also what allows s to be
    // used below without a null test.
    if (!ReplaceChecks(Sprite_Exists(sprite), ZoGetString(args, 1))) return;
    // The sprite keeps its own flags and origin.
    const CSprite* s = Sprite_Data(sprite);
    // The old record's fields are read as arguments before the replacing starts. Only the file and
    // the number of frames, argument 2, come from the script.
    Sprite_Replace(sprite, ZoGetString(args, 1), ZoGetInt32(args, 2), s->m_precise != 0, s->m_transparent != 0,
                   s->m_smooth != 0, s->m_preload != 0, s->m_xOrigin, s->m_yOrigin);
}

void F_ActionReplaceSound(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t sound = ZoGetInt32(args, 0);
    if (!ReplaceChecks(Sound_Exists(sound), ZoGetString(args, 1))) return;
    const CSound* own = Sound_Get(sound);
    // Keeps the sound's kind and preload setting. Without a record the kind is 0 and preload is
    // on.
    Sound_Replace(sound, ZoGetString(args, 1), own != nullptr ? own->kind : 0, own == nullptr || own->preload != 0);
}

void F_ActionReplaceBackground(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t background = ZoGetInt32(args, 0);
    if (!ReplaceChecks(Background_Exists(background), ZoGetString(args, 1))) return;
    const CBackground* own = Background_Data(background);
    // Transparency, smoothing and preload are carried over from the background being replaced.
    Background_Replace(background, ZoGetString(args, 1), own->GetTransparent(), own->GetSmooth(), own->GetPreload());
}

// ---- Questions ----

void F_ActionIfEmpty(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Argument 2 selects the kind of obstacles tested and the position follows the relative rule.
    // F_ActionIfCollision is the exact opposite of the same test, so a change to how arguments are
    // read here belongs there too.
    AnswerBool(result, Command_PlaceTest(self, ZoGetInt32(args, 2) != 0, Action_X(self, ZoGetFloat(args, 0)),
                                         Action_Y(self, ZoGetFloat(args, 1))));
}

void F_ActionIfCollision(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    AnswerBool(result, !Command_PlaceTest(self, ZoGetInt32(args, 2) != 0, Action_X(self, ZoGetFloat(args, 0)),
                                          Action_Y(self, ZoGetFloat(args, 1))));
}

void F_ActionIf(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The old content is released before the copy so that it is not lost. The value keeps its
    // type, as it is not turned into 1 or 0 here.
    RValue_Release(result);
    result->CopyFrom(args[0]);
}

void F_ActionIfNumber(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // Argument 0 is the object, 1 the number to compare with and 2 the operation, in the numbering
    // of Action_Compare.
    AnswerBool(result, Action_Compare(Command_InstanceNumber(ZoGetInt32(args, 0)), ZoGetReal(args, 1),
                                      ZoGetInt32(args, 2)));
}

// Here the object comes first and the position second, unlike in the empty and collision
// questions, where the position leads.
void F_ActionIfObject(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    AnswerBool(result, Command_PlaceMeeting(self, ZoGetInt32(args, 0), Action_X(self, ZoGetFloat(args, 1)),
                                            Action_Y(self, ZoGetFloat(args, 2))));
}

// The question panel, waited for: 1 for yes, 0 for no.
void F_ActionIfQuestion(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AnswerBool(result, Dialog_AskQuestionModal(Action_Text(&args[0]).c_str()));
    // As after a message, input from the time of the wait is dropped.
    IO_Clear();
}

// The chance is about one in the number of sides, and the sides may be fractional: they are scaled
// by 1000, so 2.5 sides give a range of 2500.
void F_ActionIfDice(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const double sides = ZoGetReal(args, 0);
    // Written as a negated test so that NaN is caught too. One side or fewer always succeeds and
    // draws no random number.
    if (!(sides > 1.0)) return AnswerBool(result, true);
    // The limit keeps the rounded value within a 32-bit integer, so a huge number of sides cannot
    // overflow the cast.
    const double range = std::fmin(sides * 1000.0, 2147483647.0);
    AnswerBool(result, Random_Int(static_cast<int32_t>(std::lrint(range))) < 1001);
}

void F_ActionIfMouse(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t button = ZoGetInt32(args, 0);
    if (button >= 1 && button <= 3) {
        // A button counts while it is held and also in the step when it is let go.
        return AnswerBool(result, IO_ButtonDown(button, 0) || IO_ButtonReleased(button, 0));
    }
    // Every number outside 1 to 3 asks the opposite question: true when no button is pressed.
    AnswerBool(result, IO_GetCurrentButton(0) == 0);
}

// Reads self without a null test and relies on being registered through NeedsSelf.
void F_ActionIfAligned(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const double hsnap = ZoGetReal(args, 0), vsnap = ZoGetReal(args, 1);
    const double x = self->i_x(), y = self->i_y();
    bool aligned = true;
    // Compares x with the nearest multiple of the grid, with a tolerance of 0.001. On a grid of
    // 16, x 32.0005 counts as aligned, while 40 is 8 away from 32 and does not. A grid of 0 or
    // less leaves this axis out, which also avoids dividing by zero.
    if (hsnap > 0 && std::fabs(x - static_cast<double>(std::lrint(x / hsnap)) * hsnap) >= 0.001) aligned = false;
    if (vsnap > 0 && std::fabs(y - static_cast<double>(std::lrint(y / vsnap)) * vsnap) >= 0.001) aligned = false;
    AnswerBool(result, aligned);
}

void F_ActionIfVariable(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // One comparison gives a sign that all operations below use. It works on whole values, so
    // strings can be compared as well as numbers, and the tolerance is the one the scripts' math
    // uses.
    const int32_t c = RValue_Compare(&args[0], &args[1], g_MathEpsilon);
    bool answer;
    switch (ZoGetInt32(args, 2)) {
        case 1: answer = c < 0; break;
        case 2: answer = c > 0; break;
        case 3: answer = c <= 0; break;
        case 4: answer = c >= 0; break;
        // Unknown operation numbers fall back to equality, as in Action_Compare.
        default: answer = c == 0; break;
    }
    AnswerBool(result, answer);
}

// ---- Scripts and inheritance ----

void F_ActionExecuteScript(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    RValue copies[5];
    // The script gets copies of arguments 1 to 5, so whatever it assigns to its own arguments does
    // not reach the caller's values. Argument 0 is the script index.
    for (int k = 0; k < 5; ++k) copies[k].CopyFrom(args[k + 1]);
    // The caller's result is passed straight through, so the script's return value becomes the
    // action's answer.
    Script_Execute(ZoGetInt32(args, 0), self, other, 5, result, copies);
    for (RValue& v : copies) RValue_Release(&v);
}

void F_ActionInherited(RValue*, CInstance* self, CInstance* other, int32_t, RValue*) {
    // Starts from the object whose event is running, not from self's own object. If self's object
    // were used, an inherited event that inherits in turn would find the same parent again and
    // never climb further.
    const CObject* object = Object_Get(g_CurrentEvent.m_object);
    if (object == nullptr || !Object_Exists(object->m_parentIndex)) return;
    // Runs the same event type and number on the parent, with self and other unchanged.
    PerformEvent(self, other, object->m_parentIndex, g_CurrentEvent.m_type, g_CurrentEvent.m_number);
}

// ---- Score, lives and health ----

void F_ActionDrawVariable(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Converts with Math_ValueToString, not Action_Text, so hash signs in the variable's text are
    // not turned into line breaks here.
    char* text = Math_ValueToString(&args[0]);
    Action_DrawText(self, Action_X(self, ZoGetFloat(args, 1)), Action_Y(self, ZoGetFloat(args, 2)),
                    text != nullptr ? text : "");
    // The buffer is ours to free, and must outlast the drawing call, which copies from it.
    MemFree(text);
}

void F_ActionSetScore(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t value = ZoGetInt32(args, 0);
    // No event follows a change of score, unlike lives and health.
    g_RunnerGlobals.m_score = Action_Relative() ? g_RunnerGlobals.m_score + value : value;
}

void F_ActionIfScore(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AnswerBool(result, Action_Compare(g_RunnerGlobals.m_score, ZoGetReal(args, 0), ZoGetInt32(args, 1)));
}

void F_ActionDrawScore(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    DrawCaptioned(self, args, g_RunnerGlobals.m_score);
}

void F_ActionHighscoreShow(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    const int32_t w = g_RunRoom != nullptr ? g_RunRoom->m_width : 0;
    const int32_t h = g_RunRoom != nullptr ? g_RunRoom->m_height : 0;
    // A 200 by 200 box around the middle of the room: a room of 640 by 480 gives 220,140 to
    // 420,340. The action's own arguments are not read, so they do not change the look.
    Highscore_Draw(static_cast<float>(w / 2 - 100), static_cast<float>(h / 2 - 100), static_cast<float>(w / 2 + 100),
                   static_cast<float>(h / 2 + 100));
}

void F_ActionHighscoreClear(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Highscore_Clear(); }

void F_ActionSetLife(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t before = g_RunnerGlobals.m_lives;
    const int32_t value = ZoGetInt32(args, 0);
    g_RunnerGlobals.m_lives = Action_Relative() ? before + value : value;
    // The event fires only on the way from at least 1 life to below 1. Setting 0 lives when there
    // are already none does not fire it again. The new value is stored first, so the event's code
    // sees it and can change it.
    if (before >= 1 && g_RunnerGlobals.m_lives < 1) Perform_Event_All(EVENT_OTHER, kNoMoreLives);
}

void F_ActionIfLife(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AnswerBool(result, Action_Compare(g_RunnerGlobals.m_lives, ZoGetReal(args, 0), ZoGetInt32(args, 1)));
}

void F_ActionDrawLife(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    DrawCaptioned(self, args, g_RunnerGlobals.m_lives);
}

void F_ActionDrawLifeImages(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x = Action_X(self, ZoGetFloat(args, 0)), y = Action_Y(self, ZoGetFloat(args, 1));
    const int32_t sprite = ZoGetInt32(args, 2);
    const CSprite* s = Sprite_Data(sprite);
    // A missing sprite draws nothing and shows no message.
    if (s == nullptr) return;
    // One image for each life, side by side at the sprite's width: from x 10 with a width of 16
    // they stand at 10, 26 and 42. With no lives, or a negative number, the loop does not run.
    for (int32_t i = 0; i < g_RunnerGlobals.m_lives; ++i) {
        Action_CallBuiltin("draw_sprite_ext", self,
                           {RValue_MakeReal(sprite), RValue_MakeReal(0), RValue_MakeReal(x + i * s->m_width),
                            RValue_MakeReal(y), RValue_MakeReal(1), RValue_MakeReal(1), RValue_MakeReal(0),
                            RValue_MakeReal(0xFFFFFF), RValue_MakeReal(1)});
    }
}

void F_ActionSetHealth(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const double before = g_RunnerGlobals.m_health;
    const double value = ZoGetReal(args, 0);
    // Stored as it is, with no limit to 0 or 100: adding 20 to 90 gives 110, which only the bar's
    // drawing cuts back.
    g_RunnerGlobals.m_health = Action_Relative() ? before + value : value;
    // Same crossing rule as for lives, but in fractions: 0.5 still counts as health, and the event
    // comes once 0 or less is reached.
    if (before > 0 && g_RunnerGlobals.m_health <= 0) Perform_Event_All(EVENT_OTHER, kNoMoreHealth);
}

void F_ActionIfHealth(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AnswerBool(result, Action_Compare(g_RunnerGlobals.m_health, ZoGetReal(args, 0), ZoGetInt32(args, 1)));
}

void F_ActionDrawHealth(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x1 = Action_X(self, ZoGetFloat(args, 0)), y1 = Action_Y(self, ZoGetFloat(args, 1));
    const float x2 = Action_X(self, ZoGetFloat(args, 2)), y2 = Action_Y(self, ZoGetFloat(args, 3));
    const int32_t backIndex = ZoGetInt32(args, 4);
    // The index is checked against the 17 entries before use; anything outside them gives black.
    const uint32_t back = backIndex >= 0 && backIndex <= 16 ? kBackColours[backIndex] : 0;
    uint32_t bar[3];
    BarColours(ZoGetInt32(args, 5), bar);
    // Argument 4 does two jobs: it selects the back colour and, read as a boolean, decides whether
    // a back is drawn. So 0 means no back, and black is reached with 1.
    DrawHealthbar(back, bar, ZoGetBool(args, 4), x1, y1, x2, y2, g_RunnerGlobals.m_health);
}

void F_ActionSetCaption(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    RunnerGlobals& g = g_RunnerGlobals;
    // Records that the script has made its own choice about the display.
    g.m_scoreDisplaySet = 1;
    g.m_showScore = ZoGetBool(args, 0) ? 1 : 0;
    g.m_showLives = ZoGetBool(args, 2) ? 1 : 0;
    g.m_showHealth = ZoGetBool(args, 4) ? 1 : 0;
    // Pairs each caption slot with its argument: the flags sit at 0, 2 and 4 and the texts at 1, 3
    // and 5, which is where 2 * k + 1 comes from. The order here must stay score, lives, health.
    RefString** captions[3] = {&g.m_pCaptionScore, &g.m_pCaptionLives, &g.m_pCaptionHealth};
    for (int k = 0; k < 3; ++k) {
        const char* text = ZoGetString(args, 2 * k + 1);
        // Drops this holder's reference to the old caption before the pointer is replaced; a
        // missing text is then stored as an empty string, so the slot is not left without one.
        if (*captions[k] != nullptr) (*captions[k])->DecRef();
        *captions[k] = RefString::Create(text != nullptr ? text : "");
    }
}
