// PCX run-length lines, decoded from a file through a read-ahead buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class PcxLineDecoder {
 public:
  explicit PcxLineDecoder(std::FILE* file) : file_(file) {}

  // Fills exactly `length` bytes; false when the file ends first. A run that
  // reaches past the line's end goes on at the start of the next line.
  bool DecodeLine(std::uint8_t* line, std::size_t length);

 private:
  bool Refill();

  std::FILE* file_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  unsigned runLeft_ = 0;
  std::uint8_t runValue_ = 0;
  std::uint8_t buffer_[16384];
};
