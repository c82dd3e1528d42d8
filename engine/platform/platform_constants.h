// The platform constants (os_, device_, browser_ ...) that the platform
// services register after the built-in families.
#pragma once

void Constant_AddPlatform();
