// The game's texts on scene objects: a label that shows the text of its id in the player's language and follows the
// language as it changes, and the helpers that screens use to show a text by its id.
//
//   Script { type: "LocalizedTextSetterUI"; fields: ({ textId: "UI/Shop/Title" }) }
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/event.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/behaviour_types.h"
#include "engine/ui/widgets.h"
#include "sdk/texts/texts.h"

namespace Tavrin::Lumex {

// Shows the text of `textId` on the label of its own object, from its start on.
class LocalizedTextSetterUI : public Behaviour {
 public:
  std::string textId;

  // Raised when the shown text changed with the language.
  Event<> OnChanged;

 protected:
  void Start() override;
  void OnDestroy() override;
  // The text the label should show now; none without a texts API.
  virtual std::optional<std::string> CurrentText() const;
  void Reload();

  std::shared_ptr<ITextsApi> textsApi;
  Label* textComponent = nullptr;
  bool initialized = false;

 private:
  Subscription languageChanges;
};
BOOST_DESCRIBE_STRUCT(LocalizedTextSetterUI, (), (textId))

// The same for a text of the 3D scene, which the engine shows with the same label.
class LocalizedTextSetter final : public LocalizedTextSetterUI {};
BOOST_DESCRIBE_STRUCT(LocalizedTextSetter, (LocalizedTextSetterUI), ())

// Working but unreliable, not recommended for use: a label that fills the text's "{0}", "{1}" ... with
// `optionalValues`. LocalizedTextSetterUI with the parameters set in code serves better.
class LocalizedTextLabelUI final : public LocalizedTextSetterUI {
 public:
  std::vector<std::string> optionalValues;

  // Shows another text, with its values.
  void SetLocalizedText(std::string id, std::vector<std::string> values);

 protected:
  std::optional<std::string> CurrentText() const override;
};
BOOST_DESCRIBE_STRUCT(LocalizedTextLabelUI, (LocalizedTextSetterUI), (optionalValues))

namespace LocalizationExtensions {

// The text of the id from the registered texts API; the id itself when there is none.
std::string ToLocalized(std::string_view textId);
std::string ToLocalized(std::string_view textId, std::span<const TextParameter> parameters);
std::string ToLocalized(std::string_view textId, std::span<const std::string> values);

}  // namespace LocalizationExtensions

namespace LocalizedTextUtils {

// Shows the text of the id on the label. The texts API must be registered.
void SetDbText(Label& label, std::string_view textId);
void SetDbText(Label& label, std::string_view textId, std::span<const TextParameter> parameters);
void SetDbText(Label& label, std::string_view textId, std::span<const std::string> values);

}  // namespace LocalizedTextUtils

void AddLocalizedTextBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
