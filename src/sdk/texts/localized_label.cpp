#include "sdk/texts/localized_label.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

LocalizedText& LocalizedUiText::Text() {
  if (!text) {
    text = std::make_unique<LocalizedText>(LocalizedEntry{.isValueLocalizedStringKey = isValueLocalizedStringKey,
                                                          .localizedStringKey = localizedStringKey,
                                                          .rawString = rawString},
                                           parameters);
    updates = text->ValueUpdated.Subscribe([this] { Push(); });
  }
  return *text;
}

void LocalizedUiText::Start() {
  if (Core::IsInitialized()) {
    service = Core::Localization();
  }
  if (service) {
    service->RegisterILanguageChangeObserver(*this);
  }
  Text().MarkDirty();
}

void LocalizedUiText::OnDestroy() {
  if (service && registered) {
    service->UnregisterILanguageChangeObserver(*this);
  }
  updates.Reset();
}

void LocalizedUiText::OnLanguageChanged(const Language&) {
  Text().MarkDirty();
}

void LocalizedUiText::Push() {
  auto* label = Object().Get<Tavrin::Label>();
  if (!label) {
    return;
  }
  const std::string& value = Text().Value();
  if (label->Text() != value) {
    label->SetText(value);
    OnChanged.Raise();
  }
}

LocalizedText& LocalizedTextSetter::Text() {
  if (!text) {
    text = std::make_unique<LocalizedText>(localizedText, parameters);
    updates = text->ValueUpdated.Subscribe([this] { textChanged.Raise(text->Value()); });
  }
  return *text;
}

void LocalizedTextSetter::RestoreLegacyKey() {
  std::string legacy = localizedStringKey.empty() ? std::exchange(localeKey, {}) : localizedStringKey;
  if (legacy.empty()) {
    return;
  }
  const bool filled = localizedText.isValueLocalizedStringKey ? !localizedText.localizedStringKey.empty()
                                                              : !localizedText.rawString.empty();
  if (filled) {
    Log::ErrorFormat(
        "LocalizedTextSetter contains legacy localization key ({}), but it cannot be restored to already filled "
        "localizedText ({}).",
        legacy, localizedText.localizedStringKey);
    return;
  }
  localizedText = LocalizedEntry{.localizedStringKey = std::move(legacy)};
  localizedStringKey.clear();
}

void LocalizedTextSetter::Start() {
  RestoreLegacyKey();
  if (Core::IsInitialized()) {
    service = Core::Localization();
  }
  if (service) {
    service->RegisterILanguageChangeObserver(*this);
  }
  Text().MarkDirty();
}

void LocalizedTextSetter::OnDestroy() {
  if (service && registered) {
    service->UnregisterILanguageChangeObserver(*this);
  }
  updates.Reset();
}

void LocalizedTextSetter::OnLanguageChanged(const Language&) {
  Text().MarkDirty();
}

namespace LocalizationCommands {

void SetActiveLanguage(const LanguageParam& langParam) {
  if (const auto localization = Core::Localization()) {
    localization->SetActiveLanguage(std::string_view(langParam.language));
  }
}

}  // namespace LocalizationCommands

namespace LocaleCommands {

void SetActiveLanguage(const LanguageParam& langParam) {
  Log::Warning("LocaleCommands is obsolete and will be removed in the future. Use LocalizationCommands instead.");
  LocalizationCommands::SetActiveLanguage(langParam);
}

}  // namespace LocaleCommands

void AddLocalizationBehaviours(Tavrin::BehaviourTypes& types) {
  types.Add<LocalizedUiText>("LocalizedUiText",
                             {"isValueLocalizedStringKey", "localizedStringKey", "rawString", "parameters"});
  types.Add<LocalizedWorldText>("LocalizedWorldText",
                                {"isValueLocalizedStringKey", "localizedStringKey", "rawString", "parameters"});
  const std::vector<std::string> setterFields{"localizedText", "parameters", "localizedStringKey", "localeKey"};
  types.Add<LocalizedTextSetter>("LocalizedTextSetter", setterFields);
  types.Add<LocaleTextSetter>("LocaleTextSetter", setterFields);
}

}  // namespace Ombrel
