/*
 * Checks how random picks, shuffles, orderings and weighted choices use their generator, and not
 * only what they return. ScriptedRandom gives out prepared numbers and notes each call, so a test
 * can work out the result by hand and compare the draws as well. An extra or missing draw would
 * shift the sequence a seeded generator gives to later callers, which is why the call lists are
 * checked too.
 */
#include "kernel/collections/random_selection.h"

#include <forward_list>
#include <sstream>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

// Answers from a script and writes down what was asked.
class ScriptedRandom final : public IRandom {
 public:
  std::int32_t Next() override { return Take("Next()"); }
  // Ends up in the overload below, so both forms are noted alike, with the upper bound only.
  std::int32_t Next(std::int32_t maxValue) override { return Next(0, maxValue); }
  std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) override {
    // A range with a single possible value is answered without a note and without using up the
    // script, as the real generators do. Picking from one element therefore shows no call.
    if (maxValue - minValue <= 1) {
      return minValue;
    }
    // The scripted number is an offset from minValue, not the final answer. Nothing checks that it
    // stays below maxValue.
    return minValue + Take("Next(" + std::to_string(maxValue) + ")");
  }
  double NextDouble() override {
    Calls.emplace_back("NextDouble()");
    // The script is read at the position of the call among all noted calls, integers and doubles
    // together. A script that is too short throws from at(), while an empty one answers 0
    // throughout.
    return Doubles.empty() ? 0.0 : Doubles.at(Calls.size() - 1);
  }

  std::vector<std::int32_t> Integers;
  std::vector<double> Doubles;
  std::vector<std::string> Calls;

 private:
  std::int32_t Take(std::string call) {
    Calls.push_back(std::move(call));
    return Integers.empty() ? 0 : Integers.at(Calls.size() - 1);
  }
};

TEST(RandomSelection, RandomElementDrawsOnlyWhatItNeeds) {
  ScriptedRandom random;
  EXPECT_EQ(RandomElement(std::vector<int>(), random), 0);
  EXPECT_EQ(RandomElement(std::vector<int>{7}, random), 7);
  EXPECT_EQ(RandomElement(std::forward_list<int>(), random), 0);
  EXPECT_THAT(random.Calls, testing::IsEmpty());

  random.Integers = {2};
  EXPECT_EQ(RandomElement(std::vector<int>{4, 5, 6}, random), 6);
  EXPECT_THAT(random.Calls, testing::ElementsAre("Next(3)"));

  ScriptedRandom sampling;
  sampling.Integers = {0, 1};
  // A forward_list has no size, so the pick is made in passing. 4 is held first, the draw of 0 out
  // of 2 replaces it with 5, and the draw of 1 out of 3 keeps 5 instead of 6.
  EXPECT_EQ(RandomElement(std::forward_list<int>{4, 5, 6}, sampling), 5);
  EXPECT_THAT(sampling.Calls, testing::ElementsAre("Next(2)", "Next(3)"));
}

TEST(RandomSelection, ShuffleSwapsForwardAndRandomOrderSortsStablyByKey) {
  ScriptedRandom random;
  // The first draw of 2 swaps 'a' with 'c'. The second counts from the second place, so 0 leaves
  // 'b' where it is, and the last place needs no draw.
  random.Integers = {2, 0};
  std::vector<char> letters{'a', 'b', 'c'};
  ShuffleInPlace(letters, random);
  EXPECT_THAT(letters, testing::ElementsAre('c', 'b', 'a'));
  EXPECT_THAT(random.Calls, testing::ElementsAre("Next(3)", "Next(2)"));

  ScriptedRandom keys;
  // The keys are a=9, b=1, c=9 and d=0. Sorting gives d, b and then a before c, because equal keys
  // keep their old order. Each element draws its key once, hence four calls.
  keys.Integers = {9, 1, 9, 0};
  EXPECT_THAT(RandomOrder(std::vector<char>{'a', 'b', 'c', 'd'}, keys), testing::ElementsAre('d', 'b', 'a', 'c'));
  EXPECT_EQ(keys.Calls.size(), 4u);
}

struct WeightCase {
  std::vector<double> Weights;
  double Draw;
  // Matters only when the draw lands on no element: true asks for the last one with a positive
  // weight, or the default value if there is none, and false asks for the given fallback.
  bool UseLastValue;
  int Chosen;  // the index, or -1 for the default value and -2 for the given fallback
};

// The draw is scaled by the sum of the weights. For {1, 3} and 0.5 that is 2, past the first span
// of 1, so index 1 is chosen. For {1, 1} it is exactly 1, and the boundary belongs to the earlier
// element. In {5, -5, 1} the sum is 1, so even 0.99 stays within the first span.
TEST(RandomSelection, WeightedSelectionGivesEachPositiveWeightItsSpan) {
  const std::vector<WeightCase> cases{
      {{1, 3}, 0.5, false, 1},
      {{1, 1}, 0.5, false, 0},
      {{1, 1}, 0.999, false, 1},
      {{5, -5, 1}, 0.3, false, 0},
      {{5, -5, 1}, 0.99, true, 0},
      {{0, 2}, 0.0, false, 1},  // a draw of exactly 0 takes the first positive weight
      {{}, 0.5, true, -1},
      {{}, 0.5, false, -2},
      {{0, -1}, 0.5, false, -2},
      {{0, -1}, 0.0, true, -1},
      {{1, std::nan("")}, 0.5, false, -2},
  };
  for (const auto& test : cases) {
    ScriptedRandom random;
    random.Doubles = {test.Draw};
    std::vector<int> indices(test.Weights.size());
    // Elements start at 10, so the default value 0 and the fallback 99 cannot be mistaken for an
    // element.
    std::iota(indices.begin(), indices.end(), 10);
    const int chosen = WeightedRandomSelection(
        indices, random, [&](int index) { return test.Weights[static_cast<std::size_t>(index - 10)]; },
        test.UseLastValue, 99);
    const int expected = test.Chosen == -1 ? 0 : (test.Chosen == -2 ? 99 : 10 + test.Chosen);
    std::ostringstream weights;
    for (const double weight : test.Weights) {
      weights << weight << ' ';
    }
    EXPECT_EQ(chosen, expected) << "weights " << weights.str() << "draw " << test.Draw;
    // One draw is made in every case, even for an empty list.
    EXPECT_THAT(random.Calls, testing::ElementsAre("NextDouble()"));
  }
}

TEST(RandomSelection, WeightedSelectionFallsBackOnTheLastPositiveWeightWhenRoundingLeavesSomeOver) {
  ScriptedRandom random;
  random.Doubles = {1.0};  // a draw no generator makes, standing for rounding that leaves a little over
  const std::vector<int> elements{1, 2, 3};
  const auto weight = [](int element) { return element == 3 ? 0.0f : 0.1f; };
  // 3 is the last element but weighs nothing, so the choice falls back to 2, the last one with a
  // positive weight.
  EXPECT_EQ(WeightedRandomSelection(elements, random, weight, true, 0), 2);
}

}  // namespace
}  // namespace Tavrin
