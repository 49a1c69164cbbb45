// Picking, ordering and weighing elements with any IRandom. Each function draws only through the generator it is
// given, in a fixed order, so that a seeded generator repeats the same choices.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "kernel/collections/random.h"

namespace Tavrin {

namespace Detail {

inline std::int32_t CountForDraw(std::size_t count) {
  return static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Detail

// One element, or the element type's default value when there is none. A sized range costs one draw over its count
// (none for a single element); any other range is sampled in one pass, with one draw for each element after the first.
template <std::ranges::input_range Range>
std::ranges::range_value_t<Range> RandomElement(Range&& elements, IRandom& random) {
  using Element = std::ranges::range_value_t<Range>;
  if constexpr (std::ranges::random_access_range<Range> && std::ranges::sized_range<Range>) {
    const auto count = std::ranges::size(elements);
    if (count == 0) {
      return Element();
    }
    return std::ranges::begin(elements)[random.Next(Detail::CountForDraw(count))];
  } else {
    auto pick = Element();
    std::int32_t seen = 0;
    for (auto&& element : elements) {
      ++seen;
      if (random.Next(seen) == 0) {
        pick = element;
      }
    }
    return pick;
  }
}

// The elements in a random order: each gets one key from Next(), drawn in source order, and equal keys keep that order.
template <std::ranges::input_range Range>
std::vector<std::ranges::range_value_t<Range>> RandomOrder(Range&& elements, IRandom& random) {
  struct Keyed {
    std::int32_t Key;
    std::size_t Index;
    std::ranges::range_value_t<Range> Element;
  };
  std::vector<Keyed> keyed;
  for (auto&& element : elements) {
    keyed.push_back({0, keyed.size(), element});
  }
  for (auto& each : keyed) {
    each.Key = random.Next();
  }
  std::ranges::sort(keyed, [](const Keyed& left, const Keyed& right) {
    return std::tie(left.Key, left.Index) < std::tie(right.Key, right.Index);
  });
  std::vector<std::ranges::range_value_t<Range>> ordered;
  ordered.reserve(keyed.size());
  for (auto& each : keyed) {
    ordered.push_back(std::move(each.Element));
  }
  return ordered;
}

// Forward Fisher-Yates: n elements cost n - 1 draws.
template <typename Element>
void ShuffleInPlace(std::span<Element> elements, IRandom& random) {
  for (std::size_t index = 0; index < elements.size(); ++index) {
    const auto other = index + static_cast<std::size_t>(random.Next(Detail::CountForDraw(elements.size() - index)));
    std::swap(elements[index], elements[other]);
  }
}

template <typename Element>
void ShuffleInPlace(std::vector<Element>& elements, IRandom& random) {
  ShuffleInPlace(std::span<Element>(elements), random);
}

// An element chosen with a probability in proportion to its weight. Weights below the smallest positive double can
// never be chosen. One draw is made, before any weight is read. When the draw is exactly 0 the first element of a
// positive weight is chosen. Without a choice (no elements, a total that is not positive, or rounding that leaves a
// little over after the last element) the last element of a positive weight is given when `useLastValue` is set,
// otherwise `defaultValue`.
template <std::ranges::input_range Range, typename Weight, typename Element = std::ranges::range_value_t<Range>>
Element WeightedRandomSelection(Range&& elements, IRandom& random, Weight weightSelector, bool useLastValue,
                                Element defaultValue = Element()) {
  constexpr double Epsilon = std::numeric_limits<double>::denorm_min();
  const auto weightOf = [&](const Element& element) { return static_cast<double>(weightSelector(element)); };

  std::vector<Element> copied;
  if constexpr (!std::ranges::forward_range<Range>) {
    copied.assign(std::ranges::begin(elements), std::ranges::end(elements));
  }
  const auto scan = [&](auto&& all) -> Element {
    const double draw = random.NextDouble();
    double total = 0;
    for (const auto& element : all) {
      total += weightOf(element);
    }
    double target = draw * total;
    auto last = Element();
    if (draw == 0 && total > Epsilon) {
      // The first weight's span starts at zero itself.
      for (const auto& element : all) {
        if (weightOf(element) >= Epsilon) {
          return element;
        }
      }
    }
    if (target > Epsilon) {
      for (const auto& element : all) {
        const double weight = weightOf(element);
        if (weight < Epsilon) {
          continue;
        }
        target -= weight;
        if (target < Epsilon) {
          return element;
        }
        last = element;
      }
    }
    return useLastValue ? last : defaultValue;
  };
  if constexpr (std::ranges::forward_range<Range>) {
    return scan(elements);
  } else {
    return scan(copied);
  }
}

}  // namespace Tavrin
