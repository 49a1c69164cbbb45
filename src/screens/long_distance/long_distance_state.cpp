/*
 * Runs the long-distance screen: it finds the line of the opened map, shows a card for each of its
 * slots and a list of trains, and handles selecting a slot, sending and collecting trains, and
 * upgrading the line. Enter prepares all of this and sets isInitialized last; ticks, selections
 * and sends do nothing until then. UpdateData copies the client's slots into bindings for the
 * cards, so it has to run again after a change. The map activeSlotRewardsBySlotId holds the reward
 * whose expiry the tick watches for each slot, and handlers that change a slot's reward replace
 * that entry before calling UpdateData.
 */
#include "screens/long_distance/long_distance_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/navigation/screen_registration.h"
#include "kernel/log/log.h"
#include "model/common/bounded.h"
#include "screens/rewards/reward_screen_names.h"
#include "widgets/formatting.h"
#include "widgets/widget_types.h"
#include "world/environment/destinations/long_distance_environment.h"

namespace Tavrin::Lumex {

namespace Texts = LongDistanceDestinationLocalizationConstants;

namespace {

std::string SlotDefinitionMissing(Id definitionId) {
  return fmt::format("Could not find LDD Slot definition with id: {}", definitionId);
}

}  // namespace

// Builds the dialog's content without showing it or setting its actions, which the caller adds. An
// unaffordable upgrade still opens the dialog, with the confirm button disabled.
std::shared_ptr<TextRowDialogData> LongDistanceUpgradeDialogData(const LongDistanceDestinationLevelDefinition& current,
                                                                 const LongDistanceDestinationLevelDefinition& next,
                                                                 const DefinitionSet& definitions, bool affordable) {
  auto data = std::make_shared<TextRowDialogData>();
  data->DialogAssetKey = LongDistanceScreenTexts::UpgradeDialogKey;
  data->HeaderText = std::string(Texts::UpgradeDialogHeader);
  data->ConfirmLabelText = std::string(Texts::Upgrade);
  data->ConfirmButtonIconKey = std::string(Texts::UpgradeIcon);
  data->HasConfirmButtonIcon = true;
  data->ConfirmButtonState = affordable ? UIButtonState::Default : UIButtonState::Disabled;
  data->TextUpgradeRows = std::vector<std::string>{
      Texts::UpgradeToLevel(current.Level, next.Level), Texts::SlotCount(current.TrainSlots, next.TrainSlots),
      Texts::RewardSlotCount(current.RewardSlots, next.RewardSlots),
      Texts::TaskTime(current.TaskTimeMultiplier, next.TaskTimeMultiplier)};
  Prices prices;
  for (const CurrencyTransactionDefinition& row : next.UpgradePrice) {
    const auto* currency = definitions.Find<CurrencyDefinition>(row.DefinitionId());
    if (!currency) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", row.DefinitionId()));
      continue;
    }
    const std::string& icon = currency->Asset2DKey.Asset2DKey;
    // Prices are merged by icon, not by currency id, so the dialog shows each icon once. Rows of
    // 300 and 200 with the same icon become one entry of 500. The sum is made in 64 bits and
    // clamped, so that large amounts cannot overflow the int.
    const auto same = std::ranges::find(prices, icon, &std::pair<std::string, int>::first);
    if (same != prices.end()) {
      same->second = ClampToInt32(std::int64_t{same->second} + row.Amount);
    } else {
      prices.emplace_back(icon, row.Amount);
    }
  }
  data->TextCurrencyGroup = std::move(prices);
  return data;
}

// The controller and the base class take their copies before the services are moved into the
// member. This holds because a base is initialised before the members of the derived class.
LongDistanceTravelState::LongDistanceTravelState(ViewVortexManager& manager, LongDistanceScreenServices screenServices)
    : ADestinationState(manager, std::make_unique<LongDistanceTravelViewController>(screenServices),
                        screenServices.Common),
      services(std::move(screenServices)) {}

LongDistanceTravelState::~LongDistanceTravelState() {
  // Called here, while this class's members still exist; by the time a base destructor runs they
  // are already destroyed.
  EndLifetime();
}

void LongDistanceTravelState::OnEventRegister(EventBuilder& events) {
  ADestinationState::OnEventRegister(events);
  events.AddListeners(*this, &LongDistanceTravelState::OnLongDistanceSlotSelect,
                      &LongDistanceTravelState::OnLongDistanceUpgrade);
}

