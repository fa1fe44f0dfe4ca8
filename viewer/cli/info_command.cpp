// vistrel --info FILE...: the Image Information facts of each picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "resio/describe.h"
#include "resio/load_picture.h"
#include "viewer/cli/commands.h"
#include "viewer/cli/picture_facts.h"

namespace {

// Why a file of a kind the readers know did not load: its header's own
// refusal, or else what it is and that its data could not be read.
std::string Reason(const char* name) {
  FileDescription description = DescribePictureNamed(name);
  if (description.text.empty()) return "";
  if (description.refused) return ": " + description.text;
  return ": " + description.text + ", but its data could not be read";
}

void PrintFacts(const char* name, const PictureFacts& facts, const std::string& variant) {
  std::printf("%s\n", name);
  std::printf("  Type        %s\n", facts.type.c_str());
  std::printf("  Size        %s\n", facts.size.c_str());
  std::printf("  Bits/pixel  %s\n", facts.bitsPerPixel.c_str());
  std::printf("  Bit planes  %s\n", facts.bitPlanes.c_str());
  std::printf("  Palette     %s\n", facts.palette.c_str());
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
      std::fprintf(stderr, "%s: Cannot load file%s\n", shown.c_str(), Reason(argv[i]).c_str());
      status = kExitFailure;
      continue;
    }
    PrintFacts(shown.c_str(), DescribePicture(*picture), DescribePictureNamed(argv[i]).text);
    FreePicture(picture);
  }
  std::fflush(stdout);
  return status;
}
