// The debugger link's server, login token, connection, request dispatch,
// pause and step, and the per-frame update.
#include "net/debug_link.h"

#include <poll.h>
#include <sys/random.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/console.h"
#include "base/mutex.h"
#include "base/profiler.h"
#include "base/thread.h"
#include "base/timing.h"
#include "gamedata/general_info.h"
#include "net/debug_commands.h"
#include "net/debug_handles.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"
#include "net/network_step.h"
#include "net/server.h"
#include "net/socket.h"
#include "script/vm/vm_buffer.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_exec.h"

namespace debug_link_detail {

// The one shared state of the link, read and changed by nearly every function here. A null server
// means the link is off. The client pointer and the connected flag are separate, and requests are
// served only when both agree. A quit request is just noted here and carried out later by
// Debug_Update.
struct LinkState {
    zoServer* server = nullptr;
    zoSocket* client = nullptr;  // the logged-in IDE, null when none
    uint32_t port = kDebugDefaultPort;
    bool connected = false;
    bool quitRequested = false;
    bool waitForDebugger = false;
    bool breakpointsReceived = false;
    int64_t lastPoll = 0;
    char token[kDebugTokenLength + 1] = {};
    // Set when a token was given from outside. DebugLink_Disable leaves it and the token alone, so
    // they survive the restart inside DebugLink_Enable.
    bool tokenFixed = false;
};
LinkState g_link;

bool MakeToken() {
    if (g_link.tokenFixed) return true;
    uint8_t raw[kDebugTokenLength / 2];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on until the buffer is
    // full. An error gives up and leaves the old token text in place.
    while (got < sizeof raw) {
        const ssize_t n = getrandom(raw + got, sizeof raw - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    // 16 bytes become 32 hex digits. Each call writes two digits and a NUL, and the next call
    // overwrites that NUL: byte 3 fills places 6 and 7 and ends at 8. The last NUL lands in place
    // 32, the final one of the array.
    for (size_t i = 0; i < sizeof raw; ++i) std::snprintf(g_link.token + 2 * i, 3, "%02x", raw[i]);
    return true;
}

void Send(const DebugWriter& w) {
    // An empty writer is how Debug_HandleRequest says that a command has no answer or was refused,
    // so nothing goes out.
    if (g_link.client == nullptr || w.Data().empty()) return;
    g_link.client->Send(w.Data().data(), static_cast<int32_t>(w.Data().size()));
}

void ConsoleToDebugger(const char* text) { Debug_AddOutputText(text); }

// Server passes of the main thread and of the poll thread take this in turn
// (recursive: a request may stop in a script that serves the IDE again).
Mutex& ServeMutex() {
    // Made on first use, which the language guards against two threads arriving together.
    static Mutex m("DebugServeMutex");
    return m;
}

Thread* g_pollThread = nullptr;
int32_t g_modalDepth = 0;  // open modal-dialog brackets

intptr_t PollThreadMain(Thread* record) {
    // The first pass comes before the stop test, so even a thread that is stopped at once has
    // served the IDE one time.
    Debug_PollServer();
    while (!record->StopRequested()) {
        Thread_Sleep(16);
        Debug_PollServer();
    }
    return 0;
}

// The commands answered with a reply built by Debug_ReadCommand.
bool IsReadingCommand(uint32_t c) {
    switch (c) {
        // Except for 19, these numbers need a matching case in Debug_ReadCommand. 19 is the batch,
        // which Debug_HandleRequest unpacks itself, and 15 is left out because both callers answer
        // it on their own.
        case 1: case 7: case 8: case 10: case 11: case 12: case 13: case 16: case 17: case 18: case 19: return true;
        default: return false;
    }
}

}  // namespace debug_link_detail

using namespace debug_link_detail;

bool DebugLink_Enable(uint32_t port, bool wait) {
    // Any earlier link is closed first, so a failed start leaves the link off rather than running
    // with the old server. This also clears waitForDebugger, which is why that flag is set only at
    // the end.
    DebugLink_Disable();
    if (!MakeToken()) {
        g_pReleaseConsole->Output("Debugger link not started: no random token\n");
        return false;
    }
    g_link.port = port;
    g_link.server = new zoServer(false);
    bool started = false;
    // Up to five ports are tried, each with a new server object: starting from 6502, these are
    // 6502 to 6506. g_link.port keeps the one that worked, and DebugLink_Port reports it.
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0) {
            ++g_link.port;
            delete g_link.server;
            g_link.server = new zoServer(false);
        }
        g_pDebugConsole->Output("Creating Debugger server port:%d\n", static_cast<int>(g_link.port));
        started = g_link.server->Start(SOCKET_TCP, g_link.port, 1, true) == 0;
    }
    if (!started) {
        delete g_link.server;
        // The null pointer is what makes DebugLink_IsEnabled and the other entry points treat the
        // link as off.
        g_link.server = nullptr;
        return false;
    }
    g_pReleaseConsole->Output("[DbgServer]%d\n", static_cast<int>(g_link.port));
    g_pReleaseConsole->Output("Debugger token: %s\n", g_link.token);
    g_link.waitForDebugger = wait;
    g_pConsoleDebuggerHook = ConsoleToDebugger;
    return true;
}

