#include "resio/iff_pixels.h"

#include <cstddef>
#include <cstring>

#include "resio/planes.h"

namespace {

constexpr int kMostPlanesPerColour = kMaxPlanes / 3;

std::size_t PlaneStride(const Picture* picture) {
  return static_cast<std::size_t>(picture->BitPlanes.RowCount) * picture->BitPlanes.BytesPerRow;
}

std::size_t ByteOffset(const Picture* picture, int x, int y) {
  return static_cast<std::size_t>(y) * picture->BitPlanes.BytesPerRow + static_cast<std::size_t>(x >> 3);
}

// Bit i of the result from the pixel's bit in plane i of the N planes that
// start at `first`.
template <int N>
unsigned Gather(const std::uint8_t* first, std::size_t stride, int shift) {
  unsigned value = 0;
  for (int i = 0; i < N; ++i) value |= ((first[static_cast<std::size_t>(i) * stride] >> shift) & 1u) << i;
  return value;
}

template <int N>
unsigned PixelValue(const Picture* picture, int x, int y) {
  if constexpr (N == 0) {
    return 0;
  } else {
    return Gather<N>(picture->BitPlanes.Plane[0] + ByteOffset(picture, x, y), PlaneStride(picture), 7 - (x & 7));
  }
}

void Black(std::uint8_t* colour) { colour[0] = colour[1] = colour[2] = colour[3] = 0; }

template <int N, bool Checked>
int ReadIndexed(std::uint8_t* colour, const Picture* picture, int x, int y) {
  unsigned value = PixelValue<N>(picture, x, y);
  if (Checked && value >= static_cast<unsigned>(picture->ColourCount))
    Black(colour);
  else
    std::memcpy(colour, picture->ColourTable + 4 * value, 4);
  return static_cast<int>(value);
}

// More than eight planes: the table never covers every value.
int ReadIndexedWide(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::uint32_t value = ReadPlaneValue(&picture->BitPlanes, x, y);
  if (value >= static_cast<std::uint32_t>(picture->ColourCount))
    Black(colour);
  else
    std::memcpy(colour, picture->ColourTable + 4 * value, 4);
  return static_cast<int>(value);
}

// Values with bit 0x20 show the entry of their low five bits at half intensity.
template <int N, bool Checked>
int ReadHalfBright(std::uint8_t* colour, const Picture* picture, int x, int y) {
  unsigned value = PixelValue<N>(picture, x, y);
  bool half = (value & 0x20u) != 0;
  unsigned entry = half ? value & 0x1Fu : value;
  if (Checked && entry >= static_cast<unsigned>(picture->ColourCount)) {
    Black(colour);
    return static_cast<int>(value);
  }
  const std::uint8_t* rgb = picture->ColourTable + 4 * entry;
  int shift = half ? 1 : 0;
  colour[0] = static_cast<std::uint8_t>(rgb[0] >> shift);
  colour[1] = static_cast<std::uint8_t>(rgb[1] >> shift);
  colour[2] = static_cast<std::uint8_t>(rgb[2] >> shift);
  return static_cast<int>(value);
}

int ReadHalfBrightWide(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::uint32_t value = ReadPlaneValue(&picture->BitPlanes, x, y);
  bool half = (value & 0x20u) != 0;
  std::uint32_t entry = half ? value & 0x1Fu : value;
  if (entry >= static_cast<std::uint32_t>(picture->ColourCount)) {
    Black(colour);
    return static_cast<int>(value);
  }
  const std::uint8_t* rgb = picture->ColourTable + 4 * entry;
  int shift = half ? 1 : 0;
  colour[0] = static_cast<std::uint8_t>(rgb[0] >> shift);
  colour[1] = static_cast<std::uint8_t>(rgb[1] >> shift);
  colour[2] = static_cast<std::uint8_t>(rgb[2] >> shift);
  return static_cast<int>(value);
}

// A component of P planes as an 8-bit level: its first plane weighs
// 1 << (8 - P). With more than eight planes only the eight most significant
// count.
template <int P>
std::uint8_t Component(const std::uint8_t* first, std::size_t stride, int shift) {
  unsigned value = Gather<P>(first, stride, shift);
  if constexpr (P <= 8)
    return static_cast<std::uint8_t>(value << (8 - P));
  else
    return static_cast<std::uint8_t>(value >> (P - 8));
}

template <int P>
int ReadTrueColour(std::uint8_t* colour, const Picture* picture, int x, int y) {
  if constexpr (P == 0) {
    Black(colour);
  } else {
    std::size_t at = ByteOffset(picture, x, y);
    std::size_t stride = PlaneStride(picture);
    int shift = 7 - (x & 7);
    colour[0] = Component<P>(*picture->RedPlanes + at, stride, shift);
    colour[1] = Component<P>(*picture->GreenPlanes + at, stride, shift);
    colour[2] = Component<P>(*picture->BluePlanes + at, stride, shift);
  }
  return 1;
}

template <int N>
constexpr PixelFunction IndexedFor(bool checked) {
  return checked ? ReadIndexed<N, true> : ReadIndexed<N, false>;
}

template <int N>
constexpr PixelFunction HalfBrightFor(bool checked) {
  return checked ? ReadHalfBright<N, true> : ReadHalfBright<N, false>;
}

}  // namespace

PixelFunction IndexedPixelFunction(int planes, int colourCount) {
  bool checked = planes > 8 || (1 << planes) > colourCount;
  switch (planes) {
    case 0: return IndexedFor<0>(checked);
    case 1: return IndexedFor<1>(checked);
    case 2: return IndexedFor<2>(checked);
    case 3: return IndexedFor<3>(checked);
    case 4: return IndexedFor<4>(checked);
    case 5: return IndexedFor<5>(checked);
    case 6: return IndexedFor<6>(checked);
    case 7: return IndexedFor<7>(checked);
    case 8: return IndexedFor<8>(checked);
    default: return ReadIndexedWide;
  }
}

PixelFunction HalfBrightPixelFunction(int planes, int colourCount) {
  bool checked = planes > 8 || (1 << planes) > colourCount;
  switch (planes) {
    case 0: return HalfBrightFor<0>(checked);
    case 1: return HalfBrightFor<1>(checked);
    case 2: return HalfBrightFor<2>(checked);
    case 3: return HalfBrightFor<3>(checked);
    case 4: return HalfBrightFor<4>(checked);
    case 5: return HalfBrightFor<5>(checked);
    case 6: return HalfBrightFor<6>(checked);
    case 7: return HalfBrightFor<7>(checked);
    case 8: return HalfBrightFor<8>(checked);
    default: return ReadHalfBrightWide;
  }
}

PixelFunction TrueColourPixelFunction(int planesPerColour) {
  static constexpr PixelFunction kByPlanes[kMostPlanesPerColour + 1] = {
      ReadTrueColour<0>, ReadTrueColour<1>, ReadTrueColour<2>, ReadTrueColour<3>,
      ReadTrueColour<4>, ReadTrueColour<5>, ReadTrueColour<6>, ReadTrueColour<7>,
      ReadTrueColour<8>, ReadTrueColour<9>, ReadTrueColour<10>,
  };
  if (planesPerColour < 0 || planesPerColour > kMostPlanesPerColour) return nullptr;
  return kByPlanes[planesPerColour];
}
