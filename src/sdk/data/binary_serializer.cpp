#include "sdk/data/binary_serializer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <list>
#include <mutex>
#include <thread>

#include <boost/json/serialize.hpp>

#include "base/codecs.h"
#include "base/json/json.h"
#include "base/types/type_registry.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/reflection.h"
#include "sdk/core/threads.h"

namespace Ombrel {

namespace {

using Tavrin::TypeInfo;
using Tavrin::TypeKind;

BinaryTag IntegerTag(const Tavrin::IntegerAccess& integer) {
  const bool isSigned = integer.Minimum < 0;
  const std::uint64_t maximum = integer.Maximum;
  if (maximum <= std::numeric_limits<std::uint8_t>::max()) {
    return isSigned ? BinaryTag::Int8 : BinaryTag::UInt8;
  }
  if (maximum <= std::numeric_limits<std::uint16_t>::max()) {
    return isSigned ? BinaryTag::Int16 : BinaryTag::UInt16;
  }
  if (maximum <= std::numeric_limits<std::uint32_t>::max()) {
    return isSigned ? BinaryTag::Int32 : BinaryTag::UInt32;
  }
  return isSigned ? BinaryTag::Int64 : BinaryTag::UInt64;
}

[[noreturn]] void Mismatch(const TypeInfo& type, std::string_view what) {
  throw SerializationError(fmt::format("Stored {} does not fit '{}'.", what, type.Name()));
}

BinaryValue RecordToTree(const TypeInfo& type, const void* record, std::string typeName, int depth);

BinaryValue ValueToTree(const TypeInfo& type, const void* value, int depth) {
  if (depth > BinarySerializer::MaximumDepth) {
    throw SerializationError("The value nests too deeply to be stored.");
  }
  switch (type.Kind) {
    case TypeKind::Bool:
      return BinaryValue::Bool(*static_cast<const bool*>(value));
    case TypeKind::Integer:
    case TypeKind::Enum:
      return BinaryValue::OfInteger(IntegerTag(type.Integer), type.Integer.Get(value));
    case TypeKind::Float:
      return {.Tag = BinaryTag::Float, .Number = *static_cast<const float*>(value)};
    case TypeKind::Double:
      return {.Tag = BinaryTag::Double, .Number = *static_cast<const double*>(value)};
    case TypeKind::Text:
      return BinaryValue::OfText(*static_cast<const std::string*>(value));
    case TypeKind::DateTime:
      return BinaryValue::OfInteger(BinaryTag::Int64, static_cast<const Tavrin::DateTime*>(value)->Ticks());
    case TypeKind::TimeSpan:
      return BinaryValue::OfInteger(BinaryTag::Int64, static_cast<const Tavrin::TimeSpan*>(value)->Ticks());
    case TypeKind::Json:
      return BinaryValue::OfText(boost::json::serialize(*static_cast<const Tavrin::JsonValue*>(value)));
    case TypeKind::Nullable: {
      const void* element = type.Nullable.Get(value);
      if (!element) {
        return {};
      }
      if (type.Nullable.GetDynamic) {
        const Tavrin::DynamicObject dynamic = type.Nullable.GetDynamic(value);
        if (*dynamic.Identity != *type.Element().Identity) {
          const auto* registered = Tavrin::TypeRegistry::Global().Find(*dynamic.Identity);
          if (!registered) {
            throw SerializationError(
                fmt::format("The class '{}' is not registered for storing.", Tavrin::ShortTypeName(*dynamic.Identity)));
          }
          return RecordToTree(*registered->Type, dynamic.Address, registered->Name, depth + 1);
        }
      }
      return ValueToTree(type.Element(), element, depth + 1);
    }
    case TypeKind::List: {
      BinaryValue list{.Tag = BinaryTag::List};
      type.Collection.ForEach(value, [&](const void*, const void* element) {
        list.Items.push_back(ValueToTree(type.Element(), element, depth + 1));
      });
      return list;
    }
    case TypeKind::Map: {
      BinaryValue map{.Tag = BinaryTag::Map};
      type.Collection.ForEach(value, [&](const void* key, const void* element) {
        map.Items.push_back(ValueToTree(type.Key(), key, depth + 1));
        map.Items.push_back(ValueToTree(type.Element(), element, depth + 1));
      });
      return map;
    }
    case TypeKind::Record:
      return RecordToTree(type, value, BinarySerializer::TypeNameOf(*type.Identity), depth);
    case TypeKind::Reference:
    case TypeKind::Opaque:
      break;
  }
  throw SerializationError(fmt::format("'{}' has no stored form.", type.Name()));
}

BinaryValue RecordToTree(const TypeInfo& type, const void* record, std::string typeName, int depth) {
  BinaryValue object = BinaryValue::Object(std::move(typeName));
  for (const Tavrin::FieldInfo& field : type.Fields) {
    object.AddMember(std::string(field.Name), ValueToTree(field.Type(), field.In(record), depth + 1));
  }
  return object;
}

// The registered type that a stored name stands for, the current name or a former one.
const Tavrin::RegisteredType* ResolveStoredType(std::string_view name) {
  if (const auto* current = Tavrin::TypeRegistry::Global().Find(name)) {
    return current;
  }
  return ReflectionUtility::GetTypeIncludingFormerNames(name);
}

// A character of the standard alphabet as its six bits; 64 for "=", 255 for anything else.
constexpr std::array<std::uint8_t, 256> Base64Values = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(255);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t index = 0; index < alphabet.size(); ++index) {
    values[static_cast<unsigned char>(alphabet[index])] = static_cast<std::uint8_t>(index);
  }
  values['='] = 64;
  return values;
}();

