// The game's analytics events that the core event log keeps too: each fills the log's four numbers and four texts, in
// the category "Lumex" (or the one it names) and the sub-category of its package. An event names itself and its
// sub-category where it names its base:
//
//   struct DeleteMineAnalyticsEvent : LumexEvent<DeleteMineAnalyticsEvent, "DeleteMine", "MineGroup"> {
//     std::int64_t MineId = 0;
//   };
//   BOOST_DESCRIBE_STRUCT(DeleteMineAnalyticsEvent, (Kestro::AAnalyticsEvent), (MineId))
//
// and the events of a family that hold the same fields and differ in their names only are one `LumexDataEvent`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "base/types/fixed_text.h"
#include "kernel/log/analytics_event.h"

namespace Tavrin::Lumex {

// Where the core event log keeps an event's fields: each slot names one of its described fields, or none and stays
// empty. An event that states none takes them from its described fields in their order: the player's level
// (`PlayerLevel`) in the fourth number, the other integers in the numbers from the first, and texts and flags in the
// texts from the first. An event whose log differs states its slots, as
// `static constexpr LogSlots Slots{.V1 = "MineId", .S2 = "MineName"}`; `Slots{}` keeps only the session id.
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

// The type of a described member and the class that declares it.
template <typename Pointer>
struct Member;
template <typename T, typename Class>
struct Member<T Class::*> {
  using Type = T;
  using Owner = Class;
};

// A field of the header that every event has, which the log carries apart.
template <typename Described>
using IsHeaderField =
    std::is_same<typename Member<std::remove_cv_t<decltype(Described::pointer)>>::Owner, Kestro::AAnalyticsEvent>;

template <typename T>
inline constexpr bool IsText =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, bool>;

// The slots of an event that states none, from its described fields other than the header's; `Fits` is false when the
// fields are more than the log has slots of their kind.
template <typename Fields>
struct Derived;
template <template <typename...> typename List, typename... Field>
struct Derived<List<Field...>> {
  static consteval std::pair<LogSlots, bool> Build() {
    constexpr std::array<std::string_view LogSlots::*, 4> numberSlots{&LogSlots::V1, &LogSlots::V2, &LogSlots::V3,
                                                                      &LogSlots::V4};
    constexpr std::array<std::string_view LogSlots::*, 3> textSlots{&LogSlots::S1, &LogSlots::S2, &LogSlots::S3};
    const std::array<std::string_view, sizeof...(Field)> names{std::string_view(Field::name)...};
    const std::array<bool, sizeof...(Field)> texts{
        IsText<typename Member<std::remove_cv_t<decltype(Field::pointer)>>::Type>...};
    bool level = false;
    for (const std::string_view name : names) {
      level = level || name == "PlayerLevel";
    }
    const std::size_t numbers = level ? numberSlots.size() - 1 : numberSlots.size();
    LogSlots slots;
    std::size_t number = 0;
    std::size_t text = 0;
    for (std::size_t index = 0; index < names.size(); ++index) {
      if (names[index] == "PlayerLevel") {
        slots.V4 = names[index];
      } else if (!texts[index] && number < numbers) {
        slots.*numberSlots[number++] = names[index];
      } else if (texts[index] && text < textSlots.size()) {
        slots.*textSlots[text++] = names[index];
      } else {
        return {LogSlots{}, false};
      }
    }
    return {slots, true};
  }

  static constexpr LogSlots Slots = Build().first;
  static constexpr bool Fits = Build().second;
};

}  // namespace LogSlotValues

template <typename Self, FixedText EventName, FixedText Group>
class LumexEvent : public Kestro::AnalyticsEventOf<Self> {
 public:
  static constexpr std::string_view Name = EventName.View();
  static constexpr std::string_view Subcategory = Group.View();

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
      return Name;
    }
  }

  // The slots the event states, or else those of its described fields.
  static constexpr LogSlots SlotsOf() {
    if constexpr (requires { Self::Slots; }) {
      return Self::Slots;
    } else {
      using Fields = boost::mp11::mp_remove_if<
          boost::describe::describe_members<Self, boost::describe::mod_public | boost::describe::mod_inherited>,
          LogSlotValues::IsHeaderField>;
      static_assert(LogSlotValues::Derived<Fields>::Fits,
                    "the event has more fields of a kind than the log has slots for them: state its slots");
      return LogSlotValues::Derived<Fields>::Slots;
    }
  }

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    const Self& self = static_cast<const Self&>(*this);
    return Kestro::InternalAnalyticsEvent{
        .Category = std::string(CategoryOf()),
        .Subcategory = std::string(Subcategory),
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

// An event that holds the fields of `Data` and nothing more, for the events of a family that differ in their names
// only: `using ClaimChestAnalyticsEvent = LumexDataEvent<"ChestClaimed", "ChestGroup", ChestClientEventData>;`.
template <FixedText EventName, FixedText Group, typename Data>
struct LumexDataEvent final : LumexEvent<LumexDataEvent<EventName, Group, Data>, EventName, Group>, Data {
  BOOST_DESCRIBE_CLASS(LumexDataEvent, (Kestro::AAnalyticsEvent, Data), (), (), ())
};

}  // namespace Tavrin::Lumex
