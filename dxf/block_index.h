// Where each block of the BLOCKS section is defined, learnt by one pass over
// the section the first time an INSERT needs it, so that drawings with many
// INSERTs convert in time linear in their size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "geometry/vec3.h"

namespace dxf {

struct BlockDefinition {
  // Just after the value line of the BLOCK entity's name group.
  std::int64_t afterName;
  // Base point groups that came before the name (rare, but allowed).
  geometry::Vec3 baseBeforeName;
};

class BlockIndex {
 public:
  void Reset();
  // Learns the blocks on first use; the stream position is kept.
  void Build();
  bool built() const { return built_; }
  bool hasBlocksSection() const { return hasBlocksSection_; }
  // The first definition of the name, or null.
  const BlockDefinition* Find(std::string_view name) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  bool built_ = false;
  bool hasBlocksSection_ = false;
  std::unordered_map<std::string, BlockDefinition, Hash, std::equal_to<>> blocks_;
};

}  // namespace dxf
