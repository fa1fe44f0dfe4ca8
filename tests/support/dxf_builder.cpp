#include "tests/support/dxf_builder.h"

#include <cstdio>

namespace orvo::testing {

DxfBuilder& DxfBuilder::Group(int code, std::string_view value) {
  char head[16];
  std::snprintf(head, sizeof head, "%3d\n", code);
  text_ += head;
  text_ += value;
  text_ += '\n';
  return *this;
}

DxfBuilder& DxfBuilder::Group(int code, double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return Group(code, std::string_view(text));
}

DxfBuilder& DxfBuilder::Group(int code, int value) { return Group(code, std::to_string(value)); }

DxfBuilder& DxfBuilder::Point(int code, double x, double y, double z) {
  return Group(code, x).Group(code + 10, y).Group(code + 20, z);
}

DxfBuilder& DxfBuilder::Line(std::string_view text) {
  text_ += text;
  text_ += '\n';
  return *this;
}

DxfBuilder& DxfBuilder::Section(std::string_view name) { return Group(0, "SECTION").Group(2, name); }
DxfBuilder& DxfBuilder::EndSection() { return Group(0, "ENDSEC"); }
DxfBuilder& DxfBuilder::Entity(std::string_view name) { return Group(0, name); }

DxfBuilder& DxfBuilder::Block(std::string_view name, double baseX, double baseY, double baseZ) {
  return Entity("BLOCK").Group(8, "0").Group(2, name).Group(70, 0).Point(10, baseX, baseY, baseZ);
}

DxfBuilder& DxfBuilder::EndBlock() { return Entity("ENDBLK").Group(8, "0"); }

DxfBuilder& DxfBuilder::Polyline(int flags, std::initializer_list<std::initializer_list<double>> vertices) {
  Entity("POLYLINE").Group(8, "0").Group(66, 1).Group(70, flags);
  for (const auto& v : vertices) {
    Entity("VERTEX").Group(8, "0");
    const double* c = v.begin();
    const std::size_t n = v.size();
    if (n > 0) Group(10, c[0]);
    if (n > 1) Group(20, c[1]);
    if (n > 2) Group(30, c[2]);
    if (n > 3) Group(70, static_cast<int>(c[3]));
  }
  return Entity("SEQEND").Group(8, "0");
}

DxfBuilder& DxfBuilder::LwPolyline(int flags, std::initializer_list<std::initializer_list<double>> vertices) {
  Entity("LWPOLYLINE").Group(8, "0").Group(90, static_cast<int>(vertices.size())).Group(70, flags);
  for (const auto& v : vertices) {
    const double* c = v.begin();
    Group(10, c[0]).Group(20, v.size() > 1 ? c[1] : 0.0);
    if (v.size() > 2) Group(42, c[2]);
  }
  return *this;
}

DxfBuilder& DxfBuilder::BulgedPolyline(int flags, std::initializer_list<std::initializer_list<double>> vertices) {
  Entity("POLYLINE").Group(8, "0").Group(66, 1).Group(70, flags);
  for (const auto& v : vertices) {
    const double* c = v.begin();
    Entity("VERTEX").Group(8, "0").Group(10, c[0]).Group(20, v.size() > 1 ? c[1] : 0.0);
    if (v.size() > 2) Group(42, c[2]);
  }
  return Entity("SEQEND").Group(8, "0");
}

DxfBuilder& DxfBuilder::Eof() { return Group(0, "EOF"); }

DxfBuilder& DxfBuilder::Append(const DxfBuilder& other) {
  text_ += other.text_;
  return *this;
}

std::string DxfBuilder::Text(bool crlf) const {
  if (!crlf) return text_;
  std::string out;
  out.reserve(text_.size() * 2);
  for (char c : text_) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Drawing(const DxfBuilder& entities) {
  DxfBuilder d;
  d.Section("ENTITIES");
  return d.Text() + entities.Text() + DxfBuilder().EndSection().Eof().Text();
}

std::string Drawing(const DxfBuilder& blocks, const DxfBuilder& entities) {
  DxfBuilder head;
  head.Section("BLOCKS");
  DxfBuilder middle;
  middle.EndSection().Section("ENTITIES");
  return head.Text() + blocks.Text() + middle.Text() + entities.Text() + DxfBuilder().EndSection().Eof().Text();
}

}  // namespace orvo::testing
