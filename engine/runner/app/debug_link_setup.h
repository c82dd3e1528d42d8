// Wires the debugger link to the runner: its hook table (paused flag, frame
// wait, restart, the room's instances) and the script host's debugger entries;
// and starts the link when the command line asks for it ("-debugger", with
// "-debugger_wait" to hold the first room until the IDE resumes, and
// "-debugger_ping PORT" to announce it to an IDE on this machine).
#pragma once

void Runner_InstallDebugLinkHooks();
// Starts the link when "-debugger" was given; does nothing otherwise.
void Runner_StartDebugLink();
