// Entities declare their groups as a table, {group code, field, how it is
// read}, and one loop reads every entity through its table: the layer,
// thickness and extrusion groups that many entities share, a report for any
// other group, and a value that is not a finite number after scaling read
// as 0 (reported once per entity).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dxf/conversion.h"
#include "dxf/entity_common.h"
#include "geometry/vec3.h"

namespace dxf {

// How a group's value line is read.
enum class Read : std::uint8_t {
  Scaled,  // GetScaled: coordinates, lengths
  Float,   // GetFloat: angles, factors, directions
  Int,     // GetInt
  Skip,    // read and dropped
  Text,    // the line itself (a name)
};

struct GroupValue {
  double number = 0.0;
  int integer = 0;
  std::string_view text;
};

template <class Record>
struct Field {
  int code;
  Read read;
  void (*store)(Record&, const GroupValue&);
};

// The groups an entity may take from the shared set.
enum SharedGroups : unsigned {
  kNoShared = 0,
  kLayer = 1,       // 8: dropped
  kThickness = 2,   // 39: scaled, into EntityCommon::thickness
  kExtrusion = 4,   // 210, 220, 230: into EntityCommon::extrusion
};


// Index entries past the entity's own fields.
enum : std::uint8_t {
  kIndexNone = 0,
  kIndexLayer = 250,
  kIndexThickness,
  kIndexExtrusionX,
  kIndexExtrusionY,
  kIndexExtrusionZ,
};

template <class Record, std::size_t N>
struct FieldTable {
  const char* report;  // "*** Line: %d %f\n": groups the entity does not read; null: dropped
  const char* label;   // "Line": names the entity in other reports
  std::array<Field<Record>, N> fields;
  // Group codes below 256 to their field (1-based) or a shared group.
  std::array<std::uint8_t, 256> index;
};

template <class Record, std::size_t N>
constexpr FieldTable<Record, N> MakeFieldTable(const char* report, const char* label, unsigned shared,
                                                const Field<Record> (&fields)[N]) {
  static_assert(N < kIndexLayer);
  FieldTable<Record, N> t{report, label, {}, {}};
  for (auto& i : t.index) i = kIndexNone;
  if (shared & kLayer) t.index[8] = kIndexLayer;
  if (shared & kThickness) t.index[39] = kIndexThickness;
  if (shared & kExtrusion) {
    t.index[210] = kIndexExtrusionX;
    t.index[220] = kIndexExtrusionY;
    t.index[230] = kIndexExtrusionZ;
  }
  for (std::size_t k = 0; k < N; ++k) {
    t.fields[k] = fields[k];
    t.index[static_cast<std::size_t>(fields[k].code)] = static_cast<std::uint8_t>(k + 1);
  }
  return t;
}

// Reads a value that is not a finite number as 0, with its report unless
// *reported says it was shown already for this entity.
double NotFinite(const char* label, int code, bool* reported);
// Reads a name or an integer value line into value; false at end of input.
bool ReadOtherValue(Read read, GroupValue& value);

// Reads one value line the given way; false at end of input.
inline bool ReadGroupValue(Read read, GroupValue& value, const char* label, int code, bool* reported) {
  if (read == Read::Scaled || read == Read::Float) {
    const double v = read == Read::Scaled ? GetScaled() : GetFloat();
    value.number = __builtin_expect(v - v == 0.0, 1) ? v : NotFinite(label, code, reported);
    return true;
  }
  return ReadOtherValue(read, value);
}
// The value of a group the entity does not read, shown with its report.
void ReportGroup(const char* report, int code);
// A zero-length extrusion means the default direction.
void DefaultTinyExtrusion(geometry::Vec3& extrusion);
inline void DefaultZeroExtrusion(geometry::Vec3& e) {
  constexpr double kTiny = 1e-150;  // only then can the length be zero
  if (e.x < kTiny && e.x > -kTiny && e.y < kTiny && e.y > -kTiny && e.z < kTiny && e.z > -kTiny)
    DefaultTinyExtrusion(e);
}

// Reads the entity's group pairs through its table up to the group code 0;
// false at end of input. With stoppedAtReport, a group that would be
// reported ends the reading instead (false, *stoppedAtReport set).
template <class Record, std::size_t N>
bool ReadFields(Record& r, const FieldTable<Record, N>& table, bool* stoppedAtReport = nullptr) {
  bool reported = false;
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) return false;
    if (code == 0) break;
    const std::uint8_t slot = code >= 0 && code < 256 ? table.index[static_cast<std::size_t>(code)] : std::uint8_t{kIndexNone};
    if (slot == kIndexNone) {
      if (stoppedAtReport != nullptr) {
        *stoppedAtReport = true;
        return false;
      }
      if (table.report == nullptr)
        SkipValue();
      else
        ReportGroup(table.report, code);
      continue;
    }
    if (slot == kIndexLayer) {
      SkipValue();
      continue;
    }
    GroupValue v;
    if (slot >= kIndexThickness) {
      if (!ReadGroupValue(slot == kIndexThickness ? Read::Scaled : Read::Float, v, table.label, code, &reported))
        return false;
      EntityCommon& common = r;
      switch (slot) {
        case kIndexThickness: common.thickness = v.number; break;
        case kIndexExtrusionX: common.extrusion.x = v.number; break;
        case kIndexExtrusionY: common.extrusion.y = v.number; break;
        default: common.extrusion.z = v.number; break;
      }
      continue;
    }
    const Field<Record>& f = table.fields[slot - 1u];
    if (!ReadGroupValue(f.read, v, table.label, code, &reported)) return false;
    f.store(r, v);
  }
  DefaultZeroExtrusion(static_cast<EntityCommon&>(r).extrusion);
  return true;
}

}  // namespace dxf
