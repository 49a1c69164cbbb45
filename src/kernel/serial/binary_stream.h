// A growable in-memory byte stream meant for a pool of reusable objects: its buffer survives Reset, so a reused stream
// does not allocate again, unless it grew beyond MaxReusableCapacity. The position may lie beyond the end; a write
// there fills the gap with zeros.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kernel/registry/instance_locator.h"

namespace Tavrin {

enum class SeekOrigin { Begin, Current, End };

class BinaryStream final : public Poolable {
 public:
  static constexpr std::int32_t MaxReusableCapacity = 1'048'576;
  static constexpr std::int32_t DefaultCapacity = 4'096;

  BinaryStream();

  std::int32_t Length() const { return length; }
  std::int32_t Capacity() const { return capacity; }
  std::int32_t Position() const { return position; }
  // Throws std::out_of_range for a negative position.
  void SetPosition(std::int64_t value);

  // Grows the buffer to hold at least `needed` bytes, by a fifth and to a multiple of 8, never below 256. Tells
  // whether it grew. Throws std::out_of_range for a negative need.
  bool EnsureCapacity(std::int64_t needed);

  // These throw std::out_of_range, or std::length_error past 2 GiB, and leave the stream as it was.
  void Write(std::string_view bytes);
  void WriteByte(std::uint8_t value);
  // Copies up to target.size() bytes out from the position and tells how many.
  std::int32_t Read(std::span<char> target);
  // The byte at the position, or -1 at or beyond the end.
  int ReadByte();
  std::int32_t Seek(std::int64_t offset, SeekOrigin origin = SeekOrigin::Begin);
  // Bytes between the old and a longer new length keep what the buffer held.
  void SetLength(std::int64_t value);

  // The bytes read as UTF-8.
  std::string ToString() const { return buffer.substr(0, static_cast<std::size_t>(length)); }

  // Whether a pool may keep the stream for its next taker.
  bool IsReusable() const { return !freed && capacity <= MaxReusableCapacity; }
  // Empties the stream for its next user; the buffer stays.
  void Reset() override;
  // Drops the buffer; the stream is not used again.
  void Free() override;

 private:
  void GrowForWrite(std::int64_t end);

  std::int32_t capacity = DefaultCapacity;
  std::int32_t length = 0;
  std::int32_t position = 0;
  bool freed = false;
  std::string buffer;
};

}  // namespace Tavrin
