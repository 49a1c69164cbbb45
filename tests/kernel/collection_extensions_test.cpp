/*
 * Exercises the free functions over vectors, maps and text, then enum parsing and the boot time
 * clock. The vectors serve as lists, stacks and queues in turn, so one container often runs
 * through several calls and each expectation depends on the state the calls before it left behind.
 * The failure checks matter as much as the results: they pin the exception type, in places the
 * exact text, and what a bulk call that fails half way leaves in the map.
 */
#include "kernel/collections/collection_extensions.h"

#include <map>

#include <gmock/gmock.h>

#include "kernel/registry/enum_parse.h"
#include "kernel/time/monotonic_clock.h"

namespace Tavrin {
namespace {

TEST(CollectionExtensions, ListsPopSearchAndServeAsQueues) {
  std::vector<int> list{1, 2, 3};
  EXPECT_EQ(Pop(list), 3);
  EXPECT_THAT(list, testing::ElementsAre(1, 2));
  // With no match Find returns a default value, here 0, which a caller cannot tell from a stored
  // 0.
  EXPECT_EQ(Find(list, [](int value) { return value > 5; }), 0);
  EXPECT_EQ(Find(std::vector<std::string>{"a", "bb"}, [](const std::string& text) { return text.size() == 2; }), "bb");

  const std::vector<int> three{1, 2, 3};
  const auto never = [](int) { return false; };
  // A start equal to the size is allowed when the count is 0: the range is empty, so the answer is
  // -1 and not an exception.
  EXPECT_EQ(FindIndex<int>(three, 3, 0, never), -1);
  // Start 1 and count 2 cover indexes 1 and 2. The result counts from the front of the list, not
  // from the start of the range, hence 2 and not 1.
  EXPECT_EQ(FindIndex<int>(three, 1, 2, [](int value) { return value == 3; }), 2);
  EXPECT_THROW(FindIndex<int>(three, 4, 0, never), std::out_of_range);
  EXPECT_THROW(FindIndex<int>(three, -1, 0, never), std::out_of_range);
  try {
    // The start is valid, but 1 + 3 passes the size of 3, so the error names the count.
    FindIndex<int>(three, 1, 3, never);
    ADD_FAILURE();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "count");
  }

  std::vector<std::string> queue{"a", "b"};
  EXPECT_EQ(Dequeue(queue), "a");
  EXPECT_EQ(Peek(queue), "b");
  queue.clear();
  // std::out_of_range derives from std::logic_error, so these two checks would accept it as well;
  // the check on Pop is the narrower one.
  EXPECT_THROW(Dequeue(queue), std::logic_error);
  EXPECT_THROW(Peek(queue), std::logic_error);
  EXPECT_THROW(Pop(queue), std::out_of_range);

  QueueWrapper<int> wrapped;
  EnqueueRange(wrapped, three);
  EXPECT_EQ(wrapped.Count(), 3u);

  EXPECT_EQ(FindIndex<int>(three, [](int value) { return value == 3; }), 2);
  EXPECT_TRUE(Exists<int>(three, [](int value) { return value == 1; }));
  EXPECT_FALSE(Exists<int>(std::vector<int>(), [](int) { return true; }));
  std::vector<std::string> appended{"a"};
  AddRange(appended, std::vector<std::string>{"b", "c"});
  EnqueueRange(appended, std::vector<std::string>{"d"});
  Enqueue(appended, std::string("e"));
  EXPECT_THAT(appended, testing::ElementsAre("a", "b", "c", "d", "e"));
  EXPECT_EQ(Dequeue(appended), "a");
  EXPECT_THAT(ConvertAll<std::size_t>(appended, [](const std::string& text) { return text.size(); }),
              testing::ElementsAre(1u, 1u, 1u, 1u));
  try {
    ConvertAll<int>(three, nullptr);
    ADD_FAILURE();
  } catch (const ArgumentNullError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("converter"));
  }
}

TEST(CollectionExtensions, DistinctByAndDeconstruct) {
  const std::vector<std::string> fruit{"apple", "banana", "avocado"};
  // "apple" and "avocado" share the key 'a'. The first element of a key is kept, in the order of
  // the source.
  EXPECT_THAT(DistinctBy(fruit, [](const std::string& name) { return name[0]; }),
              testing::ElementsAre("apple", "banana"));

  // Read as asked for: keys are taken only as far as the walk goes, and each walk starts afresh.
  int keysTaken = 0;
  const auto distinct = DistinctBy(fruit, [&](const std::string& name) {
    ++keysTaken;
    return name.substr(0, 1);
  });
  EXPECT_EQ(keysTaken, 0);
  EXPECT_EQ(*distinct.begin(), "apple");
  EXPECT_EQ(keysTaken, 1);
  EXPECT_THAT(distinct, testing::ElementsAre("apple", "banana"));
  EXPECT_THAT(distinct, testing::ElementsAre("apple", "banana"));
  EXPECT_THROW(DistinctBy(fruit, std::function<char(const std::string&)>()), ArgumentNullError)
      << "refused at the call, though never walked";
  const std::vector<std::string> cased{"Coal", "coal", "Iron"};
  // Hash and equality have to ignore case together. With a case-sensitive hash, "Coal" and "coal"
  // could land in different buckets and never be compared.
  EXPECT_THAT(DistinctBy(
                  cased, [](const std::string& name) { return name; }, IgnoreCaseHash(), IgnoreCaseEqual()),
              testing::ElementsAre("Coal", "Iron"));

  const std::vector<int> two{4, 5};
  const auto [first] = Deconstruct<1, int>(two);
  EXPECT_EQ(first, 4);
  // The extra parentheses keep the macro from splitting its argument at the comma in the template
  // list.
  EXPECT_THROW((Deconstruct<3, int>(two)), std::out_of_range);
}

