// The trace fixture's (fixtures/trace) events whose handlers only record that
// they ran, for every program that runs the fixture: X(object, event, number)
// once for each. The controller's create and alarm events and the jumper's
// create event are left to each program, which gives them its own work.
#pragma once

#define TRACE_FIXTURE_RECORDING_EVENTS(X) \
    X(obj_ctrl, PreCreate, 0)             \
    X(obj_ctrl, Step, 1)                  \
    X(obj_ctrl, Step, 0)                  \
    X(obj_ctrl, Step, 2)                  \
    X(obj_ctrl, Other, 2)                 \
    X(obj_ctrl, Other, 4)                 \
    X(obj_ctrl, Other, 5)                 \
    X(obj_ctrl, Other, 3)                 \
    X(obj_ctrl, CleanUp, 0)               \
    X(obj_a, PreCreate, 0)                \
    X(obj_a, Create, 0)                   \
    X(obj_a, Step, 0)                     \
    X(obj_a, Other, 4)                    \
    X(obj_a, Other, 5)                    \
    X(obj_a, Destroy, 0)                  \
    X(obj_a, CleanUp, 0)
