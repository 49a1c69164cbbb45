#include "sdk/texts/localized_label.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "sdk/core/core.h"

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

void AddLocalizationBehaviours(Tavrin::BehaviourTypes& types) {
  types.Add<LocalizedUiText>("LocalizedUiText",
                             {"isValueLocalizedStringKey", "localizedStringKey", "rawString", "parameters"});
}

}  // namespace Ombrel
