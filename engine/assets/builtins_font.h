// Registration of the assets folder's built-ins: the font resource names,
// and the texture handles and UVs of sprite frames and fonts.
#pragma once

void InitFontResourceFunctions();
void InitAssetTextureFunctions();
