#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <fmt/format.h>

#include "base/json/document_builder.h"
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

  // Where the reader stands, for one that walks the text itself and hands this reader each value.
  JsonPlace& Place() { return place; }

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

// Reads a document as the parser walks it. A record, and a record that an optional or a plain pointer holds, is filled
// member by member; every other value, a list, a map or a record that chooses its own form or its class, is made into
// its small tree and handed to JsonReader, as is every single value, so that each is read and refused as ReadJson
// would. The first failure is kept, and the text read on to its end, so that a text that does not parse is refused as
// malformed wherever its first unreadable value stood.
class DirectReader final : public JsonTextHandler {
 public:
  DirectReader(const TypeInfo& type, void* object, UnknownMembers policy, std::vector<std::string_view>* rootMembers)
      : reader(policy), unknown(policy), named(rootMembers), next{&type, object} {}

  JsonDocument Finish() {
    if (repeated) {
      return JsonDocument::Repeated;
    }
    if (failure) {
      std::rethrow_exception(failure);
    }
    return isNull ? JsonDocument::Null : JsonDocument::Read;
  }

  void BeginObject() override {
    OpenArray();
    if (Nested([&] { capture->BeginObject(); })) {
      return;
    }
    const Target target = TakeTarget();
    if (!target.Type) {
      skipped = 1;
    } else if (IsFilledByMembers(*target.Type)) {
      frames.push_back({target.Type, target.Object});
    } else if (const TypeInfo* element = HeldRecord(*target.Type)) {
      Guarded([&] {
        target.Type->Nullable.Reset(target.Object);
        frames.push_back({element, target.Type->Nullable.Emplace(target.Object)});
      });
    } else {
      StartCapture(target);
      capture->BeginObject();
    }
  }

  void BeginArray() override {
    OpenArray();
    if (Nested([&] { capture->BeginArray(); })) {
      return;
    }
    const Target target = TakeTarget();
    if (!target.Type) {
      skipped = 1;
    } else {
      // Most lists that an answer carries are empty: one is read as such without a tree, should it end at once.
      opening = target;
    }
  }

  void EndObject(std::size_t members) override {
    if (Ended([&] { capture->EndObject(members); })) {
      return;
    }
    const Frame frame = frames.back();
    frames.pop_back();
    if (frame.Type->OnDeserialize) {
      Guarded([&] { frame.Type->OnDeserialize(frame.Object); });
    }
    ValueDone();
  }

  void EndArray(std::size_t items) override {
    if (opening.Type) {
      const Target empty = std::exchange(opening, {});
      Guarded([&] { reader.Read(*empty.Type, empty.Object, JsonValue(boost::json::array_kind)); });
      ValueDone();
      return;
    }
    Ended([&] { capture->EndArray(items); });
  }

  void Key(std::string name) override {
    if (failure || repeated || skipped > 0) {
      return;
    }
    if (capture) {
      return capture->Key(std::move(name));
    }
    Frame& frame = frames.back();
    const FieldInfo* field = frame.Type->FindField(name);
    if (!field) {
      if (unknown == UnknownMembers::Refuse && name != JsonTypeMarker) {
        Guarded([&] {
          reader.Place().Enter(std::string_view(name));
          reader.Place().Fail(fmt::format("{} has no such member", frame.Type->Name()), "JsonReader");
        });
      }
      next = {};
      return;
    }
    // A member named twice is read from the tree, which keeps the last of them.
    if (frame.Saw(static_cast<std::size_t>(field - frame.Type->Fields.data()))) {
      repeated = true;
      return;
    }
    if (named && frames.size() == 1) {
      named->push_back(field->Name);
    }
    reader.Place().Enter(field->Name);
    frame.Entered = true;
    next = {&field->Type(), field->In(frame.Object)};
  }

  void Text(std::string text) override {
    OpenArray();
    Single([&] { capture->Text(std::move(text)); },
           [&](const Target& target) {
             if (target.Type->Kind == TypeKind::Text && !target.Type->ReadJson && !target.Type->OnDeserialize) {
               Detail::As<std::string>(target.Object) = std::move(text);
             } else {
               reader.Read(*target.Type, target.Object, JsonValue(std::string_view(text)));
             }
           });
  }

  void Number(std::string_view digits) override {
    OpenArray();
    Single([&] { capture->Number(digits); },
           [&](const Target& target) { reader.Read(*target.Type, target.Object, NumberValue(digits)); });
  }

  void Bool(bool value) override {
    OpenArray();
    Single([&] { capture->Bool(value); },
           [&](const Target& target) { reader.Read(*target.Type, target.Object, JsonValue(value)); });
  }

