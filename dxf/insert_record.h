// An INSERT's values, and the placement it gives a block's primitives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dxf/entity_common.h"
#include "geometry/vec3.h"

namespace dxf {

struct InsertRecord : EntityCommon {
  std::string blockName;
  geometry::Vec3 insertionPoint = {0.0, 0.0, 0.0};
  geometry::Vec3 scale = {1.0, 1.0, 1.0};
  double angle = 0.0;  // radians
  int columns = 1, rows = 1;
  double columnSpacing = 0.0, rowSpacing = 0.0;
};

// World position of a block point p: hor, vert and third times the
// components of p - base, plus center. The transform written after each
// primitive is this map (delta = center - base).
struct Placement {
  geometry::Vec3 base, center, hor, vert, third;
};

// inner first, then outer: a block inserted by a block.
Placement ComposePlacements(const Placement& outer, const Placement& inner);

// The blocks being expanded, innermost last, and where their primitives go.
struct InsertNesting {
  std::vector<std::int64_t> definitions;
  const Placement* world = nullptr;  // of the innermost block; null at the top
  // Primitives written and blocks expanded for the current top-level INSERT,
  // and the most it may take (a few nested blocks can multiply into billions).
  long long expanded = 0;
  long long limit = 10'000'000;
  // The same over the whole conversion (no limit unless set).
  long long total = 0;
  long long totalLimit = 1LL << 62;
  bool stopped = false;
};

}  // namespace dxf
