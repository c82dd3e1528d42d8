// What the action built-ins share: the relative rule, the text preparation of
// the message and drawing actions, the call of another built-in by name (for
// services that are reached through their script names), and the one-line
// declarations of every action function for the registration table.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "script/value/rvalue.h"

struct CInstance;

// True while the relative flag is set.
bool Action_Relative();
// x and y under the relative rule: self's position added when relative.
float Action_X(CInstance* self, float x);
float Action_Y(CInstance* self, float y);
// A quantity under the relative rule: its current value added when relative.
float Action_Quantity(float current, float value);
// The argument printed as text with '#' marks made line breaks.
std::string Action_Text(const RValue* value);
// Calls the built-in registered under the name with copies of the values;
// false (and nothing done) when no such built-in is registered. The result,
// when given, receives the built-in's answer.
bool Action_CallBuiltin(const char* name, CInstance* self, std::initializer_list<RValue> args,
                        RValue* result = nullptr);
// The comparison of the question actions: 1 smaller, 2 larger, else equal.
bool Action_Compare(double quantity, double value, int32_t operation);
// The text at the given room position in the current font and colour.
void Action_DrawText(CInstance* self, float x, float y, const std::string& text);

#define ZIVUZO_ACTION(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// builtins_action_motion.cpp
ZIVUZO_ACTION(F_ActionNothing)
ZIVUZO_ACTION(F_ActionSetRelative)
ZIVUZO_ACTION(F_ActionMove)
ZIVUZO_ACTION(F_ActionSetMotion)
ZIVUZO_ACTION(F_ActionSetHspeed)
ZIVUZO_ACTION(F_ActionSetVspeed)
ZIVUZO_ACTION(F_ActionSetGravity)
ZIVUZO_ACTION(F_ActionSetFriction)
ZIVUZO_ACTION(F_ActionMovePoint)
ZIVUZO_ACTION(F_ActionMoveTo)
ZIVUZO_ACTION(F_ActionMoveStart)
ZIVUZO_ACTION(F_ActionMoveRandom)
ZIVUZO_ACTION(F_ActionSnap)
ZIVUZO_ACTION(F_ActionWrap)
ZIVUZO_ACTION(F_ActionReverseXdir)
ZIVUZO_ACTION(F_ActionReverseYdir)
ZIVUZO_ACTION(F_ActionMoveContact)
ZIVUZO_ACTION(F_ActionBounce)
ZIVUZO_ACTION(F_ActionPath)
ZIVUZO_ACTION(F_ActionPathEnd)
ZIVUZO_ACTION(F_ActionPathPosition)
ZIVUZO_ACTION(F_ActionPathSpeed)
ZIVUZO_ACTION(F_ActionKillObject)
ZIVUZO_ACTION(F_ActionCreateObject)
ZIVUZO_ACTION(F_ActionCreateObjectMotion)
ZIVUZO_ACTION(F_ActionCreateObjectRandom)
ZIVUZO_ACTION(F_ActionChangeObject)
ZIVUZO_ACTION(F_ActionKillPosition)
ZIVUZO_ACTION(F_ActionSetSprite)
ZIVUZO_ACTION(F_ActionSpriteSet)
ZIVUZO_ACTION(F_ActionSpriteTransform)
ZIVUZO_ACTION(F_ActionSpriteColor)
ZIVUZO_ACTION(F_ActionAnotherRoom)
ZIVUZO_ACTION(F_ActionCurrentRoom)
ZIVUZO_ACTION(F_ActionPreviousRoom)
ZIVUZO_ACTION(F_ActionNextRoom)
ZIVUZO_ACTION(F_ActionIfPreviousRoom)
ZIVUZO_ACTION(F_ActionIfNextRoom)
ZIVUZO_ACTION(F_ActionSetAlarm)
ZIVUZO_ACTION(F_ActionSleep)
ZIVUZO_ACTION(F_ActionSetTimeline)
ZIVUZO_ACTION(F_ActionSetTimelinePosition)
ZIVUZO_ACTION(F_ActionSetTimelineSpeed)
ZIVUZO_ACTION(F_ActionTimelineSet)
ZIVUZO_ACTION(F_ActionTimelineStart)
ZIVUZO_ACTION(F_ActionTimelinePause)
ZIVUZO_ACTION(F_ActionTimelineStop)
// builtins_action_game.cpp
ZIVUZO_ACTION(F_ActionSound)
ZIVUZO_ACTION(F_ActionEndSound)
ZIVUZO_ACTION(F_ActionIfSound)
ZIVUZO_ACTION(F_ActionMessage)
ZIVUZO_ACTION(F_ActionShowInfo)
ZIVUZO_ACTION(F_ActionShowVideo)
ZIVUZO_ACTION(F_ActionEndGame)
ZIVUZO_ACTION(F_ActionRestartGame)
ZIVUZO_ACTION(F_ActionSaveGame)
ZIVUZO_ACTION(F_ActionLoadGame)
ZIVUZO_ACTION(F_ActionReplaceSprite)
ZIVUZO_ACTION(F_ActionReplaceSound)
ZIVUZO_ACTION(F_ActionReplaceBackground)
ZIVUZO_ACTION(F_ActionIfEmpty)
ZIVUZO_ACTION(F_ActionIfCollision)
ZIVUZO_ACTION(F_ActionIf)
ZIVUZO_ACTION(F_ActionIfNumber)
ZIVUZO_ACTION(F_ActionIfObject)
ZIVUZO_ACTION(F_ActionIfQuestion)
ZIVUZO_ACTION(F_ActionIfDice)
ZIVUZO_ACTION(F_ActionIfMouse)
ZIVUZO_ACTION(F_ActionIfAligned)
ZIVUZO_ACTION(F_ActionExecuteScript)
ZIVUZO_ACTION(F_ActionInherited)
ZIVUZO_ACTION(F_ActionIfVariable)
ZIVUZO_ACTION(F_ActionDrawVariable)
ZIVUZO_ACTION(F_ActionSetScore)
ZIVUZO_ACTION(F_ActionIfScore)
ZIVUZO_ACTION(F_ActionDrawScore)
ZIVUZO_ACTION(F_ActionHighscoreShow)
ZIVUZO_ACTION(F_ActionHighscoreClear)
ZIVUZO_ACTION(F_ActionSetLife)
ZIVUZO_ACTION(F_ActionIfLife)
ZIVUZO_ACTION(F_ActionDrawLife)
ZIVUZO_ACTION(F_ActionDrawLifeImages)
ZIVUZO_ACTION(F_ActionSetHealth)
ZIVUZO_ACTION(F_ActionIfHealth)
ZIVUZO_ACTION(F_ActionDrawHealth)
ZIVUZO_ACTION(F_ActionSetCaption)
// builtins_action_draw.cpp
ZIVUZO_ACTION(F_ActionPartsystCreate)
ZIVUZO_ACTION(F_ActionPartsystDestroy)
ZIVUZO_ACTION(F_ActionPartsystClear)
ZIVUZO_ACTION(F_ActionParttypeCreateOld)
ZIVUZO_ACTION(F_ActionParttypeCreate)
ZIVUZO_ACTION(F_ActionParttypeColor)
ZIVUZO_ACTION(F_ActionParttypeLife)
ZIVUZO_ACTION(F_ActionParttypeSpeed)
ZIVUZO_ACTION(F_ActionParttypeGravity)
ZIVUZO_ACTION(F_ActionParttypeSecondary)
ZIVUZO_ACTION(F_ActionPartemitCreate)
ZIVUZO_ACTION(F_ActionPartemitDestroy)
ZIVUZO_ACTION(F_ActionPartemitBurst)
ZIVUZO_ACTION(F_ActionPartemitStream)
ZIVUZO_ACTION(F_ActionCdPlay)
ZIVUZO_ACTION(F_ActionCdStop)
ZIVUZO_ACTION(F_ActionCdPause)
ZIVUZO_ACTION(F_ActionCdResume)
ZIVUZO_ACTION(F_ActionCdPresent)
ZIVUZO_ACTION(F_ActionCdPlaying)
ZIVUZO_ACTION(F_ActionSetCursor)
ZIVUZO_ACTION(F_ActionWebpage)
ZIVUZO_ACTION(F_ActionDrawSprite)
ZIVUZO_ACTION(F_ActionDrawBackground)
ZIVUZO_ACTION(F_ActionDrawText)
ZIVUZO_ACTION(F_ActionDrawTextTransformed)
ZIVUZO_ACTION(F_ActionDrawRectangle)
ZIVUZO_ACTION(F_ActionDrawGradientHor)
ZIVUZO_ACTION(F_ActionDrawGradientVert)
ZIVUZO_ACTION(F_ActionDrawEllipse)
ZIVUZO_ACTION(F_ActionDrawEllipseGradient)
ZIVUZO_ACTION(F_ActionDrawLine)
ZIVUZO_ACTION(F_ActionDrawArrow)
ZIVUZO_ACTION(F_ActionColor)
ZIVUZO_ACTION(F_ActionFont)
ZIVUZO_ACTION(F_ActionFullscreen)
ZIVUZO_ACTION(F_ActionSnapshot)
ZIVUZO_ACTION(F_ActionEffect)
#undef ZIVUZO_ACTION
