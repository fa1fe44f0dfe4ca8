#include "exec/memory.h"

#include "exec/report.h"
#include "platform/kernel.h"

void* MemAlloc(std::uint32_t size, std::uint32_t /*flags*/) { return LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, size); }

void MemFree(void* block, std::uint32_t /*size*/) {
  if (block == nullptr) return;
  if (LocalFree(block) != nullptr) {
    SetReportLocation("exec/NTALLOC", 152);
    ReportError("Memory free failed");
  }
}
