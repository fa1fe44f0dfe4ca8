// vistrel --info FILE...: the Image Information facts of each picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "resio/describe.h"
#include "resio/load_picture.h"
#include "resio/pixel_budget.h"
#include "viewer/cli/commands.h"
#include "viewer/cli/picture_facts.h"

namespace {

// Facts that are empty (a picture known only by its header) are left out.
void PrintFacts(const char* name, const PictureFacts& facts, const std::string& variant = "") {
  std::printf("%s\n", name);
  std::printf("  Type        %s\n", facts.type.c_str());
  std::printf("  Size        %s\n", facts.size.c_str());
  std::printf("  Bits/pixel  %s\n", facts.bitsPerPixel.c_str());
  if (!facts.bitPlanes.empty()) std::printf("  Bit planes  %s\n", facts.bitPlanes.c_str());
  if (!facts.palette.empty()) std::printf("  Palette     %s\n", facts.palette.c_str());
  if (!variant.empty()) std::printf("  Variant     %s\n", variant.c_str());
}

}  // namespace

int RunInfoCommand(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "vistrel: --info needs at least one file\n");
    return kExitUsage;
  }
  int status = kExitSuccess;
  for (int i = 2; i < argc; ++i) {
    std::string shown = argv[i];
    std::int32_t loadStatus = 0;
    Picture* picture = LoadPicture(argv[i], &loadStatus);
    if (picture == nullptr) {
      // A picture refused for its size still has the facts of its header.
      if (LastLoadRefusal().reason != SizeRefusal::None) PrintFacts(shown.c_str(), DescribeHeader(LastLoadRefusal().header));
      std::fflush(stdout);
      std::fputs(CannotLoadLine(shown.c_str()).c_str(), stderr);
      status = kExitFailure;
      continue;
    }
    PrintFacts(shown.c_str(), DescribePicture(*picture), DescribePictureNamed(argv[i]).text);
    FreePicture(picture);
  }
  std::fflush(stdout);
  return status;
}
