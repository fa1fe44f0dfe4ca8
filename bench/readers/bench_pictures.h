// The pictures the benchmark reads: one 4000 x 3000 file per format and
// variant, made once per run in a scratch directory.
#pragma once

#include <string>
#include <vector>

namespace bench_pictures {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct PictureFile {
  std::string name;  // e.g. "bmp24", "ilbm_ham6"
  std::string path;
  bool stbReads;    // stb_image reads this file too
  bool imlibReads;  // and imlib2, as feh loads pictures
  long bytes;
};

// Writes every variant into `directory`.
std::vector<PictureFile> MakePictures(const std::string& directory);

}  // namespace bench_pictures