void LongDistanceTravelState::ShowToast(const std::string& text, ToastType type) const {
  // A refusal is a text key of the client's checks or of the server, or a sentence, which comes back as it is.
  if (!ToastConstants::IsIgnoredMessage(text)) {
    services.Common.Toast(text, type);
  }
}

// Null either when the client has no such slot, which passes without a log entry, or when content
// lacks the slot's definition, which is logged. Callers have to check for it.
const LongDistanceDestinationSlotDefinition* LongDistanceTravelState::SlotDefinitionOf(Id slotId) const {
  const LongDistanceDestinationSlot* slot = services.Lines->FindSlot(slotId);
  if (!slot) {
    return nullptr;
  }
  const auto* definition = services.Common.Definitions->Find<LongDistanceDestinationSlotDefinition>(slot->DefinitionId);
  if (!definition) {
    Log::Error(SlotDefinitionMissing(slot->DefinitionId));
  }
  return definition;
}

// Looks at the client's live slots rather than at the bindings, so the answer is right straight
// after a send or a claim, before UpdateData has run. It is false while no line is open, which an
// id of 0 stands for.
bool LongDistanceTravelState::HaveSlotsAnyMission() const {
  const std::vector<Id>* slots =
      longDistanceId != 0 ? services.Lines->GetSlotsByLongDistanceDestinationId(longDistanceId) : nullptr;
  if (!slots) {
    return false;
  }
  return std::ranges::any_of(*slots, [this](Id slotId) {
    const LongDistanceDestinationSlot* slot = services.Lines->FindSlot(slotId);
    return slot && slot->IsUnderWay();
  });
}

Task<> LongDistanceTravelState::OnTransitionIn(TransitionInfoPtr info) {
  co_await Enter(std::move(info));
}

Task<> LongDistanceTravelState::Enter(TransitionInfoPtr info) {
  // Zeroed first, so that an early return below does not leave the line and slot of an earlier
  // visit selected.
  longDistanceId = 0;
  selectedTrainSlot = 0;
  if (!services.Lines || !services.Common.HasEssentials()) {
    Log::Error("The long-distance screen lacks the client's lines, trains, stock, definitions, clock or pool");
    co_return;
  }
  const auto* opened = info->Opened(ScreenNames::LongDistance);
  const LongDistanceDestination* line = opened ? services.Lines->GetByMapId(opened->MapId) : nullptr;
  const std::vector<Id>* slots = line ? services.Lines->GetSlotsByLongDistanceDestinationId(line->Id) : nullptr;
  if (!line || !slots || slots->empty()) {
    // Without a line and a slot of it there is nothing to show: the map is all there is to see.
    Log::Error(fmt::format("The long-distance screen has no line with a slot on map {}", opened ? opened->MapId : 0));
    SwitchToFirstCheckpoint();
    co_return;
  }
  longDistanceId = line->Id;
  selectedTrainSlot = slots->front();
  // UpdateData keeps entries that are already there, so rewards left from an earlier visit must be
  // gone before it runs.
  activeSlotRewardsBySlotId.clear();
  co_await UpdateData();
  LongDistanceTravelViewController& controller = ViewController();
  // Comes after UpdateData, which loads the cards that this call marks.
  co_await controller.ChangeLongDistanceSlotState(selectedTrainSlot, true);
  KeepTrainList(controller.TrainScrollSubViewController());
  const LongDistanceDestinationLevelDefinition* level =
      services.Lines->GetLongDistanceDestinationLevelDefinition(line->Id);
  const LongDistanceDestinationSlotDefinition* slotDefinition = SlotDefinitionOf(selectedTrainSlot);
  // The train list cannot work out its trip times without both of these. Returning here leaves
  // isInitialized unset, so the cards stay up but ticks, selections and sends are ignored.
  if (!slotDefinition || !level) {
    co_return;
  }
  auto data = std::make_shared<LongDistanceTravelTrainSubControllerData>();
  data->WidgetKey = LongDistanceTravelTrainSubControllerData::WidgetKeyOfLine;
  data->DefaultDestinationTimer = slotDefinition->Times();
  // The level shortens or lengthens the slot's own time: 60 minutes with a multiplier of 0.5
  // become 30.
  data->DefaultDestinationTimer.SumTime *= level->TaskTimeMultiplier;
  data->MapId = opened->MapId;
  data->DestinationType = std::string(LongDistanceDestinationSlot::DestinationType);
  data->DestinationId = line->Id;
  data->IsSlotOfLine = [lines = services.Lines, lineId = line->Id](Id slotId) {
    const LongDistanceDestinationSlot* slot = lines->FindSlot(slotId);
    return slot && slot->LongDistanceDestinationId == lineId;
  };
  // Captures the state itself, unlike the check above, which carries its own copies; the list must
  // not call it once the state is gone.
  data->SlotDefinitionOf = [this](Id slotId) { return SlotDefinitionOf(slotId); };
  // The state keeps a share of the same object that the list receives, so that
  // UpdateTrainScrollbarTimer can change its times later.
  trainListData = data;
  trainScrollSubStateController->SetDescription(services.Common.Text(LongDistanceScreenTexts::TrainsHeader));
  co_await trainScrollSubStateController->CreateTrains(std::move(data));
  controller.SetUpgradeButtonInteractivity(HaveSlotsAnyMission());
  // The top bar shows what the next upgrade is paid with beside the warehouse.
  std::vector<Id> paidWith;
  if (const auto* next = services.Lines->GetNextLevelDefinition(line->Id)) {
    for (const CurrencyTransactionDefinition& row : next->UpgradePrice) {
      paidWith.push_back(row.DefinitionId());
    }
  }
  co_await controller.SetupCurrencyWidget(std::move(paidWith));
  ShowAnimation(false);
  // Set last, because the tick and the handlers use the cards, the list and its data, which are
  // complete only now.
  isInitialized = true;
}

