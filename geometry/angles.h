// Angles of directions measured in frames.
#pragma once

#include "geometry/vec3.h"

namespace geometry {

// u * cos(angle) + v * sin(angle).
Vec3& RotateInPlane(Vec3& out, const Vec3& u, const Vec3& v, double angle);
// The angle of v from u toward w, in [0, kFullTurn); u and w orthonormal.
double AngleInFrame(const Vec3& v, const Vec3& u, const Vec3& w);
// angle1: the direction's projection onto the plane of rows 0 and 1, measured
// from row 0 toward row 1; angle2: the direction measured from that projection
// toward row 2.
void DirectionAngles(double& angle1, double& angle2, const Vec3& dir, const Vec3& origin, const Mat3& frame);
// The unit direction whose DirectionAngles (with origin 0, in an orthonormal
// frame) are angle1 and angle2.
Vec3& DirectionFromAngles(Vec3& out, double angle1, double angle2, const Mat3& frame);

}  // namespace geometry
