// The palette surface's dither kernels and how a surface chooses one.
#pragma once

#include <cstdint>

#include "renio/palette_surface.h"

// Chooses the kernel for the record's DitherMode and fills the surface's
// noise table, Strength, Level and HalfLevel.
void SetupDither(PaletteSurface* surface, const DisplayRecord* record);

void ColourNoiseKernel(const PaletteSurface* surface, int x, int y, const std::uint8_t* in, std::uint8_t* out);
void MonoNoiseKernel(const PaletteSurface* surface, int x, int y, const std::uint8_t* in, std::uint8_t* out);
void HashedNoiseKernel(const PaletteSurface* surface, int x, int y, const std::uint8_t* in, std::uint8_t* out);
void AlternateRowsKernel(const PaletteSurface* surface, int x, int y, const std::uint8_t* in, std::uint8_t* out);
void OrderedKernel(const PaletteSurface* surface, int x, int y, const std::uint8_t* in, std::uint8_t* out);
