/*
 * Holds the two generators to fixed numbers, so that a seed keeps giving the same sequence. The
 * tests cover how a seed becomes state, how an output becomes an integer or a fraction, and which
 * ranges are refused. Several compare a used generator with a fresh one of the same seed, which
 * shows whether a call moved the state.
 */
#include "kernel/collections/random.h"

#include <set>

#include <gmock/gmock.h>

#include "base/clock.h"

namespace Tavrin {
namespace {

// Exposes the raw output, to hold it against the published sequences.
template <typename Generator>
class Raw : public Generator {
 public:
  using Generator::Generator;
  // The base depends on the template parameter, so its method is only found through this.
  std::uint64_t Output() { return this->NextUInt64(); }
};

TEST(Random, SeedsEachWordFromTheOneBefore) {
  Raw<Xoshiro256ss> starStar(0);
  // The first word is the seed itself, 0, and each later word is computed from the one before it.
  EXPECT_THAT(starStar.State().s,
              testing::ElementsAre(0u, 0xE220A8397B1DCDAFu, 0xA706DD2F4D197E6Fu, 0x238275BC38FCBE91u));
  EXPECT_EQ(starStar.Output(), 0xDEC90D521E93E35Du);

  Raw<Xoshiro256p> plus(0);
  // This output is the sum of the first and the last state word. The first is 0, so the last word
  // appears unchanged.
  EXPECT_EQ(plus.Output(), 0x238275BC38FCBE91u);
}

TEST(Random, DrawsTheKnownFirstValuesAfterASeedOfZero) {
  // The first output begins with 0xDEC90D52. With its top bit cleared that is 0x5EC90D52, or
  // 1590234450, which leaves remainder 0 when divided by 10, in line with the 0 drawn below.
  EXPECT_EQ(Xoshiro256ss(0).Next(), 1590234450);
  EXPECT_DOUBLE_EQ(Xoshiro256ss(0).NextDouble(), 0.8702553105540574);
  EXPECT_EQ(Xoshiro256ss(0).Next(0, 10), 0);
}

TEST(Random, NarrowRangesDrawNothing) {
  Xoshiro256ss random(9);
  EXPECT_EQ(random.Next(5, 5), 5);
  EXPECT_EQ(random.Next(5, 6), 5);
  EXPECT_EQ(random.Next(0), 0);
  // Equal to the first value of a fresh generator, so the three calls above used up nothing.
  EXPECT_EQ(random.Next(), Xoshiro256ss(9).Next());
}

TEST(Random, RefusesRangesItCannotDraw) {
  Xoshiro256ss random(1);
  // Returns the text of the out_of_range error, or an empty string if none was thrown. Other
  // exceptions pass through and fail the test.
  const auto message = [&](auto draw) {
    try {
      draw();
    } catch (const std::out_of_range& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(message([&] { random.Next(3, 2); }), "minValue: min value must be smaller or same as max value");
  EXPECT_EQ(message([&] { random.Next(-1); }), "minValue: min value must be smaller or same as max value");
  // Equal bounds are normally fine, as with 5 and 5, but not at the largest int.
  EXPECT_EQ(message([&] { random.Next(2147483647, 2147483647); }),
            "minValue: min value must be smaller than int.MaxValue");
  EXPECT_THROW(random.Next(-2147483647 - 1, 2147483647), std::overflow_error);
  EXPECT_THROW(random.Next(-1, 2147483647), std::overflow_error);
  EXPECT_EQ(random.Next(), Xoshiro256ss(1).Next()) << "a refused draw leaves the state alone";
}

TEST(Random, StaysWithinItsBoundsAndReachesThem) {
  Xoshiro256p random(0);
  random.Seed(77);
  std::set<int> seen;
  for (int draw = 0; draw < 2000; ++draw) {
    const int value = random.Next(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    seen.insert(value);
    const int wide = random.Next(0, 2147483647);
    ASSERT_GE(wide, 0);
    ASSERT_LT(wide, 2147483647);
    const double fraction = random.NextDouble();
    ASSERT_GE(fraction, 0.0);
    ASSERT_LT(fraction, 1.0);
  }
  // The upper bound is excluded, so -3 to 3 are seven values, and 2000 draws must hit each of
  // them.
  EXPECT_EQ(seen.size(), 7u);
}

TEST(Random, RepeatsASequenceFromTheSameSeedOrMillisecond) {
  Xoshiro256ss first(123);
  const int a = first.Next();
  const int b = first.Next();
  first.Seed(123);
  EXPECT_EQ(first.Next(), a);
  EXPECT_EQ(first.Next(), b);

  // This clock moves only when told to, so both generators are seeded from the same millisecond.
  const ManualClock clock;
  Xoshiro256p one(clock);
  Xoshiro256p two(clock);
  EXPECT_EQ(one.Next(), two.Next());
  EXPECT_NE(one.Next(), Xoshiro256ss(clock).Next()) << "the two outputs differ";
}

}  // namespace
}  // namespace Tavrin
