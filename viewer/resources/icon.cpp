// Icon "ICO_VISTREL": the desktop icon of the program, carried inside it in
// the sizes a window manager asks for.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "viewer/identifiers.h"
#include "viewer/resources/resources.h"
#include "viewer_app_embedded.h"

namespace {

// The About dialog's icon control names the icon by its file name.
constexpr const char* kIconNames[] = {kIconName, "vistrel.ico"};

bool DecodeSquareRgba(std::span<const unsigned char> file, int* size, std::vector<std::uint8_t>* rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  image.format = PNG_FORMAT_RGBA;
  if (image.width != image.height) {
    png_image_free(&image);
    return false;
  }
  rgba->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) return false;
  *size = static_cast<int>(image.width);
  return true;
}

}  // namespace

bool RegisterVistrelIcon() {
  bool all = true;
  for (std::span<const unsigned char> file : {vistrel_icons::icon16, vistrel_icons::icon32, vistrel_icons::icon48}) {
    int size = 0;
    std::vector<std::uint8_t> pixels;
    if (!DecodeSquareRgba(file, &size, &pixels)) {
      all = false;
      continue;
    }
    for (const char* name : kIconNames) all = platform::RegisterIconResource(name, size, size, pixels.data()) && all;
  }
  return all;
}
