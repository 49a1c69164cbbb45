/*
 * Ties localised text values to scene objects. The shared base builds the value lazily through the
 * subclass's `MakeText` and subscribes to it; a start or a language change marks the value dirty,
 * and its updates come back through `OnTextUpdated`, which writes to a label or raises an event.
 * Free functions let scene events switch the language, and the last function registers the
 * behaviours under the names prefabs use.
 */
#include "sdk/texts/localized_label.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

LocalizedText& ALocalizedTextBehaviour::Text() {
  // `MakeText` runs once for each behaviour, so the fields it reads must be settled before the
  // first call.
  if (!text) {
    text = MakeText();
    updates = text->ValueUpdated.Subscribe([this] { OnTextUpdated(text->Value()); });
  }
  return *text;
}

void ALocalizedTextBehaviour::Start() {
  if (Core::IsInitialized()) {
    service = Core::Localization();
  }
  if (service) {
    service->RegisterILanguageChangeObserver(*this);
  }
  // Outside the check for a service, so the value is marked even when the library is not
  // initialised and no language is followed.
  Text().MarkDirty();
}

void ALocalizedTextBehaviour::OnDestroy() {
  // `registered` is set by the observer callbacks, not by `Start`, so a registration that was
  // already ended is not ended twice.
  if (service && registered) {
    service->UnregisterILanguageChangeObserver(*this);
  }
  updates.Reset();
}

void ALocalizedTextBehaviour::OnLanguageChanged(const Language&) {
  Text().MarkDirty();
}

std::unique_ptr<LocalizedText> LocalizedUiText::MakeText() const {
  return std::make_unique<LocalizedText>(LocalizedEntry{.isValueLocalizedStringKey = isValueLocalizedStringKey,
                                                        .localizedStringKey = localizedStringKey,
                                                        .rawString = rawString},
                                         parameters);
}

void LocalizedUiText::OnTextUpdated(const std::string& value) {
  auto* label = Object().Get<Tavrin::Label>();
  // An update that yields the text already shown raises no `OnChanged`, nor does an object without
  // a label.
  if (label && label->Text() != value) {
    label->SetText(value);
    OnChanged.Raise();
  }
}

std::unique_ptr<LocalizedText> LocalizedTextSetter::MakeText() const {
  return std::make_unique<LocalizedText>(localizedText, parameters);
}

void LocalizedTextSetter::RestoreLegacyKey() {
  // `localizedStringKey` wins when both old fields are filled; `localeKey` is emptied just when it
  // is the one taken.
  std::string legacy = localizedStringKey.empty() ? std::exchange(localeKey, {}) : localizedStringKey;
  if (legacy.empty()) {
    return;
  }
  // Only the part that the flag selects counts. With the flag set and an empty key, a leftover
  // `rawString` does not block the restoring and is replaced along with the rest of the entry.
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
  // Before the value is made, so that it is made from the restored key.
  RestoreLegacyKey();
  ALocalizedTextBehaviour::Start();
}

namespace LocalizationCommands {

void SetActiveLanguage(const LanguageParam& langParam) {
  // Without a localisation service the request is dropped and nothing is logged.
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
  // Both setter names take the same fields, the legacy keys included, so that older scenes can
  // still fill them.
  const std::vector<std::string> setterFields{"localizedText", "parameters", "localizedStringKey", "localeKey"};
  types.Add<LocalizedTextSetter>("LocalizedTextSetter", setterFields);
  types.Add<LocaleTextSetter>("LocaleTextSetter", setterFields);
}

}  // namespace Ombrel
