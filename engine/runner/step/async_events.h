// The asynchronous phase of the game step: finished request records are taken
// off the request list, each result's map is exposed through async_load, the
// matching event (kind other, sub-kinds 60-64, 67, 69-75) runs on the
// instances that handle it, and the map and the record are freed. Requests
// still downloading raise a progress event (62) and stay.
#pragma once
#include <cstdint>

// Async_PostMapEvent, the producers' way in, lives with the request list.
#include "platform/http_requests.h"

// True for the sub-kinds this phase raises.
bool Async_IsDispatchedSubKind(int32_t sub);

void Run_AsyncEvents();
// Raises (7, sub) on every live instance of the objects that handle it.
void Run_AsyncDispatch(int32_t sub);

