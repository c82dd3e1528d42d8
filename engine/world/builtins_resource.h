// Registration of the world folder's resource built-ins: scripts, timeline
// queries and object kinds.
#pragma once

void InitScriptResourceFunctions();
void InitObjectResourceFunctions();
