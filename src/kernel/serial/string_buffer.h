// The growable character buffer behind the serializer's JSON: the writer appends to one, and a reader takes its input
// from one with a read position. Buffers are pooled by the registry, so their arrays are reused from run to run; one
// grown beyond MaxReusableCapacity is let go instead, so that a single large text does not pin its array for the rest
// of the run. Characters are the program's UTF-8 code units.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/registry/instance_locator.h"
#include "kernel/serial/raw_json.h"

namespace Tavrin {

class StringBuffer final : public Poolable, public std::enable_shared_from_this<StringBuffer> {
 public:
  static constexpr std::int32_t MaxReusableCapacity = 1'048'576;

  // The storage of every new buffer: nothing, until the first append.
  static const std::string& Empty();

  StringBuffer() = default;

  // From the registry's pool when the registry is ready, else a new one.
  static std::shared_ptr<StringBuffer> Take();

  std::int32_t Position() const { return position; }
  void SetPosition(std::int32_t value) { position = value; }
  std::int32_t Length() const { return length; }
  std::int32_t Capacity() const { return static_cast<std::int32_t>(buffer.size()); }
  // Not checked against the length.
  char operator[](std::int32_t index) const { return buffer[static_cast<std::size_t>(index)]; }

  void Append(char value);
  // An empty text changes nothing.
  void Append(std::string_view value);

  // Grows to `requiredLength` and a tenth more, by at least 256, unless the capacity already exceeds it.
  void EnsureSize(std::int32_t requiredLength);

  // The character at the position, or -1 at the end.
  int Peek() const;
  // Also moves past it.
  int Read();
  // `count` characters from the position; nothing, and no move, when fewer are left.
  std::optional<std::string> Read(std::int32_t count);

  void Clear() { Reset(); }
  void Reset() override {
    position = 0;
    length = 0;
  }
  void Free() override;

  // Hands the buffer back to its pool; one grown beyond MaxReusableCapacity leaves the pool for good.
  void Dispose();

  std::string ToString() const { return buffer.substr(0, static_cast<std::size_t>(length)); }
  std::string ToString(std::int32_t startIndex, std::int32_t count) const;
  // With `clear` the buffer is emptied afterwards; its capacity stays.
  std::string ToString(bool clear);
  Unknown ToUnknown(bool clear = false);

 private:
  std::string buffer = Empty();
  std::int32_t position = 0;
  std::int32_t length = 0;
};

}  // namespace Tavrin
