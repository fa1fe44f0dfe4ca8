// Local blocks are plain heap blocks. Global blocks carry a small header in
// front of the data, so a handle can be found again from its locked pointer.
#include <cstdlib>
#include <cstring>

#include "platform/kernel.h"
#include "platform/kernel/allocation_faults.h"

namespace {

using AllocKind = platform::detail::AllocationKind;
namespace detail = platform::detail;

// Larger requests are refused outright: no picture or list needs them, and a
// size computed from a damaged file must not take the machine's memory.
constexpr SIZE_T kLargestBlock = SIZE_T{1} << 31;

constexpr std::uint32_t kGlobalMagic = 0x474c4f42;  // "GLOB"

struct alignas(16) GlobalHeader {
  std::uint32_t magic;
  std::uint32_t locks;
  SIZE_T size;
};

GlobalHeader* HeaderOf(HGLOBAL mem) {
  auto* header = static_cast<GlobalHeader*>(mem);
  if (header == nullptr || header->magic != kGlobalMagic) return nullptr;
  return header;
}

void* Allocate(AllocKind kind, SIZE_T bytes, bool zero) {
  if (detail::AllocationShouldFail(kind) || bytes > kLargestBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* block = zero ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  detail::NoteBlockAllocated(kind);
  return block;
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  return Allocate(AllocKind::Local, bytes, (flags & LMEM_ZEROINIT) != 0);
}

HLOCAL LocalFree(HLOCAL mem) {
  if (mem == nullptr) return nullptr;
  if (detail::FreeShouldFail()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  std::free(mem);
  detail::NoteBlockFreed(AllocKind::Local);
  return nullptr;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > kLargestBlock) {
    detail::AllocationShouldFail(AllocKind::Global);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* block = Allocate(AllocKind::Global, sizeof(GlobalHeader) + bytes, (flags & GMEM_ZEROINIT) != 0);
  if (block == nullptr) return nullptr;
  auto* header = static_cast<GlobalHeader*>(block);
  header->magic = kGlobalMagic;
  header->locks = 0;
  header->size = bytes;
  return header;
}

LPVOID GlobalLock(HGLOBAL mem) {
  GlobalHeader* header = HeaderOf(mem);
  if (header == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++header->locks;
  return header + 1;
}

HGLOBAL GlobalHandle(const void* pointer) {
  if (pointer == nullptr) return nullptr;
  auto* header = const_cast<GlobalHeader*>(static_cast<const GlobalHeader*>(pointer) - 1);
  return HeaderOf(header);
}

BOOL GlobalUnlock(HGLOBAL mem) {
  GlobalHeader* header = HeaderOf(mem);
  if (header == nullptr || header->locks == 0) return FALSE;
  --header->locks;
  return header->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  if (mem == nullptr) return nullptr;
  GlobalHeader* header = HeaderOf(mem);
  if (header == nullptr || detail::FreeShouldFail()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  header->magic = 0;
  std::free(header);
  detail::NoteBlockFreed(AllocKind::Global);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
  GlobalHeader* header = HeaderOf(mem);
  return header ? header->size : 0;
}
