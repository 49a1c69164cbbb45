// What a destination's screen is tried with, without a window: the client APIs over the in-process server, the
// interface, the top bar, the map as the first screen, a stand-in for the reward screen, a map world that records what
// it is asked (destination_screen_fakes.h), and the ads. A screen's own test adds its destination's parts and registers
// the screen.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/ads/ads_manager.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/destination_screen_fakes.h"
#include "support/client_world.h"
#include "support/interface_fixture.h"
#include "support/recording_ads.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/currency_widgets_manager.h"
#include "widgets/train_list/train_widget.h"

namespace Tavrin::Lumex::Testing {

// A reward table of that much gold, always.
inline RewardTableDefinition GoldReward(std::int32_t amount) {
  RewardTableDefinition reward{.Name = "Pay"};
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(Gold);
  reward.RewardRowDefinitions.push_back(row);
  return reward;
}

// The shop's tabs asked for, in order.
struct ShopOpenings {
  void OnOpen(const ShopScreenOpenEvent& event) { Types.push_back(event.ScreenType); }
  std::vector<std::string> Types;
};

struct DestinationScreenTest : testing::Test {
  // A refused button says why through the toasts that the locator hands out, as in the game.
  explicit DestinationScreenTest(HostOptions options = {}) : ui(std::move(options)) {
    CommonLocator::Global().Clear();
    CommonLocator::Global().Lend(ui.toasts);
  }

  // The screens go first, before the parts of a screen's test that they show; then what the test left in the locator.
  void TearDown() override {
    shownScreens.reset();
    CommonLocator::Global().Clear();
  }

  // Starts the navigation with the map as its first checkpoint; with the reward screen's stand-in where asked.
  void StartScreens(bool withRewardScreen) {
    screensRoot.SetAsFirstSibling();
    navigation.Initialize();
    navigation.RegisterDisplayable<MainState>({.CheckpointOptions = {.IsFirstCheckpoint = true}});
    navigation.Events().AddListener(sends, &SendCounter::OnSend);
    if (withRewardScreen) {
      navigation.RegisterDisplayable(
          DisplayableDefinition{.Name = "QuestRewardScreenState",
                                .Options = {.CheckpointOptions = {.IgnoreCheckpoint = true}},
                                .Make = [this](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
                                  return std::make_unique<QuestRewardScreenState>(manager, rewardOpened);
                                }});
    }
  }
  void ShowMap() {
    navigation.ShowDisplayable<MainState>();
    Run(0.2);
  }

  void Run(double seconds) {
    for (double passed = 0; passed < seconds; passed += 1.0 / 60) {
      ui.host.Step(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  // Opens the screen of that state with what it opens with, and gives the state once it is shown.
  template <typename State>
  State& OpenState(ScreenOpening opening) {
    const std::string name = opening.Name();
    navigation.ShowDisplayable(std::move(opening));
    Run(1);
    EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), name);
    return static_cast<State&>(*navigation.DisplayedDisplayable());
  }

  // The card of the map's train of that index in the screen's train list.
  ATrainDestinationWidget* CardIn(const ADestinationGameView& view, int index) const {
    return view.trainsScrollSubView->GetTrainWidget<ATrainDestinationWidget>(
        client.world.trainIds.at(static_cast<std::size_t>(index)));
  }

  // The message of the toast that shows, or empty.
  std::string Toast() const { return ui.toasts.ActiveToast() ? ui.toasts.ActiveToast()->Message() : std::string(); }

  // A send of the first card that the server refuses: the press is raised, nothing goes out on the map, the card is
  // idle again, and its button is armed for another press.
  void ExpectRefusedSendArmedAgain(const std::function<ATrainDestinationWidget*()>& card) {
    const int before = sends.Sends;
    card()->sendTrain->Click();
    Run(0.5);
    EXPECT_EQ(sends.Sends, before + 1);
    EXPECT_TRUE(world.Sent.empty());
    EXPECT_EQ(card()->CurrentState(), TrainWidgetState::Default);
    card()->sendTrain->Click();
    Run(0.5);
    EXPECT_EQ(sends.Sends, before + 2) << "the send button was armed again";
  }

  // What every destination's screen is given from here: the client's caches, the interface and the top bar.
  DestinationServices CommonServices() {
    return {.Stock = &client.stock,
            .Trains = &client.trains,
            .Definitions = &client.world.definitions,
            .Clock = &client.world.clock,
            .Toasts = &ui.toasts,
            .Dialogs = &ui.dialogs,
            .Pool = &ui.pool,
            .TopBar = &topBar,
            .PlayerLevel = [] { return 4; }};
  }

  ClientWorld client;
  Interface ui;
  CurrencyWidgetsManager topBar{{.Balances = &client.currencyApi.Balances(),
                                 .Stock = &client.stock,
                                 .Definitions = &client.world.definitions,
                                 .Pool = &ui.pool,
                                 .IsOnboardingInProgress = [](std::int32_t) { return false; }}};
  SceneObject& screensRoot = ui.canvas.CreateChild("Screens");
  ViewProvider screens{ui.pool, screensRoot};
  DispatcherThreading mainThread;
  std::optional<ViewVortexManager> shownScreens;
  ViewVortexManager& navigation = shownScreens.emplace(ui.loop, mainThread, &screens, &screens, &ui.backButtons);
  RecordedWorld world;
  SendCounter sends;
  RewardScreenDataPtr rewardOpened;
  RecordedAnalytics analytics;
  Tavrin::Testing::RecordingAds recordingAds{ui.loop};
  Preferences adsStore;
  std::vector<std::string> adToasts;
  AdsManager ads{{.Store = adsStore,
                  .Clock = client.world.clock,
                  .Analytics = analytics,
                  .RemoteValue = [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
                  .Toast = [this](std::string_view text, AdToast) { adToasts.emplace_back(text); },
                  .PlayerLevel = [] { return 4; },
                  .IsPayer = [] { return false; }}};
};

}  // namespace Tavrin::Lumex::Testing
