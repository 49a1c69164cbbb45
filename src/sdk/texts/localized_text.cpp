/*
 * Works out a text from a key or a raw string and its parameters, and keeps the result. The
 * setters change an entry and end in MarkDirty, which raises BecameDirty and, outside a batch,
 * calls UpdateValue at once; EndBatchEdit catches up on what a batch held back. Value recomputes a
 * stale text even in the middle of a batch. Nothing here listens for a change of language, so the
 * owner has to call MarkDirty after one.
 */
#include "sdk/texts/localized_text.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

std::string LocalizedEntry::Value(const ILocalizationService* localization) const {
  if (!isValueLocalizedStringKey) {
    return rawString;
  }
  return localization ? localization->GetString(localizedStringKey) : localizedStringKey;
}

LocalizedText::LocalizedText(LocalizedEntry entry, std::vector<LocalizedEntry> parameters, ServiceSource source)
    : service(std::move(source)), localizedEntry(std::move(entry)), localizedTextParams(std::move(parameters)) {
  if (!service) {
    // Held, not owned: the library keeps its services for as long as it runs.
    service = []() -> const ILocalizationService* {
      return Core::IsInitialized() ? Core::Localization().get() : nullptr;
    };
  }
}

const std::string& LocalizedText::Value() {
  if (isDirty) {
    UpdateValue();
  }
  return value;
}

std::vector<std::string> LocalizedText::Parameters() const {
  const ILocalizationService* localization = service ? service() : nullptr;
  std::vector<std::string> values;
  for (const LocalizedEntry& parameter : localizedTextParams) {
    values.push_back(parameter.Value(localization));
  }
  return values;
}

void LocalizedText::UpdateValue() {
  const ILocalizationService* localization = service ? service() : nullptr;
  const std::string unformatted = localizedEntry.Value(localization);
  // Without a service the parameters are not filled in either, so the placeholders of a raw text
  // stay visible.
  if (!localization || localizedTextParams.empty()) {
    value = unformatted;
  } else {
    const std::vector<std::string> parameters = Parameters();
    try {
      if (localizedEntry.isValueLocalizedStringKey) {
        value = localization->GetStringFormat(localizedEntry.localizedStringKey, parameters);
      } else {
        fmt::dynamic_format_arg_store<fmt::format_context> arguments;
        for (const std::string& parameter : parameters) {
          arguments.push_back(parameter);
        }
        value = fmt::vformat(localizedEntry.rawString, arguments);
      }
    } catch (const fmt::format_error& error) {
      // A text that names a missing parameter is kept with its placeholders unfilled; exceptions
      // other than format errors pass through.
      value = unformatted;
      Log::Error(
          fmt::format("Incorrect parameters count ({}) in LocalizedText using localized string key \"{}\". "
                      "FormatException message: {}",
                      parameters.size(), localizedEntry.localizedStringKey, error.what()));
    }
  }
  // Cleared before the event, so that a handler calling Value gets the new text without starting
  // another recompute.
  isDirty = false;
  ValueUpdated.Raise();
}

void LocalizedText::SetLocalizedStringKey(std::string key) {
  localizedEntry.isValueLocalizedStringKey = true;
  localizedEntry.localizedStringKey = std::move(key);
  MarkDirty();
}

void LocalizedText::SetRawString(std::string text) {
  localizedEntry.isValueLocalizedStringKey = false;
  localizedEntry.rawString = std::move(text);
  MarkDirty();
}

void LocalizedText::SetLocalizedStringParameter(int index, std::string key) {
  SetParameterValue(index, std::move(key), true);
}

void LocalizedText::SetRawStringParameter(int index, std::string text) {
  SetParameterValue(index, std::move(text), false);
}

void LocalizedText::SetParameterValue(int index, std::string text, bool isKey) {
  if (index < 0) {
    Exceptions::Throw(std::invalid_argument("Index has to be greater than 0"));
    return;
  }
  const auto position = static_cast<std::size_t>(index);
  if (position >= localizedTextParams.size()) {
    // Entries that fill a gap are default ones, keys with an empty name: index 2 on an empty list
    // makes three, and 0 and 1 still have to be set.
    localizedTextParams.resize(position + 1);
  }
  // Taken after the resize, which may move the entries and would leave an earlier reference
  // dangling.
  LocalizedEntry& entry = localizedTextParams[position];
  entry.isValueLocalizedStringKey = isKey;
  (isKey ? entry.localizedStringKey : entry.rawString) = std::move(text);
  MarkDirty();
}

void LocalizedText::BeginBatchEdit() {
  batchEditingSemaphore.Raise();
}

void LocalizedText::EndBatchEdit() {
  batchEditingSemaphore.Release();
  // Nothing is recomputed or raised when the batch made no edit, or when Value was read after its
  // last one.
  if (!batchEditingSemaphore.IsLocked() && isDirty) {
    UpdateValue();
  }
}

void LocalizedText::MarkDirty() {
  isDirty = true;
  BecameDirty.Raise();
  if (!batchEditingSemaphore.IsLocked()) {
    UpdateValue();
  }
}

}  // namespace Ombrel
