// The noise source of the palette surface's dither kernels: a fixed
// permutation read at a running position. The state lives for the whole run
// and is shared by every surface, so successive drawings get different noise.
#pragma once

#include <cstdint>

extern const std::uint8_t NoisePermutation[256];

extern std::uint16_t NoiseCounter;  // position of NoiseByte, wraps at 65536
extern std::uint8_t NoiseStep;      // running index of the colour and mono noise kernels

// The next noise value, 0 to 255.
std::uint8_t NoiseByte();
