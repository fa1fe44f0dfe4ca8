#include "dxf/block_recordings.h"

namespace dxf {

std::size_t RecordedBlock::Bytes() const {
  std::size_t bytes = sizeof *this;
  for (const std::string& m : headerMessages) bytes += sizeof m + m.size();
  for (const RecordedEntity& e : entities) {
    bytes += sizeof e + e.text.size() + e.skipped.size();
    for (const std::string& m : e.messages) bytes += sizeof m + m.size();
  }
  for (const InsertRecord& i : inserts) bytes += sizeof i + i.blockName.size();
  return bytes;
}

void BlockRecordings::Reset() {
  blocks_.clear();
  bytes_ = 0;
}

const RecordedBlock* BlockRecordings::Find(std::int64_t definition) const {
  const auto it = blocks_.find(definition);
  return it == blocks_.end() ? nullptr : &it->second;
}

void BlockRecordings::Keep(std::int64_t definition, RecordedBlock&& block) {
  const std::size_t bytes = block.Bytes();
  if (bytes > kBudget - bytes_) return;
  bytes_ += bytes;
  blocks_.emplace(definition, std::move(block));
}

}  // namespace dxf
