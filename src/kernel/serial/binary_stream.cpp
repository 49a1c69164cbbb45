#include "kernel/serial/binary_stream.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Tavrin {
namespace {

constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();

}  // namespace

BinaryStream::BinaryStream() : buffer(static_cast<std::size_t>(DefaultCapacity), '\0') {}

void BinaryStream::SetPosition(std::int64_t value) {
  if (value < 0 || value > Largest) {
    throw std::out_of_range("value");
  }
  position = static_cast<std::int32_t>(value);
}

bool BinaryStream::EnsureCapacity(std::int64_t needed) {
  if (needed < 0 || needed > Largest) {
    throw std::out_of_range("length: Specified argument was out of the range of valid values");
  }
  if (capacity >= needed) {
    return false;
  }
  const std::int64_t base = std::max<std::int64_t>(needed, 256);
  const auto growth = static_cast<std::int64_t>(static_cast<float>(base) / 100.0f * 20.0f);
  const std::int64_t grown = std::min((base + growth) / 8 * 8, Largest / 8 * 8);
  std::string larger(static_cast<std::size_t>(std::max(grown, needed)), '\0');
  std::copy_n(buffer.begin(), length, larger.begin());
  buffer = std::move(larger);
  capacity = static_cast<std::int32_t>(buffer.size());
  return true;
}

void BinaryStream::GrowForWrite(std::int64_t end) {
  if (end <= length) {
    return;
  }
  const bool replaced = end > capacity && EnsureCapacity(end);
  if (position > length && !replaced) {
    std::fill(buffer.begin() + length, buffer.begin() + position, '\0');
  }
  length = static_cast<std::int32_t>(end);
}

void BinaryStream::Write(std::string_view bytes) {
  const std::int64_t end = std::int64_t{position} + static_cast<std::int64_t>(bytes.size());
  if (end > Largest) {
    throw std::length_error("IO_StreamTooLong");
  }
  GrowForWrite(end);
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + position);
  position = static_cast<std::int32_t>(end);
}

void BinaryStream::WriteByte(std::uint8_t value) {
  if (position == Largest) {
    throw std::length_error("IO_StreamTooLong");
  }
  GrowForWrite(std::int64_t{position} + 1);
  buffer[static_cast<std::size_t>(position)] = static_cast<char>(value);
  ++position;
}

std::int32_t BinaryStream::Read(std::span<char> target) {
  const std::int64_t available = std::int64_t{length} - position;
  const auto count =
      static_cast<std::int32_t>(std::min<std::int64_t>(available, static_cast<std::int64_t>(target.size())));
  if (count < 1) {
    return 0;
  }
  std::copy_n(buffer.begin() + position, count, target.begin());
  position += count;
  return count;
}

int BinaryStream::ReadByte() {
  if (position >= length) {
    return -1;
  }
  return static_cast<unsigned char>(buffer[static_cast<std::size_t>(position++)]);
}

std::int32_t BinaryStream::Seek(std::int64_t offset, SeekOrigin origin) {
  const std::int64_t from = origin == SeekOrigin::Begin ? 0 : (origin == SeekOrigin::Current ? position : length);
  const std::int64_t target = from + offset;
  if (target < 0) {
    throw std::out_of_range("IO_SeekBeforeBegin");
  }
  if (target > Largest) {
    throw std::length_error("IO_StreamTooLong");
  }
  position = static_cast<std::int32_t>(target);
  return position;
}

void BinaryStream::SetLength(std::int64_t value) {
  if (value < 0 || value > Largest) {
    throw std::out_of_range("value");
  }
  EnsureCapacity(value);
  length = static_cast<std::int32_t>(value);
  position = std::min(position, length);
}

void BinaryStream::Reset() {
  position = 0;
  length = 0;
}

void BinaryStream::Free() {
  buffer = std::string();
  capacity = 0;
  length = 0;
  position = 0;
  freed = true;
}

}  // namespace Tavrin
