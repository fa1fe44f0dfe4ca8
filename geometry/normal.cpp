#include "geometry/normal.h"

#include "geometry/vector.h"

namespace geometry {
namespace {

Vec3& FanCross(Vec3& out, const Vec3* points, unsigned i) {
  Vec3 u, v;
  return VecCross(out, VecFromTo(u, points[0], points[i]), VecFromTo(v, points[0], points[i + 1]));
}

}  // namespace

Vec3& TriangleNormal(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 u, v;
  VecCross(out, VecFromTo(u, a, b), VecFromTo(v, a, c));
  VecNormalize(out);
  return out;
}

Vec3& PolygonNormal(Vec3& out, const Vec3* points, unsigned n) {
  double best = 0.0;
  for (unsigned i = 1; i + 1 < n; ++i) {
    Vec3 k;
    FanCross(k, points, i);
    const double length = VecNormalize(k);
    if (length > best) {
      out = k;
      best = length;
    }
    if (length > kPolygonNormalThreshold) break;
  }
  return out;
}

Vec3& FirstPolygonNormal(Vec3& out, const Vec3* points, unsigned n) {
  const Vec3 zero = {0.0, 0.0, 0.0};
  for (unsigned i = 1; i + 1 < n; ++i) {
    FanCross(out, points, i);
    if (!VecEqual(out, zero)) break;
  }
  VecNormalize(out);
  return out;
}

}  // namespace geometry
