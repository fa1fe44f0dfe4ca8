// Object coordinate systems: the frame that a DXF extrusion direction gives
// to the planar entities (circles, arcs, solids, 2D polylines, inserts).
#pragma once

#include "geometry/vec3.h"

namespace dxf {

using geometry::Vec3;

// Two in-plane axes from an extrusion direction: ax = Y x N made unit (the
// X axis when N lies on the Y axis), ay = N x ax, as long as N.
void MakeFrame(const Vec3& n, Vec3& ax, Vec3& ay);

// The arbitrary-axis frame of the DXF format: ax and ay span the entity's
// plane, n is the unit extrusion direction.
struct OcsFrame {
  Vec3 ax, ay, n;
};
OcsFrame MakeOcsFrame(const Vec3& extrusion);
// x * ax + y * ay + z * n.
Vec3 OcsToWorld(const OcsFrame& frame, const Vec3& p);

}  // namespace dxf
