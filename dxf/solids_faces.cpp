#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/entity_fields.h"
#include "dxf/status.h"
#include "dxf/zsc_writer.h"
#include "geometry/vector.h"

namespace dxf {
namespace {

// Thickness and extrusion are read for a SOLID only.
struct Corners : EntityCommon {
  Vec3 corner[4] = {};
  bool hasFourth = false;  // set by group 13 only
};

template <int Corner>
constexpr Field<Corners> kCornerFields[] = {
    {10 + Corner, Read::Scaled,
     [](Corners& c, const GroupValue& v) {
       c.corner[Corner].x = v.number;
       if (Corner == 3) c.hasFourth = true;
     }},
    {20 + Corner, Read::Scaled, [](Corners& c, const GroupValue& v) { c.corner[Corner].y = v.number; }},
    {30 + Corner, Read::Scaled, [](Corners& c, const GroupValue& v) { c.corner[Corner].z = v.number; }},
};

constexpr Field<Corners> kSolidFields[] = {
    kCornerFields<0>[0], kCornerFields<0>[1], kCornerFields<0>[2], kCornerFields<1>[0],
    kCornerFields<1>[1], kCornerFields<1>[2], kCornerFields<2>[0], kCornerFields<2>[1],
    kCornerFields<2>[2], kCornerFields<3>[0], kCornerFields<3>[1], kCornerFields<3>[2],
};
// A 3DFACE drops its line type group; a SOLID reports it.
constexpr Field<Corners> kFaceFields[] = {
    kCornerFields<0>[0], kCornerFields<0>[1], kCornerFields<0>[2], kCornerFields<1>[0], kCornerFields<1>[1],
    kCornerFields<1>[2], kCornerFields<2>[0], kCornerFields<2>[1], kCornerFields<2>[2], kCornerFields<3>[0],
    kCornerFields<3>[1], kCornerFields<3>[2], {6, Read::Skip, [](Corners&, const GroupValue&) {}},
};
constexpr auto kSolidTable = MakeFieldTable("*** Solid: %d %f\n", "Solid", kLayer | kThickness | kExtrusion, kSolidFields);
constexpr auto kFaceTable = MakeFieldTable("*** 3DFace: %d %f\n", "3DFace", kLayer, kFaceFields);

}  // namespace

void HandleSolid() {
  Corners c;
  if (!ReadFields(c, kSolidTable)) return;
  const double thickness = c.thickness;
  const Vec3 extrusion = c.extrusion;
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
  Corners c;
  if (!ReadFields(c, kFaceTable)) return;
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
