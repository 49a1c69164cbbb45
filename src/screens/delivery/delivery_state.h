// The state of a destination that asks for deliveries, a quest station's or a building site's. It sends trains with
// the task's currency, speeds their trips up, redraws the task as trips end, and closes with the rarity the
// destination takes. Each kind reads its destination, sends its requests and claims its task in its own way.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>
#include <fmt/format.h>

#include "client/construction/construction_api.h"
#include "client/map/continent_api.h"
#include "client/quest_station/quest_station_api.h"
#include "kernel/log/log.h"
#include "model/reward/item_received_event.h"
#include "screens/delivery/delivery_view_controller.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/formatting.h"
#include "widgets/quest_check.h"
#include "widgets/train_list/train_scroll_sub_state_controller.h"

namespace Tavrin::Lumex {

// What the two delivery screens work with besides what every destination screen does.
struct DeliveryScreenServices {
  DestinationServices Common;
  QuestStationApi* QuestStations = nullptr;
  ConstructionApi* Constructions = nullptr;
  ContinentApi* Continent = nullptr;
  // The device's marks: a destination visited, a task's hint shown, the quests seen.
  Preferences* Marks = nullptr;
  // The building sites' stage components on the map that stands, with their cut scenes.
  IStageComponentLocator* Stages = nullptr;
  // Whether the main tutorial has passed a step; none runs without it.
  std::function<bool(Id step)> IsPastMainOnboardingStep;

  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(DeliveryScreenServices, (), (Common, QuestStations, Constructions, Continent, Marks))

// A closed screen hands the first rarity its destination takes to the map.
struct DeliveryScreenResult {
  std::optional<TrainRarityDefinition> Rarity;
};
using QuestStationScreenResult = DeliveryScreenResult;
using ConstructionScreenResult = DeliveryScreenResult;

// The parts of a send's and a speed-up's answers that the shared steps read.
struct DeliverySent {
  std::string Error;
  CurrencyTransactionDefinition BattlePassReward;
};
struct DeliverySpedUp {
  std::string Error;
  bool ShouldReleaseDispatcher = false;
};

template <std::derived_from<DeliveryView> TView>
class ADeliveryState : public ADestinationState<DeliveryViewController<TView>> {
 public:
  using Controller = DeliveryViewController<TView>;

  ADeliveryState(ViewVortexManager& manager, DeliveryScreenServices screenServices, DeliveryKind kind,
                 std::unique_ptr<Controller> controller)
      : ADestinationState<Controller>(manager, std::move(controller), screenServices.Common),
        services(std::move(screenServices)),
        kind(std::move(kind)),
        prefs(services.Marks ? std::make_unique<PlayerPrefsUtils>(*services.Marks) : nullptr),
        checks(prefs ? std::make_unique<QuestCheckHelper>(*prefs) : nullptr) {}

  void OnTimerTick() override {
    ADestinationState<Controller>::OnTimerTick();
    if (this->State() == DisplayableState::Idle && this->trainScrollSubStateController && !ticking) {
      Detach(Tick());
    }
  }

 protected:
  // The destination on screen, read afresh; none when the client does not hold it.
  virtual std::optional<DeliverySnapshot> Read() const = 0;
  virtual Task<DeliverySent> Send(Id trainId, Id destinationId) = 0;
  virtual Task<DeliverySpedUp> Speedup(Id trainId, bool seenVideo) = 0;
  // Redraws the panel, the giver and the claim mode.
  virtual Task<> RefreshInfo() = 0;
  // A trip of the list has ended, or was finished at once.
  virtual Task<> OnTrainTaskCompleted() { co_await RefreshInfo(); }
  // Shows the destination that the open data names, once the screen has come in.
  Task<> Open(TransitionInfoPtr info) override = 0;

  // Whether the screen holds its kind's client API and what every destination screen works with, logging the lack
  // otherwise; with them, the map draws under the screen.
  bool ReadyToOpen(bool hasApi, std::string_view lacking) {
    if (!hasApi || !services.Common.HasEssentials()) {
      Log::Error(lacking);
      return false;
    }
    services.Common.SetRenderState(RenderState::WorldAndUI);
    return true;
  }

  // The first steps of opening a destination that the open data names by its id: what the screen works with is
  // checked, the train list made and the id taken. Null when the screen lacks what it works with.
  template <typename Payload>
  TrainScrollSubStateController* BeginOpen(const TransitionInfo& info, Screen<Payload> screen, bool hasApi,
                                           std::string_view lacking) {
    if (!ReadyToOpen(hasApi, lacking)) {
      return nullptr;
    }
    TrainScrollSubStateController& list = MakeTrainList();
    const Payload* opened = info.Opened(screen);
    SetOpenedId(opened ? opened->Id : 0);
    return &list;
  }

  // The record id on screen, from the open data.
  Id OpenedId() const { return openedId; }
  void SetOpenedId(Id id) { openedId = id; }

  // The state is kept between openings; the train list's state side is made on the first.
  TrainScrollSubStateController& MakeTrainList() {
    TrainScrollSubStateController& list = this->KeepTrainList(this->ViewController().TrainList());
    list.OnTrainTaskCompleted = [this] { return OnTrainTaskCompleted(); };
    return list;
  }

  std::shared_ptr<DeliveryTrainSubControllerData> ListData(const DeliverySnapshot& snapshot) {
    auto data = std::make_shared<DeliveryTrainSubControllerData>();
    data->WidgetKey = DeliveryTrainSubControllerData::CardKey;
    data->DefaultDestinationTimer = snapshot.Times;
    data->DestinationId = snapshot.DestinationId;
    data->DestinationType = kind.DestinationType;
    data->MapId = snapshot.MapId;
    data->Kind = kind;
    data->Read = [this] { return Read(); };
    return data;
  }

