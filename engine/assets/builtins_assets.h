// Registration of the sprite and background built-ins: the resource groups
// (queries, settings, creation, management) and the sprite and background
// drawing. Each reads the game data's format number and era when it runs.
#pragma once

void InitSpriteResourceFunctions();
void InitBackgroundResourceFunctions();
void InitSpriteDrawFunctions();
