#include <cstdio>

#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/entity_fields.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

using geometry::VecAdd;
using geometry::VecScale;

// Degrees to radians with pi taken to ten digits, as the drawings' tools did.
constexpr double kDegreesToRadians = 0.017453292522222223;

// The values a CIRCLE or an ARC shares; thickness and extrusion come with
// EntityCommon.
struct RoundEntity : EntityCommon {
  Vec3 center = {0.0, 0.0, 0.0};  // in the entity's coordinate system
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};

constexpr Field<RoundEntity> kCircleFields[] = {
    {10, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.x = v.number; }},
    {20, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.y = v.number; }},
    {30, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.z = v.number; }},
    {38, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.z = v.number; }},
    {40, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.radius = v.number; }},
};
constexpr Field<RoundEntity> kArcFields[] = {
    {10, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.x = v.number; }},
    {20, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.y = v.number; }},
    {30, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.z = v.number; }},
    {38, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.center.z = v.number; }},
    {40, Read::Scaled, [](RoundEntity& e, const GroupValue& v) { e.radius = v.number; }},
    {50, Read::Float, [](RoundEntity& e, const GroupValue& v) { e.start = v.number * kDegreesToRadians; }},
    {51, Read::Float, [](RoundEntity& e, const GroupValue& v) { e.end = v.number * kDegreesToRadians; }},
};
constexpr auto kCircleTable =
    MakeFieldTable("*** Circle: %d %f\n", "Circle", kLayer | kThickness | kExtrusion, kCircleFields);
constexpr auto kArcTable = MakeFieldTable("*** Arc: %d %f\n", "Arc", kLayer | kThickness | kExtrusion, kArcFields);

struct LineEntity : EntityCommon {
  Vec3 p0 = {0.0, 0.0, 0.0};
  Vec3 p1 = {0.0, 0.0, 0.0};
};

constexpr Field<LineEntity> kLineFields[] = {
    {10, Read::Scaled, [](LineEntity& e, const GroupValue& v) { e.p0.x = v.number; }},
    {20, Read::Scaled, [](LineEntity& e, const GroupValue& v) { e.p0.y = v.number; }},
    {30, Read::Scaled, [](LineEntity& e, const GroupValue& v) { e.p0.z = v.number; }},
    {11, Read::Scaled, [](LineEntity& e, const GroupValue& v) { e.p1.x = v.number; }},
    {21, Read::Scaled, [](LineEntity& e, const GroupValue& v) { e.p1.y = v.number; }},
    {31, Read::Scaled, [](LineEntity& e, const GroupValue& v) { e.p1.z = v.number; }},
};
// Lines are never extruded: thickness and extrusion are reported.
constexpr auto kLineTable = MakeFieldTable("*** Line: %d %f\n", "Line", kLayer, kLineFields);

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
  LineEntity e;
  if (ReadFields(e, kLineTable)) WriteLine(e.p0, e.p1);
}

void HandleCircle() {
  RoundEntity e;
  if (ReadFields(e, kCircleTable)) WriteRound(e, false);
}

void HandleArc() {
  RoundEntity e;
  if (ReadFields(e, kArcTable)) WriteRound(e, true);
}

}  // namespace dxf
