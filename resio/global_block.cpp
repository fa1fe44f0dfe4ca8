#include "resio/global_block.h"

#include "platform/kernel.h"
#include "resio/large_pages.h"

void* AllocGlobalBlock(std::uint64_t bytes) {
  if (bytes > kLargestPictureBlock) return nullptr;
  HGLOBAL handle = GlobalAlloc(GHND, static_cast<SIZE_T>(bytes));
  if (handle == nullptr) return nullptr;
  void* block = GlobalLock(handle);
  if (block == nullptr) GlobalFree(handle);
  PreferLargePages(block, static_cast<std::size_t>(bytes));
  return block;
}

void FreeGlobalBlock(void* block) {
  if (block == nullptr) return;
  HGLOBAL handle = GlobalHandle(block);
  GlobalUnlock(handle);
  GlobalFree(handle);
}
