// Hands the image decoders to the layers below that need them (the texture
// layer decodes sheets through them).
#pragma once

void Image_InstallDecoders();
