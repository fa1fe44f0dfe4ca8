#include "tests/resio/reference_png.h"

#include <png.h>

#include <cstdio>

bool ReadReferencePng(const std::string& path, ReferencePicture* picture) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> data;
  std::vector<png_bytep> rows;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  int width = static_cast<int>(png_get_image_width(png, info));
  int height = static_cast<int>(png_get_image_height(png, info));
  std::size_t rowBytes = png_get_rowbytes(png, info);
  data.resize(rowBytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows.push_back(data.data() + rowBytes * static_cast<std::size_t>(y));
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);

  picture->width = width;
  picture->height = height;
  picture->pixels.clear();
  picture->transparent.clear();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const png_byte* p = rows[static_cast<std::size_t>(y)] + 4 * x;
      picture->pixels.push_back(fixtures::Rgb{p[0], p[1], p[2]});
      picture->transparent.push_back(p[3] == 0);
    }
  return true;
}
