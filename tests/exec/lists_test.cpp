/*
 * Exercises an intrusive doubly linked list whose header doubles as the sentinels at both ends.
 * The fixture initialises the header and makes four unlinked nodes, A to D, which the tests link
 * by address. Walk then checks the links in both directions and returns the labels in order, so
 * one string comparison covers content and structure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/lists.h"

namespace {

// The node must stay the first member, because Walk casts a ListNode pointer straight to Named.
struct Named {
  ListNode node;
  char label;
};

// Walks both ways and checks every link on the way, so a broken invariant
// shows up whichever operation caused it.
std::string Walk(ListHeader* list) {
  std::string forward;
  ListNode* prev = HeadSentinel(list);
  // Stops at the tail sentinel, the one with a null Succ, before its label would be read: no Named
  // surrounds it.
  for (ListNode* n = list->Head; n->Succ != nullptr; n = n->Succ) {
    EXPECT_EQ(n->Pred, prev) << "broken Pred link before " << reinterpret_cast<Named*>(n)->label;
    forward += reinterpret_cast<Named*>(n)->label;
    prev = n;
  }
  EXPECT_EQ(list->TailPred, prev);
  EXPECT_EQ(list->Tail, nullptr);
  std::string backward;
  for (ListNode* n = list->TailPred; n->Pred != nullptr; n = n->Pred) backward.insert(backward.begin(), reinterpret_cast<Named*>(n)->label);
  EXPECT_EQ(forward, backward);
  return forward;
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitList(&list);
    // The vector must not grow once a node is linked, since moving the elements would leave the
    // links dangling.
    for (char c = 'A'; c <= 'D'; ++c) nodes.push_back(Named{{}, c});
  }
  ListNode* N(char c) { return &nodes[static_cast<std::size_t>(c - 'A')].node; }
  ListHeader list;
  std::vector<Named> nodes;
};

TEST_F(ListTest, EmptyListHasOverlappingSentinels) {
  EXPECT_EQ(InitList(&list), &list);
  EXPECT_EQ(list.Head, TailSentinel(&list));
  EXPECT_EQ(reinterpret_cast<void*>(list.TailPred), reinterpret_cast<void*>(&list));
  EXPECT_TRUE(IsEmpty(&list));
  EXPECT_EQ(RemHead(&list), nullptr);
  EXPECT_EQ(Walk(&list), "");
}

TEST_F(ListTest, AddTailKeepsOrderAndRemHeadEmptiesIt) {
  AddTail(&list, N('A'));
  AddTail(&list, N('B'));
  AddTail(&list, N('C'));
  EXPECT_EQ(Walk(&list), "ABC");
  EXPECT_EQ(RemHead(&list), N('A'));
  EXPECT_EQ(Walk(&list), "BC");
  EXPECT_EQ(RemHead(&list), N('B'));
  EXPECT_EQ(RemHead(&list), N('C'));
  EXPECT_EQ(RemHead(&list), nullptr);
  EXPECT_TRUE(IsEmpty(&list));
  EXPECT_EQ(list.Head, TailSentinel(&list));
  EXPECT_EQ(reinterpret_cast<void*>(list.TailPred), reinterpret_cast<void*>(&list));
}

TEST_F(ListTest, InsertWithNullPredecessorPutsFirst) {
  AddTail(&list, N('B'));
  Insert(&list, N('A'), nullptr);
  EXPECT_EQ(Walk(&list), "AB");
  Insert(&list, N('C'), list.TailPred);  // after the last is the same as AddTail
  EXPECT_EQ(Walk(&list), "ABC");
  Insert(&list, N('D'), N('A'));
  EXPECT_EQ(Walk(&list), "ADBC");
}

TEST_F(ListTest, RemoveOnlyAndMiddleNodes) {
  AddTail(&list, N('A'));
  // Remove gets no list: the node's neighbours are enough, and here both are sentinels inside the
  // header.
  Remove(N('A'));
  EXPECT_TRUE(IsEmpty(&list));
  EXPECT_EQ(list.Head, TailSentinel(&list));
  EXPECT_EQ(reinterpret_cast<void*>(list.TailPred), reinterpret_cast<void*>(&list));

  for (char c : std::string("ABCD")) AddTail(&list, N(c));
  Remove(N('B'));
  EXPECT_EQ(Walk(&list), "ACD");
  Remove(N('D'));
  EXPECT_EQ(Walk(&list), "AC");
  Remove(N('A'));
  EXPECT_EQ(Walk(&list), "C");
}

}  // namespace
