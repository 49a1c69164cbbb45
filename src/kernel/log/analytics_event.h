// The typed analytics events. A feature declares one as a struct and a description:
//
//   struct MineUpgradedEvent : AnalyticsEventOf<MineUpgradedEvent> {
//     static constexpr std::string_view Name = "mine_upgraded";
//     std::int64_t MineId = 0;
//   };
//   BOOST_DESCRIBE_STRUCT(MineUpgradedEvent, (AAnalyticsEvent), (MineId))
//
// The described members are the parameters that the vendors receive, under their own names, after the header members
// that every event has. An event that also goes to the core event log overrides `ToInternalEvent`.
//
// The base lies in the kernel so that the rules can declare their events without the publisher's library, which sends
// them. It keeps that library's namespace: `Kestro` holds the analytics that games send (events, the analytics service,
// device information, the retention timer), and `Ombrel` holds the library's core services (start-up, configuration,
// logging, utilities, texts, remote configuration, consent).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "base/date_time.h"
#include "base/json/json.h"
#include "base/types/ordered_map.h"
#include "base/types/type_info.h"
#include "kernel/log/analytics_log.h"

namespace Kestro {

using Tavrin::DateTime;

// A parameter as the vendors receive it. Nested records and lists travel as JSON.
using AnalyticsValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                    DateTime, Tavrin::JsonValue>;
using AnalyticsParameters = Tavrin::OrderedMap<std::string, AnalyticsValue>;

// An event's form for the core event log: where it belongs, and four numbers and four texts.
struct InternalAnalyticsEvent {
  std::string Category;
  std::string Subcategory;
  std::string Action;
  std::int64_t V1 = 0;
  std::int64_t V2 = 0;
  std::int64_t V3 = 0;
  std::int64_t V4 = 0;
  std::string S1;
  std::string S2;
  std::string S3;
  std::string S4;
  Tavrin::JsonValue Data;
  std::int16_t Version = 0;

  // The kernel's record of it, stamped with the local time of now.
  Tavrin::AnalyticsEvent ToCoreLogEvent() const;
};
BOOST_DESCRIBE_STRUCT(InternalAnalyticsEvent, (),
                      (Category, Subcategory, Action, V1, V2, V3, V4, S1, S2, S3, S4, Data, Version))

struct StandardHeaderData {
  std::string ClientVersion;
  std::string UserId;
  std::string SessionId;
};
BOOST_DESCRIBE_STRUCT(StandardHeaderData, (), (ClientVersion, UserId, SessionId))

class AAnalyticsEvent {
 public:
  AAnalyticsEvent() = default;
  AAnalyticsEvent(const AAnalyticsEvent&) = default;
  AAnalyticsEvent& operator=(const AAnalyticsEvent&) = default;
  virtual ~AAnalyticsEvent() = default;

  virtual std::string_view EventName() const = 0;

  // The description of the event's own class, header members first.
  virtual const Tavrin::TypeInfo& Type() const = 0;

  // The form that the core event log keeps; none for an event that it does not keep.
  virtual std::optional<InternalAnalyticsEvent> ToInternalEvent() const { return std::nullopt; }

  // The public constants that the class describes, such as the name it is known by, under their own names. The
  // in-house collector receives them with the event's members; the vendors do not.
  virtual std::vector<std::pair<std::string_view, AnalyticsValue>> PublicConstants() const { return {}; }

  std::int32_t SchemaVersion = 0;
  std::string UserId;
  std::string SessionId;
  std::string ClientVersion;
  DateTime UtcTime;
};
BOOST_DESCRIBE_STRUCT(AAnalyticsEvent, (), (SchemaVersion, UserId, SessionId, ClientVersion, UtcTime))

namespace Detail {

template <typename T>
AnalyticsValue ConstantValue(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>) {
    return value;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(std::int32_t)) {
    return static_cast<std::int32_t>(value);
  } else {
    static_assert(std::is_integral_v<T>, "a described constant of an event is a text, a number or a flag");
    return static_cast<std::int64_t>(value);
  }
}

}  // namespace Detail

template <typename Self>
class AnalyticsEventOf : public AAnalyticsEvent {
 public:
  std::string_view EventName() const override { return Self::Name; }
  const Tavrin::TypeInfo& Type() const override { return Tavrin::TypeOf<Self>(); }

  // The static members that the class's description lists.
  std::vector<std::pair<std::string_view, AnalyticsValue>> PublicConstants() const override {
    std::vector<std::pair<std::string_view, AnalyticsValue>> constants;
    boost::mp11::mp_for_each<boost::describe::describe_members<
        Self, boost::describe::mod_public | boost::describe::mod_static | boost::describe::mod_inherited>>(
        [&](auto member) { constants.emplace_back(member.name, Detail::ConstantValue(*member.pointer)); });
    return constants;
  }
};

// Every described member of the event, header included, under its name, with its value.
AnalyticsParameters ToParameters(const AAnalyticsEvent& event);

// A nested payload of an event. A class names the members that must hold something in `RequiredProperties`, a list
// of member names.
struct AAnalyticsData {
  friend bool operator==(const AAnalyticsData&, const AAnalyticsData&) = default;
};
BOOST_DESCRIBE_STRUCT(AAnalyticsData, (), ())

// Throws Tavrin::JsonError, naming the class and member, when a required text is empty or a required object is null.
void CheckRequiredProperties(const Tavrin::TypeInfo& type, const void* data,
                             std::span<const std::string_view> required);

template <typename Data>
void CheckRequiredProperties(const Data& data) {
  CheckRequiredProperties(Tavrin::TypeOf<Data>(), &data, Data::RequiredProperties);
}

// The check runs whenever a payload that names required members is written as JSON, so that an event carrying one
// that lacks them fails whole.
template <typename Data>
  requires std::is_base_of_v<AAnalyticsData, Data> && requires { Data::RequiredProperties; }
void BeforeSerialize(const Data& data) {
  CheckRequiredProperties(data);
}

enum class TypeHint : std::int32_t { String = 0, Int = 1, Int64 = 2, Double = 3, Bool = 4, Decimal = 5, DateTime = 6 };
BOOST_DESCRIBE_ENUM(TypeHint, String, Int, Int64, Double, Bool, Decimal, DateTime)

TypeHint GetTypeHint(const Tavrin::TypeInfo& type);

// The type that a hint stands for; decimals are doubles here. Throws std::out_of_range ("typeHint") for a number
// that is no hint.
const Tavrin::TypeInfo& GetTypeFromHint(TypeHint hint);

// The form that the in-house collector takes: member names with their type hints and values.
struct UntypedAnalyticsEvent {
  std::int32_t SchemaVersion = 0;
  std::string DataSet;
  std::string EventName;
  Tavrin::OrderedMap<std::string, std::int32_t> TypeHint;
  Tavrin::JsonValue ValueStore = Tavrin::JsonObject();

  bool IsFresh() const { return SchemaVersion == 1; }
};
BOOST_DESCRIBE_STRUCT(UntypedAnalyticsEvent, (), (SchemaVersion, DataSet, EventName, TypeHint, ValueStore))

// The event's name, every described member except "SchemaVersion" and "DataSet", and then its public constants.
// Throws std::invalid_argument when two of them share a name.
UntypedAnalyticsEvent ToUntypedEvent(const AAnalyticsEvent& event, std::string_view dataSet);

}  // namespace Kestro
