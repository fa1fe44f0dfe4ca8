#include "dxf/entity_table.h"

#include <cstring>

#include "dxf/converters.h"

namespace dxf {
namespace {

constexpr EntityKind kEntities[] = {
    {"LINE", HandleLine, true},
    {"CIRCLE", HandleCircle, true},
    {"ARC", HandleArc, true},
    {"SOLID", HandleSolid, true},
    {"3DFACE", Handle3DFace, true},
    {"POLYLINE", HandlePolyline, true},
    {"LWPOLYLINE", HandleLwPolyline, true},
    {"INSERT", HandleInsert, true, ReadInsertEntity},
    {"ELLIPSE", HandleEllipse, true},
    {"SPLINE", HandleSpline, true},
    {"HATCH", HandleHatch, true},
    // Their lines, arcs and arrow heads are an anonymous block.
    {"DIMENSION", HandleDimension, true, ReadDimensionEntity},
    {"ARC_DIMENSION", HandleDimension, true, ReadDimensionEntity},
    {"LARGE_RADIAL_DIMENSION", HandleDimension, true, ReadDimensionEntity},
    {"ACAD_TABLE", HandleDimension, true, ReadDimensionEntity},
};

}  // namespace

std::string_view EntityName(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
  return line.substr(0, end);
}

const EntityKind* FindEntityKind(std::string_view line) {
  const std::string_view name = EntityName(line);
  for (const EntityKind& kind : kEntities)
    if (kind.keyword.size() == name.size() && std::memcmp(kind.keyword.data(), name.data(), name.size()) == 0)
      return &kind;
  return nullptr;
}

}  // namespace dxf
