#include "geometry/angles.h"

#include <cmath>

#include "geometry/plane.h"
#include "geometry/vector.h"

namespace geometry {

Vec3& RotateInPlane(Vec3& out, const Vec3& u, const Vec3& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return VecSet(out, u.x * c + v.x * s, u.y * c + v.y * s, u.z * c + v.z * s);
}

double AngleInFrame(const Vec3& v, const Vec3& u, const Vec3& w) {
  Vec3 t = v;
  VecNormalizeIfLong(t);
  double c = VecDot(t, u);
  // Rounding can lift a unit dot product just past 1.
  if (std::fabs(c) >= 1.0) c = c > 0.0 ? 1.0 : -1.0;
  double a = std::acos(c);
  if (VecDot(t, w) < 0.0) a = kFullTurn - a;
  return a;
}

void DirectionAngles(double& angle1, double& angle2, const Vec3& dir, const Vec3& origin, const Mat3& frame) {
  Vec3 t;
  ProjectPointOnPlane(t, dir, origin, frame.row[2]);
  angle1 = AngleInFrame(t, frame.row[0], frame.row[1]);
  VecNormalizeIfLong(t);
  angle2 = AngleInFrame(dir, t, frame.row[2]);
}

Vec3& DirectionFromAngles(Vec3& out, double angle1, double angle2, const Mat3& frame) {
  Vec3 u;
  RotateInPlane(u, frame.row[0], frame.row[1], angle1);
  VecNormalizeIfLong(u);
  return RotateInPlane(out, u, frame.row[2], angle2);
}

}  // namespace geometry