void DebugLink_Disable() {
    // The poll thread uses g_link.server, so it must be stopped and joined before the server is
    // deleted below.
    Debug_StopPollThread();
    g_modalDepth = 0;
    if (g_link.server != nullptr) {
        if (g_link.client != nullptr) {
            // The client is taken out of the server before it is deleted, so the server does not
            // keep a pointer to a freed socket.
            g_link.server->RemoveClient(g_link.client);
            g_link.client->Close();
            delete g_link.client;
        }
        delete g_link.server;
    }
    g_link.server = nullptr;
    g_link.client = nullptr;
    g_link.connected = false;
    g_link.quitRequested = false;
    g_link.waitForDebugger = false;
    // The hook is removed only if it is still ours; one installed by someone else since then
    // stays.
    if (g_pConsoleDebuggerHook == ConsoleToDebugger) g_pConsoleDebuggerHook = nullptr;
    Debug_ClearBreakpoints();
    Debug_ResetFrameData();
    DebugHandle_Clear();
    DebuggerDestroyIPSocket();
}

bool DebugLink_IsEnabled() { return g_link.server != nullptr; }
uint32_t DebugLink_Port() { return g_link.port; }

uint32_t DebugLink_ConfiguredPort() {
    const uint32_t port = g_GeneralInfo.debuggerPort;
    // The next four ports must exist too.
    if (g_GeneralInfo.read && g_GeneralInfo.version > 13 && port >= 1 && port <= 65531) return port;
    return kDebugDefaultPort;
}
const char* DebugLink_Token() { return g_link.token; }

void DebugLink_SetTokenForTest(const char* token) {
    // Longer text is cut to 32 characters. A shorter token is stored too, but then
    // Debug_CheckLoginToken refuses every login because it demands the full length.
    std::snprintf(g_link.token, sizeof g_link.token, "%s", token);
    g_link.tokenFixed = true;
}

bool Debug_CheckLoginToken(const uint8_t* token, size_t length) {
    if (g_link.server == nullptr || length != kDebugTokenLength || std::strlen(g_link.token) != kDebugTokenLength)
        return false;
    // Differences are collected over the whole length instead of stopping at the first one, so the
    // time taken does not tell how many characters matched. 'a' against 'c' leaves 0x61 ^ 0x63 =
    // 2, and later equal characters cannot clear it.
    uint8_t diff = 0;
    for (size_t i = 0; i < length; ++i) diff |= static_cast<uint8_t>(token[i] ^ static_cast<uint8_t>(g_link.token[i]));
    return diff == 0;
}

void Debug_ClientConnected(zoSocket* socket) {
    g_link.client = socket;
    DebuggerDestroyIPSocket();  // the ping stops for good once an IDE is attached
    Debug_SetConnected(true);
}

void Debug_ClientGone(zoSocket* socket, bool wasConnected) {
    // Sockets other than the attached IDE may close without touching the debugger state.
    if (socket != g_link.client) return;
    g_link.client = nullptr;
    if (!wasConnected) return;
    Debug_ClearBreakpoints();
    // With the IDE gone nobody could send a resume, so the game is set running again here.
    Debug_SetPaused(false);
    Debug_SetConnected(false);
}

bool Debug_IsConnected() { return g_link.connected; }

