// The entity converters. Each is entered just after the line with the
// entity's name, reads group pairs up to the next group code 0 and writes its
// primitives; at end of input it writes nothing.
#pragma once

#include <string_view>

#include "dxf/ocs.h"

namespace dxf {

void HandleLine();
void HandleCircle();
void HandleArc();
void HandleSolid();
void Handle3DFace();
void HandlePolyline();
void HandleLwPolyline();
void HandleInsert();
// Expands the named block at the current INSERT; the stream position is the
// same afterwards.
void HandleBlock(std::string_view name);

struct InsertAxes {
  Vec3 center, hor, vert, third;
};
// The placement of an INSERT: its world insertion point and the block's axes
// turned by angle (radians) in the extrusion's plane and scaled.
InsertAxes MakeInsertAxes(const Vec3& extrusion, const Vec3& insertionPoint, double angle, const Vec3& scale);

// Forgets what the block search learnt about the previous input.
void ResetBlockIndex();

}  // namespace dxf
