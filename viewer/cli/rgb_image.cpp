#include "viewer/cli/rgb_image.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

RgbImage ReadThroughPixelFunction(const Picture& picture) {
  RgbImage image;
  image.width = picture.Width;
  image.height = picture.Height;
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  std::uint8_t* to = image.pixels.data();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x, to += 3) {
      std::uint8_t colour[4];
      picture.ReadPixel(colour, &picture, x, y);
      to[0] = colour[0];
      to[1] = colour[1];
      to[2] = colour[2];
    }
  }
  return image;
}

namespace {

using Encoder = bool (*)(const RgbImage& image, std::FILE* file);

bool EncodePpm(const RgbImage& image, std::FILE* file) {
  std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
  return image.pixels.empty() || std::fwrite(image.pixels.data(), image.pixels.size(), 1, file) == 1;
}

bool EncodePng(const RgbImage& image, std::FILE* file) {
  if (image.width <= 0 || image.height <= 0) return false;  // PNG has no empty pictures
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteReplacing(const RgbImage& image, const char* path, Encoder encode, const char** error) {
  std::string temporary = std::string(path) + ".XXXXXX";
  int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    *error = "cannot create the output file";
    return false;
  }
  // mkstemp makes the file private; an exported picture is an ordinary file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    close(descriptor);
    unlink(temporary.c_str());
    *error = "cannot create the output file";
    return false;
  }
  bool written = encode(image, file);
  written = std::fflush(file) == 0 && fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (written && std::rename(temporary.c_str(), path) == 0) return true;
  unlink(temporary.c_str());
  *error = written ? "cannot replace the output file" : "cannot write the output file";
  return false;
}

}  // namespace

bool WritePng(const RgbImage& image, const char* path, const char** error) {
  return WriteReplacing(image, path, EncodePng, error);
}

bool WritePpm(const RgbImage& image, const char* path, const char** error) {
  return WriteReplacing(image, path, EncodePpm, error);
}
