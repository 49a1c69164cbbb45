// What a piece of interface text shows: a text key to translate, or a raw text, with positional parameters that are
// keys or raw texts themselves. The value is worked out through the localisation service, kept, and worked out again
// when a part of it changes; edits inside a batch wait for its end.
#pragma once

#include <string>
#include <vector>

#include "sdk/core/exceptions.h"
#include "sdk/texts/localization.h"

namespace Ombrel {

struct LocalizedEntry {
  bool isValueLocalizedStringKey = true;
  std::string localizedStringKey;
  std::string rawString;

  // The translation of a key, or the raw text; a key stays a key without a localisation service.
  std::string Value(const ILocalizationService* localization) const;

  // The older names of the flag and the key.
  bool& isLocaleKey() { return isValueLocalizedStringKey; }
  std::string& localeKey() { return localizedStringKey; }
};
BOOST_DESCRIBE_STRUCT(LocalizedEntry, (), (isValueLocalizedStringKey, localizedStringKey, rawString))

class LocalizedText {
 public:
  // The localisation service is asked at every recompute, since it may come and go. By default it is the library's
  // while the library runs.
  using ServiceSource = std::function<const ILocalizationService*()>;

  explicit LocalizedText(LocalizedEntry entry = {}, std::vector<LocalizedEntry> parameters = {},
                         ServiceSource source = nullptr);

  Tavrin::Event<> BecameDirty;
  Tavrin::Event<> ValueUpdated;

  // Recomputes first when out of date.
  const std::string& Value();
  // The main entry as it was given.
  const LocalizedEntry& Entry() const { return localizedEntry; }
  std::vector<std::string> Parameters() const;

  void SetLocalizedStringKey(std::string key);
  // The older name of SetLocalizedStringKey.
  void SetLocaleKey(std::string key) { SetLocalizedStringKey(std::move(key)); }
  void SetRawString(std::string text);
  void SetLocalizedStringParameter(int index, std::string key);
  // The older name of SetLocalizedStringParameter.
  void SetLocaleKeyParameter(int index, std::string key) { SetLocalizedStringParameter(index, std::move(key)); }
  void SetRawStringParameter(int index, std::string text);

  void BeginBatchEdit();
  void EndBatchEdit();
  void MarkDirty();

 private:
  void SetParameterValue(int index, std::string text, bool isKey);
  void UpdateValue();

  ServiceSource service;
  LocalizedEntry localizedEntry;
  std::vector<LocalizedEntry> localizedTextParams;
  bool isDirty = true;
  Semaphore batchEditingSemaphore;
  std::string value;
};

}  // namespace Ombrel