// Brings the cards in line with the client's slots in three steps: drop expired rewards, ask for
// new ones where a slot runs low, then rebuild all bindings and load the cards. Without a line or
// its level it leaves the cards as they are.
Task<> LongDistanceTravelState::UpdateData() {
  const std::vector<Id>* listed = services.Lines->GetSlotsByLongDistanceDestinationId(longDistanceId);
  const LongDistanceDestinationLevelDefinition* level =
      services.Lines->GetLongDistanceDestinationLevelDefinition(longDistanceId);
  if (!listed || !level) {
    co_return;
  }
  const DateTime now = services.Common.Clock->UtcNow();
  std::vector<Id> running;
  for (const Id slotId : *listed) {
    if (LongDistanceDestinationSlot* slot = services.Lines->FindSlot(slotId)) {
      RemoveExpiredRewards(*slot, now);
      // A free slot with fewer than two rewards is refreshed, so one still holding a single valid
      // reward already asks for more. Slots with a trip under way are left out, as their reward
      // belongs to the trip.
      if (!slot->IsUnderWay() && slot->RewardSlots.size() < 2) {
        running.push_back(slotId);
      }
    }
  }
  if (!running.empty()) {
    // Slots whose refresh is refused show the rewards they hold.
    static_cast<void>(co_await services.Lines->RefreshRewards(std::move(running)));
  }
  // The list is looked up again, as the refresh may have changed it while this waited, and copied,
  // so the loop does not depend on the client's own list.
  const std::vector<Id> slots = *services.Lines->GetSlotsByLongDistanceDestinationId(longDistanceId);
  const LongDistanceDestinationLevelDefinition levelRow = *level;
  slotsDataBinding.clear();
  for (const Id slotId : slots) {
    const LongDistanceDestinationSlot* slot = services.Lines->FindSlot(slotId);
    if (!slot) {
      continue;
    }
    const LongDistanceDestinationSlotReward* current = GetCurrentSlotReward(*slot, now);
    // Only slots not yet watched are added. An expired entry therefore stays until the tick
    // notices it, and a handler that knows of a newer reward has to overwrite the entry itself.
    if (current && !activeSlotRewardsBySlotId.contains(slotId)) {
      activeSlotRewardsBySlotId.insert_or_assign(slotId, *current);
    }
    const auto* definition =
        services.Common.Definitions->Find<LongDistanceDestinationSlotDefinition>(slot->DefinitionId);
    if (!definition) {
      Log::Error(SlotDefinitionMissing(slot->DefinitionId));
      continue;
    }
    // Everything is copied, so the cards and the tick can go on using the bindings whatever
    // happens to the client's slots meanwhile.
    slotsDataBinding.push_back(
        {.LongDistanceDestinationSlot = *slot,
         .SlotRewardDataBinding = LongDistanceDestinationSlotRewardDataBinding(
             current ? std::optional<LongDistanceDestinationSlotReward>(*current) : std::nullopt),
         .LongDistanceDestinationSlotDefinition = *definition,
         .LongDistanceDestinationLevelDefinition = levelRow});
  }
  co_await ViewController().LoadLongDestinationSlots(slotsDataBinding);
  ViewController().ShowUpgradeButton(!services.Lines->IsMaxLevel(longDistanceId));
}

