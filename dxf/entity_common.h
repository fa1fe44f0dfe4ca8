// The values that many entities share: thickness and extrusion.
#pragma once

#include "geometry/vec3.h"

namespace dxf {

struct EntityCommon {
  double thickness = 0.0;
  geometry::Vec3 extrusion = {0.0, 0.0, 1.0};
};

}  // namespace dxf
