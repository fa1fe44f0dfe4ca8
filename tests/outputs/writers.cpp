/*
 * Supplies the output tests with their input files and with a table of commands, each paired with
 * the way to recognise its success and its failure. PrepareInputs must have filled a base
 * directory before a command from Writers is run, because the commands merely name the small or
 * large input expected there. The failure texts are compared in full, so a change in a program's
 * wording has to be matched here.
 */
#include "tests/outputs/writers.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "tests/support/dxf_builder.h"

namespace outputs::testing {
namespace {

using orvo::testing::Drawing;
using orvo::testing::DxfBuilder;

// For "tessary", "/d/out.png" and EACCES this gives "tessary: /d/out.png: Permission denied" and a
// newline.
std::string GnuForm(const char* program, const std::string& file, int reason) {
  return std::string(program) + ": " + file + ": " + std::strerror(reason) + "\n";
}

// A 24-bit BMP of noise: its PNG is about as large as its pixels, large
// enough to fill a small disk and to take a while to write.
void WriteNoiseBmp(const std::string& path, int width, int height) {
  // BMP rows are padded to a multiple of four bytes and no padding is written here, so width must
  // be a multiple of four: 8 gives 24 bytes, 2048 gives 6144.
  const std::uint32_t row = static_cast<std::uint32_t>(width) * 3;
  const std::uint32_t size = row * static_cast<std::uint32_t>(height);
  std::string bytes(54, '\0');
  // Stores value with its low byte first, as BMP fields require, over the zeros already in the
  // header.
  auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The pixels start at 54: a 14-byte file header and a 40-byte info header.
  put(2, 54 + size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, size, 4);
  // The fixed seed gives the same picture on each run; the unsigned arithmetic wraps by design.
  std::uint32_t state = 12345;
  for (std::uint32_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    bytes.push_back(static_cast<char>(state >> 24));
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// The size bound rejects a file that stops soon after the signature.
bool IsPng(const std::string& text) { return text.rfind("\x89PNG\r\n", 0) == 0 && text.size() > 100; }

}  // namespace

void PrepareInputs(const std::string& base) {
  WriteNoiseBmp(base + "/small.bmp", 8, 8);
  WriteNoiseBmp(base + "/large.bmp", 2048, 1024);
  std::ofstream(base + "/small.dxf") << Drawing(DxfBuilder().Entity("LINE").Point(10, 1, 2, 3).Entity("CIRCLE").Group(40, 2.0));
  DxfBuilder many;
  for (int i = 0; i < 400000; ++i) many.Entity("LINE").Point(10, i, i, i).Point(11, 1, 2, 3);
  std::ofstream(base + "/large.dxf") << Drawing(many);
}

const std::vector<Writer>& Writers() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<Writer> writers = {
      {"tessary batch",
       [](const std::string& base, const std::string& output, bool large) {
         return std::vector<std::string>{TESSARY_PATH, "--batch", base + (large ? "/large.dxf" : "/small.dxf"), output,
                                         "1"};
       },
       1, [](const std::string& output, int reason) { return GnuForm("tessary", output, reason); },
       [](const std::string& text) { return text.find("C_LINE\n") != std::string::npos; }, true},
      {"vistrel --export",
       [](const std::string& base, const std::string& output, bool large) {
         return std::vector<std::string>{VISTREL_PATH, "--export", base + (large ? "/large.bmp" : "/small.bmp"), output};
       },
       1, [](const std::string& output, int reason) { return GnuForm("vistrel", output, reason); }, IsPng, true},
      {"vistrel --render",
       [](const std::string& base, const std::string& output, bool large) {
         return std::vector<std::string>{VISTREL_PATH, "--render", base + (large ? "/large.bmp" : "/small.bmp"), output,
                                         "--display=palette256"};
       },
       1, [](const std::string& output, int reason) { return GnuForm("vistrel", output, reason); }, IsPng, true},
  };
  return writers;
}

}  // namespace outputs::testing
