// How an editor offers the valid values of a configuration field as a drop-down list. The running game only carries
// these beside the fields; the editing tools fill the lists from the configuration.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Ombrel {

class SelectorAttribute {
 public:
  virtual ~SelectorAttribute() = default;

  // The values to choose from.
  virtual const std::vector<std::string>& Elements() = 0;
  // The values offered for insertion.
  virtual const std::vector<std::string>& InsertElements() { return Elements(); }

  bool DisplayLabel = true;
  bool AllowEmpty = false;
  bool AllowManualInput = false;
  bool AllowSearch = true;
  bool SearchCaseSensitive = false;
  std::string EmptyLabel = "<Empty>";
  std::string UndefinedItemsWarning = "No items found";
};

// The entries of a configuration value, named by its path and field.
class ConfigValueSelectorAttribute final : public SelectorAttribute {
 public:
  ConfigValueSelectorAttribute(std::string path, std::string fieldName)
      : Path(std::move(path)), FieldName(std::move(fieldName)) {}

  // Empty while the game runs.
  const std::vector<std::string>& Elements() override {
    isInitialized = true;
    return elements;
  }

  bool IsInitialized() const { return isInitialized; }

  std::string Path;
  std::string FieldName;

 private:
  bool isInitialized = false;
  std::vector<std::string> elements;
};

}  // namespace Ombrel
