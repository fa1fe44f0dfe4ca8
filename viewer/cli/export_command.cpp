// vistrel --export FILE OUT: the picture as read, written to OUT, a .png or
// .ppm file.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "resio/load_picture.h"
#include "viewer/cli/commands.h"
#include "viewer/cli/picture_facts.h"
#include "viewer/cli/rgb_image.h"

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char a = text[text.size() - end.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != end[i]) return false;
  }
  return true;
}

using Writer = bool (*)(const RgbRows& rows, const char* path, const char** error);

Writer WriterFor(const char* out) {
  if (EndsWithIgnoringCase(out, ".png")) return static_cast<Writer>(WritePng);
  if (EndsWithIgnoringCase(out, ".ppm")) return static_cast<Writer>(WritePpm);
  return nullptr;
}

}  // namespace

int RunExportCommand(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "vistrel: --export needs a picture and an output file (OUT.png or OUT.ppm)\n");
    return kExitUsage;
  }
  const char* out = argv[3];
  Writer write = WriterFor(out);
  if (write == nullptr) {
    std::fprintf(stderr, "vistrel: %s: the output file must end in .png or .ppm\n", out);
    return kExitUsage;
  }
  std::string shown = argv[2];
  std::int32_t status = 0;
  Picture* picture = LoadPicture(argv[2], &status);
  if (picture == nullptr) {
    std::fputs(CannotLoadLine(shown.c_str()).c_str(), stderr);
    return kExitFailure;
  }
  // Row by row from the picture: no second copy of it is made.
  const char* error = nullptr;
  const bool written = write(RowsThroughPixelFunction(*picture), out, &error);
  FreePicture(picture);
  if (!written) {
    std::fprintf(stderr, "vistrel: %s: %s\n", out, error);
    return kExitFailure;
  }
  return kExitSuccess;
}