void TreeToRecord(const TypeInfo& type, void* record, const BinaryValue& tree, int depth);

void TreeToValue(const TypeInfo& type, void* value, const BinaryValue& tree, int depth) {
  if (depth > BinarySerializer::MaximumDepth) {
    throw SerializationError("Stored data nests too deeply.");
  }
  switch (type.Kind) {
    case TypeKind::Bool:
      if (tree.Tag != BinaryTag::True && tree.Tag != BinaryTag::False) {
        Mismatch(type, "value");
      }
      *static_cast<bool*>(value) = tree.Tag == BinaryTag::True;
      return;
    case TypeKind::Integer:
    case TypeKind::Enum: {
      if (!tree.IsInteger()) {
        Mismatch(type, "value");
      }
      const bool fits = tree.IsUnsigned() ? static_cast<std::uint64_t>(tree.Integer) <= type.Integer.Maximum
                                          : tree.Integer >= type.Integer.Minimum &&
                                                (tree.Integer < 0 ||
                                                 static_cast<std::uint64_t>(tree.Integer) <= type.Integer.Maximum);
      if (!fits) {
        Mismatch(type, "integer");
      }
      type.Integer.Set(value, tree.Integer);
      return;
    }
    case TypeKind::Float:
    case TypeKind::Double: {
      double number = 0;
      if (tree.Tag == BinaryTag::Float || tree.Tag == BinaryTag::Double) {
        number = tree.Number;
      } else if (tree.IsInteger()) {
        number = tree.IsUnsigned() ? static_cast<double>(static_cast<std::uint64_t>(tree.Integer))
                                   : static_cast<double>(tree.Integer);
      } else {
        Mismatch(type, "value");
      }
      if (type.Kind == TypeKind::Float) {
        *static_cast<float*>(value) = static_cast<float>(number);
      } else {
        *static_cast<double*>(value) = number;
      }
      return;
    }
    case TypeKind::Text:
      if (tree.Tag != BinaryTag::Text) {
        Mismatch(type, "value");
      }
      *static_cast<std::string*>(value) = tree.Text;
      return;
    case TypeKind::DateTime:
    case TypeKind::TimeSpan:
      if (tree.Tag != BinaryTag::Int64) {
        Mismatch(type, "value");
      }
      if (type.Kind == TypeKind::DateTime) {
        *static_cast<Tavrin::DateTime*>(value) = Tavrin::DateTime::FromTicks(tree.Integer);
      } else {
        *static_cast<Tavrin::TimeSpan*>(value) = Tavrin::TimeSpan::FromTicks(tree.Integer);
      }
      return;
    case TypeKind::Json:
      if (tree.Tag != BinaryTag::Text) {
        Mismatch(type, "value");
      }
      try {
        *static_cast<Tavrin::JsonValue*>(value) = Tavrin::ParseJson(tree.Text);
      } catch (const std::exception& error) {
        throw SerializationError(error.what());
      }
      return;
    case TypeKind::Nullable: {
      if (tree.Tag == BinaryTag::Null) {
        type.Nullable.Reset(value);
        return;
      }
      if (type.Nullable.Adopt && tree.Tag == BinaryTag::Object) {
        const auto* registered = ResolveStoredType(tree.Text);
        if (registered && registered->IsA(*type.Element().Identity) &&
            *registered->Type->Identity != *type.Element().Identity) {
          std::shared_ptr<void> created = registered->Create();
          TreeToRecord(*registered->Type, created.get(), tree, depth + 1);
          void* part = registered->Cast(created.get(), *type.Element().Identity);
          type.Nullable.Adopt(value, std::shared_ptr<void>(created, part));
          return;
        }
      }
      if (!type.Nullable.Emplace) {
        throw SerializationError(fmt::format("Unknown stored type '{}'.", tree.Text));
      }
      TreeToValue(type.Element(), type.Nullable.Emplace(value), tree, depth + 1);
      return;
    }
    case TypeKind::List: {
      if (tree.Tag != BinaryTag::List) {
        Mismatch(type, "list");
      }
      type.Collection.Clear(value);
      for (const BinaryValue& item : tree.Items) {
        type.Collection.Add(value, [&](void*, void* element) {
          TreeToValue(type.Element(), element, item, depth + 1);
          return true;
        });
      }
      return;
    }
    case TypeKind::Map: {
      if (tree.Tag != BinaryTag::Map || tree.Items.size() % 2 != 0) {
        Mismatch(type, "map");
      }
      type.Collection.Clear(value);
      for (std::size_t item = 0; item < tree.Items.size(); item += 2) {
        type.Collection.Add(value, [&](void* key, void* element) {
          TreeToValue(type.Key(), key, tree.Items[item], depth + 1);
          TreeToValue(type.Element(), element, tree.Items[item + 1], depth + 1);
          return true;
        });
      }
      return;
    }
    case TypeKind::Record:
      TreeToRecord(type, value, tree, depth);
      return;
    case TypeKind::Reference:
    case TypeKind::Opaque:
      break;
  }
  throw SerializationError(fmt::format("'{}' has no stored form.", type.Name()));
}

