// Icon "ICO_VISTREL": a framed landscape slide with the show's three dots,
// the same drawing as the desktop icons, made in the sizes a window manager
// asks for. Geometry on the unit square, 4 x 4 samples per pixel.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "viewer/identifiers.h"
#include "viewer/resources/resources.h"

namespace {

struct Rgb {
  int r, g, b;
};
struct Point {
  double x, y;
};

bool InsidePolygon(double x, double y, const Point* points, int count) {
  bool hit = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const Point& a = points[i];
    const Point& b = points[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) hit = !hit;
  }
  return hit;
}

bool InsideRoundedRect(double x, double y, double x0, double y0, double x1, double y1, double radius) {
  double cx = std::clamp(x, x0 + radius, x1 - radius);
  double cy = std::clamp(y, y0 + radius, y1 - radius);
  return x >= x0 && x <= x1 && y >= y0 && y <= y1 && std::hypot(x - cx, y - cy) <= radius;
}

Rgb Sky(double y) {
  double t = (y - 0.2) / 0.6;
  auto mix = [t](int top, int bottom) { return static_cast<int>(top + (bottom - top) * t); };
  return {mix(70, 170), mix(130, 215), mix(200, 245)};
}

constexpr Point kMountains[] = {{0.14, 0.80}, {0.38, 0.42}, {0.52, 0.60}, {0.66, 0.36}, {0.86, 0.80}};
constexpr Point kSnow[] = {{0.30, 0.53}, {0.38, 0.42}, {0.46, 0.53}};

// The colour of the topmost layer at (x, y), or false where the icon is clear.
bool SampleColour(double x, double y, Rgb* colour) {
  bool painted = false;
  auto paint = [&](bool inside, Rgb rgb) {
    if (inside) {
      *colour = rgb;
      painted = true;
    }
  };
  bool inPicture = x >= 0.12 && x <= 0.88 && y >= 0.18 && y <= 0.80;
  paint(InsideRoundedRect(x, y, 0.04, 0.10, 0.96, 0.90, 0.08), {40, 44, 52});  // slide frame
  paint(inPicture, Sky(y));
  paint(std::hypot(x - 0.30, y - 0.32) <= 0.08, {255, 205, 60});  // sun
  paint(InsidePolygon(x, y, kMountains, 5) && y <= 0.80, {60, 140, 80});
  paint(InsidePolygon(x, y, kSnow, 3), {240, 240, 240});
  paint(x >= 0.12 && x <= 0.88 && y >= 0.74 && y <= 0.80, {200, 170, 90});
  bool dot = false;
  for (double cx : {0.42, 0.5, 0.58}) dot = dot || std::hypot(x - cx, y - 0.85) <= 0.025;
  paint(dot, {220, 220, 220});
  return painted;
}

std::vector<std::uint8_t> DrawIcon(int size) {
  constexpr int kSamples = 4;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int sum[3] = {0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          Rgb colour{};
          double x = (px + (sx + 0.5) / kSamples) / size;
          double y = (py + (sy + 0.5) / kSamples) / size;
          if (!SampleColour(x, y, &colour)) continue;
          sum[0] += colour.r;
          sum[1] += colour.g;
          sum[2] += colour.b;
          ++covered;
        }
      }
      if (covered == 0) continue;
      std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      for (int k = 0; k < 3; ++k) pixel[k] = static_cast<std::uint8_t>(sum[k] / covered);
      pixel[3] = static_cast<std::uint8_t>(255 * covered / (kSamples * kSamples));
    }
  }
  return rgba;
}

constexpr std::array<int, 3> kSizes = {16, 32, 48};
// The About dialog's icon control names the icon by its file name.
constexpr const char* kIconNames[] = {kIconName, "vistrel.ico"};

}  // namespace

bool RegisterVistrelIcon() {
  bool all = true;
  for (int size : kSizes) {
    std::vector<std::uint8_t> pixels = DrawIcon(size);
    for (const char* name : kIconNames) all = platform::RegisterIconResource(name, size, size, pixels.data()) && all;
  }
  return all;
}
