// A text known when compiling, so that a template can take a name as its argument: `Kind<"Banner">`. The text is
// kept with its closing zero, as the literal was written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace Tavrin {

template <std::size_t Size>
struct FixedText {
  // NOLINTNEXTLINE(google-explicit-constructor): a literal stands for it among a template's arguments.
  consteval FixedText(const char (&text)[Size]) { std::copy_n(text, Size, Chars); }

  constexpr std::string_view View() const { return {Chars, Size - 1}; }

  char Chars[Size] = {};
};

}  // namespace Tavrin
