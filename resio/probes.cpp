#include "resio/probes.h"

#include <cstdint>
#include <cstring>

namespace {

// True when the first n bytes could be read; the file is back at its start.
bool ReadStart(std::FILE* file, std::uint8_t* bytes, std::size_t n) {
  std::fseek(file, 0, SEEK_SET);
  bool whole = std::fread(bytes, 1, n, file) == n;
  std::fseek(file, 0, SEEK_SET);
  return whole;
}

}  // namespace

int ProbeIff(std::FILE* file) {
  std::uint8_t head[12];
  return ReadStart(file, head, sizeof head) && std::memcmp(head, "FORM", 4) == 0 &&
         std::memcmp(head + 8, "ILBM", 4) == 0;
}

int ProbeBmp(std::FILE* file) {
  std::uint8_t head[2];
  return ReadStart(file, head, sizeof head) && head[0] == 'B' && head[1] == 'M';
}

int ProbePcx(std::FILE* file) {
  std::uint8_t head[2];
  if (!ReadStart(file, head, sizeof head) || head[0] != 10) return 0;
  std::uint8_t version = head[1];
  return version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
}

int ProbeTiff(std::FILE* file) {
  std::uint8_t head[4];
  static constexpr std::uint8_t kIntelTiff[4] = {0x49, 0x49, 0x2A, 0x00};
  return ReadStart(file, head, sizeof head) && std::memcmp(head, kIntelTiff, 4) == 0;
}

int ProbeTga(std::FILE* file) {
  std::uint8_t head[17];
  return ReadStart(file, head, sizeof head) && head[0] == 0 && head[1] == 0 && head[2] == 2 &&
         (head[16] == 24 || head[16] == 32);
}
