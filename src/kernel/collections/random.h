// Small, fast pseudo-random generators whose sequences follow wholly from a 64-bit seed. They are not for secrets.
// The in-process server seeds one from the clock and hands it to every rule that draws.
//
// A generator has no lock: callers that share one between threads serialise their draws.
#pragma once

#include <array>
#include <cstdint>

#include "base/clock.h"

namespace Tavrin {

class IRandom {
 public:
  virtual ~IRandom() = default;

  // In [0, 2147483646].
  virtual std::int32_t Next() = 0;
  // In [0, maxValue); throws std::out_of_range for a negative bound.
  virtual std::int32_t Next(std::int32_t maxValue) = 0;
  // In [minValue, maxValue), or minValue when the two are equal. Throws std::out_of_range when maxValue is below
  // minValue or minValue is 2147483647, and std::overflow_error for a range wider than 2147483647.
  virtual std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) = 0;
  // In [0, 1), a multiple of 2^-32.
  virtual double NextDouble() = 0;
};

// A generator that can start its sequence again from a seed.
class IRandomWithSeed : public IRandom {
 public:
  virtual void Seed(std::int64_t seed) = 0;
};

// The draws of every generator, made from its 64-bit output.
class ARandom : public IRandomWithSeed {
 public:
  std::int32_t Next() override;
  std::int32_t Next(std::int32_t maxValue) override;
  std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) override;
  double NextDouble() override;

 protected:
  // The upper half of NextUInt64.
  std::uint32_t NextUInt32() { return static_cast<std::uint32_t>(NextUInt64() >> 32); }
  virtual std::uint64_t NextUInt64() = 0;
};

// One step of SplitMix64 from the state `index`.
std::uint64_t SplitMix64(std::uint64_t index);

constexpr std::uint64_t Rol64(std::uint64_t x, int k) {
  const int shift = k & 63;
  return shift == 0 ? x : (x << shift) | (x >> (64 - shift));
}

// xoshiro256**. The seed itself is the first word of the state and each further word is SplitMix64 of the one before;
// stored sequences depend on that, so it stays although the family usually seeds otherwise.
class Xoshiro256ss : public ARandom {
 public:
  struct Xoshiro256State {
    std::array<std::uint64_t, 4> s{};
  };

  explicit Xoshiro256ss(std::int64_t seed) { Seed(seed); }
  // Seeded with the clock's Unix milliseconds.
  explicit Xoshiro256ss(const IClock& clock);

  void Seed(std::int64_t seed) override;
  const Xoshiro256State& State() const { return state; }

 protected:
  std::uint64_t NextUInt64() override;
  // Moves the state on, after the output has been taken.
  void Step();

  Xoshiro256State state;
};

// xoshiro256+: the same state and step, with the output s[0] + s[3].
class Xoshiro256p : public Xoshiro256ss {
 public:
  using Xoshiro256ss::Xoshiro256ss;

 protected:
  std::uint64_t NextUInt64() override;
};

}  // namespace Tavrin
