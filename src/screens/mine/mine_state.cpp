/*
 * Runs the mine screen: Open picks the mine, builds its card and train list and, for a locked
 * mine, asks for the unlock. Card and list share one MineProcess, which ticks keep in step with
 * the cached mine. Sending, collecting, upgrading, refilling and unlocking each ask the mine api
 * first and change the view only once it accepts; a refusal leads to a log entry or a toast. After
 * an accepted change to the mine's stock or level, the process is re-read before the widgets that
 * show it.
 */
#include "screens/mine/mine_state.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"
#include "world/environment/destinations/mine_environment.h"

namespace Tavrin::Lumex {

// The base is built first, so the controller and the base read screenServices while it is still
// whole; only then is it moved into the member.
MineState::MineState(ViewVortexManager& manager, MineScreenServices screenServices)
    : ADestinationState(manager, std::make_unique<MineViewController>(screenServices), screenServices.Common),
      services(std::move(screenServices)) {}

MineState::~MineState() {
  // Ends the lifetime while this class's members, which its tasks and callbacks use, still exist.
  EndLifetime();
}

Mine* MineState::TheMine() const {
  // Looked up by id on each call, and null once the cache has no such mine. Needs services.Mines,
  // which Open checks.
  return services.Mines->Mines().Find(mineId);
}

// The name stays empty until Open has found a definition.
TripAnalytics MineState::Trip() const {
  return {.DestinationId = mineId,
          .DestinationName = mineDefinition ? mineDefinition->Name : std::string(),
          .Trigger = Trigger};
}

void MineState::OnEventRegister(EventBuilder& events) {
  ADestinationState::OnEventRegister(events);
  events.AddListeners(*this, &MineState::OnUpgrade, &MineState::OnReplenish, &MineState::OnVideoReplenish);
}

// Needs the mine, its definition and mineProcess to be set already, so Open calls it only after
// storing all three. The process is shared, not copied: the list sees the same amounts as the
// card.
std::shared_ptr<MineDestinationTrainSubControllerData> MineState::ListData() const {
  const Mine* mine = TheMine();
  auto data = std::make_shared<MineDestinationTrainSubControllerData>();
  data->WidgetKey = MineDestinationTrainSubControllerData::WidgetKeyOfMine;
  data->DefaultDestinationTimer = mine->Times();
  data->DestinationId = mine->Id;
  data->DestinationType = std::string(Mine::DestinationType);
  data->MapId = mine->MapId;
  data->MineProcess = mineProcess;
  if (const auto* resource = services.Common.Definitions->Find(mineDefinition->CurrencyDefinitionId)) {
    data->CurrencyRewardAsset2DKey = resource->Asset2DKey.Asset2DKey;
  }
  return data;
}

Task<> MineState::Open(TransitionInfoPtr info) {
  if (!services.Mines || !services.Common.HasEssentials()) {
    Log::Error("The mine screen lacks the client's mines, trains, stock, definitions, clock or pool");
    co_return;
  }
  // The state is kept between openings: nothing of the last mine may stay on if this one cannot be shown.
  mineId = 0;
  mineProcess.reset();
  services.Common.SetRenderState(RenderState::WorldAndUI);
  const auto* opened = info->Opened(ScreenNames::Mine);
  const Mine* mine = opened ? services.Mines->Mines().Find(opened->Id) : nullptr;
  if (!mine) {
    // A deep link to a mine that is not on this map brings no mine: an empty card would be all there is to see.
    Log::Error(MineNotOnApiLevel(opened ? opened->Id : 0));
    SwitchToFirstCheckpoint();
    co_return;
  }
  mineId = mine->Id;
  // Without the environment, the world isn't focused and the view's own background is switched on
  // in its place.
  useEnvironment = !opened->DisableEnvironment;
  if (useEnvironment && services.Common.World) {
    services.Common.World->FocusOn(mine->SpawnInfo, DestinationScreenCover);
  }
  MineViewController& controller = ViewController();
  controller.TheView().background->SetActive(!useEnvironment);

  const MineDefinition* definition = services.Common.Definitions->Find(mine->Definition);
  if (!definition) {
    Log::Error(fmt::format("Could not find mine definition with id: {}", mine->Definition.DefinitionId));
    co_return;
  }
  mineDefinition = *definition;
  // The callback can't be awaited, so the list's refresh is detached.
  auto process = std::make_shared<MineProcess>(services.Mines->Mines(), mineId, *definition, *services.Common.Clock,
                                               [this] { Detach(RefreshTrainList()); });
  const auto* resource = services.Common.Definitions->Find(definition->CurrencyDefinitionId);
  if (!resource) {
    Log::Error(
        fmt::format("Could not find currency definition with id: {}", definition->CurrencyDefinitionId.DefinitionId));
    co_return;
  }
  KeepTrainList(controller.TrainList());
  // The member is still empty while the card is filled, and OnTimerTick and SendTrain do nothing
  // without it. They come alive only when the process is stored below.
  co_await controller.UpdateCardForProcess(process);
  controller.SetRestingAnimation(mine->Level == definition->MaxLevel);

  // Must come before ListData, which hands this member to the train list.
  mineProcess = process;
  co_await controller.PlayDynamicSound(definition->AudioKey);
  trainScrollSubStateController->SetDescription(fmt::format(
      "{} {}", services.Common.Text(MineScreenTexts::TrainsHeader), services.Common.Text(definition->Name)));
  // Read once, so the dialog and the animation go by the same answer even if the mine is unlocked
  // while the steps between are awaited.
  const bool locked = !mine->Unlocked;
  co_await WhenAll(controller.ShowTopBar(resource->Id), trainScrollSubStateController->CreateTrains(ListData()));
  if (locked && mineDefinition) {
    co_await ShowUnlockDialog(services.Common, mineDefinition->UnlockPrice, mineDefinition->Name, mineDefinition->Name,
                              [this] { Detach(OnUnlockClick()); });
  }
  ShowAnimation(locked);
}

Task<> MineState::OnTransitionOut(TransitionInfoPtr info) {
  // The map camera draws back while the card slides away.
  if (useEnvironment && services.Common.World) {
    services.Common.World->ReleaseFocus();
  }
  co_await ADestinationState::OnTransitionOut(std::move(info));
}

void MineState::OnTimerTick() {
  ADestinationState::OnTimerTick();
  if (State() != DisplayableState::Idle || !mineProcess) {
    return;
  }
  if (auto* watchAd = ViewController().Card().watchAdButtonComponent.Get()) {
    watchAd->OnTimerTick();
  }
  // A tick waits for the train list and may outlast the interval; the next one is then skipped
  // instead of overlapping it.
  if (!ticking) {
    Detach(Tick());
  }
}

Task<> MineState::Tick() {
  ticking = true;
  // The guard clears the flag on every way out, an exception included. Left set, it would stop all
  // later ticks.
  ScopeGuard done([this] { ticking = false; });
  if (Mine* mine = TheMine()) {
    if (const MineLevelDefinition* level = mineProcess->LevelDefinition()) {
      // Settling writes to the cached mine, and Update then reads it. In the other order, a new
      // unit would show one tick late.
      SettleMine(*mine, *level, services.Common.Clock->UtcNow());
    }
  }
  mineProcess->Update();
  if (trainScrollSubStateController) {
    co_await trainScrollSubStateController->OnTimerTick();
  }
}

Task<> MineState::SendTrain(TrainWidgetSendEvent event) {
  if (!mineProcess || !event.Train) {
    co_return;
  }
  // Stops an empty mine before any request, and redraws the list so that the tapped card can be
  // used again.
  if (mineProcess->CurrentAmount == 0) {
    Log::Error(MineScreenTexts::ZeroResources);
    services.Common.Toast(MineScreenTexts::ZeroResources, ToastType::Warning);
    co_await RefreshTrainList();
    co_return;
  }
  const Id trainId = event.Train->Id;
  const MineCreateAssignmentResult sent = co_await services.Mines->CreateAssignment(trainId, mineId);
  if (sent.HasError()) {
    Log::Error(sent.Error);
    // The tap took the card's send button away: give it back as the list now sees the train.
    co_await RefreshTrainList();
    co_return;
  }
  const Mine* mine = TheMine();
  if (!ShowTrainSent(services.Common, trainId, Trip(), Mine::DestinationType,
                     mine ? std::optional(mine->Definition.DefinitionId) : std::nullopt)) {
    co_return;
  }
  // The send has changed the mine's stock, so the process is re-read before the card turns.
  mineProcess->UpdateProcess();
  // The card turns to its trip before the battle-pass points fly, not after: a second train sent while they fly would
  // otherwise find its card offered again once the first send's list update came.
  co_await trainScrollSubStateController->OnTrainSent(trainId);
  const auto* definition = mine ? services.Common.Definitions->Find(mine->Definition) : nullptr;
  co_await GrantBattlePassPoints(services.Common, sent.BattlePassReward,
                                 "MineScreen_" + (definition ? definition->Name : std::string()), event.Position);
  co_await ViewController().UpdateCurrencyWidgetManager();
}

void MineState::OnTrainCollect(const TrainWidgetOnCollectEvent& event) {
  Detach(EndTrip(TripEnd::Collected(event)));
}

// Nothing ends until the player confirms. The dialog is then hidden and the trip takes the same
// path as a collect, with the speed-up noted in its TripEnd.
void MineState::OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) {
  Detach(
      speedup.Show(services.Common, Dialogs(), event, [this](const TrainWidgetSpeedupEvent& confirmed, bool seenVideo) {
        speedup.Hide(Dialogs());
        Detach(EndTrip(TripEnd::FinishedEarly(confirmed, seenVideo)));
      }));
}

