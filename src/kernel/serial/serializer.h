// The library's own compact JSON, in which its records, containers and dumps print themselves. A type takes part in
// one of two ways: a described record (BOOST_DESCRIBE_STRUCT) is written field by field through its one field table,
// and an ISerializable names its members by hand in OnSerialization, which serves both directions: the serializer
// writes each member or reads it back, depending on its mode. A reader meets the members in the order the writer
// wrote them.
//
// The text forms: no whitespace; texts escaped per UTF-16 unit; enumerations as numbers, or "~Name" when asked; dates
// as "yyyy-MM-ddTHH:mm:ss.fff" and spans as "[-][dd.]hh:mm[:ss[.fff]]", both shortened as their precision allows, and
// "null" in quotes when they are unset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/describe/enum_to_string.hpp>

#include "base/date_time.h"
#include "base/types/type_info.h"
#include "kernel/registry/instance_locator.h"
#include "kernel/text/text_utilities.h"

namespace Tavrin {

class Serializer;

// A type that reads and writes itself member by member.
class ISerializable {
 public:
  virtual ~ISerializable() = default;

  virtual void OnSerialization(Serializer& s) = 0;
};

class IConvertorRegister;

struct SerializationOptions {
  bool IncludeNulls = false;
  bool EnumAsString = false;
  // Writes and reads the members of a value whose type is neither an ISerializable nor one a field can hold, by the
  // value's exact type. The shipped game registers none.
  std::unordered_map<std::type_index, std::shared_ptr<IConvertorRegister>> Convertors;

  // The options with both flags off.
  static const SerializationOptions& Default();

  // Null when none is registered for exactly this type.
  IConvertorRegister* TryGetConvertor(const std::type_info& type) const;
};

// Writes the members of a value of a type the serializer does not know, or in read mode fills it; the writer and the
// reader put the braces around it.
class IConvertorRegister {
 public:
  virtual ~IConvertorRegister() = default;

  virtual void Serialize(Serializer& s, void* value) = 0;
};

// The writer's and the reader's failures. Data names the type, the method, the member and where the text stopped.
class SerializationException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  std::vector<std::pair<std::string, std::string>> Data;

  // Null when there is no such entry.
  const std::string* Find(std::string_view key) const;
};

// Texts longer than this are refused before they are read, and values may nest no deeper than JsonMaximumDepth.
inline constexpr std::size_t MaximumJsonTextLength = 64 * 1024 * 1024;

namespace Detail {

class JsonNode;
class JsonTextWriter;

template <typename T>
constexpr bool IsSerializableObject = std::is_base_of_v<ISerializable, T>;

template <typename T>
struct SerializablePointer : std::false_type {};
template <typename T>
struct SerializablePointer<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<ISerializable, T>> {};

}  // namespace Detail

// One run at a time; Dispose readies it for another, and hands the writer's buffer back to its pool.
class Serializer final : public IDisposable {
 public:
  Serializer();
  ~Serializer() override;
  Serializer(const Serializer&) = delete;
  Serializer& operator=(const Serializer&) = delete;

  // The JSON text of a value: an ISerializable, a described record, or anything a field can hold. An absent value
  // gives the empty text unless nulls are included.
  template <typename T>
  std::string Serialize(const T& value, int version = 0, const SerializationOptions& options = {}) {
    Begin(version, options);
    if constexpr (Detail::IsSerializableObject<T>) {
      WriteObject(const_cast<T&>(value));
    } else if constexpr (Detail::SerializablePointer<T>::value) {
      WriteRoot(value.get());
    } else {
      WriteRoot(TypeOf<T>(), &value);
    }
    return Finish();
  }

  // Fills an object from text that the writer made. Members must come in the order OnSerialization asks for them;
  // absent ones take their defaults. Throws SerializationException for malformed or over-deep text.
  void Deserialize(std::string_view text, ISerializable& target, int version = 0, SerializationOptions options = {});

  int Version() const { return version; }
  const SerializationOptions& Options() const { return options; }
  bool IsWriting() const { return writer != nullptr; }

  // Back to no options, version 0 and read mode; the writer of the last run is let go.
  void Dispose() override;

  // The member operations. Each either writes the member or reads it back into the reference, falling back on the
  // default callback when given, else on the type's own fallback.
  void String(std::string_view name, std::optional<std::string>& value,
              const std::function<std::optional<std::string>()>& defaultValue = {});
  void Int32(std::string_view name, std::int32_t& value, const std::function<std::int32_t()>& defaultValue = {});
  void Boolean(std::string_view name, bool& value, const std::function<bool()>& defaultValue = {});
  void TimeSpan(std::string_view name, Tavrin::TimeSpan& value, TimePrecision precision = TimePrecision::Auto,
                const std::function<Tavrin::TimeSpan()>& defaultValue = {});

