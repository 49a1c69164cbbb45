// Instants as Unix milliseconds, and the clock through which the game asks for "now". At start-up the client puts a
// clock synchronised with the server behind ITime; the in-process server hands its services a SystemTime.
#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/clock.h"
#include "base/date_time.h"

namespace Tavrin {

// Whole milliseconds from the Unix epoch to the moment, rounded down, also before 1970.
std::int64_t ToUnixTimeMs(DateTime dateTime);

// Throws std::out_of_range for a count outside the calendar.
DateTime FromUnixTimeMs(std::int64_t timestampMs);

// An instant as signed milliseconds since 1970-01-01T00:00:00Z, as the server's frames carry it.
class UnixTimestamp {
 public:
  static constexpr UnixTimestamp UnixEpoch() { return UnixTimestamp(0); }

  constexpr UnixTimestamp() = default;
  constexpr explicit UnixTimestamp(std::int64_t timestampMs) : timestamp(timestampMs) {}
  // Drops the part below one millisecond.
  UnixTimestamp(DateTime time) : timestamp(ToUnixTimeMs(time)) {}  // NOLINT(google-explicit-constructor)

  constexpr std::int64_t Milliseconds() const { return timestamp; }
  constexpr explicit operator std::int64_t() const { return timestamp; }
  DateTime ToDateTime() const { return FromUnixTimeMs(timestamp); }

  constexpr bool operator==(const UnixTimestamp&) const = default;
  constexpr auto operator<=>(const UnixTimestamp&) const = default;
  // A date-time is the same instant when it falls within the same millisecond.
  bool operator==(DateTime other) const { return timestamp == ToUnixTimeMs(other); }
  std::strong_ordering operator<=>(DateTime other) const { return timestamp <=> ToUnixTimeMs(other); }

  // The low 32 bits of the count XOR its high 32 bits.
  std::int32_t GetHashCode() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(timestamp) ^
                                     static_cast<std::uint32_t>(static_cast<std::uint64_t>(timestamp) >> 32));
  }

  // The count and the date-time, such as "0 (01/01/1970 00:00:00)".
  std::string ToString() const;

 private:
  std::int64_t timestamp = 0;
};

// The game's clock. Each reading takes its own look at the time.
class ITime : public IClock {
 public:
  virtual UnixTimestamp Now() const = 0;
};

// The machine's clock.
class SystemTime final : public ITime {
 public:
  UnixTimestamp Now() const override { return UnixTimestamp(SystemClock().UtcNow()); }
  DateTime UtcNow() const override { return SystemClock().UtcNow(); }
};

// Stands where it is set; it starts at the epoch. Any thread may read it.
class StaticTime final : public ITime {
 public:
  UnixTimestamp Now() const override { return UnixTimestamp(timestamp.load()); }
  DateTime UtcNow() const override { return FromUnixTimeMs(timestamp.load()); }

  void Set(UnixTimestamp time) { timestamp.store(time.Milliseconds()); }
  // Drops the part below one millisecond.
  void Set(DateTime time) { timestamp.store(ToUnixTimeMs(time)); }

 private:
  std::atomic<std::int64_t> timestamp = 0;
};

}  // namespace Tavrin

template <>
struct std::hash<Tavrin::UnixTimestamp> {
  std::size_t operator()(Tavrin::UnixTimestamp time) const noexcept {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(time.GetHashCode()));
  }
};
