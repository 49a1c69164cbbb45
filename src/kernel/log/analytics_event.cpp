/*
 * Converts an event into the shapes its receivers take. ToParameters and ToUntypedEvent both walk
 * the event's type description and read its members through ValueOf; the second also turns the
 * values into JSON with JsonOf and pairs them with type hints. Hints are chosen apart from the
 * values, by GetTypeHint from a member's type and by HintOf from a constant's value, so a new kind
 * of member has to be considered in ValueOf and GetTypeHint alike. ToCoreLogEvent instead copies a
 * record that is already filled in.
 */
#include "kernel/log/analytics_event.h"

#include <fmt/format.h>

namespace Kestro {

using Tavrin::FieldInfo;
using Tavrin::JsonValue;
using Tavrin::TypeInfo;
using Tavrin::TypeKind;

namespace {

// Tests the range and not the size: an unsigned 32-bit type fails because its maximum, 4294967295,
// exceeds INT32_MAX, so ValueOf carries it as a 64-bit number.
bool IsThirtyTwoBits(const TypeInfo& type) {
  return type.Integer.Maximum <= static_cast<std::uint64_t>(INT32_MAX) && type.Integer.Minimum >= INT32_MIN;
}

// The value must point at an object of exactly the described type, since the casts below are
// unchecked.
AnalyticsValue ValueOf(const TypeInfo& type, const void* value) {
  switch (type.Kind) {
    case TypeKind::Bool:
      return *static_cast<const bool*>(value);
    case TypeKind::Integer:
    case TypeKind::Enum:
      if (IsThirtyTwoBits(type)) {
        return static_cast<std::int32_t>(type.Integer.Get(value));
      }
      return type.Integer.Get(value);
    case TypeKind::Float:
      return *static_cast<const float*>(value);
    case TypeKind::Double:
      return *static_cast<const double*>(value);
    case TypeKind::Text:
      return *static_cast<const std::string*>(value);
    case TypeKind::DateTime:
      return *static_cast<const DateTime*>(value);
    case TypeKind::Nullable:
      // A held value is read as its element type, so a nullable holding an int32 gives the same
      // result as a plain int32. An empty one becomes monostate, which JsonOf writes as null.
      if (const void* held = type.Nullable.Get(value)) {
        return ValueOf(type.Element(), held);
      }
      return std::monostate();
    default:
      // Records and lists take a round trip through JSON text. Writing them runs the
      // required-member check of a nested payload, so its JsonError can come out of here.
      return Tavrin::ParseJson(Tavrin::WriteJson(type, value));
  }
}

// The hint of a constant, as a member of its type gets.
TypeHint HintOf(const AnalyticsValue& value) {
  // Each test matches one exact alternative without conversion. A float therefore ends up as
  // String, the hint GetTypeHint gives a float member too.
  if (std::holds_alternative<bool>(value)) {
    return TypeHint::Bool;
  }
  if (std::holds_alternative<std::int32_t>(value)) {
    return TypeHint::Int;
  }
  if (std::holds_alternative<std::int64_t>(value)) {
    return TypeHint::Int64;
  }
  if (std::holds_alternative<double>(value)) {
    return TypeHint::Double;
  }
  return TypeHint::String;
}

JsonValue JsonOf(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& held) -> JsonValue {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<Held, DateTime>) {
          return JsonValue(held.ToString());
        } else if constexpr (std::is_same_v<Held, std::string> || std::is_same_v<Held, JsonValue>) {
          return JsonValue(held);
        } else {
          return JsonValue(held);
        }
      },
      value);
}

}  // namespace

// Make stamps the current local time and sets the three names; the user id, vendor, country,
// origin and component keep their defaults.
Tavrin::AnalyticsEvent InternalAnalyticsEvent::ToCoreLogEvent() const {
  auto event = Tavrin::AnalyticsEvent::Make(Category, Subcategory, Action);
  event.V1 = V1;
  event.V2 = V2;
  event.V3 = V3;
  event.V4 = V4;
  // The target texts are optional, so even an empty string counts as present after this and gets
  // its own line in the record's ToString.
  event.S1 = S1;
  event.S2 = S2;
  event.S3 = S3;
  event.S4 = S4;
  // A null Data leaves the optional empty, which omits the data line instead of printing "data:
  // null".
  if (!Data.is_null()) {
    event.Data = Data;
  }
  event.Version = Version;
  return event;
}

AnalyticsParameters ToParameters(const AAnalyticsEvent& event) {
  AnalyticsParameters parameters;
  for (const FieldInfo& field : event.Type().Fields) {
    // Should two described members share a name, the later value replaces the earlier one;
    // ToUntypedEvent throws in that case.
    parameters.insert_or_assign(std::string(field.Name), ValueOf(field.Type(), field.In(&event)));
  }
  return parameters;
}

