#include "dxf/polylines.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/entity_fields.h"
#include "dxf/outline2d.h"
#include "dxf/number_text.h"
#include "dxf/status.h"
#include "geometry/vector.h"
#include "platform/kernel.h"

namespace dxf {
namespace {

// Polyline flag bits.
constexpr int kClosed = 1;
constexpr int k3DPolyline = 8;
constexpr int kPolygonMesh = 16;
constexpr int kClosedInN = 32;
constexpr int kPolyfaceMesh = 64;

struct Polyline : EntityCommon {
  double elevation = 0.0;  // z of every vertex of a 2D polyline
  bool verticesFollow = false;
  int flags = 0;
  int mCount = 0;
  int nCount = 0;
  int smoothType = 0;
};

void Ignore(Polyline&, const GroupValue&) {}

// The polyline's own point and the smooth surface densities are not used.
constexpr Field<Polyline> kPolylineFields[] = {
    {10, Read::Skip, Ignore},
    {20, Read::Skip, Ignore},
    {38, Read::Skip, Ignore},
    {73, Read::Skip, Ignore},
    {74, Read::Skip, Ignore},
    {30, Read::Scaled, [](Polyline& p, const GroupValue& v) { p.elevation = v.number; }},
    {66, Read::Int, [](Polyline& p, const GroupValue& v) { p.verticesFollow = v.integer != 0; }},
    {70, Read::Int, [](Polyline& p, const GroupValue& v) { p.flags = v.integer; }},
    {71, Read::Int, [](Polyline& p, const GroupValue& v) { p.mCount = v.integer; }},
    {72, Read::Int, [](Polyline& p, const GroupValue& v) { p.nCount = v.integer; }},
    {75, Read::Int, [](Polyline& p, const GroupValue& v) { p.smoothType = v.integer; }},
};
constexpr auto kPolylineTable =
    MakeFieldTable("*** Polyline: %d %f\n", "Polyline", kLayer | kThickness | kExtrusion, kPolylineFields);

struct Vertex : EntityCommon {
  Vec3 point = {0.0, 0.0, 0.0};
  VertexFlags flags = {0, {0, 0, 0, 0}};
  double bulge = 0.0;
};

template <int Index>
void StoreIndex(Vertex& x, const GroupValue& v) {
  x.flags.index[Index] = static_cast<std::int16_t>(v.integer);
}

constexpr Field<Vertex> kVertexFields[] = {
    {10, Read::Scaled, [](Vertex& x, const GroupValue& v) { x.point.x = v.number; }},
    {20, Read::Scaled, [](Vertex& x, const GroupValue& v) { x.point.y = v.number; }},
    {30, Read::Scaled, [](Vertex& x, const GroupValue& v) { x.point.z = v.number; }},
    {38, Read::Scaled, [](Vertex& x, const GroupValue& v) { x.point.z = v.number; }},
    {70, Read::Int, [](Vertex& x, const GroupValue& v) { x.flags.flags = static_cast<std::int16_t>(v.integer); }},
    {71, Read::Int, StoreIndex<0>},
    {72, Read::Int, StoreIndex<1>},
    {73, Read::Int, StoreIndex<2>},
    {74, Read::Int, StoreIndex<3>},
    {42, Read::Float, [](Vertex& x, const GroupValue& v) { x.bulge = v.number; }},
};
constexpr auto kVertexTable = MakeFieldTable("*** Vertex: %d %f\n", "Vertex", kLayer, kVertexFields);

// Reads the POLYLINE entity's own groups; false at end of input.
bool ReadPolylineGroups(Polyline& p) { return ReadFields(p, kPolylineTable); }

const char* SmoothTypeName(int smoothType) {
  switch (smoothType) {
    case 0: return "Normal\n";
    case 5: return "Quadric spline\n";
    case 6: return "Cubic spline\n";
    case 8: return "Bezier\n";
    default: return "UNKNOWN\n";
  }
}

void ShowKind(const Polyline& p) {
  ShowStatus("Polyline type %d\n", p.flags);
  if (p.flags & kClosed) ShowStatus("\tClosed\n");
  if (p.flags & k3DPolyline) ShowStatus("\t3D-polyline\n");
  if (p.flags & kPolygonMesh) ShowStatus("\tNet of type %s", SmoothTypeName(p.smoothType));
  if (p.flags & kClosedInN) ShowStatus("\tClosed in N-direction\n");
  if (p.flags & kPolyfaceMesh) ShowStatus("\tPolyFaceNet\n");
}

bool Is2D(const Polyline& p) { return (p.flags & (k3DPolyline | kPolygonMesh | kPolyfaceMesh)) == 0; }

void WritePolylinePrimitive(const Polyline& p, const Vec3* points, const VertexFlags* flags, int count) {
  if (p.flags & kPolyfaceMesh) {
    WriteTriangleSet(count, points, flags, p.smoothType);
  } else if (p.flags & kPolygonMesh) {
    // A mesh needs a vertex for each of its M x N places; one without any
    // place would still write a line per row, however many rows it claims.
    const long long needed = static_cast<long long>(p.mCount) * p.nCount;
    if (p.mCount < 1 || p.nCount < 1 || needed > count) {
      ShowStatus("*** Mesh of %d x %d vertices has only %d: not written\n", p.mCount, p.nCount, count);
      return;
    }
    WriteMesh(points, p.mCount, p.nCount, p.smoothType, p.flags);
  } else if (p.flags & kClosed) {
    if (count < 3) {
      ShowStatus("*** Closed polyline of %d vertices: not written\n", count);
      return;
    }
    if (p.thickness != 0.0) {
      Vec3 dvect;
      geometry::VecScale(dvect, p.thickness, p.extrusion);
      WritePolyhedron(count, points, dvect);
    } else {
      WritePolygon(count, points);
    }
  }
  else {
    // An open 3D polyline: one line per segment.
    for (int i = 0; i + 1 < count; ++i) WriteLine(points[i], points[i + 1]);
  }
}

// Reads the rest of the SEQEND entity up to its group code 0.
void ReadSequenceEnd() {
  for (;;) {
    if (ReadLine() < 0) return;
    if (ParseInt(LineBuffer) == 0) return;
    ShowStatus("Scanned: %.*s\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
    if (ReadLine() < 0) return;
    ShowStatus("Scanned: %.*s\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
  }
}

// Vertices read by the one-pass scan, kept from one polyline to the next.
struct VertexScratch {
  std::vector<Vec3> points;
  std::vector<VertexFlags> flags;
  std::vector<double> bulges;
};
VertexScratch scratch;

// Reads the vertex sequence once, storing every vertex, up to and including
// the SEQEND line: the number of vertices. -1 when the sequence holds anything
// that the two passes of counting and reading would report or treat apart (a
// foreign entity, an unread group, the end of input); the caller then sets
// the stream back and takes the two passes.
int ScanVertices() {
  scratch.points.clear();
  scratch.flags.clear();
  scratch.bulges.clear();
  try {
    for (;;) {
      if (ReadLine() < 0) return -1;
      if (LineStartsWith("SEQEND")) {
        if (scratch.points.size() > static_cast<std::size_t>(INT32_MAX)) return -1;
        return static_cast<int>(scratch.points.size());
      }
      if (!LineStartsWith("VERTEX")) return -1;
      Vec3 point;
      VertexFlags flags;
      double bulge = 0.0;
      if (!ReadVertex(VertexMode::StoreQuietly, &point, &flags, &bulge)) return -1;
      scratch.points.push_back(point);
      scratch.flags.push_back(flags);
      scratch.bulges.push_back(bulge);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// A huge polyline's scratch is not kept for the rest of the drawing.
void TrimScratch() {
  constexpr std::size_t kKept = 1 << 16;
  if (scratch.points.capacity() > kKept) {
    std::vector<Vec3>().swap(scratch.points);
    std::vector<VertexFlags>().swap(scratch.flags);
    std::vector<double>().swap(scratch.bulges);
  }
}

}  // namespace

bool ReadVertex(VertexMode mode, Vec3* point, VertexFlags* flags, double* bulge) {
  Vertex v;
  bool stopped = false;
  const bool complete = ReadFields(v, kVertexTable, mode == VertexMode::StoreQuietly ? &stopped : nullptr);
  if (stopped) return false;
  if (mode != VertexMode::CountOnly) {
    *flags = v.flags;
    if (bulge != nullptr) *bulge = v.bulge;
    if (complete) *point = v.point;
  }
  return true;
}

int CountVertices() {
  const std::int64_t start = SourceFile.Tell();
  int count = 0;
  for (;;) {
    if (ReadLine() < 0) break;
    if (LineStartsWith("VERTEX")) {
      ReadVertex(VertexMode::CountOnly, nullptr, nullptr);
      if (count < INT32_MAX) ++count;
      continue;
    }
    if (LineStartsWith("SEQEND")) {
      SourceFile.Seek(start);
      return count;
    }
    ShowStatus("*** CountVertices: %.*s\n\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
    break;
  }
  SourceFile.Seek(start);
  return 0;
}

int HandleVertices(Vec3* points, VertexFlags* flags, int capacity, double* bulges) {
  int i = 0;
  for (;;) {
    if (ReadLine() < 0) return 0;
    if (LineStartsWith("VERTEX")) {
      if (i < capacity)
        ReadVertex(VertexMode::Store, &points[i], &flags[i], bulges != nullptr ? &bulges[i] : nullptr);
      else
        ReadVertex(VertexMode::CountOnly, nullptr, nullptr);
      if (i < INT32_MAX) ++i;
      continue;
    }
    if (LineStartsWith("SEQEND")) return i;
    ShowStatus("*** HandleVertices: %.*s\n\n", static_cast<int>(LineBuffer.size()), LineBuffer.data());
    SkipValue();
    return 0;
  }
}

// Whether the next entity is a VERTEX; the stream stays where it was.
bool VertexFollows() {
  const std::int64_t at = SourceFile.Tell();
  const bool follows = ReadLine() == 0 && LineStartsWith("VERTEX");
  SourceFile.Seek(at);
  return follows;
}

void HandlePolyline() {
  Polyline p;
  if (!ReadPolylineGroups(p)) return;
  // Writers since R2000 leave the obsolete group 66 out.
  if (!p.verticesFollow && !VertexFollows()) return;
  ShowKind(p);
  // Counting the vertices and then reading them means reading them twice;
  // one scan gives the same when the sequence is plain, as it nearly always is.
  const std::int64_t start = SourceFile.Tell();
  int n = ScanVertices();
  const bool scanned = n >= 0;
  if (!scanned) {
    SourceFile.Seek(start);
    n = CountVertices();
  }
  ShowStatus("p-line with %d vertices\n", n);
  const std::size_t slots = static_cast<std::size_t>(std::max(n, 1));
  auto* points = static_cast<Vec3*>(LocalAlloc(LPTR, slots * sizeof(Vec3)));
  auto* flags = points != nullptr ? static_cast<VertexFlags*>(LocalAlloc(LPTR, slots * sizeof(VertexFlags))) : nullptr;
  if (flags == nullptr) {
    ShowStatus(points == nullptr ? "Allocation failed" : "Alocation failed");
    if (points != nullptr) LocalFree(points);
    if (scanned) SourceFile.Seek(start);  // just after the POLYLINE entity, as without the scan
    TrimScratch();
    return;
  }
  int stored = 0;
  std::vector<double> bulges;
  try {
    if (scanned) {
      std::copy(scratch.points.begin(), scratch.points.end(), points);
      std::copy(scratch.flags.begin(), scratch.flags.end(), flags);
      bulges.swap(scratch.bulges);
      stored = n;
    } else {
      bulges.assign(slots, 0.0);
      stored = std::min(n, HandleVertices(points, flags, n, bulges.data()));
    }
  } catch (const std::bad_alloc&) {
    bulges.clear();
    stored = std::min(n, HandleVertices(points, flags, n));
  }
  if (Is2D(p)) {
    Outline2D o;
    o.points = points;
    o.bulges = bulges.size() >= static_cast<std::size_t>(stored) ? bulges.data() : nullptr;
    o.count = stored;
    o.closed = (p.flags & kClosed) != 0;
    o.elevation = p.elevation;
    o.thickness = p.thickness;
    o.extrusion = p.extrusion;
    WriteOutline2D(o);
  } else {
    WritePolylinePrimitive(p, points, flags, stored);
  }
  if (scanned) bulges.swap(scratch.bulges);
  TrimScratch();
  LocalFree(flags);
  LocalFree(points);
  ReadSequenceEnd();
}

}  // namespace dxf
