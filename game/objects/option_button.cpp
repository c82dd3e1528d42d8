// The save step of the settings screen's option buttons.
#include "option_button.h"

#include "settings_slot.h"

LWL_VAR(profile);

LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);

namespace option_button {

void Save(const char* key, const lwl::Value& value) {
    lwl::Globals global;
    if (!settings_slot::Chosen(global[profile])) return;
    open_savefile(settings_slot::FileName(global[profile]));
    ini_write_real2("options", key, value);
    close_savefile(1);
}

}  // namespace option_button
