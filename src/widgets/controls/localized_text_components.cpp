/*
 * Looks texts up by id in the texts API registered in the common locator and puts them on labels.
 * The component takes the API and its label at start; from then on a language change or a new id
 * ends in Reload, which asks the virtual CurrentText. The free helpers look the API up anew at
 * each call and differ when there is none: ToLocalized returns the id, SetDbText throws.
 */
#include "widgets/controls/localized_text_components.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {

void LocalizedTextSetterUI::Start() {
  textsApi = CommonLocator::Global().Get<ITextsApi>();
  textComponent = Object().Get<Label>();
  // Without the API or a label, the label keeps the text it already has. OnChanged is not raised
  // for this first text.
  if (const std::optional<std::string> text = CurrentText(); textComponent && text) {
    textComponent->SetText(*text);
  }
  if (textsApi) {
    // The handler captures this, so OnDestroy resets the subscription.
    languageChanges = textsApi->OnLanguageChanged.Subscribe([this] { Reload(); });
  }
  // Until this is set Reload does nothing, so SetLocalizedText called before the start only stores
  // its values, and Start shows them.
  initialized = true;
}

void LocalizedTextSetterUI::OnDestroy() {
  languageChanges.Reset();
}

std::optional<std::string> LocalizedTextSetterUI::CurrentText() const {
  if (!textsApi) {
    return std::nullopt;
  }
  return textsApi->GetText(textId);
}

void LocalizedTextSetterUI::Reload() {
  const std::optional<std::string> text = CurrentText();
  // A text that reads the same in both languages, such as "OK", raises no OnChanged.
  if (!initialized || !textComponent || !text || *text == textComponent->Text()) {
    return;
  }
  textComponent->SetText(*text);
  OnChanged.Raise();
}

void LocalizedTextLabelUI::SetLocalizedText(std::string id, std::vector<std::string> values) {
  // Both members are stored before Reload, because CurrentText reads the two together.
  textId = std::move(id);
  optionalValues = std::move(values);
  Reload();
}

std::optional<std::string> LocalizedTextLabelUI::CurrentText() const {
  if (!textsApi) {
    return std::nullopt;
  }
  return optionalValues.empty() ? textsApi->GetText(textId)
                                : textsApi->GetText(textId, std::span<const std::string>(optionalValues));
}

namespace LocalizationExtensions {

namespace {

template <typename... Arguments>
std::string Localized(std::string_view textId, const Arguments&... arguments) {
  const auto texts = CommonLocator::Global().Get<ITextsApi>();
  return texts ? texts->GetText(textId, arguments...) : std::string(textId);
}

}  // namespace

std::string ToLocalized(std::string_view textId) {
  return Localized(textId);
}

std::string ToLocalized(std::string_view textId, std::span<const TextParameter> parameters) {
  return Localized(textId, parameters);
}

std::string ToLocalized(std::string_view textId, std::span<const std::string> values) {
  return Localized(textId, values);
}

}  // namespace LocalizationExtensions

namespace LocalizedTextUtils {

namespace {

template <typename... Arguments>
void SetText(Label& label, std::string_view textId, const Arguments&... arguments) {
  const auto texts = CommonLocator::Global().Get<ITextsApi>();
  if (!texts) {
    // Thrown before the label is touched, so it keeps its old text.
    throw std::logic_error("A text is shown by its id before the texts are registered");
  }
  label.SetText(texts->GetText(textId, arguments...));
}

}  // namespace

void SetDbText(Label& label, std::string_view textId) {
  SetText(label, textId);
}

void SetDbText(Label& label, std::string_view textId, std::span<const TextParameter> parameters) {
  SetText(label, textId, parameters);
}

void SetDbText(Label& label, std::string_view textId, std::span<const std::string> values) {
  SetText(label, textId, values);
}

}  // namespace LocalizedTextUtils

void AddLocalizedTextBehaviours(BehaviourTypes& types) {
  types.Add<LocalizedTextSetterUI>("LocalizedTextSetterUI");
  // The registered name differs from the class name, and layouts have to use the registered one.
  types.Add<LocalizedTextSetter>("LocalizedTextSetter3D");
  types.Add<LocalizedTextLabelUI>("LocalizedTextLabelUI", {"optionalValues"});
}

}  // namespace Tavrin::Lumex
