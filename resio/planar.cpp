// The planes' block, pixel values, groups of sixty-four pixels (portable
// form; the vector form is planar_sse2.cpp) and the pixel functions over
// planes.
#include "resio/planar.h"

#include <array>
#include <cstring>
#include <utility>

#include "resio/global_block.h"

std::uint64_t PlaneChanges = 0;

void InitPlanes(BitPlanes* planes, int planeCount, int width, int height) {
  planes->BytesPerRow = PlaneRowBytes(width);
  planes->RowCount = static_cast<std::int16_t>(height);
  planes->PlaneFlags = 0;
  planes->PlaneCount = static_cast<std::uint8_t>(planeCount);
  for (auto& slot : planes->Plane) slot = nullptr;
}

int AllocPlanes(BitPlanes* planes, int width, int height, int planeCount) {
  ++PlaneChanges;
  InitPlanes(planes, planeCount, width, height);
  if (planeCount < 0 || planeCount > kMaxPlanes || width < 0 || width > INT16_MAX || height < 0 || height > INT16_MAX)
    return 0;
  if (planeCount == 0) return 1;  // nothing to hold, and no block without an owner
  std::uint64_t planeBytes = std::uint64_t{planes->BytesPerRow} * static_cast<std::uint64_t>(height);
  auto* block = static_cast<std::uint8_t*>(AllocGlobalBlock(planeBytes * static_cast<std::uint64_t>(planeCount)));
  if (block == nullptr) return 0;
  for (int i = 0; i < planeCount; ++i) planes->Plane[i] = block + planeBytes * static_cast<std::uint64_t>(i);
  return 1;
}

void ReleasePlanes(BitPlanes* planes) {
  ++PlaneChanges;
  FreeGlobalBlock(planes->Plane[0]);
  // Every slot, not only PlaneCount of them: PCX pictures fill slots without
  // counting them.
  for (auto& slot : planes->Plane) slot = nullptr;
}

std::uint32_t ReadPlaneValue(const BitPlanes* planes, int x, int y) {
  std::size_t offset = static_cast<std::size_t>(y) * planes->BytesPerRow + static_cast<std::size_t>(x >> 3);
  int shift = 7 - (x & 7);
  std::uint32_t value = 0;
  for (int i = 0; i < planes->PlaneCount; ++i)
    value |= static_cast<std::uint32_t>((planes->Plane[i][offset] >> shift) & 1) << i;
  return value;
}

void WritePlaneValue(BitPlanes* planes, int x, int y, std::uint32_t value) {
  ++PlaneChanges;
  std::size_t offset = static_cast<std::size_t>(y) * planes->BytesPerRow + static_cast<std::size_t>(x >> 3);
  auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
  for (int i = 0; i < planes->PlaneCount; ++i) {
    if ((value >> i) & 1)
      planes->Plane[i][offset] |= mask;
    else
      planes->Plane[i][offset] &= static_cast<std::uint8_t>(~mask);
  }
}

// ---- groups of sixty-four pixels, portable ----------------------------------

void DecodeGroupValuesPortable(std::uint8_t* const* planes, int planeCount, std::size_t at, std::size_t rowEnd,
                               int scale, std::uint8_t* values) {
  std::uint64_t words[8] = {};
  for (int i = 0; i < planeCount && i < 8; ++i) words[i] = GroupWord(planes[i], at, rowEnd);
  for (std::size_t k = 0; k < kGroupBytes; ++k) {
    std::uint64_t bytes = 0;
    for (int i = 0; i < 8; ++i) bytes |= ((words[i] >> (8 * k)) & 0xFFu) << (8 * i);
    std::uint64_t pixelValues = PlanesToValues(bytes);
    for (int j = 0; j < 8; ++j)
      values[8 * k + j] = static_cast<std::uint8_t>(((pixelValues >> (8 * (7 - j))) & 0xFFu) << scale);
  }
}

void EncodeGroupValuesPortable(const std::uint8_t* values, int planeCount, std::uint8_t* const* planes, std::size_t at,
                               std::size_t rowEnd) {
  std::size_t bytes = GroupBytesLeft(at, rowEnd);
  for (std::size_t k = 0; k < bytes; ++k) {
    std::uint64_t pixelValues = 0;
    for (std::size_t j = 0; j < 8; ++j) pixelValues |= std::uint64_t{values[8 * k + j]} << (8 * (7 - j));
    std::uint64_t planeBytes = ValuesToPlanes(pixelValues);
    for (int i = 0; i < planeCount; ++i) planes[i][at + k] = static_cast<std::uint8_t>(planeBytes >> (8 * i));
  }
}

void InterleaveGroupColoursPortable(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
                                    std::uint32_t* colours) {
  for (int j = 0; j < kGroupPixels; ++j)
    colours[j] = std::uint32_t{red[j]} | std::uint32_t{green[j]} << 8 | std::uint32_t{blue[j]} << 16;
}

// Machines without vector instructions use the portable forms.
#if !defined(__SSE2__)

