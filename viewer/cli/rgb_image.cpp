#include "viewer/cli/rgb_image.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

RgbRows RowsThroughPixelFunction(const Picture& picture) {
  RgbRows rows;
  rows.width = picture.Width;
  rows.height = picture.Height;
  rows.row = [&picture](int y, std::uint8_t* to) {
    for (int x = 0; x < picture.Width; ++x, to += 3) {
      std::uint8_t colour[4];
      picture.ReadPixel(colour, &picture, x, y);
      to[0] = colour[0];
      to[1] = colour[1];
      to[2] = colour[2];
    }
  };
  return rows;
}

RgbRows RowsOf(const RgbImage& image) {
  RgbRows rows;
  rows.width = image.width;
  rows.height = image.height;
  rows.row = [&image](int y, std::uint8_t* to) {
    const std::size_t bytes = static_cast<std::size_t>(image.width) * 3;
    std::copy_n(image.pixels.data() + static_cast<std::size_t>(y) * bytes, bytes, to);
  };
  return rows;
}

namespace {

using Encoder = bool (*)(const RgbRows& rows, std::FILE* file);

std::size_t RowBytes(const RgbRows& rows) { return static_cast<std::size_t>(rows.width) * 3; }

bool EncodePpm(const RgbRows& rows, std::FILE* file) {
  std::fprintf(file, "P6\n%d %d\n255\n", rows.width, rows.height);
  std::vector<std::uint8_t> row(RowBytes(rows));
  for (int y = 0; y < rows.height && !row.empty(); ++y) {
    rows.row(y, row.data());
    if (std::fwrite(row.data(), row.size(), 1, file) != 1) return false;
  }
  return true;
}

bool EncodePng(const RgbRows& rows, std::FILE* file) {
  if (rows.width <= 0 || rows.height <= 0) return false;  // PNG has no empty pictures
  std::vector<std::uint8_t> row(RowBytes(rows));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < rows.height; ++y) {
    rows.row(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteReplacing(const RgbRows& rows, const char* path, Encoder encode, const char** error) {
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
  bool written = encode(rows, file);
  written = std::fflush(file) == 0 && fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (written && std::rename(temporary.c_str(), path) == 0) return true;
  unlink(temporary.c_str());
  *error = written ? "cannot replace the output file" : "cannot write the output file";
  return false;
}

}  // namespace

bool WritePng(const RgbRows& rows, const char* path, const char** error) {
  return WriteReplacing(rows, path, EncodePng, error);
}

bool WritePpm(const RgbRows& rows, const char* path, const char** error) {
  return WriteReplacing(rows, path, EncodePpm, error);
}
