// Frames (Mat3 whose rows are axis vectors), rotations in them and
// decomposition of vectors in a basis.
#pragma once

#include "geometry/vec3.h"

namespace geometry {

// Components of world vector v along the frame's rows.
Vec3& ToLocal(Vec3& out, const Vec3& v, const Mat3& m);
// row0 * c.x + row1 * c.y + row2 * c.z.
Vec3& ToWorld(Vec3& out, const Vec3& c, const Mat3& m);
// v = c0*A + c1*B + c2*C by elimination with A.x as pivot. A coefficient whose
// divisor is 0 keeps its previous value.
void SolveInBasis(double& c0, double& c1, double& c2, const Vec3& v, const Vec3& a, const Vec3& b,
                  const Vec3& c);
// As SolveInBasis, choosing the pivot order first; coefficient i belongs to
// basis vector i.
void DecomposeInBasis(double coefficients[3], const Vec3& v, const Vec3 basis[3]);
// Rotations about axes 0, 1 and 2 by the x, y and z of angles, in that order.
Mat3& RotateFrame(Mat3& m, const Vec3& angles);

}  // namespace geometry
