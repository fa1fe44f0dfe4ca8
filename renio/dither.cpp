/*
 * Adds small offsets to colours before they are packed into the palette surface's code, so that
 * flat areas break up into a mix of slots. SetupDither picks one kernel and prepares the strength,
 * levels and noise table it reads; PutPaletteSpan then calls that kernel once per device pixel.
 * Offsets are never negative, so a channel can only get brighter. The two kernels that read the
 * noise table also advance the shared NoiseStep, so their output depends on the order of calls.
 */
#include "renio/dither.h"

#include "exec/memory.h"
#include "renio/display_record.h"
#include "renio/noise.h"

namespace {

constexpr std::uint32_t kNoiseTableBytes = 256;

std::uint8_t AddSaturated(std::uint8_t value, int offset) {
  // Added as int, so 250 + 10 ends at 255 instead of wrapping to 4.
  int sum = value + offset;
  return static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
}

void AddToAll(const std::uint8_t* in, std::uint8_t* out, int offset) {
  out[0] = AddSaturated(in[0], offset);
  out[1] = AddSaturated(in[1], offset);
  out[2] = AddSaturated(in[2], offset);
  out[3] = in[3];
}

void CopyColour(const std::uint8_t* in, std::uint8_t* out) {
  out[0] = in[0];
  out[1] = in[1];
  out[2] = in[2];
  out[3] = in[3];
}

}  // namespace

void ColourNoiseKernel(const PaletteSurface* surface, int /*x*/, int y, const std::uint8_t* in,
                       std::uint8_t* out) {
  std::uint8_t base = NoisePermutation[y & 0xFF];
  for (int channel = 0; channel < 3; ++channel) {
    // Each channel takes the next table entry, so hue varies as well as brightness;
    // MonoNoiseKernel adds one offset to all three.
    out[channel] = AddSaturated(in[channel], surface->NoiseTable[(NoiseStep + base) & 0xFF]);
    ++NoiseStep;
  }
  out[3] = in[3];
}

void MonoNoiseKernel(const PaletteSurface* surface, int /*x*/, int y, const std::uint8_t* in,
                     std::uint8_t* out) {
  int offset = surface->NoiseTable[(NoisePermutation[y & 0xFF] + NoiseStep) & 0xFF];
  ++NoiseStep;
  AddToAll(in, out, offset);
}

void HashedNoiseKernel(const PaletteSurface* surface, int x, int y, const std::uint8_t* in, std::uint8_t* out) {
  // Uses the position alone and no running state, so a pixel drawn again gets the same offset.
  int v = NoisePermutation[(NoisePermutation[y & 0xFF] + x) & 0xFF];
  AddToAll(in, out, ((v & surface->Level) * surface->Strength) >> 7);
}

void AlternateRowsKernel(const PaletteSurface* surface, int /*x*/, int y, const std::uint8_t* in,
                         std::uint8_t* out) {
  if (y & 1)
    CopyColour(in, out);
  else
    AddToAll(in, out, surface->Level);
}

void OrderedKernel(const PaletteSurface* surface, int x, int y, const std::uint8_t* in, std::uint8_t* out) {
  if ((y & 1) == 0)
    AddToAll(in, out, (x & 1) == 0 ? surface->Strength : surface->HalfLevel);
  else if (x & 1)
    AddToAll(in, out, surface->Level);
  else
    CopyColour(in, out);
}

void SetupDither(PaletteSurface* surface, const DisplayRecord* record) {
  const int b = (surface->BandDepth + 1) / 3;
  const std::uint8_t amplitude = record->Settings.DitherAmplitude;
  surface->Strength = amplitude;
  // At band depth 8, b is 3 and this mask is 63. With amplitude 64 the noise entries then reach at
  // most 63 * 64 >> 7 = 31, just under the 32 between two three-bit levels.
  surface->Level = static_cast<std::uint8_t>(255 >> (b - 1));
  surface->Kernel = nullptr;
  surface->NoiseTable = nullptr;
  const std::uint8_t mode = record->Settings.DitherMode;
  if (mode == 0) return;

  surface->NoiseTable = static_cast<std::uint8_t*>(MemAlloc(kNoiseTableBytes, 0));
  // Kernel is still null here, so the surface draws undithered.
  if (surface->NoiseTable == nullptr) return;
  for (int i = 0; i < 256; ++i)
    surface->NoiseTable[i] = static_cast<std::uint8_t>(((NoiseByte() & surface->Level) * surface->Strength) >> 7);

  const int rowLevel = amplitude * (255 >> (b + 1)) / 64;
  switch (mode) {
    case 1: surface->Kernel = ColourNoiseKernel; break;
    case 2: surface->Kernel = MonoNoiseKernel; break;
    case 3: surface->Kernel = HashedNoiseKernel; break;
    case 4:
      surface->Kernel = AlternateRowsKernel;
      surface->Level = static_cast<std::uint8_t>(rowLevel);
      break;
    case 5:
      surface->Kernel = OrderedKernel;
      surface->Level = static_cast<std::uint8_t>(rowLevel);
      // With amplitude 64 at depth 8, rowLevel is 64 * 15 / 64 = 15, HalfLevel 7 and Strength 21.
      // OrderedKernel then adds 21 and 7 along even rows, 0 and 15 along odd ones.
      surface->HalfLevel = static_cast<std::uint8_t>(surface->Level >> 1);
      surface->Strength = static_cast<std::uint8_t>(3 * surface->HalfLevel);
      break;
    default: break;  // unknown kinds draw undithered
  }
}