  void Null() override {
    OpenArray();
    if (!failure && !capture && frames.empty() && next.Type) {
      // A document that is null fills nothing.
      isNull = true;
      next = {};
      return;
    }
    Single([&] { capture->Null(); },
           [&](const Target& target) { reader.Read(*target.Type, target.Object, JsonValue(nullptr)); });
  }

  void Word(std::string_view) override {}

 private:
  struct Target {
    // None for a value that is not read.
    const TypeInfo* Type = nullptr;
    void* Object = nullptr;
  };

  struct Frame {
    const TypeInfo* Type = nullptr;
    void* Object = nullptr;
    // The fields named so far: the first 64 by their bits, any after them in a list.
    std::uint64_t Seen = 0;
    std::vector<bool> SeenAfter;
    // Whether the place names the member being read.
    bool Entered = false;

    // Whether the field was named before this time.
    bool Saw(std::size_t field) {
      constexpr std::size_t Bits = 64;
      if (field < Bits) {
        return (std::exchange(Seen, Seen | (std::uint64_t{1} << field)) >> field & 1) != 0;
      }
      if (SeenAfter.size() <= field - Bits) {
        SeenAfter.resize(field - Bits + 1);
      }
      const bool before = SeenAfter[field - Bits];
      SeenAfter[field - Bits] = true;
      return before;
    }
  };

  static bool IsFilledByMembers(const TypeInfo& type) { return type.Kind == TypeKind::Record && !type.ReadJson; }

  // The record that an optional or a pointer of one known class holds, which it makes afresh for the object.
  static const TypeInfo* HeldRecord(const TypeInfo& type) {
    if (type.Kind != TypeKind::Nullable || type.ReadJson || type.Nullable.Adopt || !type.Nullable.Emplace) {
      return nullptr;
    }
    const TypeInfo& element = type.Element();
    return IsFilledByMembers(element) ? &element : nullptr;
  }

  // A container that opens after a failure, or inside a value that is made into a tree or not read; false for one
  // that is to be read.
  template <typename Forward>
  bool Nested(Forward forward) {
    if (failure || repeated) {
      return true;
    }
    if (capture) {
      forward();
      ++depth;
      return true;
    }
    if (skipped > 0) {
      ++skipped;
      return true;
    }
    return false;
  }

  Target TakeTarget() { return std::exchange(next, {}); }

  // A list that holds something after all is made into its tree.
  void OpenArray() {
    if (opening.Type) {
      StartCapture(std::exchange(opening, {}));
      capture->BeginArray();
    }
  }

  void StartCapture(const Target& target) {
    capture.emplace();
    captured = target;
    depth = 1;
  }

  // The end of a container that is made into a tree or skipped; false for the end of a record filled by members.
  template <typename Forward>
  bool Ended(Forward forward) {
    if (failure || repeated) {
      return true;
    }
    if (capture) {
      forward();
      if (--depth == 0) {
        const JsonValue tree = capture->Release();
        capture.reset();
        Guarded([&] { reader.Read(*captured.Type, captured.Object, tree); });
        ValueDone();
      }
      return true;
    }
    if (skipped > 0) {
      if (--skipped == 0) {
        ValueDone();
      }
      return true;
    }
    return false;
  }

  template <typename Forward, typename Read>
  void Single(Forward forward, Read read) {
    if (failure || repeated || skipped > 0) {
      return;
    }
    if (capture) {
      return forward();
    }
    const Target target = TakeTarget();
    if (target.Type) {
      Guarded([&] { read(target); });
    }
    ValueDone();
  }

  void ValueDone() {
    if (!frames.empty() && std::exchange(frames.back().Entered, false)) {
      reader.Place().Leave();
    }
  }

  template <typename Step>
  void Guarded(Step step) {
    try {
      step();
    } catch (...) {
      failure = std::current_exception();
    }
  }

  JsonReader reader;
  UnknownMembers unknown;
  std::vector<std::string_view>* named;
  Target next;
  // A list's opening, which waits to see whether the list is empty.
  Target opening;
  boost::container::small_vector<Frame, 8> frames;
  std::optional<DocumentBuilder> capture;
  Target captured;
  std::size_t depth = 0;
  std::size_t skipped = 0;
  std::exception_ptr failure;
  bool repeated = false;
  bool isNull = false;
};

}  // namespace

void ReadJson(const TypeInfo& type, void* object, const JsonValue& json, UnknownMembers unknown) {
  JsonReader(unknown).Read(type, object, json);
}

JsonDocument ReadJsonText(const TypeInfo& type, void* object, std::string_view text, UnknownMembers unknown,
                          std::vector<std::string_view>* rootMembers) {
  text = DocumentText(text);
  DirectReader reader(type, object, unknown, rootMembers);
  try {
    ParseJsonText(text, JsonDialect::Strict, reader);
  } catch (const JsonSyntaxError& error) {
    throw MalformedJson(text, error);
  }
  return reader.Finish();
}

}  // namespace Tavrin
