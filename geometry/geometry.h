// Everything of the geometry library.
#pragma once

#include "geometry/angles.h"
#include "geometry/frame.h"
#include "geometry/normal.h"
#include "geometry/plane.h"
#include "geometry/vec3.h"
#include "geometry/vector.h"
