#include "dxf/curve_rule.h"

#include <cmath>

namespace dxf {

int ArcPieces(double sweep) {
  // A chord over the angle t stays within r * (1 - cos(t / 2)) of its arc.
  static const double kStep = 2.0 * std::acos(1.0 - kCurveTolerance);
  const double pieces = std::ceil(std::fabs(sweep) / kStep);
  if (!(pieces >= 1.0)) return 1;
  return pieces > 4096.0 ? 4096 : static_cast<int>(pieces);
}

}  // namespace dxf
