#include "platform/kernel/allocation_faults.h"

namespace platform {
namespace {

using AllocKind = detail::AllocationKind;

struct FaultPlan {
  AllocKind kind = AllocKind::Any;
  int countdown = 0;  // 0: no failure planned
  bool every = false;
  bool failing = false;  // an "every" plan that has reached its first failure
};

FaultPlan plan;
bool failNextFree = false;
int allocations[2] = {0, 0};
int live[2] = {0, 0};

int Index(AllocKind kind) { return kind == AllocKind::Global ? 1 : 0; }

bool Matches(AllocKind planned, AllocKind actual) {
  return planned == AllocKind::Any || planned == actual;
}

}  // namespace


namespace detail {

void PlanAllocationFailure(AllocKind kind, int nth, bool every) { plan = FaultPlan{kind, nth > 0 ? nth : 0, every, false}; }

void PlanFreeFailure() { failNextFree = true; }

int AllocationsCounted(AllocKind kind) {
  if (kind == AllocKind::Any) return allocations[0] + allocations[1];
  return allocations[Index(kind)];
}

void ResetAllocationCounting() { allocations[0] = allocations[1] = 0; }

int LiveBlocksCounted(AllocKind kind) {
  if (kind == AllocKind::Any) return live[0] + live[1];
  return live[Index(kind)];
}

bool AllocationShouldFail(AllocKind kind) {
  ++allocations[Index(kind)];
  if (!Matches(plan.kind, kind)) return false;
  if (plan.failing) return true;
  if (plan.countdown == 0) return false;
  if (--plan.countdown > 0) return false;
  plan.failing = plan.every;
  return true;
}

bool FreeShouldFail() {
  bool fail = failNextFree;
  failNextFree = false;
  return fail;
}

void NoteBlockAllocated(AllocKind kind) { ++live[Index(kind)]; }
void NoteBlockFreed(AllocKind kind) { --live[Index(kind)]; }

}  // namespace detail
}  // namespace platform
