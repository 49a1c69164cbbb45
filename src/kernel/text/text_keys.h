// Text keys that compare ordinally and ignore the letter case of ASCII, as the library's tables do unless told
// otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tavrin {

struct IgnoreCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept;
};

struct IgnoreCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view left, std::string_view right) const noexcept;
};

// Orders as if both texts were lower-cased.
struct IgnoreCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view left, std::string_view right) const noexcept;
};

namespace Detail {

template <typename Key>
struct DefaultKeyTraits {
  using Hash = std::hash<Key>;
  using Equal = std::equal_to<Key>;
};

template <>
struct DefaultKeyTraits<std::string> {
  using Hash = IgnoreCaseHash;
  using Equal = IgnoreCaseEqual;
};

}  // namespace Detail

// The hash and equality a library table uses for a key type by default.
template <typename Key>
using DefaultKeyHash = typename Detail::DefaultKeyTraits<Key>::Hash;
template <typename Key>
using DefaultKeyEqual = typename Detail::DefaultKeyTraits<Key>::Equal;

}  // namespace Tavrin
