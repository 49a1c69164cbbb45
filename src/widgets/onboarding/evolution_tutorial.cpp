/*
 * Runs the evolution tutorial as a small state machine over an in-progress mark and two lasting
 * flags. The short form shows one prompt and is done at once. The full form spans two calls:
 * TryStartEvolutionTutorial keeps the bus and the manager, and ContinueEvolutionTutorial uses them
 * after the claim and does nothing unless the first call came before it.
 */
#include "widgets/onboarding/evolution_tutorial.h"

#include "framework/host/common_locator.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

OnboardingEvolutionTutorialService::OnboardingEvolutionTutorialService(EvolutionTutorialServices services)
    : services(std::move(services)) {}

bool OnboardingEvolutionTutorialService::EvolutionTutorialCompleted() const {
  return completed || Flag(CompletedKey);
}

bool OnboardingEvolutionTutorialService::EvolutionTutorialPartialCompleted() const {
  return partialCompleted || Flag(PartialCompletedKey);
}

bool OnboardingEvolutionTutorialService::Flag(const char* key) const {
  return services.Preferences && services.Preferences->GetInt(key) != 0;
}

// The member is set first, so the flag holds for this run even without preferences. Keys are
// compared by their text, not by pointer.
void OnboardingEvolutionTutorialService::SetFlag(const char* key) {
  (std::string_view(key) == CompletedKey ? completed : partialCompleted) = true;
  if (services.Preferences) {
    services.Preferences->SetInt(key, 1);
    // Seen is seen, even when the game is killed before it quits.
    services.Preferences->Save();
  }
}

OnboardingManager* OnboardingEvolutionTutorialService::ManagerOr(OnboardingManager* manager) {
  if (manager != nullptr) {
    return manager;
  }
  return CommonLocator::Global().TryGet<OnboardingManager>().get();
}

void OnboardingEvolutionTutorialService::TryStartPartialEvolutionTutorial(OnboardingManager* given) {
  if (inProgress || EvolutionTutorialCompleted() || EvolutionTutorialPartialCompleted()) {
    return;
  }
  OnboardingManager* shower = ManagerOr(given);
  if (shower == nullptr) {
    return;
  }
  // Set before the prompt shows, so the short form counts as seen even if the player never
  // dismisses it.
  SetFlag(PartialCompletedKey);
  shower->ShowPrompt({.TextKey = FirstTextKey});
}

void OnboardingEvolutionTutorialService::TryStartEvolutionTutorial(OnboardingManager* given, UIButton* button,
                                                                   EventBuilder* bus) {
  if (EvolutionTutorialCompleted()) {
    return;
  }
  OnboardingManager* shower = ManagerOr(given);
  if (shower == nullptr) {
    return;
  }
  // The bus is kept as a bare pointer, so it must outlive the wait until ContinueEvolutionTutorial
  // takes it.
  events = bus;
  manager = *shower;
  inProgress = true;
  shower->ShowPrompt({.TextKey = FirstTextKey, .Target = button});
}

void OnboardingEvolutionTutorialService::ContinueEvolutionTutorial(const Reward& reward,
                                                                   std::function<void()> callback) {
  if (!inProgress) {
    return;
  }
  // Taking the bus out clears the member on every path below, so a later call can't fire on a
  // stale pointer.
  EventBuilder* bus = std::exchange(events, nullptr);
  const auto& received = reward.TrainReceiveResults;
  const Train* train = received.empty() ? nullptr : received.front().Train.get();
  if (train == nullptr) {
    // Nothing to evolve: the tutorial waits for the next reveal that converts a train.
    Log::Warning("The evolution tutorial goes on only after a train; this reward has none");
    // CompletedKey stays unset here, which lets the full form start again.
    inProgress = false;
    if (callback) {
      callback();
    }
    return;
  }
  const Id trainDefinitionId = train->Definition.DefinitionId;
  if (bus != nullptr) {
    bus->FireEvent(OnboardingEvolutionTutorialStateSwitchEvent{
        .TrainDefinitionId = trainDefinitionId,
        .MapId = services.MapNumberOf ? services.MapNumberOf(trainDefinitionId) : 0});
  }
  if (callback) {
    callback();
  }
  OnboardingManager* shower = ManagerOr(manager.Get());
  // With nobody to show the second text, the tutorial still counts as completed, or it would start
  // over at a later reveal.
  if (shower == nullptr) {
    inProgress = false;
    SetFlag(CompletedKey);
    return;
  }
  // The prompt may outlast this service, so the watch is checked before any member is touched.
  // Until Done runs, the tutorial stays in progress and nothing is stored; a game closed before
  // then can show the full form again.
  shower->ShowPrompt({.TextKey = SecondTextKey, .Done = [this, watch = Watch()] {
                        if (watch.IsAlive()) {
                          inProgress = false;
                          SetFlag(CompletedKey);
                        }
                      }});
}

}  // namespace Tavrin::Lumex
