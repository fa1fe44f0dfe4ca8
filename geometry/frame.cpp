#include "geometry/frame.h"

#include <cmath>
#include <utility>

#include "geometry/vector.h"

namespace geometry {
namespace {

// u * cu + v * cv
Vec3 Combine(const Vec3& u, double cu, const Vec3& v, double cv) {
  return {u.x * cu + v.x * cv, u.y * cu + v.y * cv, u.z * cu + v.z * cv};
}

}  // namespace

Vec3& ToLocal(Vec3& out, const Vec3& v, const Mat3& m) {
  return VecSet(out, VecDot(v, m.row[0]), VecDot(v, m.row[1]), VecDot(v, m.row[2]));
}

Vec3& ToWorld(Vec3& out, const Vec3& c, const Mat3& m) {
  const Vec3& r0 = m.row[0];
  const Vec3& r1 = m.row[1];
  const Vec3& r2 = m.row[2];
  return VecSet(out, r0.x * c.x + r1.x * c.y + r2.x * c.z, r0.y * c.x + r1.y * c.y + r2.y * c.z,
                r0.z * c.x + r1.z * c.y + r2.z * c.z);
}

void SolveInBasis(double& c0, double& c1, double& c2, const Vec3& v, const Vec3& a, const Vec3& b,
                  const Vec3& c) {
  const double f = a.x * b.y - a.y * b.x;
  const double e = a.x * b.z - a.z * b.x;
  const double g = a.x * c.y - c.x * a.y;
  const double den = (a.x * c.z - c.x * a.z) * f - e * g;
  const double h = a.x * v.y - a.y * v.x;
  if (den != 0.0) c2 = (f * (a.x * v.z - a.z * v.x) - e * h) / den;
  if (f != 0.0) c1 = (h - g * c2) / f;
  if (a.x != 0.0) c0 = (v.x - b.x * c1 - c.x * c2) / a.x;
}

void DecomposeInBasis(double coefficients[3], const Vec3& v, const Vec3 basis[3]) {
  int p = 0, q = 1, r = 2;
  if (basis[0].x == 0.0) {
    if (basis[1].x != 0.0) {
      p = 1;
      q = 0;
    } else {
      p = 2;
      r = 0;
    }
  }
  if (basis[q].x * basis[p].y == basis[q].y * basis[p].x) std::swap(q, r);
  SolveInBasis(coefficients[p], coefficients[q], coefficients[r], v, basis[p], basis[q], basis[r]);
}

Mat3& RotateFrame(Mat3& m, const Vec3& angles) {
  const double cx = std::cos(angles.x), sx = std::sin(angles.x);
  const double cy = std::cos(angles.y), sy = std::sin(angles.y);
  const double cz = std::cos(angles.z), sz = std::sin(angles.z);
  const Vec3 r1 = Combine(m.row[1], cx, m.row[2], sx);
  const Vec3 r2 = Combine(m.row[2], cx, m.row[1], -sx);
  const Vec3 r0 = Combine(m.row[0], cy, r2, -sy);
  m.row[2] = Combine(r2, cy, m.row[0], sy);
  m.row[1] = Combine(r1, cz, r0, -sz);
  m.row[0] = Combine(r0, cz, r1, sz);
  return m;
}

}  // namespace geometry
