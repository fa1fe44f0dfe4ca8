#include "dxf/bulges.h"

#include <cmath>

#include "dxf/curve_rule.h"

namespace dxf {

bool MakeBulgeArc(double x0, double y0, double x1, double y1, double bulge, BulgeArc* arc) {
  const double dx = x1 - x0, dy = y1 - y0;
  if (bulge == 0.0 || !std::isfinite(bulge) || (dx == 0.0 && dy == 0.0)) return false;
  // The center lies left of the chord for a counter-clockwise arc, at
  // (1 - b^2) / (4 b) chord lengths from its middle.
  const double offset = (1.0 - bulge * bulge) / (4.0 * bulge);
  arc->cx = (x0 + x1) / 2.0 - dy * offset;
  arc->cy = (y0 + y1) / 2.0 + dx * offset;
  arc->radius = std::hypot(dx, dy) * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  arc->start = std::atan2(y0 - arc->cy, x0 - arc->cx);
  arc->sweep = 4.0 * std::atan(bulge);
  return std::isfinite(arc->radius) && std::isfinite(arc->cx) && std::isfinite(arc->cy);
}

void AppendArcPoints(const BulgeArc& arc, double z, std::vector<geometry::Vec3>* out) {
  const int pieces = ArcPieces(arc.sweep);
  for (int k = 1; k < pieces; ++k) {
    const double t = arc.start + arc.sweep * k / pieces;
    out->push_back({arc.cx + arc.radius * std::cos(t), arc.cy + arc.radius * std::sin(t), z});
  }
}

}  // namespace dxf
