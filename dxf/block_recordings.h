// What the expansion of each block wrote and reported, kept so that the
// next INSERT of the same block replays it instead of reading and converting
// the block again. The text of a block's primitives depends only on the
// block and the scale, both fixed for a conversion; only the transforms that
// follow them differ from one INSERT to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dxf/insert_record.h"
#include "geometry/vec3.h"

namespace dxf {

// One entity of the block: its primitives' text and the status texts it
// showed.
struct RecordedEntity {
  std::vector<std::string> messages;
  std::string text;
  int primitives = 0;  // each is followed by one transform
  int insert = -1;     // an INSERT: its index in the block's inserts
  std::string skipped; // the kind of an entity without a converter
};

struct RecordedBlock {
  std::vector<std::string> headerMessages;
  bool headerComplete = false;  // false: the input ended inside the BLOCK entity
  geometry::Vec3 base = {0.0, 0.0, 0.0};
  std::vector<RecordedEntity> entities;
  std::vector<InsertRecord> inserts;
  std::size_t Bytes() const;
};

class BlockRecordings {
 public:
  void Reset();
  // The recording of the block defined at that position, or null.
  const RecordedBlock* Find(std::int64_t definition) const;
  // Keeps a recording while the total stays within the budget, so memory
  // stays flat however many blocks a drawing has.
  void Keep(std::int64_t definition, RecordedBlock&& block);

 private:
  static constexpr std::size_t kBudget = 4u << 20;
  std::unordered_map<std::int64_t, RecordedBlock> blocks_;
  std::size_t bytes_ = 0;
};

}  // namespace dxf
