// rm_settings (room 9): the labels of the key page's instances. The three
// action rows (obj_keyboard_act) get their action, the 25 key caps
// (obj_key_option) their key's name; both read `but_id` from then on.
#include "world/game_api.h"

LWL_VAR(but_id);

// Action rows.
LWL_INSTANCE_CREATE(rm_settings, 962) { self[but_id] = "Interact"; }
LWL_INSTANCE_CREATE(rm_settings, 963) { self[but_id] = "Use#Tool"; }
LWL_INSTANCE_CREATE(rm_settings, 964) { self[but_id] = "Gear Menu"; }

// Key caps: every letter but A, D, S and W (they walk and jump), then the
// three long keys.
LWL_INSTANCE_CREATE(rm_settings, 965) { self[but_id] = "B"; }
LWL_INSTANCE_CREATE(rm_settings, 966) { self[but_id] = "C"; }
LWL_INSTANCE_CREATE(rm_settings, 967) { self[but_id] = "E"; }
LWL_INSTANCE_CREATE(rm_settings, 968) { self[but_id] = "F"; }
LWL_INSTANCE_CREATE(rm_settings, 969) { self[but_id] = "G"; }
LWL_INSTANCE_CREATE(rm_settings, 970) { self[but_id] = "H"; }
LWL_INSTANCE_CREATE(rm_settings, 971) { self[but_id] = "I"; }
LWL_INSTANCE_CREATE(rm_settings, 972) { self[but_id] = "J"; }
LWL_INSTANCE_CREATE(rm_settings, 973) { self[but_id] = "L"; }
LWL_INSTANCE_CREATE(rm_settings, 974) { self[but_id] = "M"; }
LWL_INSTANCE_CREATE(rm_settings, 975) { self[but_id] = "N"; }
LWL_INSTANCE_CREATE(rm_settings, 976) { self[but_id] = "O"; }
LWL_INSTANCE_CREATE(rm_settings, 977) { self[but_id] = "P"; }
LWL_INSTANCE_CREATE(rm_settings, 978) { self[but_id] = "Q"; }
LWL_INSTANCE_CREATE(rm_settings, 979) { self[but_id] = "T"; }
LWL_INSTANCE_CREATE(rm_settings, 980) { self[but_id] = "R"; }
LWL_INSTANCE_CREATE(rm_settings, 981) { self[but_id] = "U"; }
LWL_INSTANCE_CREATE(rm_settings, 982) { self[but_id] = "V"; }
LWL_INSTANCE_CREATE(rm_settings, 983) { self[but_id] = "X"; }
LWL_INSTANCE_CREATE(rm_settings, 984) { self[but_id] = "Y"; }
LWL_INSTANCE_CREATE(rm_settings, 985) { self[but_id] = "Z"; }
LWL_INSTANCE_CREATE(rm_settings, 986) { self[but_id] = "K"; }
LWL_INSTANCE_CREATE(rm_settings, 987) { self[but_id] = "SPACE"; }
LWL_INSTANCE_CREATE(rm_settings, 988) { self[but_id] = "SHIFT"; }
LWL_INSTANCE_CREATE(rm_settings, 989) { self[but_id] = "CONTROL"; }
