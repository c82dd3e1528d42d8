// IEEE 754 half-precision (binary16) floats: conversion to and from single
// precision. Rounds to nearest, ties to even; keeps infinities, NaNs (as a
// quiet NaN), signed zeros and subnormals.
#pragma once
#include <cstdint>

uint16_t Half_FromFloat(float value);
float Half_ToFloat(uint16_t bits);
