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
//
// Each value that the parser begins goes to one of three places: the record on top of `records`, which it fills; the
// detour, which walks past it into a tree or over it unread; or nowhere, once reading has stopped.
class DirectReader final : public JsonTextHandler {
 public:
  DirectReader(const TypeInfo& type, void* object, UnknownMembers policy, std::vector<std::string_view>* rootMembers)
      : reader(policy), unknown(policy), rootNames(rootMembers), next{&type, object} {}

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
    if (PassedIntoContainer([](DocumentBuilder& tree) { tree.BeginObject(); })) {
      return;
    }
    const Target target = TakeTarget();
    if (!target.Type) {
      SkipValue();
    } else if (IsFilledByMembers(*target.Type)) {
      records.push_back({target.Type, target.Object});
    } else if (const TypeInfo* element = HeldRecord(*target.Type)) {
      Guarded([&] { records.push_back({element, MakeHeld(target)}); });
    } else {
      StartTree(target).BeginObject();
    }
  }

  void BeginArray() override {
    if (PassedIntoContainer([](DocumentBuilder& tree) { tree.BeginArray(); })) {
      return;
    }
    const Target target = TakeTarget();
    if (!target.Type) {
      SkipValue();
    } else {
      // Most lists that an answer carries are empty: one is read as such without a tree, should it end at once.
      pendingList = target;
    }
  }

  void EndObject(std::size_t members) override {
    if (PassedOutOfContainer([&](DocumentBuilder& tree) { tree.EndObject(members); })) {
      return;
    }
    FinishRecord();
  }

  void EndArray(std::size_t items) override {
    if (pendingList.Type) {
      ReadEmptyList();
      return;
    }
    // Every list that was not read as empty is in the detour.
    PassedOutOfContainer([&](DocumentBuilder& tree) { tree.EndArray(items); });
  }

  void Key(std::string name) override {
    if (PassedValue([&](DocumentBuilder& tree) { tree.Key(std::move(name)); })) {
      return;
    }
    EnterMember(name);
  }

  void Text(std::string text) override {
    if (PassedSingle([&](DocumentBuilder& tree) { tree.Text(std::move(text)); })) {
      return;
    }
    ReadSingle([&](const Target& target) {
      if (IsPlainText(*target.Type)) {
        Detail::As<std::string>(target.Object) = std::move(text);
      } else {
        reader.Read(*target.Type, target.Object, JsonValue(std::string_view(text)));
      }
    });
  }

  void Number(std::string_view digits) override {
    if (PassedSingle([&](DocumentBuilder& tree) { tree.Number(digits); })) {
      return;
    }
    ReadSingle([&](const Target& target) { reader.Read(*target.Type, target.Object, NumberValue(digits)); });
  }

  void Bool(bool value) override {
    if (PassedSingle([&](DocumentBuilder& tree) { tree.Bool(value); })) {
      return;
    }
    ReadSingle([&](const Target& target) { reader.Read(*target.Type, target.Object, JsonValue(value)); });
  }

  void Null() override {
    if (PassedSingle([](DocumentBuilder& tree) { tree.Null(); })) {
      return;
    }
    if (WholeDocumentIsNext()) {
      // A document that is null fills nothing.
      isNull = true;
      next = {};
      return;
    }
    ReadSingle([&](const Target& target) { reader.Read(*target.Type, target.Object, JsonValue(nullptr)); });
  }

  void Word(std::string_view) override {}

 private:
  struct Target {
    // None for a value that is not read.
    const TypeInfo* Type = nullptr;
    void* Object = nullptr;
  };

  // A record being filled member by member.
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

  // A value that is walked past rather than filled: made into its tree for JsonReader, or, when nothing reads it,
  // passed over. It lasts while Depth, the containers of it that are open, is above 0.
  struct Detour {
    // Only for a value that is read.
    std::optional<DocumentBuilder> Tree;
    Target For;
    std::size_t Depth = 0;
  };

  static bool IsFilledByMembers(const TypeInfo& type) { return type.Kind == TypeKind::Record && !type.ReadJson; }

  // A text that goes into its field as it stands, with nothing to check and nothing to call after.
  static bool IsPlainText(const TypeInfo& type) {
    return type.Kind == TypeKind::Text && !type.ReadJson && !type.OnDeserialize;
  }

  // The record that an optional or a pointer of one known class holds, which it makes afresh for the object.
  static const TypeInfo* HeldRecord(const TypeInfo& type) {
    if (type.Kind != TypeKind::Nullable || type.ReadJson || type.Nullable.Adopt || !type.Nullable.Emplace) {
      return nullptr;
    }
    const TypeInfo& element = type.Element();
    return IsFilledByMembers(element) ? &element : nullptr;
  }

  static void* MakeHeld(const Target& holder) {
    holder.Type->Nullable.Reset(holder.Object);
    return holder.Type->Nullable.Emplace(holder.Object);
  }

  // Once a failure or a member named twice has been met, the rest of the text is only parsed.
  bool HasStopped() const { return failure || repeated; }
  bool InDetour() const { return detour.Depth > 0; }
  bool WholeDocumentIsNext() const { return records.empty() && next.Type; }

  // How an event moves the depth of the detour it is passed to.
  enum class Nesting { Same, Deeper, Shallower };

  // Each of the following takes an event that does not reach the records: any after a stop, and those inside the
  // detour, which are added to its tree if it has one. False for an event that is to be read.
  template <typename Forward>
  bool PassedValue(Forward forward, Nesting nesting = Nesting::Same) {
    if (HasStopped()) {
      return true;
    }
    if (!InDetour()) {
      return false;
    }
    AddToTree(forward);
    if (nesting == Nesting::Deeper) {
      ++detour.Depth;
    } else if (nesting == Nesting::Shallower && --detour.Depth == 0) {
      EndDetour();
    }
    return true;
  }

  template <typename Forward>
  bool PassedSingle(Forward forward) {
    ListHasItems();
    return PassedValue(forward);
  }

  template <typename Forward>
  bool PassedIntoContainer(Forward forward) {
    ListHasItems();
    return PassedValue(forward, Nesting::Deeper);
  }

  template <typename Forward>
  bool PassedOutOfContainer(Forward forward) {
    return PassedValue(forward, Nesting::Shallower);
  }

  template <typename Forward>
  void AddToTree(Forward forward) {
    if (detour.Tree) {
      forward(*detour.Tree);
    }
  }

  Target TakeTarget() { return std::exchange(next, {}); }

  // A list whose opening waited holds something after all, and is made into its tree.
  void ListHasItems() {
    if (pendingList.Type) {
      StartTree(std::exchange(pendingList, {})).BeginArray();
    }
  }

  void ReadEmptyList() {
    const Target list = std::exchange(pendingList, {});
    Guarded([&] { reader.Read(*list.Type, list.Object, JsonValue(boost::json::array_kind)); });
    ValueDone();
  }

  DocumentBuilder& StartTree(const Target& target) {
    detour.Tree.emplace();
    detour.For = target;
    detour.Depth = 1;
    return *detour.Tree;
  }

  void SkipValue() {
    detour.For = {};
    detour.Depth = 1;
  }

  void EndDetour() {
    if (detour.Tree) {
      const JsonValue tree = detour.Tree->Release();
      detour.Tree.reset();
      Guarded([&] { reader.Read(*detour.For.Type, detour.For.Object, tree); });
    }
    ValueDone();
  }

  // A member's name: the value after it fills that field of the record, or is not read.
  void EnterMember(std::string_view name) {
    Frame& record = records.back();
    const FieldInfo* field = record.Type->FindField(name);
    if (!field) {
      RefuseUnknownMember(record, name);
      next = {};
      return;
    }
    // A member named twice is read from the tree, which keeps the last of them.
    if (record.Saw(static_cast<std::size_t>(field - record.Type->Fields.data()))) {
      repeated = true;
      return;
    }
    if (rootNames && records.size() == 1) {
      rootNames->push_back(field->Name);
    }
    reader.Place().Enter(field->Name);
    record.Entered = true;
    next = {&field->Type(), field->In(record.Object)};
  }

  void RefuseUnknownMember(const Frame& record, std::string_view name) {
    if (unknown == UnknownMembers::Refuse && name != JsonTypeMarker) {
      Guarded([&] {
        reader.Place().Enter(name);
        reader.Place().Fail(fmt::format("{} has no such member", record.Type->Name()), "JsonReader");
      });
    }
  }

  void FinishRecord() {
    const Frame record = std::move(records.back());
    records.pop_back();
    if (record.Type->OnDeserialize) {
      Guarded([&] { record.Type->OnDeserialize(record.Object); });
    }
    ValueDone();
  }

  template <typename Read>
  void ReadSingle(Read read) {
    const Target target = TakeTarget();
    if (target.Type) {
      Guarded([&] { read(target); });
    }
    ValueDone();
  }

  // A member's value has been read, or passed over: the place leaves its name.
  void ValueDone() {
    if (!records.empty() && std::exchange(records.back().Entered, false)) {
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
  // Where the names of the document's own members are told, if anywhere.
  std::vector<std::string_view>* rootNames;

  // What the next value fills: the whole document at first, then the field that a member's name chose.
  Target next;
  // A list that has opened and waits to see whether it ends at once.
  Target pendingList;
  // The records being filled, the innermost last.
  boost::container::small_vector<Frame, 8> records;
  Detour detour;

  // The first failure, which stops the reading.
  std::exception_ptr failure;
  // A member named twice, which stops it too: the caller reads such a text from its tree.
  bool repeated = false;
  // The whole document was null.
  bool isNull = false;
};

}  // namespace

void ReadJson(const TypeInfo& type, void* object, const JsonValue& json, UnknownMembers unknown) {
  JsonReader(unknown).Read(type, object, json);
}

JsonDocument ReadJsonText(const TypeInfo& type, void* object, std::string_view text, UnknownMembers unknown,
                          std::vector<std::string_view>* rootMembers) {
  DirectReader reader(type, object, unknown, rootMembers);
  ParseJsonDocument(text, reader);
  return reader.Finish();
}

}  // namespace Tavrin
