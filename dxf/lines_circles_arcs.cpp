#include <cstdio>

#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

using geometry::VecAdd;
using geometry::VecScale;

// Degrees to radians with pi taken to ten digits, as the drawings' tools did.
constexpr double kDegreesToRadians = 0.017453292522222223;

// The values a CIRCLE or an ARC shares.
struct RoundEntity {
  Vec3 center = {0.0, 0.0, 0.0};  // in the entity's coordinate system
  double radius = 0.0;
  double thickness = 0.0;
  double start = 0.0;
  double end = 0.0;
  Vec3 extrusion = {0.0, 0.0, 1.0};
};

// Reads the group pairs of a CIRCLE or ARC; false at end of input.
bool ReadRoundEntity(RoundEntity& e, bool isArc, const char* message) {
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) return false;
    switch (code) {
      case 0: return true;
      case 8: SkipValue(); break;
      case 10: e.center.x = GetScaled(); break;
      case 20: e.center.y = GetScaled(); break;
      case 30:
      case 38: e.center.z = GetScaled(); break;
      case 39: e.thickness = GetScaled(); break;
      case 40: e.radius = GetScaled(); break;
      case 210: e.extrusion.x = GetFloat(); break;
      case 220: e.extrusion.y = GetFloat(); break;
      case 230: e.extrusion.z = GetFloat(); break;
      case 50:
      case 51:
        if (isArc) {
          (code == 50 ? e.start : e.end) = GetFloat() * kDegreesToRadians;
          break;
        }
        [[fallthrough]];
      default: {
        const double value = GetFloat();
        ShowStatus(message, code, value);
      }
    }
  }
}

EllipseRecord MakeEllipse(const RoundEntity& e, const OcsFrame& f, const Vec3& center) {
  EllipseRecord r;
  r.center = center;
  VecScale(r.a, e.radius, f.ax);
  VecScale(r.b, e.radius, f.ay);
  r.dvect = f.n;
  return r;
}

CylinderRecord MakeCylinder(const RoundEntity& e, const OcsFrame& f, const Vec3& center) {
  CylinderRecord r;
  r.center = center;
  VecScale(r.a, e.radius, f.ax);
  VecScale(r.b, e.radius, f.ay);
  r.axis = f.n;
  r.p1 = center;
  r.n1 = f.ax;
  r.m1 = f.ay;
  Vec3 height;
  VecAdd(r.p2, center, VecScale(height, e.thickness, f.n));
  r.n2 = f.ax;
  r.m2 = f.ay;
  return r;
}

void WriteRound(const RoundEntity& e, bool isArc) {
  const OcsFrame f = MakeOcsFrame(e.extrusion);
  const Vec3 center = OcsToWorld(f, e.center);
  if (e.thickness == 0.0) {
    const EllipseRecord r = MakeEllipse(e, f, center);
    if (isArc)
      WriteEllipseArc(r, e.start, e.end);
    else
      WriteEllipse(r);
  } else {
    const CylinderRecord r = MakeCylinder(e, f, center);
    if (isArc)
      WriteCylinderSector(r, e.start, e.end);
    else
      WriteCylinder(r);
  }
}

}  // namespace

void HandleLine() {
  Vec3 p0 = {0.0, 0.0, 0.0};
  Vec3 p1 = {0.0, 0.0, 0.0};
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) return;
    switch (code) {
      case 0: WriteLine(p0, p1); return;
      case 8: SkipValue(); break;
      case 10: p0.x = GetScaled(); break;
      case 20: p0.y = GetScaled(); break;
      case 30: p0.z = GetScaled(); break;
      case 11: p1.x = GetScaled(); break;
      case 21: p1.y = GetScaled(); break;
      case 31: p1.z = GetScaled(); break;
      default: {
        const double value = GetFloat();
        ShowStatus("*** Line: %d %f\n", code, value);
      }
    }
  }
}

void HandleCircle() {
  RoundEntity e;
  if (ReadRoundEntity(e, false, "*** Circle: %d %f\n")) WriteRound(e, false);
}

void HandleArc() {
  RoundEntity e;
  if (ReadRoundEntity(e, true, "*** Arc: %d %f\n")) WriteRound(e, true);
}

}  // namespace dxf
