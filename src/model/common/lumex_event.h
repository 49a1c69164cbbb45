// The game's analytics events that the core event log keeps too: each fills the log's four numbers and four texts, in
// the category "Lumex" (or the one it names) and the sub-category of its package.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "kernel/log/analytics_event.h"

namespace Tavrin::Lumex {

// Where the core event log keeps an event's fields: each slot names one of its described fields, or none and stays
// empty. An event states them once, as `static constexpr LogSlots Slots{.V1 = "MineId", .S1 = "MineName"}`.
//
// A number takes an integer, a flag as 1 or 0, or an optional integer, 0 when it holds none. A text takes a text, an
// optional text, empty when it holds none, a flag as "true" or "false", or an integer in decimals.
struct LogSlots {
  std::string_view V1;
  std::string_view V2;
  std::string_view V3;
  std::string_view V4;
  std::string_view S1;
  std::string_view S2;
  std::string_view S3;
  // The session id goes in the fourth text unless the event leaves it out.
  bool WithSessionId = true;
  std::int16_t Version = 0;
};

namespace LogSlotValues {

template <typename T>
inline constexpr bool IsOptional = false;
template <typename T>
inline constexpr bool IsOptional<std::optional<T>> = true;

template <typename T>
std::int64_t Number(const T& value) {
  if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int64_t>(value);
  } else {
    static_assert(IsOptional<T>, "a log number takes an integer, a flag or an optional integer");
    return value ? Number(*value) : 0;
  }
}

template <typename T>
std::string Text(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else {
    static_assert(IsOptional<T>, "a log text takes a text, a flag, an integer or an optional text");
    return value ? Text(*value) : std::string();
  }
}

// The place of the described field of that name, or the count of fields when none has it.
template <typename Fields>
struct FieldNames;
template <template <typename...> typename List, typename... Field>
struct FieldNames<List<Field...>> {
  static consteval std::size_t IndexOf(std::string_view name) {
    const std::array<std::string_view, sizeof...(Field)> names{std::string_view(Field::name)...};
    for (std::size_t index = 0; index < names.size(); ++index) {
      if (names[index] == name) {
        return index;
      }
    }
    return names.size();
  }
};

}  // namespace LogSlotValues

template <typename Self>
class LumexEvent : public Kestro::AnalyticsEventOf<Self> {
 public:
  // "Lumex" unless the event belongs to the publisher's core.
  static constexpr std::string_view CategoryOf() {
    if constexpr (requires { Self::Category; }) {
      return Self::Category;
    } else {
      return "Lumex";
    }
  }

  // The log's action is the event's name unless the event gives one of its own.
  static constexpr std::string_view ActionOf() {
    if constexpr (requires { Self::LogAction; }) {
      return Self::LogAction;
    } else {
      return Self::Name;
    }
  }

  // The event's slots; an event that states none fills only the session id.
  static constexpr LogSlots SlotsOf() {
    if constexpr (requires { Self::Slots; }) {
      return Self::Slots;
    } else {
      return {};
    }
  }

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    const Self& self = static_cast<const Self&>(*this);
    return Kestro::InternalAnalyticsEvent{
        .Category = std::string(CategoryOf()),
        .Subcategory = std::string(Self::Subcategory),
        .Action = std::string(ActionOf()),
        .V1 = NumberIn<&LogSlots::V1>(self),
        .V2 = NumberIn<&LogSlots::V2>(self),
        .V3 = NumberIn<&LogSlots::V3>(self),
        .V4 = NumberIn<&LogSlots::V4>(self),
        .S1 = TextIn<&LogSlots::S1>(self),
        .S2 = TextIn<&LogSlots::S2>(self),
        .S3 = TextIn<&LogSlots::S3>(self),
        .S4 = SlotsOf().WithSessionId ? this->SessionId : std::string(),
        .Version = SlotsOf().Version,
    };
  }

 private:
  template <std::string_view LogSlots::* Slot>
  static const auto& FieldIn(const Self& self) {
    // The description is read here, where the event is complete.
    using Fields =
        boost::describe::describe_members<Self, boost::describe::mod_public | boost::describe::mod_inherited>;
    constexpr std::size_t index = LogSlotValues::FieldNames<Fields>::IndexOf(SlotsOf().*Slot);
    static_assert(index < boost::mp11::mp_size<Fields>::value, "a log slot names no described field of the event");
    return self.*boost::mp11::mp_at_c<Fields, index>::pointer;
  }

  template <std::string_view LogSlots::* Slot>
  static std::int64_t NumberIn(const Self& self) {
    if constexpr ((SlotsOf().*Slot).empty()) {
      return 0;
    } else {
      return LogSlotValues::Number(FieldIn<Slot>(self));
    }
  }

  template <std::string_view LogSlots::* Slot>
  static std::string TextIn(const Self& self) {
    if constexpr ((SlotsOf().*Slot).empty()) {
      return {};
    } else {
      return LogSlotValues::Text(FieldIn<Slot>(self));
    }
  }
};

}  // namespace Tavrin::Lumex
