// What the destination screens' tests stand on besides the client world: a main map that shows nothing, a stand-in for
// the reward screen, a count of the train list's sends, a map world that records what it is asked, and texts that
// answer every key with a sentence of its own, so that a test tells a looked-up text from a raw key.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "framework/navigation/displayable.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/rewards/reward_screen_data.h"
#include "screens/rewards/reward_screen_names.h"
#include "sdk/texts/texts.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "widgets/train_list/train_widget.h"

namespace Tavrin::Lumex::Testing {

// The map's screen, with an empty view of its own.
class MapViewController final : public ViewController<EmptyView> {
 protected:
  std::string OnGetViewKey() const override { return "Map"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
  // One view for every visit, as the game's map keeps its own: a test that goes back to the map hundreds of times
  // holds one.
  Task<GameView*> GetView(ViewProvider* /*provider*/, std::string key) override {
    Scene& scene = Loop().ActiveScene();
    if (SceneObject* shown = scene.Root(key)) {
      if (auto* view = shown->Get<EmptyView>()) {
        co_return view;
      }
    }
    co_return &scene.CreateObject(key).AddBehaviour<EmptyView>();
  }
};

class MainState : public Displayable {
 public:
  explicit MainState(ViewVortexManager& manager) : Displayable(manager, std::make_unique<MapViewController>()) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// Stands in for the reward screen: it keeps what it was opened with.
class QuestRewardScreenState : public MainState {
 public:
  QuestRewardScreenState(ViewVortexManager& manager, RewardScreenDataPtr& opened)
      : MainState(manager), opened(opened) {}

 protected:
  Task<> OnTransitionIn(TransitionInfoPtr info) override {
    if (const auto* data = info->Opened(ScreenNames::QuestReward)) {
      opened = *data;
    }
    co_return;
  }

 private:
  RewardScreenDataPtr& opened;
};

// Counts the sends that the train list raises.
struct SendCounter {
  int Sends = 0;
  void OnSend(const TrainWidgetSendEvent& /*event*/) { ++Sends; }
};

// Records where trains were sent on the map and what the camera was pointed at.
struct RecordedWorld final : IDestinationWorld {
  void SendTrain(const Train& train, std::string_view type, Id destinationDefinitionId) override {
    Sent.push_back(train.Id);
    SentTo.emplace_back(type, destinationDefinitionId);
  }
  void FinishTripAtOnce(const Train& train) override { Finished.push_back(train.Id); }
  void UpdateWagons(const Train& train) override { Rewagoned.emplace_back(train.Id, train.StarLevel); }
  void FocusOn(const SpawnInfo& /*spawn*/, const ScreenMargins& /*covered*/) override { ++Focused; }
  void ReleaseFocus() override { ++Released; }
  std::vector<Id> Sent;
  // The trains whose wagons were rebuilt, with the star level they were rebuilt for.
  std::vector<std::pair<Id, std::int32_t>> Rewagoned;
  // The kind and definition that the map's routes are found by.
  std::vector<std::pair<std::string, Id>> SentTo;
  std::vector<Id> Finished;
  int Focused = 0;
  int Released = 0;
};

// Records whether the map's pins show and whether the map takes taps.
struct RecordedEnvironment final : IEnvironmentComponent {
  void HideEnvironmentSubsystem() override { PinsShown = false; }
  void ShowEnvironmentSubsystem() override { PinsShown = true; }
  void RegisterEvents(EventBuilder& /*events*/, bool /*tappingEnabled*/) override {}
  void EnableMapInteraction() override { Interactive = true; }
  void DisableMapInteraction() override { Interactive = false; }
  bool PinsShown = true;
  bool Interactive = true;
};

class SpelledTexts final : public ITextsApi {
 public:
  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { co_return; }
  Task<> Load() override { co_return; }
  std::string GetText(std::string_view textId) const override { return "text of " + std::string(textId); }
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return GetText(textId);
  }
  std::string FormatTime(TimeSpan span) const override { return fmt::format("{}s", span.TotalSeconds()); }
  std::string FormatTimeFull(TimeSpan span) const override { return FormatTime(span); }
};

}  // namespace Tavrin::Lumex::Testing
