// Points on a B-spline, as finely as the curve rule asks.
#pragma once

#include <vector>

#include "geometry/vec3.h"

namespace dxf {

// Appends the points from the curve's start to its end; false (nothing
// appended) when the degree, knots, points and weights do not make a curve.
bool SplinePoints(int degree, const std::vector<geometry::Vec3>& control, const std::vector<double>& knots,
                  const std::vector<double>& weights, std::vector<geometry::Vec3>* points);

}  // namespace dxf
