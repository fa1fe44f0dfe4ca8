// Where each colour code sits in the window palette made at window creation:
// the first and last ten slots come close to the platform's twenty static
// colours, the rest follow in increasing code order.
#pragma once

#include <array>
#include <cstdint>

namespace renio_detail {

constexpr std::uint8_t kLowStaticCodes[10] = {0x00, 0xA0, 0x14, 0xB4, 0x02, 0xA2, 0x16, 0xB6, 0xBA, 0x97};
constexpr std::uint8_t kHighStaticCodes[10] = {0xFE, 0x92, 0x6D, 0xE0, 0x1C, 0xFC, 0x03, 0xE3, 0x1F, 0xFF};

constexpr std::array<std::uint8_t, 256> MakeSlotOrder() {
  std::array<std::uint8_t, 256> order{};
  bool fixed[256] = {};
  for (int i = 0; i < 10; ++i) {
    order[i] = kLowStaticCodes[i];
    order[246 + i] = kHighStaticCodes[i];
    fixed[kLowStaticCodes[i]] = true;
    fixed[kHighStaticCodes[i]] = true;
  }
  int slot = 10;
  for (int code = 0; code < 256; ++code)
    if (!fixed[code]) order[slot++] = static_cast<std::uint8_t>(code);
  return order;
}

constexpr bool IsPermutation(const std::array<std::uint8_t, 256>& order) {
  bool seen[256] = {};
  for (std::uint8_t code : order) {
    if (seen[code]) return false;
    seen[code] = true;
  }
  return true;
}

}  // namespace renio_detail

// Slot i of the window palette holds the colour of code PaletteSlotOrder[i].
constexpr std::array<std::uint8_t, 256> PaletteSlotOrder = renio_detail::MakeSlotOrder();
static_assert(renio_detail::IsPermutation(PaletteSlotOrder));
static_assert(PaletteSlotOrder[10] == 0x01 && PaletteSlotOrder[245] == 0xFD);

// Slots that must not be merged with another logical palette's entries.
constexpr int kFirstNoCollapseSlot = 181;
constexpr int kLastNoCollapseSlot = 244;