Task<> MineState::EndTrip(TripEnd end) {
  if (!end.Train) {
    co_return;
  }
  const Id trainId = end.Train->Id;
  // The reward is read before the claim, because an accepted claim takes the trip, and its load
  // with it, off the mine.
  const Price reward = RewardCurrencies(TripIn(TheMine(), trainId));
  const Result claimed = co_await services.Mines->ClaimAssignment(trainId, end.SpedUp);
  if (claimed.HasError()) {
    // A refused claim says why, and the card that was held down for it takes presses again.
    services.Common.Toast(claimed.Error, ToastType::Warning);
    co_await RefreshTrainList();
    co_return;
  }
  // The card is free again as soon as the claim is answered, while the load flies to the top bar.
  co_await trainScrollSubStateController->OnTrainCollect(trainId, end.SpedUp.has_value());
  co_await ShowTripEnded(services.Common, end, Trip(), reward);
  co_await ViewController().UpdateCurrencyWidgetManager();
  mineProcess->UpdateProcess();
}

Task<> MineState::OnUpgrade(MineUpgradeEvent /*event*/) {
  const Mine* mine = TheMine();
  const MineLevelDefinition* current = mine && mineDefinition ? mineDefinition->LevelRow(mine->Level) : nullptr;
  const MineLevelDefinition* next = mine && mineDefinition ? mineDefinition->LevelRow(mine->Level + 1) : nullptr;
  DialogManager* dialogs = Dialogs();
  // The dialog is for an upgrade that can go through. At the top level LevelRow finds no next row,
  // and with too little stock HasEnough fails; both go straight to Upgrade, whose refusal tells
  // the player why.
  if (!current || !next || !dialogs || services.Common.Stock->HasEnough({next->BuyPrice}).HasError()) {
    co_await Upgrade();
    co_return;
  }
  auto data = std::make_shared<NewTextRowDialogData>(UpgradeDialogData(*current, *next));
  data->OnConfirmAction = [this] {
    if (Dialogs()) {
      Dialogs()->HideAll();
    }
    // The confirm action can't be awaited, so the upgrade runs detached, after the dialogs are
    // closed.
    Detach(Upgrade());
  };
  co_await dialogs->Show<NewTextRowDialog>(std::move(data), true);
}

