// LWPOLYLINE: a 2D polyline in one entity, each group 10 beginning a vertex
// whose y (20) and bulge (42) follow it.
#include <new>
#include <vector>

#include "dxf/converters.h"
#include "dxf/entity_fields.h"
#include "dxf/outline2d.h"
#include "dxf/status.h"

namespace dxf {
namespace {

constexpr int kClosed = 1;

struct LwVertices {
  std::vector<Vec3> points;
  std::vector<double> bulges;
  bool failed = false;  // out of memory: the polyline is not written
};

LwVertices vertices;

struct LwPolyline : EntityCommon {
  int flags = 0;
  double elevation = 0.0;
};

void AddVertex(double x) {
  if (vertices.failed) return;
  try {
    vertices.points.push_back({x, 0.0, 0.0});
    vertices.bulges.push_back(0.0);
  } catch (const std::bad_alloc&) {
    vertices.failed = true;
  }
}

void Ignore(LwPolyline&, const GroupValue&) {}

// Widths (40, 41, 43) and vertex identifiers (91) are not shown by any
// primitive; the vertex count (90) is what the 10 groups give.
constexpr Field<LwPolyline> kLwPolylineFields[] = {
    {10, Read::Scaled, [](LwPolyline&, const GroupValue& v) { AddVertex(v.number); }},
    {20, Read::Scaled,
     [](LwPolyline&, const GroupValue& v) {
       if (vertices.points.empty()) AddVertex(0.0);
       if (!vertices.failed) vertices.points.back().y = v.number;
     }},
    {42, Read::Float,
     [](LwPolyline&, const GroupValue& v) {
       if (!vertices.bulges.empty() && !vertices.failed) vertices.bulges.back() = v.number;
     }},
    {38, Read::Scaled, [](LwPolyline& p, const GroupValue& v) { p.elevation = v.number; }},
    {70, Read::Int, [](LwPolyline& p, const GroupValue& v) { p.flags = v.integer; }},
    {90, Read::Skip, Ignore},
    {91, Read::Skip, Ignore},
    {40, Read::Skip, Ignore},
    {41, Read::Skip, Ignore},
    {43, Read::Skip, Ignore},
};
constexpr auto kLwPolylineTable =
    MakeFieldTable("*** LWPolyline: %d %f\n", "LWPolyline", kLayer | kThickness | kExtrusion, kLwPolylineFields);

// A huge polyline's vertices are not kept for the rest of the drawing.
void TrimVertices() {
  constexpr std::size_t kKept = 1 << 16;
  vertices.points.clear();
  vertices.bulges.clear();
  vertices.failed = false;
  if (vertices.points.capacity() > kKept) {
    std::vector<Vec3>().swap(vertices.points);
    std::vector<double>().swap(vertices.bulges);
  }
}

}  // namespace

void HandleLwPolyline() {
  LwPolyline p;
  TrimVertices();
  const bool complete = ReadFields(p, kLwPolylineTable);
  if (complete && vertices.failed) ShowStatus("Allocation failed");
  if (complete && !vertices.failed) {
    Outline2D o;
    o.points = vertices.points.data();
    o.bulges = vertices.bulges.data();
    o.count = static_cast<int>(vertices.points.size());
    o.closed = (p.flags & kClosed) != 0;
    o.elevation = p.elevation;
    o.thickness = p.thickness;
    o.extrusion = p.extrusion;
    WriteOutline2D(o);
  }
  TrimVertices();
}

}  // namespace dxf