void TreeToRecord(const TypeInfo& type, void* record, const BinaryValue& tree, int depth) {
  if (tree.Tag != BinaryTag::Object) {
    Mismatch(type, "value");
  }
  if (tree.Text != BinarySerializer::TypeNameOf(*type.Identity)) {
    const auto* registered = ResolveStoredType(tree.Text);
    if (!registered || *registered->Type->Identity != *type.Identity) {
      throw SerializationError(fmt::format("Unknown stored type '{}'.", tree.Text));
    }
  }
  // Members that the type no longer has are passed over; members that the data lacks keep their defaults.
  for (std::size_t member = 0; member < tree.Names.size(); ++member) {
    if (const Tavrin::FieldInfo* field = type.FindField(tree.Names[member])) {
      TreeToValue(field->Type(), field->In(record), tree.Items[member], depth + 1);
    }
  }
  if (type.OnDeserialize) {
    type.OnDeserialize(record);
  }
}

void WriteVarint(std::string& bytes, std::uint64_t value) {
  while (value >= 0x80) {
    bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  bytes.push_back(static_cast<char>(value));
}

template <typename Fixed>
void WriteFixed(std::string& bytes, Fixed value) {
  auto bits = std::bit_cast<std::array<char, sizeof(Fixed)>>(value);
  if constexpr (std::endian::native == std::endian::big) {
    std::ranges::reverse(bits);
  }
  bytes.append(bits.data(), bits.size());
}

void WriteText(std::string& bytes, std::string_view text) {
  WriteVarint(bytes, text.size());
  bytes.append(text);
}

void WriteValue(std::string& bytes, const BinaryValue& value) {
  bytes.push_back(static_cast<char>(value.Tag));
  switch (value.Tag) {
    case BinaryTag::Null:
    case BinaryTag::False:
    case BinaryTag::True:
      return;
    case BinaryTag::Int8:
    case BinaryTag::UInt8:
      WriteFixed(bytes, static_cast<std::uint8_t>(value.Integer));
      return;
    case BinaryTag::Int16:
    case BinaryTag::UInt16:
      WriteFixed(bytes, static_cast<std::uint16_t>(value.Integer));
      return;
    case BinaryTag::Int32:
    case BinaryTag::UInt32:
      WriteFixed(bytes, static_cast<std::uint32_t>(value.Integer));
      return;
    case BinaryTag::Int64:
    case BinaryTag::UInt64:
      WriteFixed(bytes, static_cast<std::uint64_t>(value.Integer));
      return;
    case BinaryTag::Float:
      WriteFixed(bytes, static_cast<float>(value.Number));
      return;
    case BinaryTag::Double:
      WriteFixed(bytes, value.Number);
      return;
    case BinaryTag::Text:
      WriteText(bytes, value.Text);
      return;
    case BinaryTag::List:
    case BinaryTag::Map:
      WriteVarint(bytes, value.Tag == BinaryTag::Map ? value.Items.size() / 2 : value.Items.size());
      for (const BinaryValue& item : value.Items) {
        WriteValue(bytes, item);
      }
      return;
    case BinaryTag::Object:
      WriteText(bytes, value.Text);
      WriteVarint(bytes, value.Names.size());
      for (std::size_t member = 0; member < value.Names.size(); ++member) {
        WriteText(bytes, value.Names[member]);
        WriteValue(bytes, value.Items[member]);
      }
      return;
  }
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes(bytes) {}

  std::size_t Left() const { return bytes.size() - position; }

  std::uint8_t Byte() {
    Need(1);
    return static_cast<std::uint8_t>(bytes[position++]);
  }

  std::uint64_t Varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t next = Byte();
      value |= static_cast<std::uint64_t>(next & 0x7F) << shift;
      if ((next & 0x80) == 0) {
        return value;
      }
    }
    throw SerializationError("A stored count is too long.");
  }

  // A count of items that take at least `smallest` bytes each.
  std::size_t Count(std::size_t smallest) {
    const std::uint64_t count = Varint();
    if (count > Left() / smallest) {
      throw SerializationError("A stored count runs past the end of the data.");
    }
    return static_cast<std::size_t>(count);
  }

  std::string Text() {
    const std::size_t length = Count(1);
    std::string text(bytes.substr(position, length));
    position += length;
    return text;
  }

  template <typename Fixed>
  Fixed ReadFixed() {
    Need(sizeof(Fixed));
    std::array<char, sizeof(Fixed)> bits{};
    std::memcpy(bits.data(), bytes.data() + position, sizeof(Fixed));
    position += sizeof(Fixed);
    if constexpr (std::endian::native == std::endian::big) {
      std::ranges::reverse(bits);
    }
    return std::bit_cast<Fixed>(bits);
  }

  BinaryValue Value(int depth) {
    if (depth > BinarySerializer::MaximumDepth) {
      throw SerializationError("Stored data nests too deeply.");
    }
    const std::uint8_t tag = Byte();
    if (tag > static_cast<std::uint8_t>(BinaryTag::Object)) {
      throw SerializationError(fmt::format("Unknown stored tag {}.", tag));
    }
    BinaryValue value{.Tag = static_cast<BinaryTag>(tag)};
    switch (value.Tag) {
      case BinaryTag::Null:
      case BinaryTag::False:
      case BinaryTag::True:
        break;
      case BinaryTag::Int8:
        value.Integer = ReadFixed<std::int8_t>();
        break;
      case BinaryTag::Int16:
        value.Integer = ReadFixed<std::int16_t>();
        break;
      case BinaryTag::Int32:
        value.Integer = ReadFixed<std::int32_t>();
        break;
      case BinaryTag::Int64:
        value.Integer = ReadFixed<std::int64_t>();
        break;
      case BinaryTag::UInt8:
        value.Integer = ReadFixed<std::uint8_t>();
        break;
      case BinaryTag::UInt16:
        value.Integer = ReadFixed<std::uint16_t>();
        break;
      case BinaryTag::UInt32:
        value.Integer = ReadFixed<std::uint32_t>();
        break;
      case BinaryTag::UInt64:
        value.Integer = static_cast<std::int64_t>(ReadFixed<std::uint64_t>());
        break;
      case BinaryTag::Float:
        value.Number = ReadFixed<float>();
        break;
      case BinaryTag::Double:
        value.Number = ReadFixed<double>();
        break;
      case BinaryTag::Text:
        value.Text = Text();
        break;
      case BinaryTag::List: {
        const std::size_t count = Count(1);
        value.Items.reserve(count);
        for (std::size_t item = 0; item < count; ++item) {
          value.Items.push_back(Value(depth + 1));
        }
        break;
      }
      case BinaryTag::Map: {
        const std::size_t count = Count(2);
        value.Items.reserve(count * 2);
        for (std::size_t item = 0; item < count * 2; ++item) {
          value.Items.push_back(Value(depth + 1));
        }
        break;
      }
      case BinaryTag::Object: {
        value.Text = Text();
        const std::size_t count = Count(2);
        for (std::size_t member = 0; member < count; ++member) {
          value.Names.push_back(Text());
          value.Items.push_back(Value(depth + 1));
        }
        break;
      }
    }
    return value;
  }

 private:
  void Need(std::size_t count) const {
    if (Left() < count) {
      throw SerializationError("Stored data ends early.");
    }
  }

  std::string_view bytes;
  std::size_t position = 0;
};