// Sets the price on the left and the gains on the right, each gain as the old value against the
// new. It needs mineDefinition, whose name fills the header.
NewTextRowDialogData MineState::UpgradeDialogData(const MineLevelDefinition& current,
                                                  const MineLevelDefinition& next) const {
  const auto text = [this](std::string_view key) { return services.Common.Text(key); };
  const auto time = [this](std::int32_t seconds) {
    const TimeSpan span = TimeSpan::FromSeconds(seconds);
    return services.Common.Texts ? services.Common.Texts->FormatTime(span) : FormatTimer(span);
  };
  NewTextRowDialogData dialog;
  dialog.DialogAssetKey = MineUpgradeDialog::Prefab;
  dialog.HeaderText = ReplaceAll(text(MineUpgradeDialog::Header), "{0}", text(mineDefinition->Name));
  dialog.ConfirmLabelText = text(MineScreenTexts::Upgrade);
  dialog.LeftTitleText = text(MineUpgradeDialog::Price);
  // An unknown currency leaves the icon and name empty, but the amount is still shown.
  const CurrencyDefinition* currency =
      services.Common.Definitions->Find<CurrencyDefinition>(next.BuyPrice.DefinitionId());
  // Asked only of a player who can pay it.
  dialog.LeftTextRowData = std::vector<TextRowData>{
      UpgradeRows::Price(currency ? currency->Asset2DKey.Asset2DKey : std::string(),
                         currency ? text(currency->Name) : std::string(), next.BuyPrice.Amount, true)};
  dialog.RightTitleText = text(MineUpgradeDialog::Gains);
  std::vector<TextRowData> gains{
      UpgradeRows::Gain(fmt::format("{} {}", text(MineScreenTexts::Level), current.Level), std::to_string(next.Level))};
  // The level row is always there, the others only when their value changes: a capacity going from
  // 50 to 80 adds a row, 50 to 50 adds none.
  if (next.ResourceCapacity != current.ResourceCapacity) {
    gains.push_back(UpgradeRows::Gain(fmt::format("{} {}", text(MineUpgradeDialog::Capacity), current.ResourceCapacity),
                                      std::to_string(next.ResourceCapacity), MineUpgradeDialog::CapacityIcon));
  }
  // Amount and time share one row, so a change in either shows both. An amount of 5 fills "{0}"
  // and the formatted time fills "{1}".
  if (next.ResourceReplenishAmount != current.ResourceReplenishAmount ||
      next.ResourceReplenishTime != current.ResourceReplenishTime) {
    const auto output = [&](const MineLevelDefinition& level) {
      return ReplaceAll(
          ReplaceAll(text(MineUpgradeDialog::Output), "{0}", std::to_string(level.ResourceReplenishAmount)), "{1}",
          time(level.ResourceReplenishTime));
    };
    gains.push_back(UpgradeRows::Gain(output(current), output(next)));
  }
  dialog.RightTextRowData = std::move(gains);
  return dialog;
}

