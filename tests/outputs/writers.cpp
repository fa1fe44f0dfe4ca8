#include "tests/outputs/writers.h"

#include <cstring>
#include <fstream>

#include "tests/support/dxf_builder.h"

namespace outputs::testing {
namespace {

using orvo::testing::Drawing;
using orvo::testing::DxfBuilder;

std::string GnuForm(const char* program, const std::string& file, int reason) {
  return std::string(program) + ": " + file + ": " + std::strerror(reason) + "\n";
}

}  // namespace

void PrepareInputs(const std::string& base) {
  std::ofstream(base + "/small.dxf") << Drawing(DxfBuilder().Entity("LINE").Point(10, 1, 2, 3).Entity("CIRCLE").Group(40, 2.0));
  DxfBuilder many;
  for (int i = 0; i < 400000; ++i) many.Entity("LINE").Point(10, i, i, i).Point(11, 1, 2, 3);
  std::ofstream(base + "/large.dxf") << Drawing(many);
}

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"tessary batch",
       [](const std::string& base, const std::string& output, bool large) {
         return std::vector<std::string>{TESSARY_PATH, "--batch", base + (large ? "/large.dxf" : "/small.dxf"), output,
                                         "1"};
       },
       1, [](const std::string& output, int reason) { return GnuForm("tessary", output, reason); },
       [](const std::string& text) { return text.find("C_LINE\n") != std::string::npos; }, true},
  };
  return writers;
}

}  // namespace outputs::testing
