// The library's binary form of stored values, offered as standard Base64 text. A value is first taken apart into a
// tree of tagged values (null, truth values, integers of 8 to 64 bits, fractions, texts, lists, ordered maps and
// objects with their type name and named members), which happens on the caller's thread, and the tree is then
// written to bytes, which may happen on another thread.
//
// Bytes: the magic "OBN", one byte of format version, then one tagged value. Reading checks every count and length
// against the bytes left, bounds the nesting, and refuses an unknown tag, version or type. A later format takes the
// next version and keeps reading the earlier ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/type_info.h"

namespace Ombrel {

// Stored data that cannot be read, or a value that has no binary form.
class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class BinaryTag : std::uint8_t {
  Null = 0,
  False = 1,
  True = 2,
  Int8 = 3,
  Int16 = 4,
  Int32 = 5,
  Int64 = 6,
  UInt8 = 7,
  UInt16 = 8,
  UInt32 = 9,
  UInt64 = 10,
  Float = 11,
  Double = 12,
  Text = 13,
  List = 14,
  Map = 15,
  Object = 16,
};

// One tagged value. Integers keep their bits in `Integer` (unsigned ones as their pattern), fractions in `Number`;
// a text or an object's type name is in `Text`; a list's elements, a map's keys and values in turn, or an object's
// member values are in `Items`, and an object's member names in `Names`.
struct BinaryValue {
  BinaryTag Tag = BinaryTag::Null;
  std::int64_t Integer = 0;
  double Number = 0;
  std::string Text;
  std::vector<BinaryValue> Items;
  std::vector<std::string> Names;

  static BinaryValue Bool(bool value) { return {.Tag = value ? BinaryTag::True : BinaryTag::False}; }
  static BinaryValue OfText(std::string text) { return {.Tag = BinaryTag::Text, .Text = std::move(text)}; }
  static BinaryValue OfInteger(BinaryTag tag, std::int64_t value) { return {.Tag = tag, .Integer = value}; }
  static BinaryValue Object(std::string typeName) { return {.Tag = BinaryTag::Object, .Text = std::move(typeName)}; }

  bool IsInteger() const { return Tag >= BinaryTag::Int8 && Tag <= BinaryTag::UInt64; }
  bool IsUnsigned() const { return Tag >= BinaryTag::UInt8 && Tag <= BinaryTag::UInt64; }

  void AddMember(std::string name, BinaryValue value);
  // Null when the object has no such member.
  const BinaryValue* Member(std::string_view name) const;

  friend bool operator==(const BinaryValue&, const BinaryValue&) = default;
};

class BinarySerializer {
 public:
  static constexpr std::string_view Magic = "OBN";
  static constexpr std::uint8_t FormatVersion = 1;
  static constexpr int MaximumDepth = 64;

  // A described value as a tree, and back. Throws SerializationError for what has no binary form, and, when
  // reading, for a tree that does not fit the type.
  static BinaryValue ToTree(const Tavrin::TypeInfo& type, const void* value);
  static void FromTree(const Tavrin::TypeInfo& type, void* value, const BinaryValue& tree);

  // The name under which a record type is written: its registered name, else its class name.
  static std::string TypeNameOf(const std::type_info& type);

  static std::string Encode(const BinaryValue& tree);
  // Throws SerializationError.
  static BinaryValue Decode(std::string_view bytes);

  template <typename T>
  static std::string Serialize(const T& value) {
    return Encode(ToTree(Tavrin::TypeOf<T>(), &value));
  }
  template <typename T>
  static std::string SerializeToString(const T& value) {
    return ToText(Serialize(value));
  }
  // The default of T, with the reason reported through the exception policy, for an empty text; throws
  // SerializationError for one that cannot be read.
  template <typename T>
  static T Deserialize(std::string_view text) {
    T value{};
    if (text.empty()) {
      ReportEmptyInput();
      return value;
    }
    FromTree(Tavrin::TypeOf<T>(), &value, Decode(FromText(text)));
    return value;
  }

  static std::string ToText(std::string_view bytes);
  // Throws SerializationError for text that is not standard Base64.
  static std::string FromText(std::string_view text);

  // The tree is taken already, on the caller's thread; the bytes are written on a thread of their own, and the
  // Base64 text, or the reason it failed, reaches `done` on the main thread.
  using TextCallback = std::function<void(std::optional<std::string> text, std::string error)>;
  static void SerializeTreeToStringAsync(BinaryValue tree, TextCallback done);
  // Waits until every writing thread has ended; what they queued then waits for the main thread.
  static void WaitForThreads();

 private:
  static void ReportEmptyInput();
};

}  // namespace Ombrel
