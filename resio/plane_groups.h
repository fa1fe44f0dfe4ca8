// Sixty-four pixels of a planar row decoded (and encoded) at once: a byte of
// each plane holds a bit of eight pixels, so eight bytes of each hold
// sixty-four, and turning them into values is one bit-matrix transpose for
// all of them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kGroupPixels = 64;
constexpr std::size_t kGroupBytes = kGroupPixels / 8;

// The group of pixels x with x / 64 = x0 / 64.
constexpr std::size_t GroupStartByte(int x) { return static_cast<std::size_t>(x >> 6) * kGroupBytes; }

// values[j] := the value of pixel j of the group whose bytes start at `at`
// in each of the first planeCount planes, bit i from planes[i], shifted up
// by `scale` (planeCount + scale is at most 8). Only bytes before
// rowEnd are read; pixels past it get 0. `at` is below rowEnd.
void DecodeGroupValues(std::uint8_t* const* planes, int planeCount, std::size_t at, std::size_t rowEnd, int scale,
                       std::uint8_t* values);

// The other way: bit i of values[j] becomes pixel j's bit of the group's
// bytes in planes[i], for the first planeCount (at most 8) planes. Only
// bytes before rowEnd are written.
void EncodeGroupValues(const std::uint8_t* values, int planeCount, std::uint8_t* const* planes, std::size_t at,
                       std::size_t rowEnd);

// colours[j] := red | green << 8 | blue << 16 from three groups of values.
void InterleaveGroupColours(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
                            std::uint32_t* colours);

// The same without vector instructions: what machines without them use, and
// what the vector versions are checked against.
void DecodeGroupValuesPortable(std::uint8_t* const* planes, int planeCount, std::size_t at, std::size_t rowEnd,
                               int scale, std::uint8_t* values);
void EncodeGroupValuesPortable(const std::uint8_t* values, int planeCount, std::uint8_t* const* planes, std::size_t at,
                               std::size_t rowEnd);
void InterleaveGroupColoursPortable(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
                                    std::uint32_t* colours);
