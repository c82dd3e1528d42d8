// No platform services yet: no platform constants beyond the built-in families.
#include "platform/platform_constants.h"

void Constant_AddPlatform() {}
