// The debugger link: a TCP server on 127.0.0.1 that an IDE logs into with
// the per-run token, then sends requests to (pause, resume, step,
// breakpoints, frame data, game structure, runtime state, inspection); each
// reading request is answered with one reply packet. Off unless the runner
// enables it ("-debugger"); while off every entry point does nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class zoSocket;
class zoServer;
class DebugReader;
class DebugWriter;

constexpr uint32_t kDebugDefaultPort = 6502;
constexpr size_t kDebugTokenLength = 32;  // hex characters
constexpr size_t kDebugLoginSize = 16 + kDebugTokenLength;

// ---- Lifecycle ----
// Makes and starts the server on `port` (the next four ports when taken) with
// a fresh random token, printed to the release console. False when no port
// could be opened. `wait`: the runner starts paused until the IDE resumes.
bool DebugLink_Enable(uint32_t port, bool wait);
// Closes the server and forgets the connection and the breakpoints.
void DebugLink_Disable();
bool DebugLink_IsEnabled();
uint32_t DebugLink_Port();
// The port to start on: the game data's debugger port when its general
// information gives one (format version above 13, a port from 1 to 65531),
// else 6502.
uint32_t DebugLink_ConfiguredPort();
const char* DebugLink_Token();
// Tests fix the token instead of drawing one.
void DebugLink_SetTokenForTest(const char* token);

// ---- The UDP ping ----
// The IDE address the link announces itself to while no IDE is attached; only
// loopback addresses are taken (false otherwise, and no target).
bool DebugLink_SetPingTarget(const char* address, uint32_t port);
void DebuggerCreateIPSocket();
void DebuggerDestroyIPSocket();
bool Debug_PingActive();
// Sends "LWS:Ping" at most every half second while the ping is active.
void PingIP();

// ---- Called by the server ----
// Compares in constant time; false without an enabled link.
bool Debug_CheckLoginToken(const uint8_t* token, size_t length);
void Debug_ClientConnected(zoSocket* socket);
void Debug_ClientGone(zoSocket* socket, bool wasConnected);
// One whole request received on a debugger client.
void ProcessDebugPacket(zoSocket* socket, const uint8_t* bytes, uint32_t length);

// ---- State ----
bool Debug_IsConnected();
void Debug_SetConnected(bool connected);
void Debug_SetPaused(bool paused);
void Debug_SetPausedOnly(bool paused);
void Debug_Step(int32_t mode);
// Keeps the IDE served while the game is stopped inside a script; waits on
// the socket up to 16 ms per turn. True when the IDE asked for a step, false
// when it resumed (or went away).
bool Debug_PollWhilePaused();
// One pass of the server (requests are answered inside it). Passes from the
// poll thread and from the main thread never overlap.
void Debug_PollServer();

// ---- Serving while a modal dialog blocks the main thread ----
// A thread that runs a server pass at once and then every 16 ms until
// stopped; the profiler holds meanwhile. Starting twice keeps one thread.
void Debug_StartPollThread();
void Debug_StopPollThread();
bool Debug_PollThreadRunning();
// What a blocking message box calls around its wait: while the IDE is
// attached, Begin raises the "Show modal dialog" tag and starts the poll
// thread (true when it runs); the End that closes the outermost Begin stops
// it. Brackets nest; without an attached IDE no thread starts. Every Begin
// needs its End.
bool Debug_ModalDialogBegin();
void Debug_ModalDialogEnd();
// Event tags are kept only for new-format game data whose debug byte is 0.
bool Debug_EventTagsEnabled();
// Adds a tag (kind 1 user and dialog, 2 game flow, 4 graphics) when tags are
// enabled; the text is taken as it is, not as a format.
void Debug_RaiseEventTag(int32_t kind, const char* text);

// Builds the reply payload of one reading command into `reply`; false for an
// unknown command (nothing written).
bool Debug_ReadCommand(uint32_t command, DebugWriter& reply, DebugReader& request);
// The whole reply of a request (header and payload) for the commands that
// answer; empty for those that do not. Sends nothing: the transport is the
// caller's. Exposed for tests and the fuzz target.
void Debug_HandleRequest(const uint8_t* bytes, uint32_t length, DebugWriter& reply);
