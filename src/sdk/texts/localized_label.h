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

// What a behaviour that follows a localised text shares: it makes the value from its fields on first use, follows the
// active language from its start until it goes, and hears of each change of the value.
class ALocalizedTextBehaviour : public Tavrin::Behaviour, public ILanguageChangeObserver {
 public:
  // The value, made from the fields when it is first asked for.
  LocalizedText& Text();

  void OnRegisteredToLanguageChanges() override { registered = true; }
  void OnUnregisteredFromLanguageChanges() override { registered = false; }
  void OnLanguageChanged(const Language& language) override;

 protected:
  void Start() override;
  void OnDestroy() override;

  virtual std::unique_ptr<LocalizedText> MakeText() const = 0;
  // Each time the value changed, and once at the start.
  virtual void OnTextUpdated(const std::string& value) = 0;

 private:
  std::unique_ptr<LocalizedText> text;
  Tavrin::Subscription updates;
  std::shared_ptr<ILocalizationService> service;
  bool registered = false;
};

class LocalizedUiText : public ALocalizedTextBehaviour {
 public:
  // What a prefab fills: the main entry's parts and the positional parameters.
  bool isValueLocalizedStringKey = true;
  std::string localizedStringKey;
  std::string rawString;
  std::vector<LocalizedEntry> parameters;

  // Raised when the shown text changed.
  Tavrin::Event<> OnChanged;

 protected:
  std::unique_ptr<LocalizedText> MakeText() const override;
  // Shows the value on the object's label.
  void OnTextUpdated(const std::string& value) override;
};
BOOST_DESCRIBE_STRUCT(LocalizedUiText, (), (isValueLocalizedStringKey, localizedStringKey, rawString, parameters))

// A text of the 3D scene. The engine shows those with the same text element as the interface, so it drives it alike.
class LocalizedWorldText final : public LocalizedUiText {};
BOOST_DESCRIBE_STRUCT(LocalizedWorldText, (LocalizedUiText), ())

// Hands its localised text to whoever listens to `textChanged`, in the active language and again at each change.
//
//   Script { type: "LocalizedTextSetter"; fields: ({ localizedText: ({ localizedStringKey: "UI/Shop/Title" }) }) }
class LocalizedTextSetter : public ALocalizedTextBehaviour {
 public:
  LocalizedEntry localizedText;
  std::vector<LocalizedEntry> parameters;
  // The single key of older scenes, stored as "localeKey" by the oldest; moved into `localizedText` on start.
  std::string localizedStringKey;
  std::string localeKey;

  Tavrin::Event<const std::string&> textChanged;

 protected:
  void Start() override;
  std::unique_ptr<LocalizedText> MakeText() const override;
  void OnTextUpdated(const std::string& value) override { textChanged.Raise(value); }

 private:
  void RestoreLegacyKey();
};
BOOST_DESCRIBE_STRUCT(LocalizedTextSetter, (), (localizedText, parameters, localizedStringKey, localeKey))

// The older name of LocalizedTextSetter.
class LocaleTextSetter final : public LocalizedTextSetter {};
BOOST_DESCRIBE_STRUCT(LocaleTextSetter, (LocalizedTextSetter), ())

// A parameter of a scene event: the name of a language.
class LanguageParam final : public Tavrin::Behaviour {
 public:
  std::string language;

  BOOST_DESCRIBE_CLASS(LanguageParam, (), (language), (), ())
};

// What scene events bind to change the language: the running localisation service takes the parameter's language.
namespace LocalizationCommands {
void SetActiveLanguage(const LanguageParam& langParam);
}  // namespace LocalizationCommands

// The older name of LocalizationCommands.
namespace LocaleCommands {
void SetActiveLanguage(const LanguageParam& langParam);
}  // namespace LocaleCommands

// The library's behaviours that prefabs may name.
void AddLocalizationBehaviours(Tavrin::BehaviourTypes& types);

}  // namespace Ombrel
