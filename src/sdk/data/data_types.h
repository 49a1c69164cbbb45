// The data service's classes by name: the providers, formatters and serializers that container definitions name, the
// save request batchers, and the converters of stored values. One explicit list fills it; names that classes went by
// before resolve too.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/data/data_property.h"
#include "sdk/data/data_storage.h"

namespace Ombrel {

class IDataSerializer;
class SaveRequestBatcher;
class DataContainerControllers;
class DataSaveController;

// Brings a stored value of an older format one step up to date.
class ISmartPropertyConverter {
 public:
  virtual ~ISmartPropertyConverter() = default;
  virtual std::shared_ptr<ISmartProperty> ConvertSmartProperty(const std::shared_ptr<ISmartProperty>& value) = 0;
};

class DataTypes {
 public:
  using ProviderFactory = std::function<std::unique_ptr<IDataProvider>()>;
  using FormatterFactory = std::function<std::shared_ptr<DictionaryProviderFormatter>()>;
  using SerializerFactory = std::function<std::unique_ptr<IDataSerializer>()>;
  using ConverterFactory = std::function<std::unique_ptr<ISmartPropertyConverter>()>;
  using BatcherFactory =
      std::function<std::unique_ptr<SaveRequestBatcher>(DataContainerControllers&, DataSaveController&)>;

  void AddProvider(std::string name, ProviderFactory create) {
    providers.insert_or_assign(std::move(name), std::move(create));
  }
  void AddFormatter(std::string name, FormatterFactory create) {
    formatters.insert_or_assign(std::move(name), std::move(create));
  }
  void AddSerializer(std::string name, SerializerFactory create) {
    serializers.insert_or_assign(std::move(name), std::move(create));
  }
  void AddConverter(std::string name, ConverterFactory create) {
    converters.insert_or_assign(std::move(name), std::move(create));
  }
  void AddBatcher(std::string name, BatcherFactory create) {
    batchers.insert_or_assign(std::move(name), std::move(create));
  }
  // Data that names a class by `formerName` means `currentName`.
  void AddFormerName(std::string currentName, std::string formerName) {
    formerNames.insert_or_assign(std::move(formerName), std::move(currentName));
  }

  // Whether any kind of class has that name, current or former.
  bool Knows(std::string_view name) const;

  // Each null for a name that it does not know.
  std::unique_ptr<IDataProvider> CreateProvider(std::string_view name) const { return Make(providers, name); }
  std::shared_ptr<DictionaryProviderFormatter> CreateFormatter(std::string_view name) const {
    return Make(formatters, name);
  }
  std::unique_ptr<IDataSerializer> CreateSerializer(std::string_view name) const { return Make(serializers, name); }
  std::unique_ptr<ISmartPropertyConverter> CreateConverter(std::string_view name) const {
    return Make(converters, name);
  }
  const BatcherFactory* FindBatcher(std::string_view name) const;

 private:
  template <typename Factory>
  auto Make(const std::map<std::string, Factory, std::less<>>& factories, std::string_view name) const
      -> decltype(std::declval<Factory>()()) {
    const Factory* found = Find(factories, name);
    return found ? (*found)() : nullptr;
  }

  template <typename Factory>
  const Factory* Find(const std::map<std::string, Factory, std::less<>>& factories, std::string_view name) const {
    if (const auto exact = factories.find(name); exact != factories.end()) {
      return &exact->second;
    }
    if (const auto former = formerNames.find(name); former != formerNames.end()) {
      if (const auto current = factories.find(former->second); current != factories.end()) {
        return &current->second;
      }
    }
    return nullptr;
  }

  std::map<std::string, ProviderFactory, std::less<>> providers;
  std::map<std::string, FormatterFactory, std::less<>> formatters;
  std::map<std::string, SerializerFactory, std::less<>> serializers;
  std::map<std::string, ConverterFactory, std::less<>> converters;
  std::map<std::string, BatcherFactory, std::less<>> batchers;
  std::map<std::string, std::string, std::less<>> formerNames;
};

// The providers, formatters and serializers of the library, over that store, which must outlive what they make.
void AddStorageTypes(DataTypes& types, IKeyValueStore& store);

}  // namespace Ombrel