  // "Deliver <currency> to <destination>" over the trains.
  void SetTrainsHeader(const DeliverySnapshot& snapshot, const std::string& destinationName) {
    const auto* currency = services.Common.Definitions->Find(Selection<CurrencyDefinition>(snapshot.CurrencyId));
    this->trainScrollSubStateController->SetDescription(
        fmt::format("{} {} {} {}", services.Common.Text(DeliveryTexts::Deliver),
                    services.Common.Text(currency ? currency->Name : std::string()),
                    services.Common.Text(DeliveryTexts::To), destinationName));
  }

  TripAnalytics Trip() const {
    const auto snapshot = Read();
    TripAnalytics trip{.DestinationId = openedId,
                       .DestinationName = snapshot ? snapshot->Name : std::string(),
                       .Trigger = kind.Trigger};
    const auto* rarity = FirstRarity();
    trip.Rarity = rarity ? rarity->Name : std::string();
    return trip;
  }

  const TrainRarityDefinition* FirstRarity() const {
    const auto snapshot = Read();
    return snapshot && !snapshot->Rarities.empty() ? services.Common.Definitions->Find(snapshot->Rarities.front())
                                                   : nullptr;
  }

  void OnDestinationCloseWindow(const ScreenCloseEvent& /*event*/) override {
    DeliveryScreenResult result;
    if (const auto* rarity = FirstRarity()) {
      result.Rarity = *rarity;
    }
    this->SwitchToPreviousCheckpoint(result);
  }

  Task<> OnTransitionOut(TransitionInfoPtr info) override {
    if (services.Common.World) {
      services.Common.World->ReleaseFocus();
    }
    co_await ADestinationState<Controller>::OnTransitionOut(std::move(info));
    this->ViewController().Parts().DespawnRarityLabel();
    speedup.Hide(this->Dialogs());
  }

  // Trips to a delivery destination end without a claim.
  void OnTrainCollect(const TrainWidgetOnCollectEvent& /*event*/) override {
    Log::Error(fmt::format("{} trains are not collected", kind.DestinationType));
  }

  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) override {
    TrainWidgetSpeedupEvent shown = event;
    shown.ConfirmButtonBottomText = services.Common.Text(QuestStationConstants::TextInstantReturn);
    shown.ConfirmAdsButtonBottomText = services.Common.Text(QuestStationConstants::TextShortenTime);
    shown.ConfirmAdsButtonAmountText =
        "-" + (services.Common.Texts ? services.Common.Texts->FormatTime(QuestStationConstants::SpeedupTime)
                                     : FormatTimer(QuestStationConstants::SpeedupTime));
    Detach(speedup.Show(services.Common, this->Dialogs(), std::move(shown),
                        [this](const TrainWidgetSpeedupEvent& confirmed, bool seenVideo) {
                          Detach(this->ProtectedTask(ConfirmSpeedup(confirmed, seenVideo)));
                        }));
  }

  DeliveryScreenServices services;
  DeliveryKind kind;
  std::unique_ptr<PlayerPrefsUtils> prefs;
  std::unique_ptr<QuestCheckHelper> checks;

 private:
  Task<> Tick() {
    ticking = true;
    ScopeGuard done([this] { ticking = false; });
    co_await this->trainScrollSubStateController->OnTimerTick();
  }

  Task<> SendTrain(TrainWidgetSendEvent event) override {
    if (!event.Train || !this->trainScrollSubStateController) {
      co_return;
    }
    const Id trainId = event.Train->Id;
    const DeliverySent sent = co_await Send(trainId, openedId);
    if (!sent.Error.empty()) {
      Log::Error(sent.Error);
      // The tap took the card's send button away: give it back as the list now sees the train.
      co_await this->trainScrollSubStateController->UpdateWidgets();
      co_return;
    }
    const auto snapshot = Read();
    ShowTrainSent(services.Common, trainId, Trip(), kind.DestinationType,
                  snapshot ? std::optional(snapshot->DefinitionId) : std::nullopt);
    co_await this->ViewController().UpdateCurrencyWidgetManager();
    // The card turns to its trip at once, before the battle-pass points fly, as the mine's does.
    co_await this->trainScrollSubStateController->OnTrainSent(trainId);
    if (kind.PointsPerUnit > 0) {
      co_await GrantBattlePassPoints(services.Common, sent.BattlePassReward,
                                     kind.Trigger + "_" + (snapshot ? snapshot->Name : std::string()), event.Position);
    }
    co_await RefreshInfo();
  }

  // The flag travels with this one request: a video offered and not watched leaves a later paid speed-up paid.
  Task<> ConfirmSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo) {
    speedup.Hide(this->Dialogs());
    if (!event.Train || !this->trainScrollSubStateController) {
      co_return;
    }
    const Id trainId = event.Train->Id;
    const DeliverySpedUp sped = co_await Speedup(trainId, seenVideo);
    if (!sped.Error.empty()) {
      services.Common.Toast(sped.Error, ToastType::Warning);
      co_await this->trainScrollSubStateController->UpdateWidgets();
      co_return;
    }
    if (!sped.ShouldReleaseDispatcher) {
      co_await this->trainScrollSubStateController->UpdateWidgets();
      co_return;
    }
    SendTrainFinishedAnalytics(services.Common, *event.Train, Trip(), true, seenVideo);
    co_await this->trainScrollSubStateController->OnTrainCollect(trainId, true);
    BringTrainHome(services.Common, trainId);
    co_await OnTrainTaskCompleted();
  }

  DestinationSpeedup speedup;
  Id openedId = 0;
  bool ticking = false;
};

}  // namespace Tavrin::Lumex
