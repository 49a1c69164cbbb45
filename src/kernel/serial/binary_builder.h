// Fixed-width little-endian values written and read in sequence, as the server's binary request and response frames
// carry them. Bytes are held in a std::string, as everywhere in the program.
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tavrin {

namespace Detail {

template <typename T>
concept FixedWidth = (std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char16_t>) ||
                     std::same_as<T, float> || std::same_as<T, double>;

}  // namespace Detail

class BinaryBuilder {
 public:
  // Integers and floating-point numbers in their width; a bool as one byte of 1 or 0.
  template <Detail::FixedWidth T>
  BinaryBuilder& AddValue(T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
      std::reverse(bytes, bytes + sizeof(T));
    }
    written.append(bytes, sizeof(T));
    return *this;
  }

  BinaryBuilder& AddValue(bool value) { return AddValue(static_cast<std::uint8_t>(value ? 1 : 0)); }

  // One UTF-16 code unit in UTF-8, one to three bytes. A lone surrogate throws std::invalid_argument.
  BinaryBuilder& AddValue(char16_t unit);

  // The bytes as they are, with no length before them.
  BinaryBuilder& AddValue(std::string_view bytes) {
    written.append(bytes);
    return *this;
  }

  // Every byte written so far; the builder goes on appending.
  const std::string& ToArray() const { return written; }

 private:
  std::string written;
};

// Reads values from the caller's bytes, which it does not copy and which must outlive it. Every read checks that the
// bytes hold the value before it takes or allocates anything, and throws std::out_of_range when they do not.
class BinaryParser {
 public:
  explicit BinaryParser(std::string_view source) : bytes(source) {}

  template <Detail::FixedWidth T>
  BinaryParser& ReadValue(T& value) {
    Require(sizeof(T));
    char raw[sizeof(T)];
    std::memcpy(raw, bytes.data() + offset, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
      std::reverse(raw, raw + sizeof(T));
    }
    std::memcpy(&value, raw, sizeof(T));
    offset += sizeof(T);
    return *this;
  }

  // `length` bytes into a new array.
  BinaryParser& ReadValue(std::string& value, std::int64_t length);

  std::size_t Offset() const { return offset; }
  std::size_t Remaining() const { return bytes.size() - offset; }

 private:
  void Require(std::int64_t length) const;

  std::string_view bytes;
  std::size_t offset = 0;
};

}  // namespace Tavrin
