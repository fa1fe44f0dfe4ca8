// Slots for one kind of GDI object, found again from a handle value that
// carries the slot, a reuse count and the kind, so stale and foreign handles
// are refused rather than followed.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace platform::gdi {

// The kind lives in the low 4 bits of every handle value.
enum class ObjectKind : unsigned { None = 0, DeviceContext = 1, Bitmap = 2, Brush = 3, Palette = 4 };

inline ObjectKind KindOfHandle(std::uintptr_t handle) { return static_cast<ObjectKind>(handle & 0xF); }

// Slots live in a deque, so an object's address stays put while others come
// and go; a removed slot is emptied and reused under a new handle.
template <typename T, ObjectKind Kind>
class HandleTable {
 public:
  std::uintptr_t Add(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.used = true;
    slot.value = std::move(value);
    ++live_;
    return Encode(index, slot.reuse);
  }

  T* Find(std::uintptr_t handle) {
    if (KindOfHandle(handle) != Kind) return nullptr;
    std::uintptr_t index = (handle >> 16) - 1;
    if ((handle >> 16) == 0 || index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    if (!slot.used || ((handle >> 4) & 0xFFF) != (slot.reuse & 0xFFF)) return nullptr;
    return &slot.value;
  }

  bool Remove(std::uintptr_t handle) {
    if (Find(handle) == nullptr) return false;
    std::uint32_t index = static_cast<std::uint32_t>((handle >> 16) - 1);
    Slot& slot = slots_[index];
    slot.used = false;
    slot.value = T{};
    ++slot.reuse;
    free_.push_back(index);
    --live_;
    return true;
  }

  // Calls visit(handle, object) for every live object.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].used) visit(Encode(static_cast<std::uint32_t>(i), slots_[i].reuse), slots_[i].value);
  }

  int Live() const { return live_; }

  void Clear() {
    slots_.clear();
    free_.clear();
    live_ = 0;
  }

 private:
  struct Slot {
    bool used = false;
    std::uint32_t reuse = 0;
    T value{};
  };

  static std::uintptr_t Encode(std::uint32_t index, std::uint32_t reuse) {
    return (static_cast<std::uintptr_t>(index + 1) << 16) | ((reuse & 0xFFF) << 4) |
           static_cast<std::uintptr_t>(Kind);
  }

  std::deque<Slot> slots_;
  std::vector<std::uint32_t> free_;
  int live_ = 0;
};

}  // namespace platform::gdi