void Debug_SetConnected(bool connected) {
    g_link.connected = connected;
    if (connected) {
        g_pReleaseConsole->Output("Debugger connected\n");
        return;
    }
    g_pReleaseConsole->Output("Debugger disconnected\n");
    g_DebugLinkHooks.setFrameWait(true);
    Profiler::SetEnabled(false);
}

void Debug_SetPaused(bool paused) {
    Profiler::SetPaused(paused);
    Debug_SetPausedOnly(paused);
}

// Changes the game's pause without touching the profiler. Resuming also drops the handles, which
// are valid for one stop only. Both directions forget the position of the last step, with -1 and
// null meaning none.
void Debug_SetPausedOnly(bool paused) {
    g_DebugLinkHooks.setPaused(paused);
    if (!paused) DebugHandle_Clear();
    g_VMStep.m_line = -1;
    g_VMStep.m_pSource = nullptr;
}

// Notes where the step starts (line, source and call depth), lets the game run and sets the step
// mode. Without a running script the position stays at -1, null and depth 0.
void Debug_Step(int32_t mode) {
    VMExec* frame = g_pCurrentExec;
    g_VMStep.m_line = -1;
    g_VMStep.m_pSource = nullptr;
    g_VMStep.m_depth = 0;
    if (frame != nullptr) {
        const int32_t* entry = VM_FindLineEntry(frame->m_pLineTable, frame->m_currentOffset);
        char* name = nullptr;
        g_VMStep.m_line = entry != nullptr ? VM_FindSourceLine(entry, frame->m_pSource, &name) : -1;
        g_VMStep.m_pSource = frame->m_pSource;
        // Adds up the depth over the whole chain of nested executions. Each one counts itself plus
        // its own calls, so call depths 2 and 0 give 3 + 1 = 4.
        for (VMExec* f = frame; f != nullptr; f = f->m_pParent) g_VMStep.m_depth += f->m_callDepth + 1;
    }
    g_DebugLinkHooks.setPaused(false);
    DebugHandle_Clear();
    // Debug_PollWhilePaused looks at this after its server pass; a mode of 0 or more ends the wait
    // and makes it return true.
    g_VMStep.m_mode = mode;
}

void Debug_PollServer() {
    Mutex& serve = ServeMutex();
    serve.Lock();
    // The server is tested under the lock. Requests are handled inside Process, so on the poll
    // thread they run while the main thread may be blocked in a dialog.
    if (g_link.server != nullptr) g_link.server->Process();
    serve.Unlock();
}

void Debug_StartPollThread() {
    Profiler::SetPaused(true);
    if (g_pollThread != nullptr) return;
    g_VMStep.m_breakRequest = false;
    auto* record = new Thread();
    record->stopMutex = new Mutex("TermMutex");
    // If the thread does not start, both objects are freed here and g_pollThread stays null, which
    // is how Debug_ModalDialogBegin learns of the failure.
    if (!record->Start(PollThreadMain, nullptr, 0)) {
        delete record->stopMutex;
        delete record;
        return;
    }
    g_pollThread = record;
}

void Debug_StopPollThread() {
    if (g_pollThread == nullptr) return;
    Profiler::SetPaused(false);
    g_pollThread->RequestStop();
    // The thread reads its record to see the stop request, so the record and its mutex may be
    // freed only after the join. The wait can last for one sleep and one server pass.
    g_pollThread->Join();
    delete g_pollThread->stopMutex;
    delete g_pollThread;
    g_pollThread = nullptr;
}

bool Debug_PollThreadRunning() { return g_pollThread != nullptr; }

bool Debug_EventTagsEnabled() { return g_GeneralInfo.newFormat && g_GeneralInfo.debugByte == 0; }

void Debug_RaiseEventTag(int32_t kind, const char* text) {
    if (Debug_EventTagsEnabled()) Debug_AddEventTag(kind, "%s", text != nullptr ? text : "");
}

bool Debug_ModalDialogBegin() {
    // Brackets may nest (a box opened from inside another's wait): the
    // outermost one owns the thread and its tag.
    ++g_modalDepth;
    // The depth has been raised by now even when this returns false, so the matching End stays
    // balanced if the IDE attaches or leaves while the box is open.
    if (g_link.server == nullptr || !g_link.connected) return false;
    if (!Debug_PollThreadRunning()) {
        Debug_RaiseEventTag(1, "Show modal dialog");
        Debug_StartPollThread();
    }
    // Asked again rather than assumed true, because starting the thread can fail.
    return Debug_PollThreadRunning();
}

