// A new game on the shipped content with the screens over it, without a window: the game server as the program starts
// it, the request road, the client APIs loaded, and the interface with its pool, dialogs, toasts and navigation, all
// registered in the common locator as the program registers them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/async/executor.h"
#include "client/currency/currency_api.h"
#include "client/level/player_level_api.h"
#include "client/mine/mine_api.h"
#include "client/settings/debug_settings_api.h"
#include "client/train/train_cache.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/collections/random.h"
#include "kernel/log/log.h"
#include "server/host/game_server.h"
#include "support/interface_fixture.h"
#include "support/manual_delay.h"
#include "support/temporary_folder.h"
#include "widgets/onboarding/onboarding_manager.h"

namespace Tavrin::Lumex::Testing {

// The shipped content's ids. Each file has its own copy: the server tests' world gives some of these names other
// ids, and both are linked into one program.
constexpr Id Coins = 10;
constexpr Id Gems = 9;
constexpr Id Coal = 101;
constexpr Id IronOre = 102;

// Records what the screens send to analytics.
struct RecordingAnalytics final : IGameAnalytics {
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) override { Sent.push_back(std::move(event)); }
  std::vector<std::shared_ptr<Kestro::AAnalyticsEvent>> Sent;
};

// The game's English texts, from content/texts/en.
class EnglishTexts final : public ITextsApi {
 public:
  EnglishTexts();
  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { co_return; }
  std::string GetText(std::string_view textId) const override;
  std::string GetText(std::string_view textId, std::span<const TextParameter> parameters) const override;
  std::string GetText(std::string_view textId, std::span<const std::string> values) const override;
  std::string FormatTime(TimeSpan span) const override;
  std::string FormatTimeFull(TimeSpan span) const override { return FormatTime(span); }
  Task<> Load() override { co_return; }

 private:
  std::map<std::string, std::string, std::less<>> texts;
};

class StandInView : public GameView {};

class StandInController : public ViewController<StandInView> {
 protected:
  std::string OnGetViewKey() const override { return "MainMapStandIn"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// A screen that stands for the main map: the bottom of the history.
class MainMapStandIn : public Displayable {
 public:
  explicit MainMapStandIn(ViewVortexManager& manager) : Displayable(manager, std::make_unique<StandInController>()) {}
  // The data of the last return to this screen.
  std::any Returned;

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr info) override {
    Returned = info->Data();
    co_return;
  }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// Runs the server's work on the spot, or keeps it while held, so that a test can act while an answer is on its way.
class HoldingExecutor final : public IExecutor {
 public:
  void Post(std::function<void()> work) override {
    if (held) {
      queue.Post(std::move(work));
    } else {
      work();
    }
  }
  void Hold() { held = true; }
  // Runs what was kept, and what that posts, on the spot again.
  void Release() {
    held = false;
    queue.RunPending();
  }

 private:
  bool held = false;
  QueueExecutor queue;
};

class ScreenGame {
 public:
  // Edits the new player's save before the game starts on it: each function gets one table's JSON.
  using SaveEdit = std::function<void(const std::string& table, boost::json::object& json)>;

  explicit ScreenGame(const SaveEdit& edit = {}, HostOptions options = {});
  ~ScreenGame();

  // Runs frames until the navigation and the requests have settled.
  void Settle(int frames = 40);
  std::string Displayed() const;
  template <typename T>
  T& DisplayedAs() const {
    return dynamic_cast<T&>(*navigation->DisplayedDisplayable());
  }
  // Taps a button as the player does and lets the game answer.
  void Tap(UIButton& button);
  // Warnings and errors reported or logged since the last call.
  std::vector<std::string> TakeProblems();
  std::string LastToast() const;

  Tavrin::Testing::TemporaryFolder save;
  ManualClock clock;
  Xoshiro256p random{5};
  NoAnalytics serverAnalytics;
  HoldingExecutor worker;
  ServerEnvironment environment;
  std::unique_ptr<GameServer> server;

  Interface ui;
  // Errors of the game's log, as lumex-drive's "errors" shows them.
  std::mutex logMutex;
  std::vector<std::string> loggedErrors;
  LogSubscription logged;
  DispatcherThreading mainThread;
  std::unique_ptr<CommunicationHub> hub;
  std::unique_ptr<ClientServices> services;
  std::shared_ptr<DefinitionSet> definitions;
  std::shared_ptr<CurrencyApi> currencyApi;
  std::shared_ptr<ClientStock> stock;
  std::shared_ptr<TrainCache> trains;
  std::shared_ptr<WarehouseApi> warehouseApi;
  std::shared_ptr<MineApi> mineApi;
  std::shared_ptr<PlayerLevelApi> levelApi;
  std::shared_ptr<RecordingAnalytics> analytics;
  std::shared_ptr<EnglishTexts> texts;

  std::unique_ptr<ViewProvider> screens;
  std::unique_ptr<ViewProvider> windows;
  std::unique_ptr<ViewVortexManager> navigation;
};

// A new player with the gems given.
inline ScreenGame::SaveEdit WithGems(std::int32_t gems) {
  return [=](const std::string& table, boost::json::object& json) {
    if (table != "CurrenciesTable") {
      return;
    }
    for (auto& [id, record] : json["Data"].as_object()) {
      auto& currency = record.as_object();
      if (currency["CurrencyDefinitionId"].as_int64() == Gems) {
        currency["Amount"] = gems;
      }
    }
  };
}

// The canvas box of an interface item, as its parents place and scale it.
CanvasRect BoxOf(const SceneObject& object);

}  // namespace Tavrin::Lumex::Testing
