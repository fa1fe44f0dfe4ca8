#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

struct Corners {
  Vec3 corner[4] = {};
  bool hasFourth = false;  // set by group 13 only
};

// Groups 10..13, 20..23 and 30..33; false when code is none of them.
bool ReadCorner(Corners& c, int code) {
  if (code >= 10 && code <= 13) {
    c.corner[code - 10].x = GetScaled();
    if (code == 13) c.hasFourth = true;
    return true;
  }
  if (code >= 20 && code <= 23) {
    c.corner[code - 20].y = GetScaled();
    return true;
  }
  if (code >= 30 && code <= 33) {
    c.corner[code - 30].z = GetScaled();
    return true;
  }
  return false;
}

void ReportGroup(const char* message, int code) {
  const double value = GetFloat();
  ShowStatus(message, code, value);
}

}  // namespace

void HandleSolid() {
  static constexpr const char* kMessage = "*** Solid: %d %f\n";
  Corners c;
  double thickness = 0.0;
  Vec3 extrusion = {0.0, 0.0, 1.0};
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) return;
    if (code == 0) break;
    if (ReadCorner(c, code)) continue;
    switch (code) {
      case 8: SkipValue(); break;
      case 39: thickness = GetScaled(); break;
      case 210: extrusion.x = GetFloat(); break;
      case 220: extrusion.y = GetFloat(); break;
      case 230: extrusion.z = GetFloat(); break;
      default: ReportGroup(kMessage, code);
    }
  }
  // The corners are in the solid's own coordinate system.
  const OcsFrame f = MakeOcsFrame(extrusion);
  Vec3 world[4];
  for (int i = 0; i < 4; ++i) world[i] = OcsToWorld(f, c.corner[i]);
  if (thickness != 0.0) {
    Vec3 dvect;
    geometry::VecScale(dvect, thickness, f.n);
    if (c.hasFourth)
      WriteQuadPolyhedron(world, dvect);
    else
      WritePolyhedron(3, world, dvect);
  } else if (c.hasFourth) {
    // The zigzag corner order of a SOLID turned into an outline.
    const Vec3 outline[4] = {world[0], world[1], world[3], world[2]};
    WritePolygon(4, outline);
  } else {
    WritePolygon(3, world);
  }
}

void Handle3DFace() {
  static constexpr const char* kMessage = "*** 3DFace: %d %f\n";
  Corners c;
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) return;
    if (code == 0) break;
    if (ReadCorner(c, code)) continue;
    switch (code) {
      case 6:
      case 8: SkipValue(); break;
      default: ReportGroup(kMessage, code);
    }
  }
  if (!c.hasFourth || geometry::VecEqual(c.corner[3], c.corner[2])) {
    WritePolygon(3, c.corner);
    return;
  }
  // Two triangles keep a non-planar face exact.
  const Vec3 first[3] = {c.corner[0], c.corner[1], c.corner[3]};
  const Vec3 second[3] = {c.corner[1], c.corner[2], c.corner[3]};
  WritePolygon(3, first);
  WritePolygon(3, second);
}

}  // namespace dxf
