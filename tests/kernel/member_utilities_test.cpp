/*
 * Exercises comparers, setters, adders, hashes and copiers that are generated from a type or its
 * members. The comparers and the copier walk the members named in BOOST_DESCRIBE_STRUCT, so a
 * member missing from that list would go unnoticed by them. Each generated function is made once
 * and given its objects at the call, which lets a test change an object and ask the same function
 * again.
 */
#include "kernel/registry/member_utilities.h"

#include <map>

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
  // The type refers to itself, so a comparer that expanded every level while being built would
  // never be finished.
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
  // Left and Right have the same type, which shows that expansion is counted over the whole
  // comparer and not for each branch.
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

  // a and c differ only in Second (2 and 3), so ignoring it by name makes them equal.
  const std::string_view ignored[] = {"Second"};
  EXPECT_TRUE(CreateComparer<Pair>(ignored)(&a, &c));
}

TEST(MemberUtilities, ExpandsAReferenceMemberOnce) {
  const auto equal = CreateComparer<Chain>();
  Chain left{1, {1, 2}, std::make_shared<Chain>(Chain{5, {}, nullptr})};
  Chain right{1, {1, 2}, std::make_shared<Chain>(Chain{5, {}, nullptr})};
  EXPECT_TRUE(equal(&left, &right));
  // One level down, Value is still compared: 5 against 6 makes the chains differ.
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
  // The leaves under Right differ, 2 against 3, but the comparer has used up its one expansion of
  // Leaf under Left, so the trees count as equal.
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
  // A missing sequence is not the same as an empty one, while two missing ones are equal.
  EXPECT_FALSE(equal(nullptr, &empty));
  EXPECT_TRUE(equal(&ordered, &same));
  EXPECT_FALSE(equal(&ordered, &reversed));
}

TEST(MemberUtilities, CreatesTheMissingObjectsOnAPath) {
  Tree tree;
  // The only member on this path is also the last, and the last is not made, so there is nothing
  // to do and the answer is false.
  EXPECT_FALSE(TryInitializePathToMember(tree, &Tree::Left));
  EXPECT_EQ(tree.Left, nullptr);
  EXPECT_TRUE(TryInitializePathToMember(tree, &Tree::Left, &Branch::Leaf));
  ASSERT_NE(tree.Left, nullptr);
  EXPECT_EQ(tree.Left->Leaf, nullptr) << "the last member is never made";
  // Left exists since the call before. The result tells whether something was created, not whether
  // the path can be followed.
  EXPECT_FALSE(TryInitializePathToMember(tree, &Tree::Left, &Branch::Leaf));
}

struct Inventory {
  std::string Owner;
  std::vector<int> Items;
  std::map<std::string, int> Counts;
  // A const member rules out assigning a whole Inventory, so the copier has to write field by
  // field and leave this one out.
  const int Kind = 3;
};
BOOST_DESCRIBE_STRUCT(Inventory, (), (Owner, Items, Counts, Kind))

TEST(MemberUtilities, SettersAndAddersReachTheMemberTheyAreMadeFrom) {
  Inventory inventory;
  // Made from a pointer to member, the setter takes the object at each call. The one below is
  // bound to a single object by its lambda and takes only the value.
  CreateSetterFromGetter (&Inventory::Owner)(inventory, "ann");
  EXPECT_EQ(inventory.Owner, "ann");
  // The explicit reference return type is needed: without it the lambda would return a copy, and
  // the setter could not reach the inventory.
  CreateSetterFromGetter<std::string>([&]() -> std::string& { return inventory.Owner; })("bob");
  EXPECT_EQ(inventory.Owner, "bob");

  CreateListAdderFromGetter (&Inventory::Items)(inventory, 4);
  CreateListAdder<int>()(inventory.Items, 5);
  EXPECT_THAT(inventory.Items, testing::ElementsAre(4, 5));

  const auto add = CreateDictionaryAdderFromGetter(&Inventory::Counts);
  add(inventory, "coal", 1);
  // Caught by hand because the text matters too. ADD_FAILURE reports the case where nothing is
  // thrown.
  try {
    add(inventory, "coal", 2);
    ADD_FAILURE() << "a present key is refused";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: coal");
  }
  // The refused call leaves the first value in place: 1, not 2.
  EXPECT_EQ(inventory.Counts.at("coal"), 1);

  const auto hash = CreateHashGenerator<Inventory>();
  EXPECT_EQ(hash(inventory), hash(inventory));
  // The copy has equal members but is a different object, and both are alive during the
  // comparison. Two objects with equal members therefore must not be expected to share a hash.
  EXPECT_NE(hash(inventory), hash(Inventory(inventory))) << "an object's own hash, not its members'";
  // Strings are hashed by content, with std::hash cut down to 32 bits.
  EXPECT_EQ(CreateHashGenerator<std::string>()("coal"), static_cast<std::int32_t>(std::hash<std::string>()("coal")));
}

TEST(MemberUtilities, DynamicObjectCopyCopiesEveryWritableFieldShallowly) {
  Inventory from{.Owner = "ann", .Items = {1}, .Counts = {{"coal", 2}}};
  Inventory to;
  DynamicObjectCopy copy;
  copy.CopyValues(from, to);
  EXPECT_EQ(to.Owner, "ann");
  EXPECT_EQ(to.Items, from.Items);
  EXPECT_EQ(to.Counts, from.Counts);

  testing::internal::CaptureStdout();
  // Passing true makes the action print each step. The fields appear in the order of the
  // description, and Kind is missing from them.
  DynamicObjectCopy::GenerateCopyAction<Inventory>(true)(from, to);
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              testing::MatchesRegex("Copy values of type '.*Inventory'\nCopy field 'Owner'\nCopy field "
                                    "'Items'\nCopy field 'Counts'\n"))
      << "a const field cannot be written";
}
}  // namespace
}  // namespace Tavrin
