#include "dxf/block_index.h"

#include <cmath>

#include "dxf/conversion.h"
#include "dxf/number_text.h"

namespace dxf {
namespace {

// As the entities read them: a value that is not a finite number is 0.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

void BlockIndex::Reset() {
  built_ = false;
  hasBlocksSection_ = false;
  blocks_.clear();
}

// Reads the section in group-code/value pairs, so that only the name group of
// a BLOCK entity names a block: an INSERT's name group, or any value line that
// reads "2", never does.
void BlockIndex::Build() {
  built_ = true;
  const std::int64_t position = SourceFile.Tell();
  if (FindLine(1, "BLOCKS", "2") != 0) {
    SourceFile.Seek(position);
    return;
  }
  hasBlocksSection_ = true;
  bool inBlockHeader = false;
  geometry::Vec3 base = {0.0, 0.0, 0.0};
  for (;;) {
    int code;
    if (!ReadGroupCode(&code)) break;
    if (ReadLine() < 0) break;
    if (code == 0) {
      const std::string_view name = TrimLine(LineBuffer);
      if (name == "ENDSEC") break;
      inBlockHeader = name == "BLOCK";
      base = {0.0, 0.0, 0.0};
      continue;
    }
    if (!inBlockHeader) continue;
    switch (code) {
      case 2: {
        const std::string_view name = TrimLine(LineBuffer);
        if (blocks_.find(name) == blocks_.end())
          blocks_.emplace(std::string(name), BlockDefinition{SourceFile.Tell(), base});
        inBlockHeader = false;
        break;
      }
      case 10: base.x = FiniteOrZero(ParseFloat(LineBuffer) * ScaleFactor); break;
      case 20: base.y = FiniteOrZero(ParseFloat(LineBuffer) * ScaleFactor); break;
      case 30: base.z = FiniteOrZero(ParseFloat(LineBuffer) * ScaleFactor); break;
      default: break;
    }
  }
  SourceFile.Seek(position);
}

const BlockDefinition* BlockIndex::Find(std::string_view name) const {
  const auto it = blocks_.find(name);
  return it == blocks_.end() ? nullptr : &it->second;
}

}  // namespace dxf
