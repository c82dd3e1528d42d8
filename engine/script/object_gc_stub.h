// Least stand-in for the script-object collector's per-step turn. Weak: the
// collector replaces it.
#pragma once

// Collects only when the script-object features are on.
void ObjectGC_Collect();
