#include "dxf/entity_fields.h"

#include "dxf/status.h"
#include "geometry/vector.h"

namespace dxf {

double NotFinite(const char* label, int code, bool* reported) {
  if (!*reported) {
    ShowStatus("*** %s: group %d is not a finite number: read as 0\n", label, code);
    *reported = true;
  }
  return 0.0;
}

bool ReadOtherValue(Read read, GroupValue& value) {
  switch (read) {
    case Read::Int: value.integer = GetInt(); return true;
    case Read::Text:
      if (ReadLine() < 0) return false;
      value.text = LineBuffer;
      return true;
    default: SkipValue(); return true;
  }
}

void ReportGroup(const char* report, int code) {
  const double value = GetFloat();
  ShowStatus(report, code, value);
}

void DefaultTinyExtrusion(geometry::Vec3& extrusion) {
  if (geometry::VecLength(extrusion) <= geometry::kLengthThreshold) extrusion = {0.0, 0.0, 1.0};
}

}  // namespace dxf
