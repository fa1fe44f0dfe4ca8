// The vertex sequence of a POLYLINE: counting it, reading it.
#pragma once

#include "dxf/zsc_writer.h"

namespace dxf {

enum class VertexMode {
  CountOnly,
  Store,
  // Store, but stop (returning false) at a group that would be reported.
  StoreQuietly,
};

// Entered after the line VERTEX; reads the vertex up to the next group code 0.
bool ReadVertex(VertexMode mode, Vec3* point, VertexFlags* flags, double* bulge = nullptr);
// VERTEX entities before SEQEND; 0 when anything else comes first or the
// input ends. The stream is set back to where it was.
int CountVertices();
// Reads up to capacity vertices into the arrays; the number of VERTEX
// entities when SEQEND ends them, 0 otherwise.
int HandleVertices(Vec3* points, VertexFlags* flags, int capacity, double* bulges = nullptr);

}  // namespace dxf
