// Writes synthetic ASCII DXF drawings of a chosen size for the conversion
// benchmark: every entity kind the converter reads, in the proportions of a
// busy 2D/3D drawing, with blocks inserted many times.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// A drawing as writers since R2000 make them: LWPOLYLINEs (some bulged) with
// handles and subclass markers, among lines, circles and arcs.
std::size_t GenerateModernDrawing(const std::string& path, std::size_t targetBytes);

// An R12 drawing whose primitives mostly come from blocks that insert
// blocks: small parts, assemblies of parts, and rows of assemblies.
std::size_t GenerateNestedInsertDrawing(const std::string& path, std::size_t targetBytes);

// The drawing size given with --size-mb=N (100 without one); every other
// argument is kept in *rest, for the benchmark library.
std::size_t TakeSizeOption(int argc, char** argv, std::vector<char*>* rest);

// A new scratch directory under /tmp named after the benchmark; empty when
// it cannot be made.
std::string MakeScratchDirectory(const std::string& name);

}  // namespace bench
