/*
 * Appends text to a string used as raw storage, reads it back through a separate position, and
 * decides on disposal whether that storage is kept. The string's size is the capacity while length
 * marks the valid part, so bytes past length are leftovers and mean nothing. Take and Dispose form
 * a pair around the registry's pool.
 */
#include "kernel/serial/string_buffer.h"

#include <algorithm>

#include "kernel/registry/instance_provider.h"

namespace Tavrin {

const std::string& StringBuffer::Empty() {
  static const std::string empty;
  return empty;
}

std::shared_ptr<StringBuffer> StringBuffer::Take() {
  if (auto pooled = InstanceProvider::TryGet<StringBuffer>()) {
    return pooled;
  }
  return std::make_shared<StringBuffer>();
}

void StringBuffer::Append(char value) {
  if (Capacity() < length + 1) {
    EnsureSize(length + 1);
  }
  buffer[static_cast<std::size_t>(length)] = value;
  ++length;
}

void StringBuffer::Append(std::string_view value) {
  if (value.empty()) {
    return;
  }
  const auto required = length + static_cast<std::int32_t>(value.size());
  if (Capacity() < required) {
    EnsureSize(required);
  }
  std::copy(value.begin(), value.end(), buffer.begin() + length);
  length = required;
}

void StringBuffer::EnsureSize(std::int32_t requiredLength) {
  if (Capacity() > requiredLength) {
    return;
  }
  // The spare room keeps single appends from copying the text each time: growing for 1 character
  // gives 257, and for 5000 the tenth wins and gives 5500.
  const auto capacity = requiredLength + std::max(256, requiredLength / 10);
  std::string grown(static_cast<std::size_t>(capacity), '\0');
  std::copy_n(buffer.begin(), length, grown.begin());
  buffer = std::move(grown);
}

int StringBuffer::Peek() const {
  // Without the cast a byte of 0xFF would equal the -1 of the end wherever char is signed.
  return position < length ? static_cast<unsigned char>(buffer[static_cast<std::size_t>(position)]) : -1;
}

int StringBuffer::Read() {
  const int read = Peek();
  if (read != -1) {
    ++position;
  }
  return read;
}

std::optional<std::string> StringBuffer::Read(std::int32_t count) {
  if (count < 0 || position + count > length) {
    return std::nullopt;
  }
  std::string read = buffer.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
  position += count;
  return read;
}

void StringBuffer::Free() {
  std::string().swap(buffer);
  position = 0;
  length = 0;
}

void StringBuffer::Dispose() {
  // The lock yields nothing for a buffer that no shared_ptr owns; the pool calls below need that
  // shared pointer.
  const auto self = weak_from_this().lock();
  if (!self || Mode() == PoolableMode::None || !InstanceProvider::IsReady()) {
    // From no pool.
    Free();
    return;
  }
  if (Capacity() > MaxReusableCapacity) {
    InstanceProvider::Remove(self);
    return;
  }
  InstanceProvider::Release(self);
}

std::string StringBuffer::ToString(std::int32_t startIndex, std::int32_t count) const {
  return buffer.substr(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(count));
}

std::string StringBuffer::ToString(bool clear) {
  std::string text = ToString();
  if (clear) {
    Reset();
  }
  return text;
}

Unknown StringBuffer::ToUnknown(bool clear) {
  return Unknown(ToString(clear));
}

}  // namespace Tavrin
