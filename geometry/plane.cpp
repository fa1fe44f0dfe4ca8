#include "geometry/plane.h"

#include <cmath>

#include "geometry/vector.h"

namespace geometry {

Vec3& VecProjectOnto(Vec3& out, const Vec3& n, const Vec3& v) { return VecScale(out, VecDot(v, n), n); }

Vec3& VecReject(Vec3& out, const Vec3& v, const Vec3& n) {
  const double d = VecDot(v, n);
  return VecSet(out, v.x - n.x * d, v.y - n.y * d, v.z - n.z * d);
}

Vec3& VecRejectUnit(Vec3& out, const Vec3& v, const Vec3& n) {
  Vec3 unit = n;
  VecNormalize(unit);
  return VecReject(out, v, unit);
}

Vec3& VecMirrorPoint(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& n) {
  Vec3 ab;
  const double d = 2.0 * VecDot(VecFromTo(ab, b, a), n);
  return VecSet(out, a.x - n.x * d, a.y - n.y * d, a.z - n.z * d);
}

int LinePlaneIntersect(Vec3& out, const Vec3& p, const Vec3& d, const Vec3& q, const Vec3& n) {
  const double x = VecDot(d, n);
  if (x == 0.0) return 0;
  Vec3 pq;
  const double t = VecDot(VecFromTo(pq, p, q), n) / x;
  VecSet(out, p.x + d.x * t, p.y + d.y * t, p.z + d.z * t);
  return 1;
}

Vec3& ProjectPointOnPlane(Vec3& out, const Vec3& p, const Vec3& q, const Vec3& n) {
  Vec3 qp;
  VecFromTo(qp, q, p);
  const double d = VecDot(n, qp);
  return VecSet(out, q.x + (qp.x - n.x * d), q.y + (qp.y - n.y * d), q.z + (qp.z - n.z * d));
}

double MaxDistance(const Vec3& p, const Vec3* points, unsigned n) {
  if (n == 0) return 0.0;
  Vec3 d;
  double best = VecLengthSquared(VecFromTo(d, p, points[0]));
  for (unsigned i = 1; i < n; ++i) {
    const double squared = VecLengthSquared(VecFromTo(d, p, points[i]));
    if (squared > best) best = squared;
  }
  return std::sqrt(best);
}

}  // namespace geometry