void DecodeGroupValues(std::uint8_t* const* planes, int planeCount, std::size_t at, std::size_t rowEnd, int scale,
                       std::uint8_t* values) {
  DecodeGroupValuesPortable(planes, planeCount, at, rowEnd, scale, values);
}

void EncodeGroupValues(const std::uint8_t* values, int planeCount, std::uint8_t* const* planes, std::size_t at,
                       std::size_t rowEnd) {
  EncodeGroupValuesPortable(values, planeCount, planes, at, rowEnd);
}

void InterleaveGroupColours(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
                            std::uint32_t* colours) {
  InterleaveGroupColoursPortable(red, green, blue, colours);
}

#endif

// ---- pixel functions --------------------------------------------------------

namespace {

constexpr int kMostPlanesPerColour = kMaxPlanes / 3;

std::size_t ByteOffset(const Picture* picture, int x, int y) {
  return static_cast<std::size_t>(y) * picture->BitPlanes.BytesPerRow + static_cast<std::size_t>(x >> 3);
}

// Bit i of the result from the pixel's bit in plane i of the P planes whose
// slots start at `planes`, for more planes than the groups take. Eight plane
// bytes are put side by side and their bits gathered with one
// multiplication: bit 8i of the shifted bytes lands in bit 56 + i of the
// product, and no two partial products overlap.
template <int P>
unsigned GatherSlots(std::uint8_t* const* planes, std::size_t at, int shift) {
  std::uint64_t bytes = 0;
  for (int i = 0; i < P && i < 8; ++i) bytes |= std::uint64_t{planes[i][at]} << (8 * i);
  bytes = (bytes >> shift) & 0x0101010101010101ULL;
  unsigned value = static_cast<unsigned>((bytes * 0x0102040810204080ULL) >> 56);
  for (int i = 8; i < P; ++i) value |= ((planes[i][at] >> shift) & 1u) << i;
  return value;
}

void Black(std::uint8_t* colour) { colour[0] = colour[1] = colour[2] = colour[3] = 0; }

// Planes of up to eight per value read sixty-four pixels at a time: every
// pixel needs a byte of each of its planes, and the same bytes serve the
// pixels beside it, decoded together for a fraction of the cost of one by
// one. So the last group decoded is kept, one per row slot: rows read in
// turn (the display driver's rows, and its boxes of up to four rows at
// reduced size) decode each group once. Program-wide, like the readers'
// buffers: one thread.
struct GroupKey {
  const Picture* picture;
  std::uint64_t planeChanges;  // PlaneChanges when decoded
  std::uint32_t place;         // y and x / 64, as GroupPlace gives them
};
constexpr int kRowSlots = 4;

constexpr std::uint32_t GroupPlace(int x, int y) {
  return static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x >> 6);
}

bool Holds(const GroupKey& key, const Picture* picture, int x, int y) {
  return key.place == GroupPlace(x, y) && key.picture == picture && key.planeChanges == PlaneChanges;
}

void Claim(GroupKey* key, const Picture* picture, int x, int y) {
  *key = {picture, PlaneChanges, GroupPlace(x, y)};
}

std::size_t GroupAt(const Picture* picture, int x, int y) {
  return static_cast<std::size_t>(y) * picture->BitPlanes.BytesPerRow + GroupStartByte(x);
}

std::size_t RowEnd(const Picture* picture, int y) {
  return (static_cast<std::size_t>(y) + 1) * picture->BitPlanes.BytesPerRow;
}

struct ValueGroup {
  GroupKey key;
  std::uint8_t values[kGroupPixels];
};
ValueGroup valueGroups[kRowSlots];

// Decodes the pixel's group and returns the pixel's value from it.
template <int N>
[[gnu::noinline]] unsigned DecodeValueGroup(const Picture* picture, int x, int y) {
  ValueGroup& group = valueGroups[y & (kRowSlots - 1)];
  DecodeGroupValues(picture->BitPlanes.Plane, N, GroupAt(picture, x, y), RowEnd(picture, y), 0, group.values);
  Claim(&group.key, picture, x, y);
  return group.values[x & (kGroupPixels - 1)];
}

template <int N>
unsigned GroupValue(const Picture* picture, int x, int y) {
  const ValueGroup& group = valueGroups[y & (kRowSlots - 1)];
  if (!Holds(group.key, picture, x, y)) [[unlikely]]
    return DecodeValueGroup<N>(picture, x, y);
  return group.values[x & (kGroupPixels - 1)];
}

struct ColourGroup {
  GroupKey key;
  std::uint32_t colours[kGroupPixels];  // red | green << 8 | blue << 16
};
ColourGroup colourGroups[kRowSlots];