  // Written as its number, or "~Name" with EnumAsString; the fallback is the first value the enumeration declares.
  template <typename E>
    requires std::is_enum_v<E>
  void Enum(std::string_view name, E& value, const std::function<E()>& defaultValue = {}) {
    const auto number = static_cast<std::int64_t>(value);
    if (IsWriting()) {
      WriteEnum(name, number, boost::describe::enum_to_string(value, nullptr));
      return;
    }
    if (const auto read = ReadEnum(name, TypeOf<E>())) {
      value = static_cast<E>(*read);
    } else if (defaultValue) {
      value = defaultValue();
    } else {
      value = FirstDeclared<E>();
    }
  }

  // Any value: a record, a list, a map, an optional, a number, a text. Omitted when absent unless nulls are included.
  template <typename T>
  void Value(std::string_view name, T& value, const std::function<T()>& defaultValue = {}) {
    if constexpr (Detail::IsSerializableObject<T> || Detail::SerializablePointer<T>::value) {
      Entity(name, value, defaultValue);
    } else if (IsWriting()) {
      WriteMember(name, TypeOf<T>(), &value);
    } else if (!ReadMember(name, TypeOf<T>(), &value)) {
      // A plain value takes its zero; only what can be absent asks the callback.
      if (IsNullable(TypeOf<T>()) && defaultValue) {
        value = defaultValue();
      } else {
        value = T();
      }
    }
  }

  // An ISerializable held by value or by shared_ptr; a missing one is made with its empty constructor when read.
  template <typename T>
  void Entity(std::string_view name, T& value, const std::function<T()>& defaultValue = {}) {
    if constexpr (Detail::SerializablePointer<T>::value) {
      if (IsWriting()) {
        WriteEntity(name, value.get());
        return;
      }
      auto read = std::make_shared<typename T::element_type>();
      if (ReadEntity(name, *read)) {
        value = std::move(read);
      } else {
        value = defaultValue ? defaultValue() : nullptr;
      }
    } else {
      if (IsWriting()) {
        WriteEntity(name, &value);
      } else if (!ReadEntity(name, value) && defaultValue) {
        value = defaultValue();
      }
    }
  }

 private:
  template <typename E>
  static E FirstDeclared() {
    const auto& enumerators = TypeOf<E>().Enumerators;
    return enumerators.empty() ? E() : static_cast<E>(enumerators.front().Value);
  }

  static bool IsNullable(const TypeInfo& type);

  void Begin(int version, const SerializationOptions& options);
  std::string Finish();
  void WriteObject(ISerializable& value);
  void WriteRoot(ISerializable* value);
  void WriteRoot(const TypeInfo& type, const void* value);
  void WriteEnum(std::string_view name, std::int64_t number, const char* declaredName);
  void WriteMember(std::string_view name, const TypeInfo& type, const void* value);
  void WriteEntity(std::string_view name, ISerializable* value);
  std::optional<std::int64_t> ReadEnum(std::string_view name, const TypeInfo& type);
  bool ReadMember(std::string_view name, const TypeInfo& type, void* value);
  bool ReadEntity(std::string_view name, ISerializable& value);
  const Detail::JsonNode* TakeMember(std::string_view name);
  void ReadObject(const Detail::JsonNode& node, ISerializable& target);

  int version = 0;
  SerializationOptions options;
  std::unique_ptr<Detail::JsonTextWriter> writer;
  // The members of the object being read, and the next one to match.
  struct ReadFrame;
  std::vector<ReadFrame> frames;
};

// The JSON text of an ISerializable or of any value, through a fresh serializer. Nested, beside the record JSON of
// base/json/json.h.
namespace Serialization {

template <typename T>
std::string ToJson(const T& value, int version, const SerializationOptions& options) {
  Serializer serializer;
  try {
    auto text = serializer.Serialize(value, version, options);
    serializer.Dispose();
    return text;
  } catch (...) {
    serializer.Dispose();
    throw;
  }
}

}  // namespace Serialization

// The entry point that takes its serializer from the registry, so that serializers and their buffers are reused.
// Before the registry is published it works with a serializer of its own.
class JsonSerializer {
 public:
  // Its own options, both flags off; another instance than SerializationOptions::Default.
  static const SerializationOptions& Options();

  template <typename T>
  std::string Serialize(const T& value, int version = 0) const {
    return Serialize(value, version, Options());
  }

  template <typename T>
  std::string Serialize(const T& value, int version, const SerializationOptions& options) const {
    const auto serializer = Take();
    try {
      auto text = serializer->Serialize(value, version, options);
      serializer->Dispose();
      return text;
    } catch (...) {
      serializer->Dispose();
      throw;
    }
  }

 private:
  static std::shared_ptr<Serializer> Take();
};

namespace Serialization {

// With the entry point's options.
template <typename T>
std::string ToJson(const T& value, int version = 0) {
  return ToJson(value, version, JsonSerializer::Options());
}

}  // namespace Serialization

// A text in quotes with the library's escapes, as members and values are written.
std::string QuoteJsonText(std::string_view text);

}  // namespace Tavrin
