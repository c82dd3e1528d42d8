// An observer of default draws: an instance without a draw event is drawn
// as its sprite by the room; a test host that logs drawing at the built-in
// layer sees those draws here, just before each one. Null (the default):
// nothing runs.
#pragma once

struct CInstance;

extern void (*g_DefaultDrawObserver)(CInstance* instance);
