// The gesture setting built-ins: times in seconds (kept as whole
// microseconds), distances in inches, speeds in inches per second, angles in
// degrees.
#include "platform/gestures.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_gestures_detail {

// Lets scripts read and change the gesture limits, which live in one global settings object. Two
// macros generate a setter and a getter for each time or float field, and the tap count, a bool,
// has its pair written by hand. Setters store what they get without a range check and write no
// result; getters ignore their arguments. The table then binds the generated functions to script
// names.
int64_t Micro(const RValue* a) { return static_cast<int64_t>(ZoGetReal(a, 0) * 1000000.0); }
// Inverse of Micro: 0.25 s is stored as 250000 and read back as 0.25. The cast in Micro cuts
// toward zero, so a part of a microsecond is lost: 0.0000015 s is stored as 1.
double Seconds(int64_t us) { return static_cast<double>(us) / 1000000.0; }
GestureSettings& S() { return g_GestureSettings; }

// The argument is pasted into the function names and also used as the member name, so it must
// match a GestureSettings member exactly: dragTime gives Set_dragTime and Get_dragTime.
#define TIME_ROWS(field)                                                                \
    void Set_##field(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { S().field = Micro(a); }      \
    void Get_##field(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, Seconds(S().field)); }
// No unit conversion here. The value passes through a float, so a script that sets 0.1 reads back
// roughly 0.100000001.
#define FLOAT_ROWS(field)                                                                                 \
    void Set_##field(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { S().field = ZoGetFloat(a, 0); } \
    void Get_##field(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, S().field); }

// A new setting needs a line here, with the macro that fits its unit, and two rows in the table
// below; without the rows scripts cannot reach it.
TIME_ROWS(dragTime)
TIME_ROWS(doubleTapTime)
TIME_ROWS(rotateTime)
FLOAT_ROWS(dragDistance)
FLOAT_ROWS(flickSpeed)
FLOAT_ROWS(doubleTapDistance)
FLOAT_ROWS(pinchDistance)
FLOAT_ROWS(pinchAngleTowards)
FLOAT_ROWS(pinchAngleAway)
FLOAT_ROWS(rotateAngle)
void Set_tapCount(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { S().tapCount = ZoGetBool(a, 0); }
void Get_tapCount(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, S().tapCount ? 1.0 : 0.0); }

#undef TIME_ROWS
#undef FLOAT_ROWS

// Setter rows take one argument and getter rows none; a getter carries the setter's name with
// "get_" after "gesture_".
constexpr BuiltinRegistration kRows[] = {
    {"gesture_drag_time", Set_dragTime, 1, 0},
    {"gesture_drag_distance", Set_dragDistance, 1, 0},
    {"gesture_flick_speed", Set_flickSpeed, 1, 0},
    {"gesture_double_tap_time", Set_doubleTapTime, 1, 0},
    {"gesture_double_tap_distance", Set_doubleTapDistance, 1, 0},
    {"gesture_pinch_distance", Set_pinchDistance, 1, 0},
    {"gesture_pinch_angle_towards", Set_pinchAngleTowards, 1, 0},
    {"gesture_pinch_angle_away", Set_pinchAngleAway, 1, 0},
    {"gesture_rotate_time", Set_rotateTime, 1, 0},
    {"gesture_rotate_angle", Set_rotateAngle, 1, 0},
    {"gesture_tap_count", Set_tapCount, 1, 0},
    {"gesture_get_drag_time", Get_dragTime, 0, 0},
    {"gesture_get_drag_distance", Get_dragDistance, 0, 0},
    {"gesture_get_flick_speed", Get_flickSpeed, 0, 0},
    {"gesture_get_double_tap_time", Get_doubleTapTime, 0, 0},
    {"gesture_get_double_tap_distance", Get_doubleTapDistance, 0, 0},
    {"gesture_get_pinch_distance", Get_pinchDistance, 0, 0},
    {"gesture_get_pinch_angle_towards", Get_pinchAngleTowards, 0, 0},
    {"gesture_get_pinch_angle_away", Get_pinchAngleAway, 0, 0},
    {"gesture_get_rotate_time", Get_rotateTime, 0, 0},
    {"gesture_get_rotate_angle", Get_rotateAngle, 0, 0},
    {"gesture_get_tap_count", Get_tapCount, 0, 0},
};

}  // namespace builtins_gestures_detail

void Function_Gesture_Init() {
    namespace d = builtins_gestures_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
