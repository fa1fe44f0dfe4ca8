// ELLIPSE: center and major axis in world coordinates, the minor axis the
// ratio's share of the major one turned a quarter about the extrusion.
#include <cmath>

#include "dxf/converters.h"
#include "dxf/entity_fields.h"
#include "dxf/ocs.h"
#include "dxf/zsc_writer.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

struct Ellipse : EntityCommon {
  Vec3 center = {0.0, 0.0, 0.0};
  Vec3 major = {1.0, 0.0, 0.0};  // from the center
  double ratio = 1.0;
  double start = 0.0;  // parameters, radians
  double end = 2.0 * M_PI;
};

constexpr Field<Ellipse> kEllipseFields[] = {
    {10, Read::Scaled, [](Ellipse& e, const GroupValue& v) { e.center.x = v.number; }},
    {20, Read::Scaled, [](Ellipse& e, const GroupValue& v) { e.center.y = v.number; }},
    {30, Read::Scaled, [](Ellipse& e, const GroupValue& v) { e.center.z = v.number; }},
    {11, Read::Scaled, [](Ellipse& e, const GroupValue& v) { e.major.x = v.number; }},
    {21, Read::Scaled, [](Ellipse& e, const GroupValue& v) { e.major.y = v.number; }},
    {31, Read::Scaled, [](Ellipse& e, const GroupValue& v) { e.major.z = v.number; }},
    {40, Read::Float, [](Ellipse& e, const GroupValue& v) { e.ratio = v.number; }},
    {41, Read::Float, [](Ellipse& e, const GroupValue& v) { e.start = v.number; }},
    {42, Read::Float, [](Ellipse& e, const GroupValue& v) { e.end = v.number; }},
};
constexpr auto kEllipseTable = MakeFieldTable("*** Ellipse: %d %f\n", "Ellipse", kLayer | kExtrusion, kEllipseFields);

}  // namespace

void HandleEllipse() {
  Ellipse e;
  if (!ReadFields(e, kEllipseTable)) return;
  const OcsFrame f = MakeOcsFrame(e.extrusion);
  EllipseRecord r;
  r.center = e.center;
  r.a = e.major;
  Vec3 minor;
  geometry::VecCross(minor, f.n, e.major);
  geometry::VecScale(r.b, e.ratio, minor);
  r.dvect = f.n;
  double sweep = e.end - e.start;
  if (sweep <= 0.0) sweep += 2.0 * M_PI;
  if (std::fabs(sweep - 2.0 * M_PI) < 1e-9)
    WriteEllipse(r);
  else
    WriteEllipseArc(r, e.start, e.start + sweep);
}

}  // namespace dxf
