#include "dxf/zsc_writer.h"

#include <cstdlib>
#include <string_view>

#include "dxf/conversion.h"
#include "dxf/status.h"
#include "geometry/vector.h"

namespace dxf {

namespace {

// Every primitive is grey (the drawing's colours are not read) and each kind
// has fixed flags, so all that follows a primitive's data is one constant
// text: its colour, name, flags and constructor.
struct PrimitiveKind {
  std::string_view closing;
};

constexpr PrimitiveKind kPolygon = {
    "127 127 127 0 ( RGBA )\n\"polygon\" ( name )\n0 ( flags )\n\"CEND\"\nC_POLYGON\n"};
constexpr PrimitiveKind kPolyhedron = {
    "127 127 127 0 ( RGBA )\n\"polyhedron\" ( name )\n0 ( flags )\n\"CEND\"\nC_POLYHEDRON\n\n"};
constexpr PrimitiveKind kMesh = {
    "127 127 127 0 ( RGBA )\n\"spline\" ( name )\n0 ( flags )\n\"CEND\"\nC_MESH\n"};
constexpr PrimitiveKind kTriangleSet = {
    "127 127 127 0 ( RGBA )\n\"triset\" ( name )\n0 ( flags )\n\"CEND\"\nC_TRISET\n"};
constexpr PrimitiveKind kEllipse = {
    "127 127 127 0 ( RGBA )\n\"ellipse\" ( name )\n0 ( flags )\n\"CEND\"\nC_ELLIPSE\n"};
constexpr PrimitiveKind kEllipseArc = {
    "127 127 127 0 ( RGBA )\n\"ellipse\" ( name )\n4096 ( flags )\n\"CEND\"\nC_ELLIPSE\n"};
constexpr PrimitiveKind kCylinder = {
    "127 127 127 0 ( RGBA )\n\"cylinder\" ( name )\n0 ( flags )\n\"CEND\"\nC_CYLINDER\n"};
constexpr PrimitiveKind kCylinderSector = {
    "127 127 127 0 ( RGBA )\n\"cylinder\" ( name )\n4096 ( flags )\n\"CEND\"\nC_CYLINDER\n"};
constexpr PrimitiveKind kLine = {
    "127 127 127 0 ( RGBA )\n\"line\" ( name )\n128 ( flags )\n\"CEND\"\nC_LINE\n"};

void PutPoint(const Vec3& p) {
  OutputFile.PutG3(p.x, p.y, p.z);
  OutputFile.PutChar('\n');
}

// "%g %g %g ( label )\n"
void PutLabelled(const Vec3& v, std::string_view label) {
  OutputFile.PutG3(v.x, v.y, v.z);
  OutputFile.Put(label);
}

void PutIntLine(int value, std::string_view label) {
  OutputFile.PutInt(value);
  OutputFile.Put(label);
}

void Close(const PrimitiveKind& kind) {
  OutputFile.Put(kind.closing);
  if (BlockMode == 0) OutputFile.Put("DROP\n");
  ++BlockPrimitiveCount;
}

void PutAngles(double start, double end) {
  OutputFile.PutG(start);
  OutputFile.PutChar(' ');
  OutputFile.PutG(end);
  OutputFile.Put(" ( start, end )\n");
}

void PutEllipseLines(const EllipseRecord& r) {
  PutLabelled(r.center, " ( center )\n");
  PutLabelled(r.a, " ( a )\n");
  PutLabelled(r.b, " ( b )\n");
  PutLabelled(r.dvect, " ( dvect )\n");
}

void PutCylinderLines(const CylinderRecord& r) {
  OutputFile.Put("( surface )\n");
  PutLabelled(r.center, " ( center )\n");
  PutLabelled(r.a, " ( a )\n");
  PutLabelled(r.b, " ( b )\n");
  PutLabelled(r.axis, " ( axis )\n");
  OutputFile.Put("( first bounding plane )\n");
  PutLabelled(r.p1, " ( p1 )\n");
  PutLabelled(r.m1, " ( m1 )\n");
  PutLabelled(r.n1, " ( n1 )\n");
  OutputFile.Put("( second bounding plane )\n");
  PutLabelled(r.p2, " ( p2 )\n");
  PutLabelled(r.m2, " ( m2 )\n");
  PutLabelled(r.n2, " ( n2 )\n");
}

int SmoothTypeCode(int smoothType) { return smoothType == 6 ? 3 : 0; }

}  // namespace

void WritePolygon(int count, const Vec3* points) {
  for (int i = 0; i < count; ++i) PutPoint(points[i]);
  Vec3 dvect = {0.0, 0.0, 0.0};
  if (count >= 3) {
    Vec3 u, v;
    geometry::VecUnitCross(dvect, geometry::VecFromTo(u, points[1], points[2]),
                           geometry::VecFromTo(v, points[1], points[0]));
  }
  PutLabelled(dvect, " ( dvect )\n");
  PutIntLine(count, " ( count )\n");
  Close(kPolygon);
}

void WritePolyhedron(int count, const Vec3* points, const Vec3& dvect) {
  for (int i = 0; i < count; ++i) PutPoint(points[i]);
  PutLabelled(dvect, " ( dvect )\n");
  PutIntLine(count, " ( count )\n");
  Close(kPolyhedron);
}

void WriteQuadPolyhedron(const Vec3 corners[4], const Vec3& dvect) {
  PutPoint(corners[0]);
  PutPoint(corners[1]);
  PutPoint(corners[3]);
  PutPoint(corners[2]);
  PutLabelled(dvect, " ( dvect )\n");
  OutputFile.Put("4 ( count )\n");
  Close(kPolyhedron);
}

void WriteMesh(const Vec3* points, int mCount, int nCount, int smoothType, int polylineFlags) {
  for (int i = 0; i < mCount; ++i) {
    OutputFile.Put("( line ");
    OutputFile.PutInt(i + 1);
    OutputFile.Put(" )\n");
    for (int j = 0; j < nCount; ++j) PutPoint(points[static_cast<long long>(i) * nCount + j]);
  }
  PutIntLine(mCount, " ( width )\n");
  PutIntLine(nCount, " ( height )\n");
  PutIntLine(SmoothTypeCode(smoothType), " ( type )\n");
  const int meshFlags = ((polylineFlags & 1) != 0 ? 1 : 0) + ((polylineFlags & 32) != 0 ? 2 : 0);
  PutIntLine(meshFlags, " ( flags )\n");
  Close(kMesh);
}

namespace {

bool IsPointRecord(const VertexFlags& f) { return (f.flags & 64) != 0 || (f.flags & 128) == 0; }

// Whether every corner the face uses names one of the points (1-based,
// the sign marking an invisible edge).
bool FaceIsValid(const VertexFlags& f, int points) {
  const int corners = f.index[3] != 0 ? 4 : 3;
  for (int k = 0; k < corners; ++k) {
    const int index = std::abs(static_cast<int>(f.index[k]));
    if (index < 1 || index > points) return false;
  }
  return true;
}

}  // namespace

void WriteTriangleSet(int count, const Vec3* points, const VertexFlags* flags, int smoothType) {
  int totalPoints = 0;
  for (int i = 0; i < count; ++i) totalPoints += IsPointRecord(flags[i]);
  int pointCount = 0;
  int faceCount = 0;
  bool facesStarted = false;
  for (int i = 0; i < count; ++i) {
    const int vertexFlags = flags[i].flags;
    if ((vertexFlags & 64) != 0 || (vertexFlags & 128) == 0) {
      PutPoint(points[i]);
      ++pointCount;
      continue;
    }
    if (!FaceIsValid(flags[i], totalPoints)) {
      ShowStatus("*** Polyface face %d %d %d %d points at no vertex: skipped\n", flags[i].index[0], flags[i].index[1],
                 flags[i].index[2], flags[i].index[3]);
      continue;
    }
    if (!facesStarted) {
      PutIntLine(pointCount, "  ( point count )\n");
      facesStarted = true;
    }
    int index[4];
    for (int k = 0; k < 4; ++k) index[k] = std::abs(static_cast<int>(flags[i].index[k])) - 1;
    auto putFace = [](int a, int b, int c) {
      OutputFile.PutInt(a);
      OutputFile.PutChar(' ');
      OutputFile.PutInt(b);
      OutputFile.PutChar(' ');
      OutputFile.PutInt(c);
      OutputFile.PutChar('\n');
    };
    if (flags[i].index[3] != 0) {
      putFace(index[0], index[1], index[3]);
      putFace(index[1], index[2], index[3]);
      faceCount += 2;
    } else {
      putFace(index[0], index[1], index[2]);
      faceCount += 1;
    }
  }
  PutIntLine(faceCount, "  ( face count )\n");
  PutIntLine(SmoothTypeCode(smoothType), " ( type )\n");
  Close(kTriangleSet);
}

void WriteEllipse(const EllipseRecord& record) {
  PutEllipseLines(record);
  Close(kEllipse);
}

void WriteEllipseArc(const EllipseRecord& record, double start, double end) {
  PutEllipseLines(record);
  PutAngles(start, end);
  Close(kEllipseArc);
}

void WriteCylinder(const CylinderRecord& record) {
  PutCylinderLines(record);
  Close(kCylinder);
}

void WriteCylinderSector(const CylinderRecord& record, double start, double end) {
  PutCylinderLines(record);
  PutAngles(start, end);
  Close(kCylinderSector);
}

void WriteLine(const Vec3& p0, const Vec3& p1) {
  PutLabelled(p0, " ( p0 )\n");
  PutLabelled(p1, " ( p1 )\n");
  OutputFile.Put("2 ( count ) \n0 ( type ) \n0 ( geom. flags ) \n");
  Close(kLine);
}

void WriteTransform(const Vec3& delta, const Vec3& center, const Vec3& hor, const Vec3& vert, const Vec3& third) {
  OutputFile.Put("DUP\n0 SWAP\n");
  PutLabelled(delta, " ( delta )\n ");
  OutputFile.Put("0 ( flags )\nM_MOVE\n");
  OutputFile.Put("0 SWAP\n");
  PutLabelled(center, " ( center )\n ");
  PutLabelled(hor, " ( hor )\n ");
  PutLabelled(vert, " ( vert )\n ");
  PutLabelled(third, " ( center )\n ");
  OutputFile.Put("0 ( flags )\nM_ROTATE\n");
}

}  // namespace dxf
