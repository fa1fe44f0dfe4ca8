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
void HandleDimension();
void HandleEllipse();
void HandleSpline();
void HandleHatch();
struct InsertRecord;
// The INSERT entity, or a dimension's block at its place, as an INSERT;
// false at end of input.
bool ReadInsertEntity(InsertRecord& r);
bool ReadDimensionEntity(InsertRecord& r);

struct InsertAxes {
  Vec3 center, hor, vert, third;
};
// The placement of an INSERT: its world insertion point and the block's axes
// turned by angle (radians) in the extrusion's plane and scaled.
InsertAxes MakeInsertAxes(const Vec3& extrusion, const Vec3& insertionPoint, double angle, const Vec3& scale);

// Forgets what the block search learnt about the previous input.
void ResetBlockIndex();
// The most primitives and block expansions one INSERT may take, nested
// blocks included, and all INSERTs of a conversion together; what follows
// is dropped with a report.
void SetInsertPrimitiveLimit(long long limit, long long total = 1LL << 62);

}  // namespace dxf
