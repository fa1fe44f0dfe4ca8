// Writes ZSC scene-script text: ten primitives and the move-and-rotate
// transform that follows each primitive of an expanded block.
#pragma once

#include <cstdint>

#include "dxf/conversion.h"
#include "geometry/vec3.h"

namespace dxf {

using geometry::Vec3;

struct EllipseRecord {
  Vec3 center;
  Vec3 a;  // first semi-axis
  Vec3 b;  // second semi-axis
  Vec3 dvect;
};

struct CylinderRecord {
  Vec3 center, a, b, axis;
  Vec3 p1, n1, m1;  // first bounding plane
  Vec3 p2, n2, m2;  // second bounding plane
};

// The groups 70 to 74 of a VERTEX: its flags and a polyface face's indices.
struct VertexFlags {
  std::int16_t flags;
  std::int16_t index[4];
};

inline int& BlockMode = Conversion.blockMode;
inline int& BlockPrimitiveCount = Conversion.blockPrimitiveCount;

// count >= 3; with fewer points the normal is written as a zero vector.
void WritePolygon(int count, const Vec3* points);
void WritePolyhedron(int count, const Vec3* points, const Vec3& dvect);
// corners in the zigzag order of a DXF SOLID; written 0, 1, 3, 2.
void WriteQuadPolyhedron(const Vec3 corners[4], const Vec3& dvect);
// points holds mCount x nCount points.
void WriteMesh(const Vec3* points, int mCount, int nCount, int smoothType, int polylineFlags);
void WriteTriangleSet(int count, const Vec3* points, const VertexFlags* flags, int smoothType);
void WriteEllipse(const EllipseRecord& record);
void WriteEllipseArc(const EllipseRecord& record, double start, double end);
void WriteCylinder(const CylinderRecord& record);
void WriteCylinderSector(const CylinderRecord& record, double start, double end);
void WriteLine(const Vec3& p0, const Vec3& p1);
void WriteTransform(const Vec3& delta, const Vec3& center, const Vec3& hor, const Vec3& vert, const Vec3& third);

}  // namespace dxf
