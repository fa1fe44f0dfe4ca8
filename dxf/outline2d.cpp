#include "dxf/outline2d.h"

#include <new>
#include <vector>

#include "dxf/bulges.h"
#include "dxf/ocs.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

bool SegmentArc(const Outline2D& o, int from, int to, BulgeArc* arc) {
  if (o.bulges == nullptr) return false;
  const Vec3& a = o.points[from];
  const Vec3& b = o.points[to];
  return MakeBulgeArc(a.x, a.y, b.x, b.y, o.bulges[from], arc);
}

void WriteClosed(const Outline2D& o, const OcsFrame& f) {
  std::vector<Vec3> points;
  try {
    points.reserve(static_cast<std::size_t>(o.count));
    for (int i = 0; i < o.count; ++i) {
      points.push_back({o.points[i].x, o.points[i].y, o.elevation});
      BulgeArc arc;
      if (SegmentArc(o, i, i + 1 < o.count ? i + 1 : 0, &arc)) AppendArcPoints(arc, o.elevation, &points);
    }
  } catch (const std::bad_alloc&) {
    ShowStatus("Allocation failed");
    return;
  }
  const int count = static_cast<int>(points.size());
  if (count < 3) {
    ShowStatus("*** Closed polyline of %d vertices: not written\n", count);
    return;
  }
  for (Vec3& p : points) p = OcsToWorld(f, p);
  if (o.thickness != 0.0) {
    Vec3 dvect;
    geometry::VecScale(dvect, o.thickness, f.n);
    WritePolyhedron(count, points.data(), dvect);
  } else {
    WritePolygon(count, points.data());
  }
}

void WriteArc(const BulgeArc& arc, double elevation, const OcsFrame& f) {
  EllipseRecord r;
  r.center = OcsToWorld(f, {arc.cx, arc.cy, elevation});
  geometry::VecScale(r.a, arc.radius, f.ax);
  geometry::VecScale(r.b, arc.radius, f.ay);
  r.dvect = f.n;
  // Arcs run counter-clockwise: a clockwise one from its other end.
  const double start = arc.sweep >= 0.0 ? arc.start : arc.start + arc.sweep;
  WriteEllipseArc(r, start, start + (arc.sweep >= 0.0 ? arc.sweep : -arc.sweep));
}

void WriteOpen(const Outline2D& o, const OcsFrame& f) {
  for (int i = 0; i + 1 < o.count; ++i) {
    BulgeArc arc;
    if (SegmentArc(o, i, i + 1, &arc)) {
      WriteArc(arc, o.elevation, f);
      continue;
    }
    const Vec3& a = o.points[i];
    const Vec3& b = o.points[i + 1];
    WriteLine(OcsToWorld(f, {a.x, a.y, o.elevation}), OcsToWorld(f, {b.x, b.y, o.elevation}));
  }
}

}  // namespace

void WriteOutline2D(const Outline2D& o) {
  const OcsFrame f = MakeOcsFrame(o.extrusion);
  if (o.closed)
    WriteClosed(o, f);
  else
    WriteOpen(o, f);
}

}  // namespace dxf