Task<> LongDistanceTravelState::UpdateTrainScrollbarTimer() {
  const LongDistanceDestinationLevelDefinition* level =
      services.Lines->GetLongDistanceDestinationLevelDefinition(longDistanceId);
  const LongDistanceDestinationSlotDefinition* slotDefinition = SlotDefinitionOf(selectedTrainSlot);
  if (!level || !slotDefinition || !trainListData || !trainScrollSubStateController) {
    co_return;
  }
  // Worked out from the definition's base time, not from the value already in the list data, so
  // multipliers do not pile up. For a base of 100 minutes, an upgrade from 0.9 to 0.8 gives 80
  // minutes and not 72.
  trainListData->DefaultDestinationTimer.SumTime = slotDefinition->SumTime * level->TaskTimeMultiplier;
  co_await trainScrollSubStateController->UpdateWidgetsTimer();
}

// Moves a slot whose watched reward has expired on to its next one, or hides its card when none is
// left. A slot with a trip under way is not touched.
Task<> LongDistanceTravelState::UpdateSlotRewards(Id slotId) {
  const LongDistanceDestinationSlot* slot = services.Lines->FindSlot(slotId);
  if (!slot || slot->IsUnderWay()) {
    co_return;
  }
  const LongDistanceDestinationSlotReward* current = GetCurrentSlotReward(*slot, services.Common.Clock->UtcNow());
  if (!current) {
    // Nothing is left to earn here: the card goes, and its expired reward is watched no longer.
    activeSlotRewardsBySlotId.erase(slotId);
    co_await ViewController().SetSlotVisibility(slotId, false);
    co_return;
  }
  // Replaced before UpdateData, which would otherwise keep the expired entry and let the next tick
  // find it again.
  activeSlotRewardsBySlotId.insert_or_assign(slotId, *current);
  co_await UpdateData();
}

void LongDistanceTravelState::OnTimerTick() {
  ADestinationState::OnTimerTick();
  // A tick is detached and may wait on loads for longer than the timer's interval. Skipping while
  // one is running keeps two from working on the same maps and cards.
  if (isInitialized && !ticking) {
    Detach(Tick());
  }
}

Task<> LongDistanceTravelState::Tick() {
  ticking = true;
  // The guard clears the flag on every way out, an exception included; otherwise one failed tick
  // would stop all later ones.
  ScopeGuard done([this] { ticking = false; });
  const DateTime now = services.Common.Clock->UtcNow();
  // Only the id is taken and the loop left, because UpdateSlotRewards changes the map being
  // walked. One slot is handled per tick, so three that expire together take three ticks.
  std::optional<Id> expired;
  for (const auto& [slotId, reward] : activeSlotRewardsBySlotId) {
    if (reward.HasExpired(now) && !isUpdating) {
      expired = slotId;
      break;
    }
  }
  if (expired) {
    isUpdating = true;
    ScopeGuard updated([this] { isUpdating = false; });
    co_await UpdateSlotRewards(*expired);
  }
  // The other slots' timers and the list go on in the same tick.
  std::vector<Task<>> updates;
  LongDistanceTravelViewController& controller = ViewController();
  for (const auto& [slotId, reward] : activeSlotRewardsBySlotId) {
    updates.push_back(controller.UpdateSlotTimeExpiration(reward.Expiration - now, slotId));
    // A reward with the maximum date never expires, so its timer is hidden instead of counting
    // down.
    updates.push_back(controller.ShowSlotTimer(slotId, reward.Expiration != DateTime::MaxValue()));
  }
  for (const LongDistanceDestinationSlotDataBinding& shown : slotsDataBinding) {
    // Reads the copies made by the last UpdateData, so a slot gets its trip text updated once that
    // has run after the send.
    if (!shown.LongDistanceDestinationSlot.Assignment.empty()) {
      updates.push_back(controller.UpdateSlotTrip(shown.LongDistanceDestinationSlot.Id, now));
    }
  }
  co_await WhenAll(std::move(updates));
  // Checked again because the player may have left the screen during the wait above, and
  // OnTransitionOut clears the list.
  if (trainScrollSubStateController && isInitialized) {
    co_await trainScrollSubStateController->OnTimerTick();
  }
}

