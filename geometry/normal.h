// Normals of triangles and polygons.
#pragma once

#include "geometry/vec3.h"

namespace geometry {

// (b - a) x (c - a), normalised with VecNormalize.
Vec3& TriangleNormal(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& c);
// The unit normal of the fan triangle from points[0] with the longest cross
// product, stopping at the first one longer than kPolygonNormalThreshold.
// out keeps what the caller put there when no triangle has any area.
Vec3& PolygonNormal(Vec3& out, const Vec3* points, unsigned n);
// The first fan triangle with a non-zero cross product, normalised.
Vec3& FirstPolygonNormal(Vec3& out, const Vec3* points, unsigned n);

}  // namespace geometry
