// point_in_* and rectangle_in_*: every argument a float, the answer a real.
#include "script/vm/arguments.h"
#include "world/builtins_game.h"
#include "world/geometry_tests.h"

// Bridges script calls to the geometry tests: each wrapper reads its arguments in script order as
// floats, passes them on in the same order and stores the answer as a real. Self, other and argc
// are not used, so these work from global code too. The number of arguments read must agree with
// the rows in the registration table.
void F_PointInRectangle(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const bool inside = Geometry_PointInRectangle(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                                  ZoGetFloat(args, 3), ZoGetFloat(args, 4), ZoGetFloat(args, 5));
    // The bool is turned into 1.0 or 0.0 by hand so that the script gets a real, not a value of
    // boolean kind.
    RValue_SetReal(result, inside ? 1.0 : 0.0);
}

// Reads eight floats, two for each of four points, and hands them over in script order.
void F_PointInTriangle(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const bool inside =
        Game_PointInTriangle(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3),
                             ZoGetFloat(args, 4), ZoGetFloat(args, 5), ZoGetFloat(args, 6), ZoGetFloat(args, 7));
    // Same 1.0 or 0.0 answer as the other point tests, so scripts can treat them alike.
    RValue_SetReal(result, inside ? 1.0 : 0.0);
}

// Five floats are enough here: two points' worth of coordinates and one radius.
void F_PointInCircle(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const bool inside = Geometry_PointInCircle(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                               ZoGetFloat(args, 3), ZoGetFloat(args, 4));
    RValue_SetReal(result, inside ? 1.0 : 0.0);
}

// Unlike the point tests, the rectangle tests pass the returned number through without reducing it
// to 1.0 or 0.0, so an answer with more than two outcomes reaches the script intact.
void F_RectangleInRectangle(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Geometry_RectangleInRectangle(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                                         ZoGetFloat(args, 3), ZoGetFloat(args, 4), ZoGetFloat(args, 5),
                                                         ZoGetFloat(args, 6), ZoGetFloat(args, 7)));
}

// The longest argument list of the family: four floats for the rectangle and six for the three
// corners, args 0 to 9.
void F_RectangleInTriangle(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result,
                   Geometry_RectangleInTriangle(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                                ZoGetFloat(args, 3), ZoGetFloat(args, 4), ZoGetFloat(args, 5),
                                                ZoGetFloat(args, 6), ZoGetFloat(args, 7), ZoGetFloat(args, 8),
                                                ZoGetFloat(args, 9)));
}

// Seven floats, four for the rectangle and three for the circle; the result is again stored as
// returned.
void F_RectangleInCircle(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Geometry_RectangleInCircle(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                                      ZoGetFloat(args, 3), ZoGetFloat(args, 4), ZoGetFloat(args, 5),
                                                      ZoGetFloat(args, 6)));
}
