// Writes synthetic ASCII DXF drawings of a chosen size for the conversion
// benchmark: every entity kind the converter reads, in the proportions of a
// busy 2D/3D drawing, with blocks inserted many times.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

struct DrawingShape {
  std::size_t targetBytes;  // the ENTITIES section grows until the file is this large
  int blocks;               // definitions in the BLOCKS section
  int insertsPerRound;      // INSERTs in each round of entities
  bool onlyInserts;         // ENTITIES of INSERTs alone
  int rounds = 0;           // a fixed number of rounds instead of a size
  int insertCopies = 1;     // each INSERT written this many times
};

// Returns the number of bytes written.
std::size_t GenerateDrawing(const std::string& path, const DrawingShape& shape);

}  // namespace bench
