// Projections, reflections and intersections against planes and lines.
// Unit normals are the caller's business unless an operation says otherwise.
#pragma once

#include "geometry/vec3.h"

namespace geometry {

Vec3& VecProjectOnto(Vec3& out, const Vec3& n, const Vec3& v);  // n * (v . n)
Vec3& VecReject(Vec3& out, const Vec3& v, const Vec3& n);       // v - n * (v . n)
// As VecReject with a normalised copy of n; n itself is not changed.
Vec3& VecRejectUnit(Vec3& out, const Vec3& v, const Vec3& n);
// a mirrored in the plane through b with unit normal n.
Vec3& VecMirrorPoint(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& n);
// The line p + t*d against the plane through q with normal n. Returns 0 and
// leaves out untouched when d is parallel to the plane, else 1.
int LinePlaneIntersect(Vec3& out, const Vec3& p, const Vec3& d, const Vec3& q, const Vec3& n);
// p projected onto the plane through q with unit normal n.
Vec3& ProjectPointOnPlane(Vec3& out, const Vec3& p, const Vec3& q, const Vec3& n);
// The largest distance from p to any of the n points (0 when n is 0).
double MaxDistance(const Vec3& p, const Vec3* points, unsigned n);

}  // namespace geometry
