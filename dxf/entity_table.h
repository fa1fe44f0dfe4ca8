// The entity kinds the converter knows: keyword, converter, and whether the
// kind is converted inside a block too.
#pragma once

#include <string_view>

namespace dxf {

using Converter = void (*)();

struct EntityKind {
  std::string_view keyword;
  Converter convert;
  bool inBlocks;
};

// The kind whose keyword is the entity name (the line without trailing
// white space, case-sensitive), or null.
const EntityKind* FindEntityKind(std::string_view line);

// The entity name of a line: the line without trailing white space.
std::string_view EntityName(std::string_view line);

}  // namespace dxf