TypeHint GetTypeHint(const TypeInfo& type) {
  switch (type.Kind) {
    case TypeKind::Bool:
      return TypeHint::Bool;
    case TypeKind::Integer:
    case TypeKind::Enum:
      // Characters, bytes and unsigned 64-bit numbers travel as text.
      if (type.Integer.Maximum <= UINT8_MAX || type.Integer.Maximum == UINT64_MAX) {
        return TypeHint::String;
      }
      // A 16-bit type passes the range test and an unsigned 32-bit one is let in by its maximum,
      // so both get Int. A signed 64-bit type gets Int64.
      return IsThirtyTwoBits(type) || type.Integer.Maximum == UINT32_MAX ? TypeHint::Int : TypeHint::Int64;
    case TypeKind::Double:
      return TypeHint::Double;
    case TypeKind::DateTime:
      return TypeHint::DateTime;
    // Nullables are not unwrapped here: a nullable int32 has the hint String, whether or not it
    // holds a number.
    default:
      return TypeHint::String;
  }
}

const TypeInfo& GetTypeFromHint(TypeHint hint) {
  switch (hint) {
    case TypeHint::String:
      return Tavrin::TypeOf<std::string>();
    case TypeHint::Int:
      return Tavrin::TypeOf<std::int32_t>();
    case TypeHint::Int64:
      return Tavrin::TypeOf<std::int64_t>();
    case TypeHint::Double:
    case TypeHint::Decimal:
      return Tavrin::TypeOf<double>();
    case TypeHint::Bool:
      return Tavrin::TypeOf<bool>();
    case TypeHint::DateTime:
      return Tavrin::TypeOf<DateTime>();
  }
  // The switch has no default, so a hint cast from a number outside 0 to 6, such as 7, arrives
  // here.
  throw std::out_of_range("typeHint");
}

void CheckRequiredProperties(const TypeInfo& type, const void* data, std::span<const std::string_view> required) {
  for (const std::string_view name : required) {
    const FieldInfo* field = type.FindField(name);
    // A required name that the description lacks is skipped without an error, so a misspelt entry
    // checks nothing.
    if (!field) {
      continue;
    }
    const TypeInfo& fieldType = field->Type();
    const void* value = field->In(data);
    // Emptiness is tested for texts and nullables alone; a required number passes even when it is
    // 0.
    if (fieldType.Kind == TypeKind::Text && static_cast<const std::string*>(value)->empty()) {
      throw Tavrin::JsonError(
          fmt::format("Analytic Data type {}'s string property {} can't be empty.", type.Name(), name));
    }
    if (fieldType.Kind == TypeKind::Nullable && !fieldType.Nullable.Get(value)) {
      throw Tavrin::JsonError(fmt::format("Analytic Data type {}'s property {} can't be null.", type.Name(), name));
    }
  }
}

UntypedAnalyticsEvent ToUntypedEvent(const AAnalyticsEvent& event, std::string_view dataSet) {
  UntypedAnalyticsEvent untyped{.SchemaVersion = event.SchemaVersion,
                                .DataSet = std::string(dataSet),
                                .EventName = std::string(event.EventName())};
  // ValueStore starts as an empty object, which as_object relies on. The reference stays tied to
  // untyped, so both maps are filled in place.
  auto& store = untyped.ValueStore.as_object();
  const auto add = [&](std::string_view name, TypeHint hint, JsonValue value) {
    // These two already have fields of their own on the untyped event.
    if (name == "SchemaVersion" || name == "DataSet") {
      return;
    }
    // Checked before either map changes. Since the event's name is added under "EventName", a
    // member or constant called that also ends in this exception.
    if (store.contains(name)) {
      throw std::invalid_argument(fmt::format("An item with the same key has already been added. Key: {}", name));
    }
    untyped.TypeHint.insert_or_assign(std::string(name), static_cast<std::int32_t>(hint));
    store.emplace(name, std::move(value));
  };

  const auto& fields = event.Type().Fields;
  // The base has five described members, so an event's own members begin at index 5. The name goes
  // in just before them: with one member MineId the order is UserId, SessionId, ClientVersion,
  // UtcTime, EventName, MineId.
  const auto header = Tavrin::TypeOf<AAnalyticsEvent>().Fields.size();
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (index == header) {
      add("EventName", TypeHint::String, JsonValue(event.EventName()));
    }
    const FieldInfo& field = fields[index];
    add(field.Name, GetTypeHint(field.Type()), JsonOf(ValueOf(field.Type(), field.In(&event))));
  }
  // With no members of its own, the event ends the loop before index reaches header, so the name
  // is added here.
  if (fields.size() == header) {
    add("EventName", TypeHint::String, JsonValue(event.EventName()));
  }
  for (const auto& [name, value] : event.PublicConstants()) {
    add(name, HintOf(value), JsonOf(value));
  }
  return untyped;
}

}  // namespace Kestro
