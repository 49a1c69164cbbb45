#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/json/json_field_error.h"
#include "base/strings.h"
#include "base/types/type_registry.h"

namespace Tavrin {
namespace {

using Detail::As;

class JsonReader {
 public:
  explicit JsonReader(UnknownMembers policy) : unknown(policy) {}

  // Returns false when the value is of an unknown class and should be left out.
  bool Read(const TypeInfo& type, void* object, const JsonValue& json) {
    if (type.ReadJson) {
      ReadOwnForm(type, object, json);
    } else if (type.Kind == TypeKind::Nullable) {
      return ReadNullable(type, object, json);
    } else {
      ReadByKind(type, object, json);
    }

    if (type.OnDeserialize) {
      type.OnDeserialize(object);
    }
    return true;
  }

 private:
  void ReadByKind(const TypeInfo& type, void* object, const JsonValue& json) {
    switch (type.Kind) {
      case TypeKind::Bool:
        As<bool>(object) = Expect(json.if_bool(), "true or false");
        return;
      case TypeKind::Integer:
      case TypeKind::Enum:
        return ReadInteger(type, object, json);
      case TypeKind::Float:
        As<float>(object) = static_cast<float>(ReadReal(json));
        return;
      case TypeKind::Double:
        As<double>(object) = ReadReal(json);
        return;
      case TypeKind::Text:
        As<std::string>(object) = ReadText(json);
        return;
      case TypeKind::DateTime:
        As<DateTime>(object) = Expect(DateTime::Parse(ReadText(json)), "a date");
        return;
      case TypeKind::TimeSpan:
        As<TimeSpan>(object) = Expect(TimeSpan::Parse(ReadText(json)), "a time span");
        return;
      case TypeKind::Json:
        As<JsonValue>(object) = json;
        return;
      case TypeKind::List:
        return ReadList(type, object, json);
      case TypeKind::Map:
        return ReadMap(type, object, json);
      case TypeKind::Record:
        return ReadRecord(type, object, json);
      default:
        Fail(fmt::format("{} has no JSON form; does it lack a BOOST_DESCRIBE_STRUCT?", type.Name()));
    }
  }

  void ReadOwnForm(const TypeInfo& type, void* object, const JsonValue& json) const {
    try {
      type.ReadJson(object, json);
    } catch (const std::exception& error) {
      Fail(error.what());
    }
  }

  std::string_view ReadText(const JsonValue& json) const {
    if (json.is_null()) {
      return {};
    }
    return Expect(json.if_string(), "a text");
  }

  double ReadReal(const JsonValue& json) const {
    if (json.is_number()) {
      return json.to_number<double>();
    }
    return Expect(ParseNumber<double>(Expect(json.if_string(), "a number")), "a number");
  }

  void ReadInteger(const TypeInfo& type, void* integer, const JsonValue& json) const {
    if (json.is_string()) {
      return ReadIntegerText(type, integer, json.get_string());
    }

    boost::json::error_code notSigned;
    boost::json::error_code notUnsigned;
    const auto asSigned = json.to_number<std::int64_t>(notSigned);
    const auto asUnsigned = json.to_number<std::uint64_t>(notUnsigned);
    if (!notUnsigned && asUnsigned <= type.Integer.Maximum) {
      type.Integer.Set(integer, static_cast<std::int64_t>(asUnsigned));
    } else if (!notSigned && asSigned < 0 && asSigned >= type.Integer.Minimum) {
      type.Integer.Set(integer, asSigned);
    } else {
      Fail(fmt::format("Expected a whole number from {} to {}", type.Integer.Minimum, type.Integer.Maximum));
    }
  }

  void ReadIntegerText(const TypeInfo& type, void* integer, std::string_view text) const {
    if (const Enumerator* named = type.FindEnumerator(text)) {
      type.Integer.Set(integer, named->Value);
    } else if (const auto signedNumber = ParseNumber<std::int64_t>(text)) {
      ReadInteger(type, integer, JsonValue(*signedNumber));
    } else {
      ReadInteger(type, integer, JsonValue(Expect(ParseNumber<std::uint64_t>(text), "a whole number")));
    }
  }

