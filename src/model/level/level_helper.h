// Lookups by level number over the rows of a levelled chart (mine, warehouse and refinery levels, star levels,
// evolutions, depot levels). A row is any record with a 32-bit `Level`. A missing row answers null; the texts below say
// why, for callers that pass the reason on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Tavrin::Lumex {

inline constexpr std::string_view NextLevelDoesNotExist = "UI/Toasts/LevelUp/NextLevelDoesNotExist";
inline constexpr std::string_view NoMaximumLevel = "Can't get max level because no levels exist";
inline constexpr std::string_view NoMinimumLevel = "Can't get min level because no levels exist";

inline std::string LevelDoesNotExist(std::int64_t level) {
  return fmt::format("This level: {} doesnt exist", level);
}

// The first row whose level is the one asked for.
template <typename Row>
const Row* FindLevel(const std::vector<Row>& rows, std::int64_t level) {
  for (const Row& row : rows) {
    if (row.Level == level) {
      return &row;
    }
  }
  return nullptr;
}

template <typename Row>
const Row* FindNextLevel(const std::vector<Row>& rows, std::int64_t current) {
  return FindLevel(rows, current + 1);
}

// Among equal levels the first row wins.
template <typename Row>
const Row* FindHighestLevel(const std::vector<Row>& rows) {
  const Row* highest = nullptr;
  for (const Row& row : rows) {
    if (highest == nullptr || row.Level > highest->Level) {
      highest = &row;
    }
  }
  return highest;
}

template <typename Row>
const Row* FindLowestLevel(const std::vector<Row>& rows) {
  const Row* lowest = nullptr;
  for (const Row& row : rows) {
    if (lowest == nullptr || row.Level < lowest->Level) {
      lowest = &row;
    }
  }
  return lowest;
}

}  // namespace Tavrin::Lumex
