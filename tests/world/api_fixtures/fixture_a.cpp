// Wrapper fixture A: an object obj_hero whose events exercise the proxies, a
// built-in call, an unresolved call and a script call, and a script that
// passes its arguments on.
// Registered in a set of its own, beside fixture B's obj_hero.
#include "world/game_api.h"

namespace api_fixture_a {

LWL_REGISTRATION_SET(api_fixture_a);
LWL_NAME_COUNTS(1, 4);

LWL_VAR(hp);
LWL_VAR(items);
LWL_VAR(score);
LWL_VAR(slots);
LWL_VAR(x);  // a built-in variable
LWL_FUNC(api_add);
LWL_FUNC(api_missing);
LWL_FUNC(scr_sum);  // a script, called by its name record

LWL_OBJECT_EVENT(obj_hero, Create, 0) {
    self[hp] = 10;
    self[hp] += 5;
    other[hp] = self[hp] * 2;
    global[score] = api_add(self[hp], other[hp], 1);
    self[x] = 7;
    self[items] = "a";
    self[items] += "b";
    self[slots][1] = 4;
    self[slots][32000] = self[slots][1] + 1;
    if (self[hp] > 14 && !(other[hp] < 30)) global[score] += 1000;
}

LWL_OBJECT_EVENT(obj_hero, Step, 0) { self[hp] = api_missing(); }

LWL_SCRIPT(scr_sum) { return api_add.apply(args) + args.count(); }

LWL_OBJECT_EVENT(obj_hero, Draw, 0) { self[hp] = scr_sum(1, 2); }

}  // namespace api_fixture_a