void Debug_ModalDialogEnd() {
    // An extra End stops at zero instead of going negative. For two nested boxes the depth goes 1,
    // 2, 1, 0, and the thread is stopped at the last step.
    if (g_modalDepth > 0) --g_modalDepth;
    if (g_modalDepth == 0) Debug_StopPollThread();
}

// Serves the IDE in a loop until it steps, resumes or goes away. The commands arrive inside
// Debug_PollServer and change the pause state and step mode, which are tested after each pass.
bool Debug_PollWhilePaused() {
    g_VMStep.m_breakRequest = false;
    g_DebugLinkHooks.setPaused(true);
    for (;;) {
        // Tested on every turn, since the previous pass may have lost the connection. The game
        // must then be released or it would wait here for good.
        if (g_link.server == nullptr || !g_link.connected) {
            g_DebugLinkHooks.setPaused(false);
            DebugHandle_Clear();
            return false;
        }
        g_link.lastPoll = Timing_Time();
        // Wait for the IDE up to 16 ms instead of spinning.
        std::vector<pollfd> waits;
        for (zoSocket* s : g_link.server->m_clients)
            if (s != nullptr && s->m_descriptor != -1) waits.push_back(pollfd{s->m_descriptor, POLLIN, 0});
        // The result is not needed: a server pass follows on both data and timeout, so a closed
        // connection is noticed too.
        if (!waits.empty()) poll(waits.data(), waits.size(), 16);
        Debug_PollServer();
        if (g_VMStep.m_mode >= 0 || !g_DebugLinkHooks.isPaused()) {
            DebugHandle_Clear();  // the game runs on: no handle outlives the stop
            return g_VMStep.m_mode >= 0;
        }
    }
}

// Run once per frame: serves requests, starts the first room when the wait for the IDE ends,
// pings, records frame data and carries out a pending quit.
void Debug_Update() {
    if (g_link.server == nullptr) return;
    g_link.lastPoll = Timing_Time();
    Mutex& serve = ServeMutex();
    // One lock covers removing the patches, the pass and applying them again, so the poll thread
    // cannot serve in between. Debug_PollServer takes the same mutex once more, which works
    // because it is recursive.
    serve.Lock();
    Debug_RemovePatches();
    Debug_PollServer();
    Debug_ApplyPatches();
    serve.Unlock();
    if (g_link.server == nullptr) return;
    if (g_link.waitForDebugger && !g_DebugLinkHooks.isPaused()) {
        // Cleared before the room starts, so this happens once for each DebugLink_Enable with wait
        // set.
        g_link.waitForDebugger = false;
        g_DebugLinkHooks.startFirstRoom();
        g_DebugLinkHooks.setPaused(false);
    }
    if (Debug_PingActive()) PingIP();
    if (!g_DebugLinkHooks.isPaused()) {
        // Paused by the runner and resumed by it: no handle outlives the stop.
        if (DebugHandle_Count() != 0) DebugHandle_Clear();
        // Frames are recorded only while the game runs; a paused game adds none.
        Debug_RecordFrame(g_DebugLinkHooks.realFrameRate());
        if (g_link.connected) return;
    } else if (g_link.connected) {
        return;
    }
    // Reached only with no IDE connected, so a quit takes effect after the IDE has disconnected.
    if (g_link.quitRequested) {
        g_pReleaseConsole->Output("Killing debug server\n");
        g_link.quitRequested = false;
        DebugLink_Disable();
    }
}

bool Debug_WaitForDebuggerAtStart() { return g_link.waitForDebugger; }
bool Debug_WaitingForConnection() { return g_link.waitForDebugger && !g_link.connected; }
bool Debug_BreakpointsReceived() { return g_link.breakpointsReceived; }

