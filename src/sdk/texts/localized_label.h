// A label whose text is a localised text value: it shows the value in the active language and follows the language
// and the value's parameters as they change. It sits on the object of a label in a prefab:
//
//   Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Time/Singular/Day" }) }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/behaviour_types.h"
#include "sdk/texts/localized_text.h"

namespace Ombrel {

class LocalizedUiText final : public Tavrin::Behaviour, public ILanguageChangeObserver {
 public:
  // What a prefab fills: the main entry's parts and the positional parameters.
  bool isValueLocalizedStringKey = true;
  std::string localizedStringKey;
  std::string rawString;
  std::vector<LocalizedEntry> parameters;

  // Raised when the shown text changed.
  Tavrin::Event<> OnChanged;

  // The value that the label shows, made when the object starts.
  LocalizedText& Text();

  void OnRegisteredToLanguageChanges() override { registered = true; }
  void OnUnregisteredFromLanguageChanges() override { registered = false; }
  void OnLanguageChanged(const Language& language) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Push();

  std::unique_ptr<LocalizedText> text;
  Tavrin::Subscription updates;
  std::shared_ptr<ILocalizationService> service;
  bool registered = false;
};
BOOST_DESCRIBE_STRUCT(LocalizedUiText, (), (isValueLocalizedStringKey, localizedStringKey, rawString, parameters))

// The library's behaviours that prefabs may name.
void AddLocalizationBehaviours(Tavrin::BehaviourTypes& types);

}  // namespace Ombrel
