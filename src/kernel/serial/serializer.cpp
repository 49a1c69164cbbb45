/*
 * Carries objects to and from JSON text, with the same member calls serving both directions. For
 * writing, Begin makes the writer, the root and member calls fill it, and Finish takes the text
 * and drops it. For reading, Deserialize parses the text into a tree and ReadObject runs the
 * target's OnSerialization, whose member calls fetch their nodes through TakeMember. A stack of
 * frames keeps the place in the nested objects being read. Reading goes by order: members must be
 * asked for as the text holds them, or ReadObject throws.
 */
#include "kernel/serial/serializer.h"

#include <algorithm>

#include <boost/json.hpp>
#include <fmt/format.h>

#include "base/json/json.h"
#include "base/strings.h"
#include "kernel/collections/custom_collections.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/registry/type_names.h"
#include "kernel/serial/json_text.h"

namespace Tavrin {

namespace {

using Detail::As;

}  // namespace

const SerializationOptions& SerializationOptions::Default() {
  static const SerializationOptions options;
  return options;
}

IConvertorRegister* SerializationOptions::TryGetConvertor(const std::type_info& type) const {
  const auto found = Convertors.find(std::type_index(type));
  return found == Convertors.end() ? nullptr : found->second.get();
}

const SerializationOptions& JsonSerializer::Options() {
  static const SerializationOptions options;
  return options;
}

std::shared_ptr<Serializer> JsonSerializer::Take() {
  if (auto registered = InstanceProvider::TryGet<Serializer>()) {
    return registered;
  }
  return std::make_shared<Serializer>();
}

// Gives the first entry when a key occurs twice. The pointer leads into Data and holds only until
// Data changes.
const std::string* SerializationException::Find(std::string_view key) const {
  const auto found = std::ranges::find(Data, key, &std::pair<std::string, std::string>::first);
  return found == Data.end() ? nullptr : &found->second;
}

// The place reached in one object being read: Next is the index of its first member not yet taken.
// Object points into the tree that Deserialize holds.
struct Serializer::ReadFrame {
  const Detail::JsonNode* Object;
  std::size_t Next = 0;
};

Serializer::Serializer() = default;
Serializer::~Serializer() = default;

bool Serializer::IsNullable(const TypeInfo& type) {
  return type.Kind == TypeKind::Nullable;
}

void Serializer::Dispose() {
  options = {};
  version = 0;
  frames.clear();
  writer.reset();
}

void Serializer::Begin(int runVersion, const SerializationOptions& runOptions) {
  version = runVersion;
  options = runOptions;
  frames.clear();
  writer = std::make_unique<Detail::JsonTextWriter>(*this);
}

// Needs a Begin before it and no failed root write since, because such a failure has already
// dropped the writer and its half-written text.
std::string Serializer::Finish() {
  std::string text = writer->Take();
  writer.reset();
  return text;
}

void Serializer::WriteObject(ISerializable& value) {
  try {
    writer->Object(&value);
  } catch (...) {
    writer.reset();
    throw;
  }
}

void Serializer::WriteRoot(ISerializable* value) {
  if (value != nullptr || options.IncludeNulls) {
    WriteObject(*value);
  }
}

void Serializer::WriteRoot(const TypeInfo& type, const void* value) {
  try {
    if (!(type.Kind == TypeKind::Nullable && type.Nullable.Get(value) == nullptr) || options.IncludeNulls) {
      writer->Value(type, value);
    }
  } catch (...) {
    writer.reset();
    throw;
  }
}

// On reading, a missing member and a null both give the default. The kind is otherwise not
// checked, so an unquoted 12 is read as the text 12.
void Serializer::String(std::string_view name, std::optional<std::string>& value,
                        const std::function<std::optional<std::string>()>& defaultValue) {
  if (IsWriting()) {
    if (value || options.IncludeNulls) {
      writer->Property(name);
      writer->Raw(value ? QuoteJsonText(*value) : "null");
    }
    return;
  }
  const auto* node = TakeMember(name);
  if (node != nullptr && node->Kind != Detail::JsonNode::Kinds::Null) {
    value = node->Text;
  } else {
    value = defaultValue ? defaultValue() : std::nullopt;
  }
}

void Serializer::Int32(std::string_view name, std::int32_t& value, const std::function<std::int32_t()>& defaultValue) {
  if (IsWriting()) {
    writer->Property(name);
    writer->Raw(std::to_string(value));
    return;
  }
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind == Detail::JsonNode::Kinds::Null) {
    value = defaultValue ? defaultValue() : 0;
    return;
  }
  const auto number = ParseNumber<std::int32_t>(node->Text);
  // The kind is tested as well, so a quoted "5" is refused although its text is a number;
  // 2147483648 is refused because it does not fit.
  if (node->Kind != Detail::JsonNode::Kinds::Number || !number) {
    throw std::invalid_argument("'" + node->Text + "' is no 32-bit number");
  }
  value = *number;
}