// Decodes the pixel's group and reads the pixel from it. Apart from the
// common case, which then needs no registers saved and ends in a jump here.
template <int P>
[[gnu::noinline]] int DecodeColourGroupAndRead(std::uint8_t* colour, const Picture* picture, int x, int y) {
  ColourGroup& group = colourGroups[y & (kRowSlots - 1)];
  std::size_t at = GroupAt(picture, x, y), end = RowEnd(picture, y);
  std::uint8_t red[kGroupPixels], green[kGroupPixels], blue[kGroupPixels];
  DecodeGroupValues(picture->RedPlanes, P, at, end, 8 - P, red);
  DecodeGroupValues(picture->GreenPlanes, P, at, end, 8 - P, green);
  DecodeGroupValues(picture->BluePlanes, P, at, end, 8 - P, blue);
  InterleaveGroupColours(red, green, blue, group.colours);
  Claim(&group.key, picture, x, y);
  std::memcpy(colour, &group.colours[x & (kGroupPixels - 1)], 4);
  return 1;
}

template <int P>
int ReadTrueColourGroups(std::uint8_t* colour, const Picture* picture, int x, int y) {
  const ColourGroup& group = colourGroups[y & (kRowSlots - 1)];
  if (!Holds(group.key, picture, x, y)) return DecodeColourGroupAndRead<P>(colour, picture, x, y);
  std::memcpy(colour, &group.colours[x & (kGroupPixels - 1)], 4);
  return 1;
}

template <int N>
unsigned PixelValue(const Picture* picture, int x, int y) {
  if constexpr (N == 0)
    return 0;
  else
    return GroupValue<N>(picture, x, y);
}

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
// Checked is a template argument so the unchecked readers keep no test per pixel.
template <bool Checked>
inline int ShowHalfBright(std::uint8_t* colour, const Picture* picture, std::uint32_t value) {
  bool half = (value & 0x20u) != 0;
  std::uint32_t entry = half ? value & 0x1Fu : value;
  if (Checked && entry >= static_cast<std::uint32_t>(picture->ColourCount)) {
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

template <int N, bool Checked>
int ReadHalfBright(std::uint8_t* colour, const Picture* picture, int x, int y) {
  return ShowHalfBright<Checked>(colour, picture, PixelValue<N>(picture, x, y));
}

int ReadHalfBrightWide(std::uint8_t* colour, const Picture* picture, int x, int y) {
  return ShowHalfBright<true>(colour, picture, ReadPlaneValue(&picture->BitPlanes, x, y));
}

// A component of P planes as an 8-bit level: its first plane weighs
// 1 << (8 - P). With more than eight planes only the eight most significant
// count.
template <int P>
std::uint8_t Component(std::uint8_t* const* planes, std::size_t at, int shift) {
  unsigned value = GatherSlots<P>(planes, at, shift);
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
    int shift = 7 - (x & 7);
    colour[0] = Component<P>(picture->RedPlanes, at, shift);
    colour[1] = Component<P>(picture->GreenPlanes, at, shift);
    colour[2] = Component<P>(picture->BluePlanes, at, shift);
  }
  return 1;
}

// The pixel functions for 0 to 8 planes, unchecked and checked against the
// colour count, as one table per colour mode.
template <template <int, bool> class Read, std::size_t... N>
constexpr std::array<std::array<PixelFunction, 2>, sizeof...(N)> PlaneTable(std::index_sequence<N...>) {
  return {{{Read<static_cast<int>(N), false>::Function, Read<static_cast<int>(N), true>::Function}...}};
}

template <int N, bool Checked>
struct IndexedRead {
  static constexpr PixelFunction Function = ReadIndexed<N, Checked>;
};
template <int N, bool Checked>
struct HalfBrightRead {
  static constexpr PixelFunction Function = ReadHalfBright<N, Checked>;
};

constexpr auto kIndexedByPlanes = PlaneTable<IndexedRead>(std::make_index_sequence<9>());
constexpr auto kHalfBrightByPlanes = PlaneTable<HalfBrightRead>(std::make_index_sequence<9>());

// Pixels whose index can pass the colour table are checked; others are not.
bool NeedsIndexCheck(int planes, int colourCount) { return planes > 8 || (1 << planes) > colourCount; }

}  // namespace

PixelFunction IndexedPixelFunction(int planes, int colourCount) {
  if (planes < 0 || planes > 8) return ReadIndexedWide;
  return kIndexedByPlanes[static_cast<std::size_t>(planes)][NeedsIndexCheck(planes, colourCount)];
}

PixelFunction HalfBrightPixelFunction(int planes, int colourCount) {
  if (planes < 0 || planes > 8) return ReadHalfBrightWide;
  return kHalfBrightByPlanes[static_cast<std::size_t>(planes)][NeedsIndexCheck(planes, colourCount)];
}

PixelFunction TrueColourPixelFunction(int planesPerColour) {
  static constexpr PixelFunction kByPlanes[kMostPlanesPerColour + 1] = {
      ReadTrueColour<0>,       ReadTrueColourGroups<1>, ReadTrueColourGroups<2>, ReadTrueColourGroups<3>,
      ReadTrueColourGroups<4>, ReadTrueColourGroups<5>, ReadTrueColourGroups<6>, ReadTrueColourGroups<7>,
      ReadTrueColourGroups<8>, ReadTrueColour<9>,       ReadTrueColour<10>,
  };
  if (planesPerColour < 0 || planesPerColour > kMostPlanesPerColour) return nullptr;
  return kByPlanes[planesPerColour];
}
