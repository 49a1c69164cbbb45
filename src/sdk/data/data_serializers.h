// Records as text: the binary layout that the library stores, and JSON. A data container takes its serializer by the
// name its container definition gives.
#pragma once

#include <string>
#include <string_view>

#include "base/types/ordered_map.h"
#include "sdk/data/binary_serializer.h"
#include "sdk/data/data_property.h"
#include "sdk/data/data_storage.h"

namespace Ombrel {

using PropertyDataMap = Tavrin::OrderedMap<std::string, PropertyDataPointer>;

// Records as text. Each operation throws SerializationError, with the reason, when it cannot.
class IDataSerializer {
 public:
  virtual ~IDataSerializer() = default;
  virtual SerializationFormat Format() const = 0;
  virtual std::string_view TypeName() const = 0;
  virtual std::string SerializeRecord(const PropertyData& record) = 0;
  virtual std::string SerializeRecords(const PropertyDataMap& records) = 0;
  virtual PropertyDataPointer DeserializeRecord(std::string_view text) = 0;
  virtual PropertyDataMap DeserializeRecords(std::string_view text) = 0;
};

// A serializer that can write off the main thread: the records are taken apart on the caller's thread and the text
// reaches the callback on the main thread.
class IDataThreadedSerializer {
 public:
  virtual ~IDataThreadedSerializer() = default;
  virtual void SerializeRecordsOnThread(const PropertyDataMap& records, BinarySerializer::TextCallback done) = 0;
  virtual void SerializeRecordOnThread(const PropertyData& record, BinarySerializer::TextCallback done) = 0;
};

class BinaryDataSerializer final : public IDataSerializer, public IDataThreadedSerializer {
 public:
  SerializationFormat Format() const override { return SerializationFormat::Binary; }
  std::string_view TypeName() const override { return DataTypeNames::BinaryDataSerializer; }
  std::string SerializeRecord(const PropertyData& record) override;
  std::string SerializeRecords(const PropertyDataMap& records) override;
  PropertyDataPointer DeserializeRecord(std::string_view text) override;
  PropertyDataMap DeserializeRecords(std::string_view text) override;
  void SerializeRecordsOnThread(const PropertyDataMap& records, BinarySerializer::TextCallback done) override;
  void SerializeRecordOnThread(const PropertyData& record, BinarySerializer::TextCallback done) override;

  static BinaryValue RecordTree(const PropertyData& record);
  static BinaryValue RecordsTree(const PropertyDataMap& records);
};

class JsonDataSerializer final : public IDataSerializer {
 public:
  SerializationFormat Format() const override { return SerializationFormat::Json; }
  std::string_view TypeName() const override { return DataTypeNames::JsonDataSerializer; }
  std::string SerializeRecord(const PropertyData& record) override;
  std::string SerializeRecords(const PropertyDataMap& records) override;
  PropertyDataPointer DeserializeRecord(std::string_view text) override;
  PropertyDataMap DeserializeRecords(std::string_view text) override;
};

}  // namespace Ombrel