// Appends only a payload, without header or size, so the same handlers serve a single request and
// the entries of a batch.
bool Debug_ReadCommand(uint32_t command, DebugWriter& reply, DebugReader& request) {
    switch (command) {
        case 1: Debug_ReadFrameData(request, reply); return true;
        case 7: Debug_ReadInstances(request, reply); return true;
        case 8: Debug_ReadObjectMembers(request, reply); return true;
        case 10: Debug_ReadWatches(request, reply); return true;
        case 11: Debug_ReadRuntimeState(request, reply); return true;
        case 12: Debug_ReadArrays(request, reply); return true;
        case 13: Debug_ReadDataStructures(request, reply); return true;
        case 15: reply.NoData(); return true;
        case 16: Debug_ReadBuffers(request, reply); return true;
        case 17: Debug_SetValue(request, reply); return true;
        case 18: Debug_ReadImages(request, reply); return true;
        default:
            g_pDebugConsole->Output("Debug_ReadCommand: unknown command %d\n", static_cast<int>(command));
            return false;
    }
}

void Debug_HandleRequest(const uint8_t* bytes, uint32_t length, DebugWriter& reply) {
    reply.Clear();
    uint32_t command = 0;
    // A bad header leaves the reply empty, so the sender gets no answer at all.
    if (!Debug_CheckRequestHeader(bytes, length, &command)) {
        g_pReleaseConsole->Output("Debugger request refused: bad header\n");
        return;
    }
    DebugReader request(bytes, length);
    // Steps over the header that was just checked. It cannot fail, because the check demands at
    // least these 16 bytes.
    request.Bytes(kDebugRequestHeaderSize);
    switch (command) {
        case 2: Debug_WriteGameStructure(reply); break;
        case 3: Debug_SetPaused(true); break;
        case 4: Debug_SetPaused(false); break;
        case 6: {
            const int32_t mode = request.S32();
            // A missing mode reads as 0, which would be taken as a real step, so the reader is
            // asked first.
            if (request.Ok()) Debug_Step(mode);
            break;
        }
        case 9:
            g_link.breakpointsReceived = true;
            Debug_SetBreakpoints(request);
            break;
        case 14: g_DebugLinkHooks.restartGame(); break;
        case 15:
            // The complete answer is 16 bytes: the 12-byte header with 16 as its size, then the
            // no-data word.
            reply.BeginReply(15);
            reply.NoData();
            reply.Finish();
            break;
        case 20:
            // Only noted here. This code runs inside the server's own pass, and DebugLink_Disable
            // deletes that server and its client.
            g_link.quitRequested = true;
            g_pReleaseConsole->Output("Got Debugger quit command\n");
            break;
        case 21: Debug_WriteZoDebug(reply); break;
        default:
            if (!IsReadingCommand(command)) {
                g_pReleaseConsole->Output("ProcessDebugPacket called with unknown command %d\n", static_cast<int>(command));
                break;
            }
            reply.BeginReply(command);
            if (command == 19) {
                const int32_t n = request.S32();
                reply.U32(static_cast<uint32_t>(n));
                // The count is not trusted: the loop ends when the request runs out. With a count
                // of 1000 and 8 bytes left, two sub-commands without fields are read and the third
                // read fails.
                for (int32_t i = 0; i < n && request.Ok(); ++i) {
                    const int32_t sub = request.S32();
                    if (!request.Ok()) break;
                    // Each answer in a batch is preceded by its command number, as one header
                    // covers them all. A batch holding just command 15 gives the payload 1, 15,
                    // no-data word.
                    reply.U32(static_cast<uint32_t>(sub));
                    // No nested batches; the other commands answer only alone.
                    if (sub != 19 && IsReadingCommand(static_cast<uint32_t>(sub)))
                        Debug_ReadCommand(static_cast<uint32_t>(sub), reply, request);
                    else if (sub == 15)
                        reply.NoData();
                    else
                        g_pDebugConsole->Output("Debug_ReadCommand: unknown command %d\n", sub);
                }
            } else {
                Debug_ReadCommand(command, reply, request);
            }
            reply.Finish();
            break;
    }
    // Tested once at the end, since a failed reader stays failed. Whatever was already built,
    // header included, is thrown away.
    if (!request.Ok()) {
        // A request whose fields run past its end is answered with nothing.
        g_pReleaseConsole->Output("Debugger request refused: command %d is malformed\n", static_cast<int>(command));
        reply.Clear();
    }
}

void ProcessDebugPacket(zoSocket* socket, const uint8_t* bytes, uint32_t length) {
    // Requests are taken only from the socket that is attached as the IDE, and only while it
    // counts as connected.
    if (socket != g_link.client || !g_link.connected) return;
    DebugWriter reply;
    Debug_HandleRequest(bytes, length, reply);
    Send(reply);
}
