/*
 * Runs the screen of one building site: it shows the current stage, sends and speeds up trains,
 * and claims finished stages. Read turns the site, its definition and its task into a snapshot,
 * which Open, RefreshInfo and OnTrainTaskCompleted take anew when they run. CompleteStage claims a
 * stage, keeps what it granted in granted and, if a cut scene plays first, parks the reward's data
 * in rewardToShow for OnForwardTransition. The reward screen's result is recognised by
 * StageResult, in both OnForwardTransition and Open.
 */
#include "screens/construction/construction_state.h"

#include "engine/scene/scene_object.h"
#include "screens/construction/construction_screen_names.h"
#include "screens/rewards/reward_screen_names.h"
#include "world/environment/stage_components.h"

namespace Tavrin::Lumex {

namespace {

DeliveryKind ConstructionKind() {
  return {.DestinationType = std::string(Construction::DestinationType),
          .NotEnoughMaterials = ConstructionScreenTexts::NotEnoughMaterials,
          .AllNeededMaterialsWasSent = ConstructionScreenTexts::AllNeededMaterialsWasSent,
          .PointsPerUnit = 1,
          .Trigger = ConstructionState::Trigger};
}

// The result the reward screen hands back for a site's stage, with the site it came from.
std::shared_ptr<QuestRewardScreenResult> StageResult(const TransitionInfo& info) {
  // A result counts only if it is a quest's and its source data holds a
  // ConstructionScreenOpenEvent. The pointer form of any_cast gives null for another type instead
  // of throwing, so results from other destinations come out as null.
  const auto* result = info.Opened<RewardScreenResultPtr>(ScreenNames::Construction);
  auto quest = result ? std::dynamic_pointer_cast<QuestRewardScreenResult>(*result) : nullptr;
  return quest && std::any_cast<ConstructionScreenOpenEvent>(&quest->SourceTransitionData) ? quest : nullptr;
}

}  // namespace

// screenServices is passed on without a move because several arguments of the base constructor
// read it, and their order of evaluation is not fixed.
ConstructionState::ConstructionState(ViewVortexManager& manager, DeliveryScreenServices screenServices)
    : ADeliveryState(manager, screenServices, ConstructionKind(),
                     std::make_unique<Controller>(screenServices.Common, screenServices.Marks, "ConstructionView",
                                                  [](EventBuilder& events) {
                                                    // The controller does not claim by itself: this
                                                    // event comes back through the listener in
                                                    // OnEventRegister and ends in CompleteStage.
                                                    events.FireEvent(ConstructionClaimEvent{.SeenVideoAd = false});
                                                  })) {}

// EndLifetime runs here while this class's own members still exist; by the time a base destructor
// runs they are already destroyed.
ConstructionState::~ConstructionState() {
  EndLifetime();
}

// Id 0 means that no site is opened; Open stores it when the transition names none. Callers must
// be ready for null.
Construction* ConstructionState::TheSite() const {
  return services.Constructions && OpenedId() != 0 ? services.Constructions->GetConstruction(OpenedId()) : nullptr;
}

std::string ConstructionState::ShownName(const ConstructionDefinition& definition) const {
  // While the main tutorial has not reached its step, the first site goes by what it opens.
  if (services.IsPastMainOnboardingStep && !services.IsPastMainOnboardingStep(ZoneNameOnboardingStep)) {
    return services.Common.Text(ConstructionScreenTexts::UnlockZone2Name);
  }
  return services.Common.Text(definition.DestinationNameKey);
}

// Gives nothing unless the site, its definition and its current task are all found, so a caller
// holding a snapshot may rely on DefinitionOf for that site.
std::optional<DeliverySnapshot> ConstructionState::Read() const {
  Construction* site = TheSite();
  const ConstructionDefinition* definition = site ? services.Constructions->DefinitionOf(*site) : nullptr;
  const ConstructionTaskDefinition* task = site ? services.Constructions->GetCurrentTaskDefinition(*site) : nullptr;
  if (!definition || !task) {
    return std::nullopt;
  }
  DeliverySnapshot snapshot{.DestinationId = site->Id,
                            .DefinitionId = definition->Id,
                            .MapId = site->MapId,
                            .Name = definition->Name,
                            .NameKey = definition->DestinationNameKey,
                            .NpcNameKey = definition->NpcNameKey,
                            .Rarities = definition->RarityDefinitions,
                            .HasTask = true,
                            .IsCompleted = site->IsCompleted,
                            .CurrencyId = task->CurrencyDefinitionId.DefinitionId,
                            .Amount = task->Amount,
                            .DescriptionKey = task->DescriptionKey,
                            .Times = task->Times()};
  // A built site counts as fully delivered whatever its progress record says: a task of 40 reads
  // as 40 of 40. Trains on the way, incoming cargo and rewards keep their defaults.
  if (site->IsCompleted) {
    snapshot.Delivered = task->Amount;
  } else {
    // One instant serves both figures, so the delivered and travelling amounts are not measured at
    // different times.
    const DateTime now = services.Common.Clock->UtcNow();
    snapshot.Delivered = GetCurrentTaskProgress(*site, now);
    snapshot.OnTheWay = GetTaskAssignmentProgress(*site, now);
    snapshot.Incoming = site->CurrentConstructionTask.IncomingAmount;
    if (task->Reward) {
      snapshot.Rewards = task->Reward->RewardRowDefinitions;
    }
  }
  std::tie(snapshot.Stage, snapshot.Stages) = services.Constructions->GetStage(*site);
  return snapshot;
}

void ConstructionState::OnEventRegister(EventBuilder& events) {
  ADeliveryState::OnEventRegister(events);
  events.AddListenerAsync(*this, &ConstructionState::OnConstructionCompleted);
}

Task<> ConstructionState::OnForwardTransition(TransitionInfoPtr info) {
  // Back from the stage's cut scene, the player goes on to its reward.
  if (rewardToShow) {
    // Emptied before the reward screen is shown, so the next forward transition goes on to look
    // for that screen's result instead of showing the same reward again.
    auto data = std::move(rewardToShow);
    rewardToShow.reset();
    ShowDisplayable(ScreenNames::QuestReward, RewardScreenDataPtr(data));
    co_return;
  }
  if (auto result = StageResult(*info)) {
    co_await ProtectedTask(OnRewardResult(std::move(result)));
  }
}

Task<> ConstructionState::OnRewardResult(std::shared_ptr<QuestRewardScreenResult> result) {
  // This form of any_cast throws on a wrong type, so the result must have passed StageResult
  // first.
  const Id siteId = std::any_cast<ConstructionScreenOpenEvent>(result->SourceTransitionData).Id;
  if (result->AdRewardBonusClaimed && services.Constructions) {
    // The bonus is claimed only if the player earned it. On an error the method stops before
    // granted is emptied, which leaves Open the stage's own reward to fly.
    const auto bonus =
        co_await services.Constructions->ClaimBonusRewardForConstruction(siteId, result->RewardTierIndex);
    if (bonus.HasError()) {
      if (services.Common.Toasts) {
        services.Common.Toasts->ShowToast(bonus.Error, ToastType::Error);
      }
      // The screen comes in with the result, and what the claim granted flies to the counters.
      co_return;
    }
  }
  // The map flies the result; the site's screen only passes through on the way.
  granted.reset();
  // granted is already empty here, so an Open that still sees this result skips its own fly-out
  // and the reward does not fly twice.
  SwitchToFirstCheckpoint(RewardScreenResultPtr(result));
  if (checks && services.Constructions) {
    // The index is read after the stage was claimed, so the mark goes to the stage the site stands
    // at now.
    if (const Construction* site = services.Constructions->GetConstruction(siteId)) {
      checks->MarkQuestAsSeen(siteId, services.Constructions->GetCurrentTaskIndex(*site));
    }
  }
}

Task<> ConstructionState::Open(TransitionInfoPtr info) {
  if (!ReadyToOpen(services.Constructions != nullptr,
                   "The construction screen lacks the client's sites, trains, stock, definitions, clock or pool")) {
    co_return;
  }
  Controller& controller = ViewController();
  // The site's id comes either from a direct open event or, on return from the reward screen, from
  // the event kept in the result. The result wins when it is there.
  const auto* opened = info->Opened<ConstructionScreenOpenEvent>(ScreenNames::Construction);
  const auto result = StageResult(*info);
  if (result) {
    opened = std::any_cast<ConstructionScreenOpenEvent>(&result->SourceTransitionData);
  }
  TrainScrollSubStateController& list = MakeTrainList();
  // Must come before TheSite and Read, which both look the site up by this id. An id of 0 or an
  // unknown site sends the player back to the first checkpoint below.
  SetOpenedId(opened ? opened->Id : 0);
  const Construction* site = TheSite();
  const auto snapshot = Read();
  if (!site || !snapshot) {
    SwitchToFirstCheckpoint();
    co_return;
  }
  if (services.Common.World) {
    services.Common.World->FocusOn(site->SpawnInfo, DestinationScreenCover);
  }
  if (services.Marks) {
    services.Marks->SetInt(GetVisitedKey(*site), ConstructionConstants::ConstructionWasVisited);
  }
  // Not null here, because Read has already found this site's definition.
  const ConstructionDefinition* definition = services.Constructions->DefinitionOf(*site);
  controller.TheView().mainQuestFrame->SetActive(definition->MainConstructionType);
  co_await controller.Parts().SpawnRarityLabel(controller.TheView(), snapshot->Rarities);
  co_await RefreshInfo();
  std::vector<Task<>> started;
  started.push_back(controller.SetupCurrencyWidget({snapshot->CurrencyId}));
  started.push_back(
      controller.Parts().SetupQuestGiver(controller.TheView(), definition->Asset3DAnimationAddressableKey.Asset3DKey));
  // A finished task or a built site takes no more cargo, so no trains are listed for it.
  if (!snapshot->IsCompleted && !snapshot->IsCurrentTaskFinished()) {
    started.push_back(list.CreateTrains(ListData(*snapshot)));
  }
  ShowAnimation(false);
  co_await WhenAll(std::move(started));
  if (checks) {
    checks->MarkQuestAsSeen(site->Id, services.Constructions->GetCurrentTaskIndex(*site));
  }
  // Both are needed: a result alone may already have been handed on by OnRewardResult, and granted
  // alone means that the reward screen has not answered yet.
  if (result && granted) {
    // A bonus that could not be claimed is not the player's: what the stage granted flies, not what was shown.
    const Price flown = std::exchange(granted, std::nullopt)->CurrencyTransactionDefinitions;
    // granted was emptied before this wait, so opening the screen again in the meantime cannot fly
    // the same reward twice. The counters are updated once the flight is over.
    co_await FlyOutReward(services.Common, flown, result->RewardSourcePosition, FlyOut::AllAtOnce);
    co_await controller.UpdateCurrencyWidgetManager();
  }
}

Task<> ConstructionState::RefreshInfo() {
  const auto snapshot = Read();
  // Null when no view is spawned or when it is of another type; both are logged below, while a
  // missing site ends the refresh silently.
  auto* view = dynamic_cast<ConstructionView*>(ViewController().SpawnedView());
  Construction* site = TheSite();
  if (!snapshot || !site) {
    co_return;
  }
  if (!view) {
    Log::Error(snapshot->IsCompleted ? "[ConstructionViewController] LoadCompleted - View is null, skip!"
                                     : "[ConstructionViewController] LoadNotCompleted - View is null, skip!");
    co_return;
  }
  SetTrainsHeader(*snapshot, ShownName(*services.Constructions->DefinitionOf(*site)));
  const bool completed = snapshot->IsCompleted;
  // These switches are set in both directions because the same view can be refreshed before and
  // after the site is completed.
  view->questStationWidget->rewardWidget->Object().SetActive(!completed);
  view->completedConstructionLabel->SetActive(completed);
  view->completedConstructionTrainScrollLabel->Object().SetActive(completed);
  co_await ViewController().RefreshTask(*snapshot, true);
  if (!completed) {
    ViewController().Parts().ShowHintOnce(*view, Navigation().Loop(), snapshot->DescriptionKey);
    co_return;
  }
  // Built: the full bar, the foreman's thanks, and no trains or claim.
  view->claimQuestButton->Object().SetActive(false);
  view->trainScrollView->SetActive(false);
  view->completedConstructionTrainScrollLabel->SetText(services.Common.Text(ConstructionScreenTexts::Completed));
  // The hint may not be there, in which case the thanks are left out.
  if (auto* hint = view->questGiverWidget->hintWidget.Get()) {
    hint->hintText->SetText(services.Common.Text(ConstructionScreenTexts::CompletedGuide));
  }
}

Task<> ConstructionState::OnTrainTaskCompleted() {
  const auto snapshot = Read();
  // The same test keeps Open from creating the list, so a finished task shows no trains however
  // the screen got there.
  if (snapshot && snapshot->IsCurrentTaskFinished() && trainScrollSubStateController) {
    trainScrollSubStateController->Clear();
  }
  co_await RefreshInfo();
}

// Constructions is used unchecked here and in Speedup; Open goes on only if ReadyToOpen has
// accepted it.
Task<DeliverySent> ConstructionState::Send(Id trainId, Id destinationId) {
  const auto sent = co_await services.Constructions->CreateAssignment(trainId, destinationId);
  co_return DeliverySent{.Error = sent.Error, .BattlePassReward = sent.BattlePassReward};
}

Task<DeliverySpedUp> ConstructionState::Speedup(Id trainId, bool seenVideo) {
  const auto sped = co_await services.Constructions->SpeedupAssignment(trainId, seenVideo);
  // Looked up after the wait, so the trip is judged as the speed-up left it. If 30 minutes remain
  // and a video takes off 10, the trip still runs and the dispatcher is not released; a train no
  // longer found does release it.
  const Train* train = services.Common.Trains->Find(trainId);
  // A video may only shorten the trip; the train is back once it has no trip running.
  co_return DeliverySpedUp{
      .Error = sped.Error,
      .ShouldReleaseDispatcher =
          !sped.HasError() && (!train || !train->HasActiveAssignment(services.Common.Clock->UtcNow()))};
}

Task<> ConstructionState::OnConstructionCompleted(ConstructionClaimEvent /*event*/) {
  co_await ProtectedTask(CompleteStage());
}

Task<> ConstructionState::CompleteStage() {
  Construction* site = TheSite();
  const ConstructionDefinition* definition = site ? services.Constructions->DefinitionOf(*site) : nullptr;
  const ConstructionTaskDefinition* current = site ? services.Constructions->GetCurrentTaskDefinition(*site) : nullptr;
  if (!definition || !current) {
    co_return;
  }
  // Everything about the stage being claimed is read or copied from here on, before
  // CompleteConstruction, because the claim may move the site to its next stage. Read afterwards,
  // the index and the task could belong to the wrong one.
  const ConstructionScreenOpenEvent opened{.Id = site->Id};
  const std::int32_t stage = services.Constructions->GetCurrentTaskIndex(*site);
  const std::int32_t tier = site->CurrentConstructionTask.DefinitionIndex;
  const ConstructionTaskDefinition task = *current;
  const std::string spawnKey = [&] {
    const auto* spawn = services.Common.Definitions->Find(site->SpawnInfo.SpawnDefinitionSelection);
    return spawn ? spawn->Name : std::string();
  }();
  const auto completed = co_await services.Constructions->CompleteConstruction(site->Id);
  // A failed claim leaves granted and rewardToShow untouched and shows no reward; messages on the
  // ignored list end it without a toast.
  if (completed.HasError()) {
    if (!ToastConstants::IsIgnoredMessage(completed.Error) && services.Common.Toasts) {
      services.Common.Toasts->ShowToast(completed.Error, ToastType::Error);
    }
    co_return;
  }
  granted = completed.Reward;
  auto data = std::make_shared<QuestRewardScreenData>();
  data->Reward = completed.Reward;
  data->AdPlacement = std::string(ConstructionConstants::ConstructionAdPlacement);
  // A bonus without reward rows is left out, so the reward screen's data carries one only when it
  // has something to give.
  if (task.VideoAdReward && !task.VideoAdReward->RewardRowDefinitions.empty()) {
    data->AdRewardBonusDefinition = task.VideoAdReward;
  }
  data->QuestGiverIconKey = definition->Large2DAssetKey ? definition->Large2DAssetKey->Asset2DKey : std::string();
  data->RewardTierIndex = tier;
  data->RewardsTiersCount = static_cast<std::int32_t>(definition->TaskDefinitions.size());
  data->ReturnRewardData = true;
  // StageResult recognises the returning result by this event, and Open and OnRewardResult take
  // the site's id from it.
  data->SourceTransitionData = opened;
  // A site whose last stage made it a destination has given its stage components to it: its reward comes at once.
  auto* root =
      services.Stages ? dynamic_cast<RootStageComponent*>(services.Stages->GetStageComponent(spawnKey)) : nullptr;
  // The cut scene needs a stage root, a timeline for the stage just finished and a registered
  // screen. If any is missing, the reward is shown at once, with the effect if there is a root.
  if (root && root->GetTimelinePlayer(stage) && Navigation().IsRegistered(ScreenNames::CutScene)) {
    // Stored before the cut scene is shown, so it is in place when the player comes back.
    rewardToShow = data;
    ShowDisplayable(ScreenNames::CutScene, CutSceneArguments{.ConstructionId = opened.Id, .Stage = stage});
    co_return;
  }
  if (root) {
    root->RunVFX(true);
  }
  ShowDisplayable(ScreenNames::QuestReward, RewardScreenDataPtr(data));
}

std::any ConstructionState::ParseDeeplinkData(std::string text) {
  const std::int64_t definitionId = ParseDeeplinkDefinitionId(text, "Could not parse construction from args: ");
  const Map* active = services.Continent ? services.Continent->ActiveMap() : nullptr;
  // The link names a definition while the event needs the record's own id: for definition 12, a
  // site with Id 7 and DefinitionId 12 opens as 7. Without a ConstructionApi the list is empty,
  // and no match returns an empty any.
  if (const auto id =
          DeeplinkedRecordId(services.Constructions ? services.Constructions->All() : std::vector<Construction>(),
                             &Construction::DefinitionId, definitionId, active, "Construction")) {
    return ConstructionScreenOpenEvent{.Id = *id};
  }
  return {};
}

}  // namespace Tavrin::Lumex
