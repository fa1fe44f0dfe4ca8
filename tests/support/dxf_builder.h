// Builds ASCII DXF text for test fixtures, one group pair at a time, so a
// test shows exactly the lines that matter.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvo::testing {

class DxfBuilder {
 public:
  // Group codes right-aligned in three columns, as most writers do.
  DxfBuilder& Group(int code, std::string_view value);
  DxfBuilder& Group(int code, double value);
  DxfBuilder& Group(int code, int value);
  // Groups code, code + 10 and code + 20 (x, y, z).
  DxfBuilder& Point(int code, double x, double y, double z);
  // A raw line, for malformed input.
  DxfBuilder& Line(std::string_view text);

  DxfBuilder& Section(std::string_view name);  // 0 SECTION, 2 name
  DxfBuilder& EndSection();                   // 0 ENDSEC
  DxfBuilder& Entity(std::string_view name);  // 0 name
  DxfBuilder& Block(std::string_view name, double baseX = 0, double baseY = 0, double baseZ = 0);
  DxfBuilder& EndBlock();  // 0 ENDBLK
  // A polyline (66 1 and 70 flags) with its VERTEX records and SEQEND.
  DxfBuilder& Polyline(int flags, std::initializer_list<std::initializer_list<double>> vertices);
  // An LWPOLYLINE (90 count, 70 flags) of vertices {x, y} or {x, y, bulge}.
  DxfBuilder& LwPolyline(int flags, std::initializer_list<std::initializer_list<double>> vertices);
  // A POLYLINE of 2D vertices {x, y} or {x, y, bulge}.
  DxfBuilder& BulgedPolyline(int flags, std::initializer_list<std::initializer_list<double>> vertices);
  DxfBuilder& Eof();  // 0 EOF
  DxfBuilder& Append(const DxfBuilder& other);

  // The text, with "\r\n" line ends when crlf is set.
  std::string Text(bool crlf = false) const;

 private:
  std::string text_;
};

// A drawing with an ENTITIES section made by body, and an optional BLOCKS
// section before it.
std::string Drawing(const DxfBuilder& entities);
std::string Drawing(const DxfBuilder& blocks, const DxfBuilder& entities);

}  // namespace orvo::testing