// Writing threads that may still run, kept so that they can be waited for.
struct Writer {
  std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
  std::jthread thread;
};

struct Writers {
  std::mutex mutex;
  std::list<Writer> threads;
};

Writers& RunningWriters() {
  static Writers writers;
  return writers;
}

}  // namespace

void BinaryValue::AddMember(std::string name, BinaryValue value) {
  Names.push_back(std::move(name));
  Items.push_back(std::move(value));
}

const BinaryValue* BinaryValue::Member(std::string_view name) const {
  for (std::size_t member = 0; member < Names.size(); ++member) {
    if (Names[member] == name) {
      return &Items[member];
    }
  }
  return nullptr;
}

BinaryValue BinarySerializer::ToTree(const Tavrin::TypeInfo& type, const void* value) {
  return ValueToTree(type, value, 0);
}

void BinarySerializer::FromTree(const Tavrin::TypeInfo& type, void* value, const BinaryValue& tree) {
  TreeToValue(type, value, tree, 0);
}

std::string BinarySerializer::TypeNameOf(const std::type_info& type) {
  if (const auto* registered = Tavrin::TypeRegistry::Global().Find(type)) {
    return registered->Name.find(',') == std::string::npos
               ? registered->Name
               : ReflectionUtility::StripAssemblyFullyQualifiedTypeName(registered->Name);
  }
  return Tavrin::ShortTypeName(type);
}

