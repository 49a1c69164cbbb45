#include "kernel/registry/member_utilities.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

struct Pair {
  int First = 0;
  int Second = 0;
};
BOOST_DESCRIBE_STRUCT(Pair, (), (First, Second))

struct Chain {
  int Value = 0;
  std::vector<int> Numbers;
  std::shared_ptr<Chain> Next;
};
BOOST_DESCRIBE_STRUCT(Chain, (), (Value, Numbers, Next))

struct Leaf {
  int Size = 0;
};
BOOST_DESCRIBE_STRUCT(Leaf, (), (Size))

struct Branch {
  std::shared_ptr<Leaf> Leaf;
};
BOOST_DESCRIBE_STRUCT(Branch, (), (Leaf))

struct Tree {
  std::shared_ptr<Branch> Left;
  std::shared_ptr<Branch> Right;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (Left, Right, Name))

TEST(MemberUtilities, ComparesMemberByMember) {
  const auto equal = CreateComparer<Pair>();
  const Pair a{1, 2};
  const Pair b{1, 2};
  const Pair c{1, 3};
  EXPECT_TRUE(equal(&a, &b));
  EXPECT_FALSE(equal(&a, &c));
  EXPECT_TRUE(equal(&a, &a));
  EXPECT_FALSE(equal(&a, nullptr));
  EXPECT_TRUE(equal(nullptr, nullptr));

  const std::string_view ignored[] = {"Second"};
  EXPECT_TRUE(CreateComparer<Pair>(ignored)(&a, &c));
}

TEST(MemberUtilities, ExpandsAReferenceMemberOnce) {
  const auto equal = CreateComparer<Chain>();
  Chain left{1, {1, 2}, std::make_shared<Chain>(Chain{5, {}, nullptr})};
  Chain right{1, {1, 2}, std::make_shared<Chain>(Chain{5, {}, nullptr})};
  EXPECT_TRUE(equal(&left, &right));
  right.Next->Value = 6;
  EXPECT_FALSE(equal(&left, &right));
  right.Next->Value = 5;
  right.Next->Next = std::make_shared<Chain>();
  EXPECT_TRUE(equal(&left, &right)) << "the inner level compares the other members only";
  right.Numbers = {2, 1};
  EXPECT_FALSE(equal(&left, &right));

  // Leaf is compared under Left and passed over under Right.
  const auto trees = CreateComparer<Tree>();
  Tree one{std::make_shared<Branch>(Branch{std::make_shared<Leaf>(Leaf{1})}),
           std::make_shared<Branch>(Branch{std::make_shared<Leaf>(Leaf{2})}), "t"};
  Tree two{std::make_shared<Branch>(Branch{std::make_shared<Leaf>(Leaf{1})}),
           std::make_shared<Branch>(Branch{std::make_shared<Leaf>(Leaf{3})}), "t"};
  EXPECT_TRUE(trees(&one, &two));
  two.Left->Leaf->Size = 4;
  EXPECT_FALSE(trees(&one, &two));
}

TEST(MemberUtilities, ComparesSequencesElementByElement) {
  const auto equal = CreateCollectionComparer<int>();
  const std::vector<int> empty;
  const std::vector<int> ordered{1, 2};
  const std::vector<int> same{1, 2};
  const std::vector<int> reversed{2, 1};
  EXPECT_TRUE(equal(nullptr, nullptr));
  EXPECT_FALSE(equal(nullptr, &empty));
  EXPECT_TRUE(equal(&ordered, &same));
  EXPECT_FALSE(equal(&ordered, &reversed));
}

TEST(MemberUtilities, CreatesTheMissingObjectsOnAPath) {
  Tree tree;
  EXPECT_FALSE(TryInitializePathToMember(tree, &Tree::Left));
  EXPECT_EQ(tree.Left, nullptr);
  EXPECT_TRUE(TryInitializePathToMember(tree, &Tree::Left, &Branch::Leaf));
  ASSERT_NE(tree.Left, nullptr);
  EXPECT_EQ(tree.Left->Leaf, nullptr) << "the last member is never made";
  EXPECT_FALSE(TryInitializePathToMember(tree, &Tree::Left, &Branch::Leaf));
}

}  // namespace
}  // namespace Tavrin