  bool ReadNullable(const TypeInfo& type, void* holder, const JsonValue& json) {
    type.Nullable.Reset(holder);
    if (json.is_null()) {
      return true;
    }

    const TypeInfo& declared = type.Element();
    if (type.Nullable.Adopt) {
      if (const JsonValue* marker = Expect(json.if_object(), "an object").if_contains(JsonTypeMarker)) {
        return ReadDerived(type, holder, json, ReadText(*marker));
      }
      if (!type.Nullable.Emplace || declared.Fields.empty()) {
        Fail("Missing the 'poly_type' property!");
      }
    } else if (!type.Nullable.Emplace) {
      Fail(fmt::format("{} has no default constructor", declared.Name()));
    }
    return Read(declared, type.Nullable.Emplace(holder), json);
  }

  bool ReadDerived(const TypeInfo& type, void* holder, const JsonValue& json, std::string_view className) {
    const std::type_info& declared = *type.Element().Identity;
    const RegisteredType* registered = TypeRegistry::Global().Find(className);
    if (!registered || !registered->IsA(declared)) {
      if (unknown == UnknownMembers::Refuse) {
        Fail(fmt::format("'{}' is no kind of {}", className, ShortTypeName(declared)));
      }
      return false;
    }

    const std::shared_ptr<void> object = registered->Create();
    Read(*registered->Type, object.get(), json);
    type.Nullable.Adopt(holder, std::shared_ptr<void>(object, registered->Cast(object.get(), declared)));
    return true;
  }

  void ReadList(const TypeInfo& type, void* list, const JsonValue& json) {
    type.Collection.Clear(list);
    if (json.is_null()) {
      return;
    }

    const JsonArray& array = Expect(json.if_array(), "a list");
    for (std::size_t index = 0; index < array.size(); ++index) {
      place.Enter(index);
      type.Collection.Add(list, [&](void*, void* element) { return Read(type.Element(), element, array[index]); });
      place.Leave();
    }
  }

  void ReadMap(const TypeInfo& type, void* map, const JsonValue& json) {
    type.Collection.Clear(map);
    if (json.is_null()) {
      return;
    }

    for (const auto& member : Expect(json.if_object(), "an object")) {
      place.Enter(std::string_view(member.key()));
      type.Collection.Add(map, [&](void* key, void* element) {
        Read(type.Key(), key, JsonValue(member.key()));
        return Read(type.Element(), element, member.value());
      });
      place.Leave();
    }
  }

  void ReadRecord(const TypeInfo& type, void* record, const JsonValue& json) {
    // A member that is null keeps its default, but a whole document that is null is no record.
    if (json.is_null() && !place.IsRoot()) {
      return;
    }

    for (const auto& member : Expect(json.if_object(), "an object")) {
      const std::string_view name = member.key();
      place.Enter(name);
      if (const FieldInfo* field = type.FindField(name)) {
        Read(field->Type(), field->In(record), member.value());
      } else if (unknown == UnknownMembers::Refuse && name != JsonTypeMarker) {
        Fail(fmt::format("{} has no such member", type.Name()));
      }
      place.Leave();
    }
  }

  template <typename T>
  const T& Expect(const T* found, std::string_view what) const {
    if (!found) {
      Fail(fmt::format("Expected {}", what));
    }
    return *found;
  }

  template <typename T>
  T Expect(const std::optional<T>& found, std::string_view what) const {
    return Expect(found ? &*found : nullptr, what);
  }

  [[noreturn]] void Fail(std::string_view message) const { place.Fail(message, "JsonReader"); }

  UnknownMembers unknown;
  JsonPlace place;
};

}  // namespace

void ReadJson(const TypeInfo& type, void* object, const JsonValue& json, UnknownMembers unknown) {
  JsonReader(unknown).Read(type, object, json);
}

}  // namespace Tavrin