Task<> LongDistanceTravelState::OnLongDistanceSlotSelect(LongDistanceCardSelectEvent event) {
  if (event.SlotId == selectedTrainSlot || !isInitialized) {
    co_return;
  }
  const Id old = selectedTrainSlot;
  // Changed before the updates start, since UpdateTrainScrollbarTimer takes its times from the
  // selected slot. The old id is kept to unmark the previous card.
  selectedTrainSlot = event.SlotId;
  LongDistanceTravelViewController& controller = ViewController();
  co_await WhenAll(UpdateTrainScrollbarTimer(), RefreshTrainList(), UpdateData(),
                   controller.ChangeLongDistanceSlotState(old, false),
                   controller.ChangeLongDistanceSlotState(selectedTrainSlot, true));
}

Task<> LongDistanceTravelState::OnLongDistanceUpgrade(LongDistanceUpgradeEvent /*event*/) {
  // An upgrade is refused while any slot of the line has a trip under way; the player is told to
  // collect the rewards first.
  if (HaveSlotsAnyMission()) {
    ShowToast(LongDistanceScreenTexts::CollectRewardsBeforeUpgrade, ToastType::Default);
    co_return;
  }
  const LongDistanceDestinationLevelDefinition* current =
      services.Lines->GetLongDistanceDestinationLevelDefinition(longDistanceId);
  const LongDistanceDestinationLevelDefinition* next = services.Lines->GetNextLevelDefinition(longDistanceId);
  DialogManager* dialogs = Dialogs();
  if (!current || !next || !dialogs) {
    co_return;
  }
  // Without a stock the upgrade counts as unaffordable, so the dialog opens with its confirm
  // button disabled.
  const bool affordable = services.Common.Stock && !services.Common.Stock->HasEnough(next->UpgradePrice).HasError();
  auto data = LongDistanceUpgradeDialogData(*current, *next, *services.Common.Definitions, affordable);
  // The dialog's action is a plain callback, so the coroutine is detached from it.
  data->OnConfirmAction = [this] { Detach(ProtectedTask(OnDialogUpgradeLevelClick())); };
  data->OnCancelAction = [this] {
    if (Dialogs()) {
      Dialogs()->Hide();
    }
  };
  upgradeDialog = co_await dialogs->Show<TextRowDialog>(std::move(data), true);
}

// A refused upgrade shows the error and leaves the dialog open. After a success the dialog closes
// first, and then the train list, cards, trip times and currency display are brought up to the new
// level.
Task<> LongDistanceTravelState::OnDialogUpgradeLevelClick() {
  const Result upgraded = co_await services.Lines->UpgradeLevel(longDistanceId);
  if (upgraded.HasError()) {
    Log::Error(upgraded.Error);
    ShowToast(upgraded.Error, ToastType::Warning);
    co_return;
  }
  ShowToast(LongDistanceScreenTexts::SuccessfulUpgrade, ToastType::Success);
  if (Dialogs()) {
    Dialogs()->Hide();
  }
  co_await WhenAll(RefreshTrainList(), UpdateData(), UpdateTrainScrollbarTimer(),
                   ViewController().UpdateCurrencyWidgetManager());
}

