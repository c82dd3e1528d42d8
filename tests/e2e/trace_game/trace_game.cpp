// A whole program for runs of the trace fixture (fixtures/trace) as a user
// runs the runner: the fixture's handlers write each event performed as a
// line "object:event:subevent:id" to the file named first on the command
// line, and the game plays to its end by itself. The controller's alarm
// (every two steps) takes it to the second room, back to the first, restarts
// the game once and then ends it. The rest of the command line is the
// runner's.
//
//   e2e_trace_game TRACE_FILE -game trace.ios [-headless ...]
#include <cstdio>
#include <string>

#include "e2e/probe_main.h"
#include "trace_fixture_events.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "world/game_api.h"
#include "world/instance.h"
#include "world/object_kinds.h"

namespace trace_game {

std::FILE* g_out = nullptr;
int g_alarms = 0;  // alarms fired so far, over the restart too

void Line(const std::string& text) {
    if (g_out == nullptr) return;
    std::fprintf(g_out, "%s\n", text.c_str());
    std::fflush(g_out);
}

void Event(CInstance* self) {
    const char* name = Object_GetName(self->i_objindex);
    Line(std::string(name != nullptr ? name : "?") + ":" + std::to_string(g_CurrentEvent.m_type) + ":" +
         std::to_string(g_CurrentEvent.m_number) + ":" + std::to_string(self->i_id));
}

void Code(const char* owner, const char* what, CInstance* self) {
    Line(std::string(owner) + ":" + what + ":0:" + std::to_string(self->i_id));
}

#define TRACED_EVENT(object, event, number) \
    LWL_OBJECT_EVENT(object, event, number) { Event(self); }

TRACE_FIXTURE_RECORDING_EVENTS(TRACED_EVENT)
TRACED_EVENT(obj_jumper, Create, 0)
LWL_OBJECT_EVENT(obj_ctrl, Create, 0) {
    Event(self);
    self->SetTimer(0, 2);
}
LWL_OBJECT_EVENT(obj_ctrl, Alarm, 0) {
    Event(self);
    // Second room, first room, game restart, game end.
    constexpr int32_t kNext[] = {1, 0, -200, -100};
    New_Room = kNext[g_alarms < 3 ? g_alarms : 3];
    ++g_alarms;
    self->SetTimer(0, 2);
}
LWL_ROOM_CREATE(rm_first) { Code("rm_first", "room", self); }
LWL_ROOM_CREATE(rm_second) { Code("rm_second", "room", self); }
LWL_INSTANCE_CREATE(rm_first, 100001) { Code("obj_a", "creation", self); }
#undef TRACED_EVENT

}  // namespace trace_game

int main(int argc, char** argv) {
    return e2e_probe::RunWritingTo(argc, argv, "e2e_trace_game TRACE_FILE [runner options]", &trace_game::g_out);
}