TEST(CollectionExtensions, DictionariesAddInBulkAndCountDown) {
  std::map<std::string, int> map{{"a", 1}};
  EXPECT_EQ(Get(map, "a"), 1);
  std::map<int, int> numbers;
  try {
    Get(numbers, 42);
    ADD_FAILURE();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Given key 42 was not found in dictionary");
  }

  // With true a later pair overwrites an earlier one, so "k" goes from 1 to 2.
  AddRange(map, std::vector<std::pair<std::string, int>>{{"k", 1}, {"k", 2}}, true);
  EXPECT_EQ(map["k"], 2);
  // The call is not all or nothing: "n" is added, "a" throws, and "m" after it is not reached.
  EXPECT_THROW(AddRange(map, std::vector<std::pair<std::string, int>>{{"n", 1}, {"a", 5}, {"m", 1}}, false),
               std::invalid_argument);
  EXPECT_TRUE(map.contains("n"));
  EXPECT_FALSE(map.contains("m"));

  const std::vector<std::pair<std::string, int>> pairs{{"x", 1}, {"a", 9}, {"y", 1}};
  // The first flag allows overwriting, the second stops at the first duplicate. With both off, "a"
  // keeps its 1, "y" is still added, and the result is false because one pair was refused.
  EXPECT_FALSE(TryAddRange(map, pairs, false, false));
  EXPECT_EQ(map["a"], 1);
  EXPECT_TRUE(map.contains("y"));
  std::map<std::string, int> stopping{{"a", 1}};
  EXPECT_FALSE(TryAddRange(stopping, pairs, false, true));
  EXPECT_FALSE(stopping.contains("y"));
  // When overwriting is allowed a duplicate is no failure, so the result is true.
  EXPECT_TRUE(TryAddRange(stopping, pairs, true, true));

  struct Case {
    std::optional<int> Stored;
    int Amount;
    bool Succeeds;
    std::optional<int> Left;
  };
  // Taking the whole amount removes the key, and so does taking 0 from a stored 0. Taking too much
  // changes nothing, a missing key satisfies only a request for 0, and a negative amount adds: 10
  // - (-2) = 12.
  for (const auto& test : std::vector<Case>{{10, 3, true, 7},
                                            {10, 10, true, std::nullopt},
                                            {10, 11, false, 10},
                                            {std::nullopt, 0, true, std::nullopt},
                                            {std::nullopt, 5, false, std::nullopt},
                                            {0, 0, true, std::nullopt},
                                            {10, -2, true, 12}}) {
    std::map<std::string, int> counts;
    if (test.Stored) {
      counts["key"] = *test.Stored;
    }
    EXPECT_EQ(TryRemoveFromDict(counts, "key", test.Amount), test.Succeeds) << test.Amount;
    // contains has to be asked first, since operator[] would insert a missing key.
    EXPECT_EQ(counts.contains("key") ? std::optional(counts["key"]) : std::nullopt, test.Left) << test.Amount;
  }
}

TEST(CollectionExtensions, TextsOfElements) {
  EXPECT_EQ(ToStringList(std::vector<int>{1, 2, 3}), "1, 2, 3");
  EXPECT_EQ(ToStringList(std::vector<int>()), "");
  EXPECT_THAT(AllToString(std::string("ab")), testing::ElementsAre("a", "b"));
  // The second argument is a set of characters, each replaced by itself, not a substring to look
  // for.
  EXPECT_EQ(Replace("a-b_c", "-_", ' '), "a b c");
  EXPECT_EQ(Replace("a-b", "", ' '), "a-b");
}

enum class Colour { Red = 1, Blue = 4 };
// The description has to stand in the namespace of the enum, or the lookup by name does not find
// it.
BOOST_DESCRIBE_ENUM(Colour, Red, Blue)

TEST(EnumParse, ParsesNamesAndNumbersAndListsTheValidOnes) {
  EXPECT_EQ(ToEnum<Colour>("Blue"), Colour::Blue);
  EXPECT_EQ(ToEnum<Colour>("4"), Colour::Blue);
  EXPECT_THROW(ToEnum<Colour>("blue"), std::invalid_argument);
  EXPECT_EQ(ToEnum<Colour>("blue", true), Colour::Blue);
  EXPECT_THROW(ToEnum<Colour>("Bl ue"), std::invalid_argument);
  EXPECT_EQ(ToEnum<Colour>("Bl ue", false, true), Colour::Blue);
  // A second argument of the enum type is a fallback, returned where the other overload throws.
  EXPECT_EQ(ToEnum<Colour>("Green", Colour::Red), Colour::Red);
  try {
    ToEnum<Colour>("Green");
    ADD_FAILURE();
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), testing::MatchesRegex("String 'Green' can't be converted to enum of type "
                                                    "'.*Colour' - valid values:\nRed\nBlue"));
  }
  EXPECT_THAT(GetEnumValues<Colour>(), testing::ElementsAre(Colour::Red, Colour::Blue));
  // Both results live until the end of the expression, so equal addresses mean that the calls
  // share one stored list.
  EXPECT_EQ(GetEnumValues<Colour>().data(), GetEnumValues<Colour>().data());
}

TEST(MonotonicClock, ReadsTheBootTimeClock) {
  const BootTimeClock clock;
  const auto first = clock.MonotonicMilliseconds();
  EXPECT_GT(first, 0);
  // Two readings may fall in the same millisecond, so equality has to pass.
  EXPECT_GE(clock.MonotonicMilliseconds(), first);
  EXPECT_GT(BootTimeClock::ReadBootTime(), 0);
}

}  // namespace
}  // namespace Tavrin
