/*
 * Implements vector arithmetic on Vec3, with nearly all results written through VecSet. Its
 * components arrive by value, so they are fully computed before the destination changes; that is
 * what lets a destination double as an operand, and the in-place forms simply pass the same vector
 * twice. Lengths build on VecLengthSquared, and the normalising calls on VecLength and
 * VecDivideInPlace. No state is kept between calls.
 */
#include "geometry/vector.h"

#include <cmath>
#include <utility>

namespace geometry {

Vec3& VecSet(Vec3& v, double x, double y, double z) {
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

Vec3& VecAdd(Vec3& out, const Vec3& a, const Vec3& b) {
  return VecSet(out, a.x + b.x, a.y + b.y, a.z + b.z);
}

Vec3& VecFromTo(Vec3& out, const Vec3& a, const Vec3& b) {
  return VecSet(out, b.x - a.x, b.y - a.y, b.z - a.z);
}

Vec3& VecAddInPlace(Vec3& a, const Vec3& b) { return VecAdd(a, a, b); }

Vec3& VecSubInPlace(Vec3& a, const Vec3& b) { return VecSet(a, a.x - b.x, a.y - b.y, a.z - b.z); }

Vec3& VecReverseSubInPlace(Vec3& a, const Vec3& b) { return VecFromTo(a, a, b); }

Vec3& VecScale(Vec3& out, double s, const Vec3& v) { return VecSet(out, v.x * s, v.y * s, v.z * s); }

// The divisor is not checked here: s = 0 yields infinities or not-a-number, so the normalising
// callers test the length first.
Vec3& VecDivide(Vec3& out, double s, const Vec3& v) { return VecSet(out, v.x / s, v.y / s, v.z / s); }

Vec3& VecScaleInPlace(Vec3& v, double s) { return VecScale(v, s, v); }

Vec3& VecDivideInPlace(Vec3& v, double s) { return VecDivide(v, s, v); }

Vec3& VecMul(Vec3& out, const Vec3& a, const Vec3& b) {
  return VecSet(out, a.x * b.x, a.y * b.y, a.z * b.z);
}

Vec3& VecMulInPlace(Vec3& a, const Vec3& b) { return VecMul(a, a, b); }

Vec3& VecDivComponents(Vec3& out, Vec3& d, const Vec3& v) {
  if (d.x == 0.0) d.x = 1.0;
  if (d.y == 0.0) d.y = 1.0;
  if (d.z == 0.0) d.z = 1.0;
  return VecSet(out, v.x / d.x, v.y / d.y, v.z / d.z);
}

Vec3& VecNegate(Vec3& v) { return VecSet(v, -v.x, -v.y, -v.z); }

Vec3& VecNegated(Vec3& out, const Vec3& v) { return VecSet(out, -v.x, -v.y, -v.z); }

double VecDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double VecLengthSquared(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

double VecLength(const Vec3& v) { return std::sqrt(VecLengthSquared(v)); }

double VecDistance(const Vec3& a, const Vec3& b) {
  Vec3 d;
  return VecLength(VecSet(d, a.x - b.x, a.y - b.y, a.z - b.z));
}

double VecNormalize(Vec3& v) {
  const double length = VecLength(v);
  // Below the threshold only x is overwritten, y and z stay. A zero vector therefore becomes (1,
  // 0, 0), while the returned length is still 0, which lets the caller notice the case.
  if (length > kLengthThreshold)
    VecDivideInPlace(v, length);
  else
    v.x = 1.0;
  return length;
}

double VecNormalizeIfLong(Vec3& v) {
  const double length = VecLength(v);
  if (length > kLengthThreshold) VecDivideInPlace(v, length);
  return length;
}

Vec3& VecCross(Vec3& out, const Vec3& a, const Vec3& b) {
  return VecSet(out, a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vec3& VecUnitCross(Vec3& out, const Vec3& a, const Vec3& b) {
  VecCross(out, a, b);
  const double length = VecLength(out);
  // The test is against exactly zero, not kLengthThreshold as in VecNormalize.
  if (length != 0.0) VecDivideInPlace(out, length);
  return out;
}

int VecEqual(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z ? 1 : 0; }

void VecSwap(Vec3& a, Vec3& b) { std::swap(a, b); }

void SwapDoubles(double& a, double& b) { std::swap(a, b); }

Vec3& VecCentroid(Vec3& out, unsigned n, const Vec3* points) {
  // The sum is gathered in a local, so out may be one of the points.
  Vec3 sum = {0.0, 0.0, 0.0};
  for (unsigned i = 0; i < n; ++i) VecAddInPlace(sum, points[i]);
  return VecDivide(out, static_cast<double>(n), sum);
}

Vec3& VecMidpoint(Vec3& out, const Vec3& a, const Vec3& b) {
  VecAdd(out, a, b);
  return VecScaleInPlace(out, kHalf);
}

Vec3& VecFaceToward(Vec3& v, const Vec3& ref) {
  // A perpendicular v (dot product 0) is left as it is, here and in VecFaceAway.
  if (!(VecDot(v, ref) >= 0.0)) VecNegate(v);
  return v;
}

Vec3& VecFaceAway(Vec3& v, const Vec3& ref) {
  if (VecDot(v, ref) > 0.0) VecNegate(v);
  return v;
}

double VecAbsCosine(const Vec3& a, const Vec3& b) {
  const double p = VecLength(a) * VecLength(b);
  // A zero vector has no direction; 0.0 is returned instead of dividing by zero. For (1, 0, 0) and
  // (-1, 1, 0) the result is |-1 / 1.414|, about 0.707.
  if (p == 0.0) return 0.0;
  return std::fabs(VecDot(a, b) / p);
}

}  // namespace geometry
