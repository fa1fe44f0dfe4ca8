// One drawing's output record: the settings it runs with and the five
// operations of the surface chosen for the device.
#pragma once

#include <cstdint>

#include "renio/display_settings.h"

struct ViewState;
struct DisplayRecord;

// Colours travel as 4 bytes: red, green, blue and one that is carried but unused.
using OpenSurfaceOperation = void* (*)(ViewState* view, DisplayRecord* record);
using PutSpanOperation = void (*)(void* surface, int firstColumn, int row, int lastColumn,
                                  const std::uint8_t* colour);
using BeginRowOperation = void (*)(void* surface, int row, int unused);
using CloseSurfaceOperation = int (*)(void* surface);
using FlushRowOperation = int (*)(void* surface, int row);  // 0 stops the output

struct DisplayRecord {
  DisplaySettings Settings;
  OpenSurfaceOperation OpenSurface;
  PutSpanOperation PutSpan;
  BeginRowOperation BeginRow;
  CloseSurfaceOperation CloseSurface;
  FlushRowOperation FlushRow;
};
