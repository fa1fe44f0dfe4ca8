// Intrusive doubly linked list whose header doubles as its two sentinel
// nodes, so insertion and removal never test for an empty list or the ends.
#pragma once

#include <cstddef>
#include <cstdint>

struct ListNode {
  ListNode* Succ;  // null only in the tail sentinel
  ListNode* Pred;  // null only in the head sentinel
  std::uint8_t Type;
  std::int8_t Pri;
  char* Name;
};

// Read from Head it is the head sentinel (Succ = Head, Pred = Tail = null);
// read from Tail it is the tail sentinel (Succ = Tail = null, Pred = TailPred).
struct ListHeader {
  ListNode* Head;
  ListNode* Tail;  // always null
  ListNode* TailPred;
};

static_assert(sizeof(ListHeader) == 3 * sizeof(void*));
static_assert(offsetof(ListNode, Succ) == 0 && offsetof(ListNode, Pred) == sizeof(void*));
static_assert(offsetof(ListHeader, Tail) == sizeof(void*) && offsetof(ListHeader, TailPred) == 2 * sizeof(void*));

ListHeader* InitList(ListHeader* list);
void Insert(ListHeader* list, ListNode* node, ListNode* pred);
void AddTail(ListHeader* list, ListNode* node);
void Remove(ListNode* node);
ListNode* RemHead(ListHeader* list);

// The sentinels as nodes, for walking and for tests.
inline ListNode* HeadSentinel(ListHeader* list) { return reinterpret_cast<ListNode*>(&list->Head); }
inline ListNode* TailSentinel(ListHeader* list) { return reinterpret_cast<ListNode*>(&list->Tail); }
inline bool IsEmpty(const ListHeader* list) { return list->Head->Succ == nullptr; }