Task<> LongDistanceTravelState::SendTrain(TrainWidgetSendEvent event) {
  if (!event.Train || !isInitialized) {
    co_return;
  }
  // The id is copied out at the start, and the steps after each wait use it instead of the event's
  // train.
  const Id trainId = event.Train->Id;
  const LongDistanceDestinationSlot* slot = services.Lines->FindSlot(selectedTrainSlot);
  // Catches a train already assigned to the selected slot before the server is asked. Nothing has
  // changed at that point, so neither the list nor the cards are reloaded.
  if (slot && slot->Assignment.Find(trainId)) {
    ShowToast(std::string(TrainIsAlreadyAssignedDestination), ToastType::Default);
    Log::Error(fmt::format("LDD have already assigned train with id: {}", trainId));
    co_return;
  }
  const Result sent = co_await services.Lines->CreateAssignment(longDistanceId, trainId, selectedTrainSlot);
  if (sent.HasError()) {
    ShowToast(sent.Error, ToastType::Error);
    // The tap took the card's send button away: give it back as the list now sees the train.
    co_await RefreshTrainList();
    co_return;
  }
  ViewController().SetUpgradeButtonInteractivity(HaveSlotsAnyMission());
  // The slot now holds the trip's reward alone, which never expires: the tick watches it, and the timer hides.
  if (const LongDistanceDestinationSlot* sentTo = services.Lines->FindSlot(selectedTrainSlot)) {
    // Overwrites the watched offer by hand, as UpdateData below would keep it. The old offer's
    // expiry would otherwise go on being counted for a slot that now has a trip.
    if (const auto* trip = GetCurrentSlotReward(*sentTo, services.Common.Clock->UtcNow())) {
      activeSlotRewardsBySlotId.insert_or_assign(selectedTrainSlot, *trip);
    }
  }
  co_await trainScrollSubStateController->OnTrainSent(trainId);
  co_await UpdateData();
}

void LongDistanceTravelState::OnTrainCollect(const TrainWidgetOnCollectEvent& event) {
  // The coroutine takes the event by value, because it goes on after this handler has returned and
  // the caller's reference may be gone.
  Detach(ProtectedTask(CollectTrain(event)));
}

Task<> LongDistanceTravelState::CollectTrain(TrainWidgetOnCollectEvent event) {
  if (!event.Train) {
    co_return;
  }
  const Id trainId = event.Train->Id;
  const Train* train = services.Common.Trains->Find(trainId);
  if (!train || !train->AssigneeData) {
    co_return;
  }
  // The slot comes from the train's own assignment and not from the selection, so a train can be
  // collected while another slot is selected. Both ids are taken before the claim, and nothing
  // after it reads the train pointer.
  const Id slotId = train->AssigneeData->DestinationId;
  const LongDistanceDestinationClaimAssignmentResult claimed = co_await services.Lines->ClaimReward(trainId, slotId);
  if (claimed.HasError()) {
    co_return;
  }
  co_await trainScrollSubStateController->OnTrainCollect(trainId, false);
  ViewController().SetUpgradeButtonInteractivity(HaveSlotsAnyMission());
  // The slot is free again: its card shows the reward a train would earn now, and the tick watches that one.
  if (const LongDistanceDestinationSlot* slot = services.Lines->FindSlot(slotId)) {
    if (const auto* current = GetCurrentSlotReward(*slot, services.Common.Clock->UtcNow())) {
      activeSlotRewardsBySlotId.insert_or_assign(slotId, *current);
    } else {
      // With no reward left there is nothing to time, so the tick stops watching the slot.
      activeSlotRewardsBySlotId.erase(slotId);
    }
  }
  co_await UpdateData();
  // The reward screen opens last, when the list and the cards already show the slot as free. A
  // claim that brings no reward opens nothing.
  if (claimed.Reward) {
    ShowIfRegistered({ScreenNames::BasicReward, *claimed.Reward});
  }
}

Task<> LongDistanceTravelState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (trainScrollSubStateController) {
    trainScrollSubStateController->Clear();
  }
  slotsDataBinding.clear();
  // Stops further ticks from starting work and makes selections and sends return at once, until
  // Enter has finished again. The watched rewards are left alone here; Enter clears them before it
  // fills the cards.
  isInitialized = false;
  co_return;
}

void RegisterLongDistanceScreen(ViewVortexManager& navigation, LongDistanceScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<LongDistanceTravelState>(ScreenNames::LongDistance, services));
}

void AddLongDistanceScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<LongDistanceTravelView, LongDistanceRewardComponent>(types);
  types.Add<LongDistanceDestinationSlotPoolable>("LongDistanceDestinationSlotPoolable",
                                                 {"premiumReward", "trainThumbnail"});
}

}  // namespace Tavrin::Lumex