void Serializer::Boolean(std::string_view name, bool& value, const std::function<bool()>& defaultValue) {
  if (IsWriting()) {
    writer->Property(name);
    writer->Raw(value ? "true" : "false");
    return;
  }
  const auto* node = TakeMember(name);
  // Any other kind, such as the number 1, gives the default and throws nothing, but the member is
  // taken all the same.
  if (node != nullptr && node->Kind == Detail::JsonNode::Kinds::Bool) {
    value = node->Flag;
  } else {
    value = defaultValue ? defaultValue() : false;
  }
}

void Serializer::TimeSpan(std::string_view name, Tavrin::TimeSpan& value, TimePrecision precision,
                          const std::function<Tavrin::TimeSpan()>& defaultValue) {
  if (IsWriting()) {
    if (value != Tavrin::TimeSpan::Zero() || options.IncludeNulls) {
      writer->Property(name);
      writer->TimeSpanText(value, precision);
    }
    return;
  }
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind != Detail::JsonNode::Kinds::Text) {
    value = defaultValue ? defaultValue() : Tavrin::TimeSpan::Zero();
    return;
  }
  // The writer leaves out the seconds at the coarser precisions.
  std::string text = node->Text;
  // 12:30 has one colon and becomes 12:30:00 before it is parsed. Text that still does not parse
  // gives zero and not defaultValue.
  if (std::ranges::count(text, ':') == 1) {
    text += ":00";
  }
  value = Tavrin::TimeSpan::Parse(text).value_or(Tavrin::TimeSpan::Zero());
}

void Serializer::WriteEnum(std::string_view name, std::int64_t number, const char* declaredName) {
  if (number == 0 && !options.IncludeNulls) {
    return;
  }
  writer->Property(name);
  if (options.EnumAsString) {
    // A value 7 without a declared name is written as "~7", which ReadEnum resolves by its number.
    writer->Raw(QuoteJsonText("~" + (declaredName != nullptr ? std::string(declaredName) : std::to_string(number))));
  } else {
    writer->Raw(std::to_string(number));
  }
}

std::optional<std::int64_t> Serializer::ReadEnum(std::string_view name, const TypeInfo& type) {
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind == Detail::JsonNode::Kinds::Null) {
    return std::nullopt;
  }
  if (options.EnumAsString) {
    // With the mark stripped, names are tried before numbers: ~red finds an enumerator Red, and ~7
    // falls through to the number 7.
    const std::string text = ReplaceAll(node->Text, "~", "");
    for (const Enumerator& enumerator : type.Enumerators) {
      if (EqualsIgnoringCase(enumerator.Name, text)) {
        return enumerator.Value;
      }
    }
    if (const auto number = ParseNumber<std::int64_t>(text)) {
      return number;
    }
    throw std::invalid_argument("'" + text + "' names no value of " + type.Name());
  }
  const auto number = ParseNumber<std::int32_t>(node->Text);
  if (!number) {
    throw std::invalid_argument("'" + node->Text + "' is no 32-bit number");
  }
  return *number;
}

void Serializer::WriteMember(std::string_view name, const TypeInfo& type, const void* value) {
  // This must come before Property, or an omitted value would leave its name alone in the text.
  if (writer->IsOmitted(type, value)) {
    return;
  }
  writer->Property(name);
  writer->Value(type, value);
}