std::string BinarySerializer::Encode(const BinaryValue& tree) {
  std::string bytes(Magic);
  bytes.push_back(static_cast<char>(FormatVersion));
  WriteValue(bytes, tree);
  return bytes;
}

BinaryValue BinarySerializer::Decode(std::string_view bytes) {
  if (!bytes.starts_with(Magic)) {
    throw SerializationError("The data is not in the stored binary form.");
  }
  Reader reader(bytes.substr(Magic.size()));
  const std::uint8_t version = reader.Byte();
  // Version 1 is the only one so far; a later one reads on here by its own rules.
  if (version != 1) {
    throw SerializationError(fmt::format("Unknown stored format version {}.", version));
  }
  BinaryValue value = reader.Value(0);
  if (reader.Left() != 0) {
    throw SerializationError("Stored data goes on past its value.");
  }
  return value;
}

std::string BinarySerializer::ToText(std::string_view bytes) {
  return Tavrin::ToBase64(bytes);
}

std::string BinarySerializer::FromText(std::string_view text) {
  // Only the standard padded form is ever written, so only that form is read.
  if (text.size() % 4 != 0) {
    throw SerializationError("The stored text is not Base64.");
  }
  std::string bytes(text.size() / 4 * 3, '\0');
  std::size_t written = 0;
  for (std::size_t quad = 0; quad < text.size(); quad += 4) {
    const std::uint8_t first = Base64Values[static_cast<unsigned char>(text[quad])];
    const std::uint8_t second = Base64Values[static_cast<unsigned char>(text[quad + 1])];
    const std::uint8_t third = Base64Values[static_cast<unsigned char>(text[quad + 2])];
    const std::uint8_t fourth = Base64Values[static_cast<unsigned char>(text[quad + 3])];
    const int padding = (fourth == 64 ? 1 : 0) + (third == 64 ? 1 : 0);
    const bool valid = first < 64 && second < 64 && third <= 64 && fourth <= 64 &&
                       (padding == 0 || quad + 4 == text.size()) && !(third == 64 && fourth != 64);
    if (!valid) {
      throw SerializationError("The stored text is not Base64.");
    }
    const std::uint32_t bits = (std::uint32_t{first} << 18) | (std::uint32_t{second} << 12) |
                               (std::uint32_t{third & 63U} << 6) | std::uint32_t{fourth & 63U};
    bytes[written++] = static_cast<char>(bits >> 16);
    if (padding < 2) {
      bytes[written++] = static_cast<char>((bits >> 8) & 0xFF);
    }
    if (padding < 1) {
      bytes[written++] = static_cast<char>(bits & 0xFF);
    }
  }
  bytes.resize(written);
  return bytes;
}

void BinarySerializer::SerializeTreeToStringAsync(BinaryValue tree, TextCallback done) {
  if (!done) {
    throw std::invalid_argument("callback");
  }
  Writers& writers = RunningWriters();
  const std::scoped_lock lock(writers.mutex);
  // Threads that have ended are joined at once.
  writers.threads.remove_if([](const Writer& writer) { return writer.finished->load(); });
  Writer& writer = writers.threads.emplace_back();
  writer.thread = std::jthread([tree = std::move(tree), done = std::move(done), finished = writer.finished]() mutable {
    std::optional<std::string> text;
    std::string error;
    try {
      text = ToText(Encode(tree));
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    ThreadUtility::ExecuteOnMainThread(
        [done = std::move(done), text = std::move(text), error = std::move(error)]() mutable {
          done(std::move(text), std::move(error));
        });
    finished->store(true);
  });
}

void BinarySerializer::WaitForThreads() {
  Writers& writers = RunningWriters();
  const std::scoped_lock lock(writers.mutex);
  writers.threads.clear();
}

void BinarySerializer::ReportEmptyInput() {
  Exceptions::Throw(std::invalid_argument("input"));
}

}  // namespace Ombrel
