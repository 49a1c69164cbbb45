// A reusable text buffer that the registry pools, so that code which assembles texts often does not allocate a new
// buffer each time. Take one, append, and Dispose it to hand it back.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/registry/instance_locator.h"

namespace Tavrin {

class TextBuilder final : public Poolable, public std::enable_shared_from_this<TextBuilder> {
 public:
  static constexpr std::size_t DefaultCapacity = 1024;
  // A builder grown beyond this is not reused.
  static constexpr std::size_t MaxReusableCapacity = 1024000;

  TextBuilder() { text.reserve(DefaultCapacity); }

  // From the registry's pool when the registry is ready, else a new one.
  static std::shared_ptr<TextBuilder> Take();

  TextBuilder& Append(std::string_view value) {
    text += value;
    return *this;
  }
  TextBuilder& Append(char value) {
    text += value;
    return *this;
  }
  TextBuilder& Append(std::int32_t value) { return Append(std::string_view(std::to_string(value))); }
  // `count` characters from `startIndex`; -1 takes the rest.
  TextBuilder& Append(std::string_view value, std::size_t startIndex, std::ptrdiff_t count = -1);
  TextBuilder& AppendLine(std::string_view value = {}) { return Append(value).Append('\n'); }
  TextBuilder& Replace(std::string_view from, std::string_view to);

  std::size_t Length() const { return text.size(); }
  // Cuts the text, or pads it with zero characters.
  void SetLength(std::size_t length) { text.resize(length, '\0'); }

  const std::string& ToString() const { return text; }

  // Hands the builder back to its pool; one from no pool, or one grown too large, is let go instead.
  void Dispose();

  void Reset() override { text.clear(); }
  void Free() override { std::string().swap(text); }

 private:
  std::string text;
};

}  // namespace Tavrin
