#include "exec/lists.h"

ListHeader* InitList(ListHeader* list) {
  list->Head = TailSentinel(list);
  list->Tail = nullptr;
  list->TailPred = HeadSentinel(list);
  return list;
}

void Insert(ListHeader* list, ListNode* node, ListNode* pred) {
  if (pred == nullptr) pred = HeadSentinel(list);
  node->Succ = pred->Succ;
  node->Pred = pred;
  pred->Succ = node;
  node->Succ->Pred = node;
}

void AddTail(ListHeader* list, ListNode* node) { Insert(list, node, list->TailPred); }

void Remove(ListNode* node) {
  node->Pred->Succ = node->Succ;
  node->Succ->Pred = node->Pred;
}

ListNode* RemHead(ListHeader* list) {
  ListNode* node = list->Head;
  if (node->Succ == nullptr) return nullptr;
  Remove(node);
  return node;
}
