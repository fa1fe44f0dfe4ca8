// The output settings every drawing starts from: the settings block of a
// DisplayRecord, kept in the view settings between drawings.
#pragma once

#include <cstdint>

struct DisplaySettings {
  std::uint8_t DitherMode;       // 0 none, 1..5 the palette surface's kernels
  std::uint8_t DitherAmplitude;  // strength of the dither
  std::int16_t Columns;          // output blocks per row: the client width
  std::int16_t Rows;             // block rows: the client height
  std::int16_t DestLeft;
  std::int16_t DestTop;
  std::int16_t DestRight;
  std::int16_t DestBottom;
  std::int16_t BlockWidth;   // device pixels per block; always 1 in the viewer
  std::int16_t BlockHeight;  // device rows per block row; always 1 in the viewer
};

constexpr std::uint8_t kDefaultDitherMode = 5;
constexpr std::uint8_t kDefaultDitherAmplitude = 64;

// The defaults the main window writes once, when it is created.
void SetDisplayDefaults(DisplaySettings* display);
