// Drawings that are not plain text lines ending in LF or CR LF: lines ended
// by a lone CR (old Macintosh writers), and binary DXF. Both are turned into
// the text the reader reads, so every entity goes through the same tables.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

enum class SourceForm { Text, CarriageReturns, Binary };

// The form told from the first bytes of the drawing.
SourceForm DetectSourceForm(std::string_view head);

// The drawing as text lines ended by LF; false (with *why set) when a
// binary drawing is cut short or malformed before its first entity section
// ends (what came before stays in out).
bool TranslateSource(SourceForm form, std::string_view in, std::string* out);

}  // namespace dxf
