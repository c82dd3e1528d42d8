// The layer family of built-in functions: layers, background, sprite, tile
// and tilemap elements, tile words, the target room, and switching a
// layer's instances on and off. Registered last of all families.
#pragma once

// Registers the 153 names (layer_background_change and
// layer_background_sprite share one function).
void InitLayerFunctions();
// Hands InitLayerFunctions to the family registration under "Layer".
void Layer_AddBuiltinFamilies();