// False means that nothing was read and value is untouched. The order of the cases matters:
// CustomValue is settled before convertors are looked up, while a convertor registered for a list
// or table type wins over the built-in handling.
bool Serializer::ReadMember(std::string_view name, const TypeInfo& type, void* value) {
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind == Detail::JsonNode::Kinds::Null) {
    return false;
  }
  if (type.Is<CustomValue>()) {
    As<CustomValue>(value) = Detail::ToCustomValue(*node);
    return true;
  }
  if (auto* convertor = type.Identity ? options.TryGetConvertor(*type.Identity) : nullptr) {
    if (node->Kind != Detail::JsonNode::Kinds::Object) {
      return false;
    }
    // The convertor's member calls read from this frame. Members it does not ask for are passed
    // over without an error, unlike in ReadObject.
    frames.push_back({node});
    convertor->Serialize(*this, value);
    frames.pop_back();
    return true;
  }
  if (type.Is<CustomList>() || type.Is<CustomTable>()) {
    auto read = Detail::ToCustomValue(*node);
    if (type.Is<CustomList>()) {
      const auto* list = std::get_if<std::shared_ptr<CustomList>>(&read);
      if (list == nullptr) {
        throw std::invalid_argument("The member " + std::string(name) + " is no list");
      }
      As<CustomList>(value) = **list;
    } else {
      const auto* table = std::get_if<std::shared_ptr<CustomTable>>(&read);
      if (table == nullptr) {
        throw std::invalid_argument("The member " + std::string(name) + " is no table");
      }
      As<CustomTable>(value) = **table;
    }
    return true;
  }
  ReadJson(type, value, Detail::ToJsonValue(*node));
  return true;
}

void Serializer::WriteEntity(std::string_view name, ISerializable* value) {
  if (value == nullptr && !options.IncludeNulls) {
    return;
  }
  writer->Property(name);
  writer->Object(value);
}

bool Serializer::ReadEntity(std::string_view name, ISerializable& value) {
  const auto* node = TakeMember(name);
  // The member counts as taken even when it is no object and false is returned.
  if (node == nullptr || node->Kind != Detail::JsonNode::Kinds::Object) {
    return false;
  }
  ReadObject(*node, value);
  return true;
}

const Detail::JsonNode* Serializer::TakeMember(std::string_view name) {
  if (frames.empty()) {
    throw std::logic_error("The serializer is neither writing nor reading");
  }
  auto& frame = frames.back();
  // Only the next member is looked at, and a mismatch does not move on. With members a and c,
  // asking for a, b and c gives a, null and c. With c before a, asking for a and then c leaves a
  // untaken, which ReadObject reports.
  if (frame.Next >= frame.Object->Names.size() || !EqualsIgnoringCase(frame.Object->Names[frame.Next], name)) {
    return nullptr;
  }
  // The pointer leads into the tree and not into frames, so it stays valid when nested reads make
  // frames grow.
  return &frame.Object->Members[frame.Next++];
}

void Serializer::ReadObject(const Detail::JsonNode& node, ISerializable& target) {
  frames.push_back({&node});
  target.OnSerialization(*this);
  // Fetched only after the call, as nested reads may have moved the stack's storage.
  const ReadFrame frame = frames.back();
  frames.pop_back();
  if (frame.Next < node.Names.size()) {
    auto error = SerializationException("Not found property '" + node.Names[frame.Next] +
                                        "': the members come in another order than they are read.");
    error.Data = {
        {"METHOD", "ParseProperty"}, {"PROPERTY", node.Names[frame.Next]}, {"VERSION", std::to_string(version)}};
    throw error;
  }
}

void Serializer::Deserialize(std::string_view text, ISerializable& target, int readVersion,
                             SerializationOptions readOptions) {
  version = readVersion;
  options = readOptions;
  // Ends a write still under way; clearing frames then removes what a read cut short by an
  // exception left behind.
  writer.reset();
  frames.clear();
  const Detail::JsonNode root = Detail::ReadJsonDocument(text, readVersion, FullTypeName(typeid(target)));
  // A document that is just null leaves the target as it was.
  if (root.Kind == Detail::JsonNode::Kinds::Null) {
    return;
  }
  if (root.Kind != Detail::JsonNode::Kinds::Object) {
    throw SerializationException("Unaccepted character, required is '{'.");
  }
  ReadObject(root, target);
}

}  // namespace Tavrin
