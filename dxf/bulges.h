// Polyline segments with a bulge (group 42): the tangent of a quarter of
// the arc's sweep, positive counter-clockwise. Computed in the polyline's
// own plane (x and y of its coordinate system).
#pragma once

#include <vector>

#include "geometry/vec3.h"

namespace dxf {

struct BulgeArc {
  double cx, cy;  // center
  double radius;
  double start;   // angle of the first point, radians
  double sweep;   // signed: positive counter-clockwise
};

// The arc from (x0, y0) to (x1, y1) with the bulge; false when the segment
// is straight (bulge 0, or both ends at one place).
bool MakeBulgeArc(double x0, double y0, double x1, double y1, double bulge, BulgeArc* arc);

// Appends the points inside the arc (not its ends) as the curve rule asks,
// at height z.
void AppendArcPoints(const BulgeArc& arc, double z, std::vector<geometry::Vec3>* out);

}  // namespace dxf
