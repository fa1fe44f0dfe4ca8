// Loads the bytes as a picture file, reads every pixel through the pixel
// function and frees the picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "resio/load_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  std::int32_t status = 0;
  Picture* picture = ReadPictureFile(file, &status);
  std::fclose(file);
  if (picture == nullptr) return 0;
  unsigned sum = 0;
  for (int y = 0; y < picture->Height; ++y) {
    for (int x = 0; x < picture->Width; ++x) {
      std::uint8_t colour[4];
      sum += static_cast<unsigned>(picture->ReadPixel(colour, picture, x, y)) + colour[0] + colour[1] + colour[2];
    }
  }
  FreePicture(picture);
  volatile unsigned keep = sum;
  (void)keep;
  return 0;
}
