/*
 * Turns property records into text and back, in a binary and a JSON form of one shape: an object
 * with a "property", which carries a type name and a stored value, and a "version". Writing goes
 * from record to value tree to text; reading goes the other way and has CreateSmartProperty make
 * an object of the named type before filling it. The free functions handle single records, and the
 * class methods add the maps, which hold each property key beside its record.
 */
#include "sdk/data/data_serializers.h"

#include <boost/json/serialize.hpp>

#include "base/json/json.h"

namespace Ombrel {

namespace {

// Both names are part of stored text. With another first name, JSON records already stored would
// fail as having no value; with another second name, their stored value would be skipped without
// an error.
constexpr std::string_view InstanceTypeKey = "core_InstanceType";
constexpr std::string_view StoredValueKey = "storedValue";

// Reads what RecordTree builds; the inner object's Text names the type to create. A missing
// "storedValue" or "version" is accepted and leaves what the new object starts with. Key is not
// filled in here, so the caller has to know it.
PropertyDataPointer RecordFromTree(const BinaryValue& tree) {
  if (tree.Tag != BinaryTag::Object || tree.Text != PropertyData::StoredTypeName) {
    throw SerializationError("The stored value is no property record.");
  }
  const BinaryValue* property = tree.Member("property");
  if (!property || property->Tag != BinaryTag::Object) {
    throw SerializationError("The stored property record has no value.");
  }
  std::shared_ptr<ISmartProperty> value = CreateSmartProperty(property->Text);
  if (!value) {
    throw SerializationError(fmt::format("Unknown stored type '{}'.", property->Text));
  }
  if (const BinaryValue* stored = property->Member(StoredValueKey)) {
    value->ReadStoredValue(*stored);
  }
  auto record = std::make_shared<PropertyData>();
  record->SetProperty(std::move(value));
  if (const BinaryValue* version = tree.Member("version")) {
    // The range is tested on the wide integer because the cast below would wrap: 4294967296 would
    // become version 0.
    if (!version->IsInteger() || version->Integer < 0 || version->Integer > UINT32_MAX) {
      throw SerializationError("The stored property version is not a version.");
    }
    record->version = static_cast<std::uint32_t>(version->Integer);
  }
  return record;
}

// Encodes on a writing thread the tree that `tree` makes here; a record that makes no tree fails at once.
template <typename MakeTree>
void SerializeTreeOnThread(MakeTree tree, BinarySerializer::TextCallback done) {
  BinaryValue made;
  // The tree is finished before this function returns, so references held by `tree` need to last
  // only for the call. On failure `done` runs right here, before the caller gets control back.
  try {
    made = tree();
  } catch (const std::exception& error) {
    done(std::nullopt, error.what());
    return;
  }
  BinarySerializer::SerializeTreeToStringAsync(std::move(made), std::move(done));
}

// The record must have a value; both JSON writing methods test that before they call this.
Tavrin::JsonValue RecordJson(const PropertyData& record) {
  boost::json::object property;
  property[InstanceTypeKey] = record.Property()->TypeName();
  property[StoredValueKey] = record.Property()->StoredJson();
  boost::json::object json;
  json["property"] = std::move(property);
  json["version"] = record.version;
  return json;
}

PropertyDataPointer RecordFromJson(const Tavrin::JsonValue& json) {
  const auto* object = json.if_object();
  // Each step gives null once an earlier one did, so the single test of `typeName` covers a
  // non-object, a missing property and a missing type name. After it `object` is known to be
  // non-null.
  const auto* property = object ? object->if_contains("property") : nullptr;
  const auto* propertyObject = property ? property->if_object() : nullptr;
  const auto* typeName = propertyObject ? propertyObject->if_contains(InstanceTypeKey) : nullptr;
  if (!typeName || !typeName->is_string()) {
    throw SerializationError("The stored property record has no value.");
  }
  std::shared_ptr<ISmartProperty> value = CreateSmartProperty(typeName->get_string());
  if (!value) {
    throw SerializationError(fmt::format("Unknown stored type '{}'.", std::string_view(typeName->get_string())));
  }
  // Whatever ReadStoredJson throws leaves as SerializationError, the type the serializer interface
  // promises.
  try {
    if (const auto* stored = propertyObject->if_contains(StoredValueKey)) {
      value->ReadStoredJson(*stored);
    }
  } catch (const std::exception& error) {
    throw SerializationError(error.what());
  }
  auto record = std::make_shared<PropertyData>();
  record->SetProperty(std::move(value));
  if (const auto* version = object->if_contains("version")) {
    if (!version->is_int64() && !version->is_uint64()) {
      throw SerializationError("The stored property version is not a version.");
    }
    record->version = static_cast<std::uint32_t>(version->to_number<std::uint64_t>());
  }
  return record;
}

Tavrin::JsonValue ParseStored(std::string_view text) {
  try {
    return Tavrin::ParseJson(text);
  } catch (const std::exception& error) {
    throw SerializationError(error.what());
  }
}

}  // namespace

// Throws rather than write a record without a value, which RecordFromTree would refuse to read
// back.
BinaryValue BinaryDataSerializer::RecordTree(const PropertyData& record) {
  if (!record.Property()) {
    throw SerializationError(fmt::format("Property '{}' has no value.", record.Key));
  }
  BinaryValue property = BinaryValue::Object(record.Property()->TypeName());
  property.AddMember(std::string(StoredValueKey), record.Property()->StoredValue());
  BinaryValue tree = BinaryValue::Object(std::string(PropertyData::StoredTypeName));
  tree.AddMember("property", std::move(property));
  tree.AddMember("version", BinaryValue::OfInteger(BinaryTag::UInt32, record.version));
  return tree;
}

// Keys and records alternate in Items, so two records make four items: key, record, key, record.
// DeserializeRecords relies on that order. One record without a value fails the whole map.
BinaryValue BinaryDataSerializer::RecordsTree(const PropertyDataMap& records) {
  BinaryValue tree{.Tag = BinaryTag::Map};
  for (const auto& [key, record] : records) {
    tree.Items.push_back(BinaryValue::OfText(key));
    tree.Items.push_back(RecordTree(*record));
  }
  return tree;
}

std::string BinaryDataSerializer::SerializeRecord(const PropertyData& record) {
  return BinarySerializer::ToText(BinarySerializer::Encode(RecordTree(record)));
}

std::string BinaryDataSerializer::SerializeRecords(const PropertyDataMap& records) {
  return BinarySerializer::ToText(BinarySerializer::Encode(RecordsTree(records)));
}

PropertyDataPointer BinaryDataSerializer::DeserializeRecord(std::string_view text) {
  return RecordFromTree(BinarySerializer::Decode(BinarySerializer::FromText(text)));
}

PropertyDataMap BinaryDataSerializer::DeserializeRecords(std::string_view text) {
  const BinaryValue tree = BinarySerializer::Decode(BinarySerializer::FromText(text));
  if (tree.Tag != BinaryTag::Map) {
    throw SerializationError("The stored value is no map of property records.");
  }
  PropertyDataMap records;
  // Adding to `item` rather than subtracting from the unsigned size matters for an empty map,
  // where size() - 1 would wrap to a huge bound.
  for (std::size_t item = 0; item + 1 < tree.Items.size(); item += 2) {
    if (tree.Items[item].Tag != BinaryTag::Text) {
      throw SerializationError("A stored property key is not a text.");
    }
    // If a key occurs twice, the later record wins.
    records.insert_or_assign(tree.Items[item].Text, RecordFromTree(tree.Items[item + 1]));
  }
  return records;
}

void BinaryDataSerializer::SerializeRecordsOnThread(const PropertyDataMap& records,
                                                    BinarySerializer::TextCallback done) {
  SerializeTreeOnThread([&records] { return RecordsTree(records); }, std::move(done));
}

void BinaryDataSerializer::SerializeRecordOnThread(const PropertyData& record, BinarySerializer::TextCallback done) {
  SerializeTreeOnThread([&record] { return RecordTree(record); }, std::move(done));
}

std::string JsonDataSerializer::SerializeRecord(const PropertyData& record) {
  if (!record.Property()) {
    throw SerializationError(fmt::format("Property '{}' has no value.", record.Key));
  }
  return boost::json::serialize(RecordJson(record));
}

std::string JsonDataSerializer::SerializeRecords(const PropertyDataMap& records) {
  boost::json::object json;
  for (const auto& [key, record] : records) {
    // RecordJson dereferences the value, so the test comes first, and the error names the map's
    // key.
    if (!record->Property()) {
      throw SerializationError(fmt::format("Property '{}' has no value.", key));
    }
    json[key] = RecordJson(*record);
  }
  return boost::json::serialize(json);
}

PropertyDataPointer JsonDataSerializer::DeserializeRecord(std::string_view text) {
  return RecordFromJson(ParseStored(text));
}

PropertyDataMap JsonDataSerializer::DeserializeRecords(std::string_view text) {
  const Tavrin::JsonValue json = ParseStored(text);
  const auto* object = json.if_object();
  if (!object) {
    throw SerializationError("The stored value is no map of property records.");
  }
  PropertyDataMap records;
  for (const auto& member : *object) {
    records.insert_or_assign(std::string(member.key()), RecordFromJson(member.value()));
  }
  return records;
}

}  // namespace Ombrel
