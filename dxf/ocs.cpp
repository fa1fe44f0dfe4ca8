#include "dxf/ocs.h"

#include <cmath>

#include "geometry/vector.h"

namespace dxf {

using namespace geometry;

void MakeFrame(const Vec3& n, Vec3& ax, Vec3& ay) {
  if (n.x != 0.0 || n.z != 0.0) {
    VecSet(ax, n.z, 0.0, -n.x);
    VecNormalize(ax);
  } else {
    VecSet(ax, 1.0, 0.0, 0.0);
  }
  VecCross(ay, n, ax);
}

OcsFrame MakeOcsFrame(const Vec3& extrusion) {
  constexpr double kNearZ = 1.0 / 64.0;
  OcsFrame f;
  f.n = extrusion;
  // A zero direction would become the X axis: it means the default.
  if (VecNormalizeIfLong(f.n) <= kLengthThreshold) f.n = {0.0, 0.0, 1.0};
  if (std::fabs(f.n.x) < kNearZ && std::fabs(f.n.y) < kNearZ)
    VecSet(f.ax, f.n.z, 0.0, -f.n.x);  // world Y x N
  else
    VecSet(f.ax, -f.n.y, f.n.x, 0.0);  // world Z x N
  VecNormalize(f.ax);
  VecCross(f.ay, f.n, f.ax);
  return f;
}

Vec3 OcsToWorld(const OcsFrame& f, const Vec3& p) {
  return {p.x * f.ax.x + p.y * f.ay.x + p.z * f.n.x, p.x * f.ax.y + p.y * f.ay.y + p.z * f.n.y,
          p.x * f.ax.z + p.y * f.ay.z + p.z * f.n.z};
}

}  // namespace dxf