Task<> MineState::Upgrade() {
  const Result upgraded = co_await services.Mines->Upgrade(mineId);
  if (upgraded.HasError()) {
    // Some refusals are marked as not worth a message; the upgrade then ends silently.
    if (!ToastConstants::IsIgnoredMessage(upgraded.Error)) {
      services.Common.Toast(upgraded.Error, ToastType::Error);
    }
    co_return;
  }
  mineProcess->UpdateProcess();
  const Mine* mine = TheMine();
  // The flag says whether the mine has now reached its top level: with a MaxLevel of 10, only an
  // upgrade to 10 passes true.
  co_await ViewController().PlayUpgrade(mine && mineDefinition && mine->Level == mineDefinition->MaxLevel);
  co_await ViewController().UpdateCurrencyWidgetManager();
}

Task<> MineState::OnReplenish(MineReplenishEvent event) {
  const Result replenished = co_await services.Mines->Replenish(mineId, event.SeenVideoAd);
  if (replenished.HasError()) {
    services.Common.Toast(replenished.Error, ToastType::Error);
    co_return;
  }
  mineProcess->UpdateProcess();
  const Mine* mine = TheMine();
  // The list is refreshed by hand, because UpdateProcess takes the new amount over without calling
  // onValueChange.
  co_await WhenAll(ViewController().PlayUpgrade(mine && mineDefinition && mine->Level == mineDefinition->MaxLevel),
                   ViewController().UpdateCurrencyWidgetManager(), RefreshTrainList());
}

void MineState::OnVideoReplenish(const MineVideoReplenishEvent& event) {
  if (!services.Common.Ads) {
    return;
  }
  // Copied into the callback, since the event may be gone when the ad is over. The refill is
  // requested from that callback, not here.
  MineReplenishEvent replenish{.SeenVideoAd = event.SeenVideoAd};
  services.Common.Ads->ShowAd(
      std::string(MineTexts::ReplenishAdPlacement), [this, replenish] { Detach(OnReplenish(replenish)); },
      fmt::format("_{}", mineId));
  // The button's wait is read again right after the ad is asked for.
  if (auto* watchAd = ViewController().Card().watchAdButtonComponent.Get()) {
    watchAd->UpdateResetTime();
  }
}

Task<> MineState::OnUnlockClick() {
  const Result unlocked = co_await services.Mines->Unlock(mineId);
  if (unlocked.HasError()) {
    services.Common.Toast(unlocked.Error, ToastType::Warning);
    // The unlock dialog stays up after a refusal, so the player can try again.
    co_return;
  }
  // The same call that Open makes for an unlocked mine, so the screen goes on as if it had been
  // opened that way.
  ShowAnimation(false);
  ViewController().TheView().closeButton->Object().SetActive(true);
  co_await ViewController().UpdateCurrencyWidgetManager();
  co_await RefreshTrainList();
  // Hidden last, so the top bar and the train list are up to date when the dialog uncovers them.
  HideUnlockDialog();
}

// A link names a mine's definition, while the open event needs the id of the player's own record,
// so the mines are searched for one that matches, with the active map as a guide. If none is
// found, the result is empty and no event is made.
std::any MineState::ParseDeeplinkData(std::string text) {
  const std::int64_t definitionId = ParseDeeplinkDefinitionId(text, "Could not parse mineId from args: ");
  const Map* active = services.Continent ? services.Continent->ActiveMap() : nullptr;
  if (const auto id =
          DeeplinkedRecordId(services.Mines->Mines().All(), &Mine::Definition, definitionId, active, "Mine")) {
    return MineScreenOpenEvent{.Id = *id};
  }
  return {};
}

}  // namespace Tavrin::Lumex
