// The values that the data service keeps: an observable value seen without its type (`ISmartProperty`), the typed
// one that the service hands out, and the registry entry (`PropertyData`) that ties a value to its key, container
// and tag. Only the value and its format version are stored.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/async/event.h"
#include "base/json/json.h"
#include "base/types/type_registry.h"
#include "sdk/data/binary_serializer.h"
#include "sdk/data/smart_property.h"

namespace Ombrel {

class ISmartProperty {
 public:
  virtual ~ISmartProperty() = default;

  // Raised with the property after the value changed, once its typed events have been.
  Tavrin::Event<const ISmartProperty&> ValueChanged;

  virtual const std::type_info& ValueType() const = 0;
  // The value, and the value set from one that does not know the type: an empty one stores the default, one of
  // another type throws std::bad_any_cast.
  virtual std::any UntypedValue() const = 0;
  virtual void SetUntypedValue(const std::any& value) = 0;
  // The value as the content of a container. Setting it is ignored.
  std::any ContentObject() const { return UntypedValue(); }
  void SetContentObject(const std::any&) {}
  // The value's text; "null" for an empty one.
  std::string ToString() const { return ValueText(); }
  // The stored name of the class, such as "Ombrel.SmartProperty<string>".
  virtual std::string TypeName() const = 0;
  // The value for logs.
  virtual std::string ValueText() const = 0;

  // The value in the stored forms, and back without telling anyone. Reading throws SerializationError or
  // Tavrin::JsonError for a value that does not fit.
  virtual BinaryValue StoredValue() const = 0;
  virtual void ReadStoredValue(const BinaryValue& value) = 0;
  virtual Tavrin::JsonValue StoredJson() const = 0;
  virtual void ReadStoredJson(const Tavrin::JsonValue& json) = 0;

  // Takes the other's value and tells the listeners when it changed. False when the other holds another type.
  virtual bool CopyValueFrom(const ISmartProperty& other) = 0;
};

// The stored name of a value type: "bool", "int", "long", "uint", "float", "double", "string", or a record's.
template <typename T>
std::string DataValueTypeName() {
  if constexpr (std::is_same_v<T, bool>) {
    return "bool";
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return "int";
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return "long";
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return "uint";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, double>) {
    return "double";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else {
    return BinarySerializer::TypeNameOf(typeid(T));
  }
}

template <typename T>
std::string SmartPropertyTypeName() {
  return "Ombrel.SmartProperty<" + DataValueTypeName<T>() + ">";
}

template <typename T>
class DataSmartProperty final : public SmartProperty<T>, public ISmartProperty {
 public:
  DataSmartProperty() = default;
  explicit DataSmartProperty(T value) : SmartProperty<T>(std::move(value)) {}

  const std::type_info& ValueType() const override { return typeid(T); }
  std::any UntypedValue() const override { return this->Value(); }
  void SetUntypedValue(const std::any& value) override {
    this->SetValue(value.has_value() ? std::any_cast<const T&>(value) : T());
  }
  std::string TypeName() const override { return SmartPropertyTypeName<T>(); }

  std::string ValueText() const override {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      return fmt::format("{}", this->Value());
    } else {
      return boost::json::serialize(Tavrin::ToJsonValue(this->Value()));
    }
  }

  BinaryValue StoredValue() const override { return BinarySerializer::ToTree(Tavrin::TypeOf<T>(), &this->Value()); }

  void ReadStoredValue(const BinaryValue& value) override {
    T read{};
    BinarySerializer::FromTree(Tavrin::TypeOf<T>(), &read, value);
    SmartProperty<T>::Update(std::move(read));
  }

  Tavrin::JsonValue StoredJson() const override { return Tavrin::ToJsonValue(this->Value()); }
  void ReadStoredJson(const Tavrin::JsonValue& json) override {
    SmartProperty<T>::Update(Tavrin::FromJsonValue<T>(json));
  }

  bool CopyValueFrom(const ISmartProperty& other) override {
    const auto* typed = dynamic_cast<const SmartProperty<T>*>(&other);
    if (!typed) {
      return false;
    }
    this->SetValue(typed->Value());
    return true;
  }

 protected:
  void RaiseUntypedValueChanged() override { ISmartProperty::ValueChanged.Raise(*this); }
};

// Makes `SmartProperty<T>` known by its stored name, so that stored values of T can be read back. Adding it again
// does nothing.
template <typename T>
void RegisterDataValueType() {
  Tavrin::TypeRegistry::Global().Add<DataSmartProperty<T>, ISmartProperty>(SmartPropertyTypeName<T>());
}

// The value types of the library's own properties.
void RegisterDataValueTypes();

// Null when no registered value class has that stored name, current or former.
std::shared_ptr<ISmartProperty> CreateSmartProperty(std::string_view typeName);

// One entry of the property registry.
class PropertyData {
 public:
  static constexpr std::string_view StoredTypeName = "Ombrel.Data.PropertyData";

  PropertyData() = default;
  PropertyData(const PropertyData&) = delete;
  PropertyData& operator=(const PropertyData&) = delete;

  // Raised with every change of the value.
  Tavrin::Event<> PropertyUpdated;

  const std::shared_ptr<ISmartProperty>& Property() const { return property; }
  void SetProperty(std::shared_ptr<ISmartProperty> value);

  // The number of converters that the value has been through.
  std::uint32_t version = 0;
  std::string Key;
  // Empty until code asks for the property with a container.
  std::string RequestDataContainerKey;
  std::string LoadingDataContainerKey;
  // None until code asks for the property; the empty tag counts as asked.
  std::optional<std::string> RequestTag;
  std::string LoadingTag;

  const std::string& CurrentDataContainerKey() const {
    return RequestDataContainerKey.empty() ? LoadingDataContainerKey : RequestDataContainerKey;
  }
  const std::string& Tag() const { return RequestTag && !RequestTag->empty() ? *RequestTag : LoadingTag; }

 private:
  std::shared_ptr<ISmartProperty> property;
  Tavrin::Subscription relay;
};

using PropertyDataPointer = std::shared_ptr<PropertyData>;

}  // namespace Ombrel
