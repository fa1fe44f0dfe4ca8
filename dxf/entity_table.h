// The entity kinds the converter knows: keyword, converter, and whether the
// kind is converted inside a block too.
#pragma once

#include <string_view>

namespace dxf {

struct InsertRecord;

using Converter = void (*)();
// Reads an entity that places a block into the record; false at end of input.
using BlockReader = bool (*)(InsertRecord&);

struct EntityKind {
  std::string_view keyword;
  Converter convert;
  bool inBlocks;
  // Set for the kinds that place a block (INSERT, and the dimensions'
  // anonymous blocks): a block being expanded records their values.
  BlockReader readBlockReference = nullptr;
};

// The kind whose keyword is the entity name (the line without trailing
// white space, case-sensitive), or null.
const EntityKind* FindEntityKind(std::string_view line);

// The entity name of a line: the line without trailing white space.
std::string_view EntityName(std::string_view line);

}  // namespace dxf
