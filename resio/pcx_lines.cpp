#include "resio/pcx_lines.h"

#include <algorithm>
#include <cstring>

bool PcxLineDecoder::Refill() {
  at_ = 0;
  end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
  return end_ > 0;
}

bool PcxLineDecoder::DecodeLine(std::uint8_t* line, std::size_t length) {
  std::size_t pos = std::min<std::size_t>(runLeft_, length);
  std::memset(line, runValue_, pos);
  runLeft_ -= static_cast<unsigned>(pos);
  while (pos < length) {
    if (at_ == end_ && !Refill()) return false;
    std::uint8_t byte = buffer_[at_++];
    if (byte < 0xC0) {
      line[pos++] = byte;
      continue;
    }
    if (at_ == end_ && !Refill()) return false;
    std::uint8_t value = buffer_[at_++];
    unsigned count = byte & 0x3Fu;
    std::size_t kept = std::min<std::size_t>(count, length - pos);
    std::memset(line + pos, value, kept);
    pos += kept;
    runLeft_ = count - static_cast<unsigned>(kept);
    runValue_ = value;
  }
  return true;
}
