// Gives the layers below assets (fonts made from sprites, soft-body particle
// drawing) their way to the sprite table.
#pragma once

void SpriteUsers_Install();
