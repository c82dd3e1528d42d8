// url_open's rules: only http, https and mailto addresses are opened, with
// the desktop's handler and never through a shell. A plain file name is not
// opened either: the desktop handler of a file in the save folder, which the
// game may have written, could run it.
#pragma once

// Opens the address; answers null, or the runtime error's text when refused.
const char* Zoko_OpenURL(const char* url);
