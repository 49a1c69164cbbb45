// The evolution tutorial: the narrator's word on blueprints and evolving a train, apart from the episode's steps. Its
// short form shows once, the first time the blueprints of a train's rarity count up; its full form points at the
// claim of a gacha reveal that converted a won train into blueprints, and goes on in that train's detail screen. Two
// stored flags say which of them the player has seen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/async/lifetime.h"
#include "framework/navigation/event_builder.h"
#include "model/common/definition_set.h"
#include "model/train/train.h"
#include "platform/preferences.h"
#include "widgets/controls/ui_button.h"
#include "widgets/onboarding/onboarding_manager.h"

namespace Tavrin::Lumex {

// Raised by the evolution tutorial on the reveal's bus: the tutorial goes on in the train detail screen.
struct OnboardingEvolutionTutorialStateSwitchEvent {
  Id TrainDefinitionId = 0;
  // The map number of the train's home map.
  Id MapId = 0;
};

struct EvolutionTutorialServices {
  // Where the two flags are kept; without it they last as long as the game runs.
  std::shared_ptr<Preferences> Preferences;
  // The map number of a train definition's home map, 0 for none.
  std::function<std::int32_t(Id trainDefinitionId)> MapNumberOf;
};

class OnboardingEvolutionTutorialService final : public Lifetime {
 public:
  static constexpr const char* CompletedKey = "EvolutionTutorialCompleted";
  static constexpr const char* PartialCompletedKey = "EvolutionTutorialPartialCompleted";
  static constexpr const char* FirstTextKey = "onboarding/Shards1";
  static constexpr const char* SecondTextKey = "onboarding/Shards2";

  explicit OnboardingEvolutionTutorialService(EvolutionTutorialServices services);

  bool EvolutionTutorialCompleted() const;
  bool EvolutionTutorialPartialCompleted() const;
  bool IsInProgress() const { return inProgress; }

  // The short form, unless a form runs or either is done: the first text with Continue, once. Without a manager it
  // takes the locator's.
  void TryStartPartialEvolutionTutorial(OnboardingManager* manager);
  // The full form, unless it is done: keeps the bus, and shows the first text with the hand on the button.
  void TryStartEvolutionTutorial(OnboardingManager* manager, UIButton* button, EventBuilder* events);
  // Once the reward's train is claimed: the train's detail screen opens through the kept bus, the callback runs, and
  // the second text shows; its Continue ends the tutorial for good.
  void ContinueEvolutionTutorial(const Reward& reward, std::function<void()> callback = {});

 private:
  static OnboardingManager* ManagerOr(OnboardingManager* manager);
  bool Flag(const char* key) const;
  void SetFlag(const char* key);

  EvolutionTutorialServices services;
  bool inProgress = false;
  // The flags that were set while no preferences were at hand.
  bool completed = false;
  bool partialCompleted = false;
  EventBuilder* events = nullptr;
  Ref<OnboardingManager> manager;
};

}  // namespace Tavrin::Lumex
