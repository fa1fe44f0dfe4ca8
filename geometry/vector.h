// Component-wise and metric operations on vectors. Each writes its
// destination (the first argument) and returns it, so calls nest. A
// destination may also be an operand.
#pragma once

#include "geometry/vec3.h"

namespace geometry {

Vec3& VecSet(Vec3& v, double x, double y, double z);
Vec3& VecAdd(Vec3& out, const Vec3& a, const Vec3& b);
Vec3& VecFromTo(Vec3& out, const Vec3& a, const Vec3& b);  // b - a
Vec3& VecAddInPlace(Vec3& a, const Vec3& b);
Vec3& VecSubInPlace(Vec3& a, const Vec3& b);
Vec3& VecReverseSubInPlace(Vec3& a, const Vec3& b);  // a = b - a
Vec3& VecScale(Vec3& out, double s, const Vec3& v);
Vec3& VecDivide(Vec3& out, double s, const Vec3& v);
Vec3& VecScaleInPlace(Vec3& v, double s);
Vec3& VecDivideInPlace(Vec3& v, double s);
Vec3& VecMul(Vec3& out, const Vec3& a, const Vec3& b);
Vec3& VecMulInPlace(Vec3& a, const Vec3& b);
// Zero components of d become 1.0 in d itself before dividing.
Vec3& VecDivComponents(Vec3& out, Vec3& d, const Vec3& v);
Vec3& VecNegate(Vec3& v);
Vec3& VecNegated(Vec3& out, const Vec3& v);

double VecDot(const Vec3& a, const Vec3& b);
double VecLengthSquared(const Vec3& v);
double VecLength(const Vec3& v);
double VecDistance(const Vec3& a, const Vec3& b);
// Makes v unit and returns its former length; a vector not longer than
// kLengthThreshold gets x = 1 (a zero vector becomes the X axis).
double VecNormalize(Vec3& v);
// As VecNormalize, but a vector not longer than the threshold stays as it is.
double VecNormalizeIfLong(Vec3& v);

Vec3& VecCross(Vec3& out, const Vec3& a, const Vec3& b);
// a x b made unit; a zero cross product is written as it is.
Vec3& VecUnitCross(Vec3& out, const Vec3& a, const Vec3& b);
int VecEqual(const Vec3& a, const Vec3& b);
void VecSwap(Vec3& a, Vec3& b);
void SwapDoubles(double& a, double& b);
// n = 0 divides zero by zero: the components are not-a-number.
Vec3& VecCentroid(Vec3& out, unsigned n, const Vec3* points);
Vec3& VecMidpoint(Vec3& out, const Vec3& a, const Vec3& b);
Vec3& VecFaceToward(Vec3& v, const Vec3& ref);
Vec3& VecFaceAway(Vec3& v, const Vec3& ref);
double VecAbsCosine(const Vec3& a, const Vec3& b);

}  // namespace geometry
