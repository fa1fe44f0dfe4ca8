// Slots for one kind of GDI object, found again from a handle value that
// carries the slot, a reuse count and the kind, so stale and foreign handles
// are refused rather than followed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gdi {

// The kind lives in the low 4 bits of every handle value.
enum class ObjectKind : unsigned { None = 0, DeviceContext = 1, Bitmap = 2, Brush = 3, Palette = 4 };

inline ObjectKind KindOfHandle(std::uintptr_t handle) { return static_cast<ObjectKind>(handle & 0xF); }

// Slots live in fixed-size chunks, so an object's address stays put while
// others come and go, and finding a slot is a shift and a mask; a removed
// slot is emptied and reused under a new handle.
template <typename T, ObjectKind Kind>
class HandleTable {
 public:
  std::uintptr_t Add(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = size_++;
      if ((index & kChunkMask) == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunkSlots));
    }
    Slot& slot = At(index);
    slot.key = slot.reuse & 0xFFF;
    slot.value = std::move(value);
    ++live_;
    return Encode(index, slot.reuse);
  }

  T* Find(std::uintptr_t handle) {
    if (KindOfHandle(handle) != Kind) return nullptr;
    std::uintptr_t index = (handle >> 16) - 1;  // slot 0 wraps round and is refused
    if (index >= size_) return nullptr;
    Slot& slot = At(static_cast<std::uint32_t>(index));
    if (slot.key != ((handle >> 4) & 0xFFF)) return nullptr;
    return &slot.value;
  }

  bool Remove(std::uintptr_t handle) {
    if (Find(handle) == nullptr) return false;
    std::uint32_t index = static_cast<std::uint32_t>((handle >> 16) - 1);
    Slot& slot = At(index);
    slot.key = kFree;
    slot.value = T{};
    ++slot.reuse;
    free_.push_back(index);
    --live_;
    return true;
  }

  // Calls visit(handle, object) for every live object.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (std::uint32_t i = 0; i < size_; ++i)
      if (Slot& slot = At(i); slot.key != kFree) visit(Encode(i, slot.reuse), slot.value);
  }

  int Live() const { return live_; }

  void Clear() {
    chunks_.clear();
    size_ = 0;
    free_.clear();
    live_ = 0;
  }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;

  struct Slot {
    std::uint32_t key = kFree;  // the reuse bits its handle carries; kFree when empty
    std::uint32_t reuse = 0;
    T value{};
  };

  static constexpr std::uint32_t kChunkBits = 6;
  static constexpr std::uint32_t kChunkSlots = 1u << kChunkBits;
  static constexpr std::uint32_t kChunkMask = kChunkSlots - 1;

  Slot& At(std::uint32_t index) { return chunks_[index >> kChunkBits][index & kChunkMask]; }

  static std::uintptr_t Encode(std::uint32_t index, std::uint32_t reuse) {
    return (static_cast<std::uintptr_t>(index + 1) << 16) | ((reuse & 0xFFF) << 4) |
           static_cast<std::uintptr_t>(Kind);
  }

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::uint32_t size_ = 0;  // slots made so far
  std::vector<std::uint32_t> free_;
  int live_ = 0;
};

}  // namespace platform::gdi
