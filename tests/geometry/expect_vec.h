// Comparisons of vectors for the geometry tests.
#pragma once

#include <gtest/gtest.h>

#include "geometry/vec3.h"

// Copies v first, so an expression is evaluated once. The do-while makes the macro a single
// statement that fits an unbraced if.
#define EXPECT_VEC_EQ(v, ex, ey, ez) \
  do {                               \
    const geometry::Vec3 v_ = (v);   \
    EXPECT_DOUBLE_EQ(v_.x, ex);      \
    EXPECT_DOUBLE_EQ(v_.y, ey);      \
    EXPECT_DOUBLE_EQ(v_.z, ez);      \
  } while (0)

// The tolerance is absolute and applies to x, y and z separately.
#define EXPECT_VEC_NEAR(v, ex, ey, ez, tol) \
  do {                                      \
    const geometry::Vec3 v_ = (v);          \
    EXPECT_NEAR(v_.x, ex, tol);             \
    EXPECT_NEAR(v_.y, ey, tol);             \
    EXPECT_NEAR(v_.z, ez, tol);             \
  } while (0)
