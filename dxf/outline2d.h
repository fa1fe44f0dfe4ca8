// The outline of a 2D polyline (POLYLINE or LWPOLYLINE): vertices in the
// polyline's own coordinate system, straight or bulged segments. Closed, it
// is one polygon (a prism with a thickness) whose bulged segments are
// written as points on their arcs; open, one line per straight segment and
// one elliptic arc per bulged one.
#pragma once

#include "geometry/vec3.h"

namespace dxf {

struct Outline2D {
  const geometry::Vec3* points = nullptr;  // x and y used
  const double* bulges = nullptr;          // one per vertex, or null
  int count = 0;
  bool closed = false;
  double elevation = 0.0;
  double thickness = 0.0;
  geometry::Vec3 extrusion = {0.0, 0.0, 1.0};
};

void WriteOutline2D(const Outline2D& outline);

}  // namespace dxf
