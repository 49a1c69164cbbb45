/*
 * Shapes raw 64-bit generator output into bounded integers and fractions, and holds the seeding
 * and stepping behind that output. A draw takes the upper half of NextUInt64, which reads the
 * four-word state and then calls Step. Redraws and skipped draws mean that one call may use
 * several outputs or none, so changing either shifts later results.
 */
#include "kernel/collections/random.h"

#include <limits>
#include <stdexcept>

#include "base/date_time.h"

namespace Tavrin {
namespace {

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t ARandom::Next() {
  while (true) {
    const auto draw = static_cast<std::int32_t>(NextUInt32() & 0x7FFF'FFFFu);
    if (draw != IntMax) {
      return draw;
    }
  }
}

std::int32_t ARandom::Next(std::int32_t maxValue) {
  return Next(0, maxValue);
}

std::int32_t ARandom::Next(std::int32_t minValue, std::int32_t maxValue) {
  if (maxValue < minValue) {
    throw std::out_of_range("minValue: min value must be smaller or same as max value");
  }
  if (minValue == IntMax) {
    throw std::out_of_range("minValue: min value must be smaller than int.MaxValue");
  }
  if (minValue == maxValue) {
    return minValue;
  }
  // Widened to 64 bits because bounds such as -2147483648 and 2147483647 would overflow a 32-bit
  // subtraction.
  const std::int64_t span = std::int64_t{maxValue} - 1 - minValue;
  if (span > IntMax) {
    throw std::overflow_error("The range of the draw is wider than 2147483647");
  }
  // A single possible value costs no draw, so the sequence stays put.
  if (span == 0) {
    return minValue;
  }
  const std::int64_t range = span + 1;
  if (range > IntMax) {
    throw std::overflow_error("The range of the draw is wider than 2147483647");
  }
  // Rejection keeps every value equally likely.
  const std::int64_t limit = IntMax / range * range;
  std::int64_t draw = 0;
  // For a range of 10 the limit is 2147483640; the eight draws from there up would favour
  // remainders 0 to 7.
  do {
    draw = NextUInt32() & 0x7FFF'FFFFu;
  } while (draw >= limit);
  return static_cast<std::int32_t>(minValue + draw % range);
}

double ARandom::NextDouble() {
  return NextUInt32() * 0x1p-32;
}

std::uint64_t SplitMix64(std::uint64_t index) {
  std::uint64_t z = index + 0x9E37'79B9'7F4A'7C15u;
  z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9u;
  z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBu;
  return z ^ (z >> 31);
}

Xoshiro256ss::Xoshiro256ss(const IClock& clock) {
  Seed(clock.UtcNow().ToUnixMilliseconds());
}

void Xoshiro256ss::Seed(std::int64_t seed) {
  const auto first = static_cast<std::uint64_t>(seed);
  const auto second = SplitMix64(first);
  const auto third = SplitMix64(second);
  // Never all zero, a state Step could not leave: SplitMix64 turns 0 into a nonzero word.
  state = {{first, second, third, SplitMix64(third)}};
}

void Xoshiro256ss::Step() {
  auto& s = state.s;
  // Taken before s[1] changes below.
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rol64(s[3], 45);
}

std::uint64_t Xoshiro256ss::NextUInt64() {
  const std::uint64_t result = Rol64(state.s[1] * 5, 7) * 9;
  Step();
  return result;
}

std::uint64_t Xoshiro256p::NextUInt64() {
  const std::uint64_t result = state.s[0] + state.s[3];
  Step();
  return result;
}

}  // namespace Tavrin
