/*
 * Fills a pooled quest card from a view model, with sections for the quest giver, the current task
 * and the rewards. SetupCard comes first, since it stores the data the other methods read; it
 * loads the sections together and then settles the card's state. RefreshCardProgress later redraws
 * the amounts without loading images, and UpdateCardState decides between the claim, completed and
 * details buttons. The rarity label is a pooled object of its own, spawned by a separate call and
 * given back in Clear, which also drops the view model.
 */
#include "screens/quest_log/quest_log_card.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "client/train/train_models.h"
#include "engine/scene/scene_object.h"
#include "model/construction/construction.h"
#include "model/quest_station/delivery_task.h"
#include "model/quest_station/quest_station.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

// The cast keeps the fraction that integer division would lose: 3 of 4 gives 0.75. A whole of zero
// or less gives 0 instead of a division by zero. The result is not capped at 1.
float Share(std::int32_t part, std::int32_t whole) {
  return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

}  // namespace

// The texts are set before the wait, so they do not depend on the image having loaded. Taking the
// data by value keeps it alive in the coroutine's frame meanwhile.
Task<> QuestGiverComponent::Setup(QuestGiverComponentData data) {
  questGiverName->SetText(data.QuestGiverName);
  questStageNumber->SetText(fmt::format("{}/{}", data.CurrentQuest, data.TotalQuests));
  co_await questGiverImage->SetImage(data.Asset2DKey);
}

void QuestGiverComponent::Clear() {
  questGiverImage->Clear();
  questStageNumber->SetText("");
  questGiverName->SetText("");
}

Task<> CurrentQuestComponent::Setup(CurrentQuestComponentData data, std::int32_t held,
                                    const QuestLogCardServices* services) {
  Refresh(data, held, *services);
  // The time a train spends on the rails for the task, in the texts' way of writing a duration: it is no countdown, and
  // less than a whole trip with its loading, so it says what it is ("8s on the rails") rather than stand by a clock.
  const TimeSpan trip = TimeSpan::FromSeconds(data.TimeToComplete);
  const std::string duration =
      services->Texts ? FormattingHelper(*services->Texts).FormatTime(trip) : FormatTimer(trip);
  timerGroup->SetText(
      services->Texts ? ReplaceAll(services->Texts->GetText(QuestLogCardTexts::TripTime), "{0}", duration) : duration);
  co_await resourceWidget->uiIcon->SetImage(data.Asset2DKey);
}

void CurrentQuestComponent::Refresh(const CurrentQuestComponentData& data, std::int32_t held,
                                    const QuestLogCardServices& services) {
  const std::int32_t delivered = data.DeliveredResources;
  const std::int32_t total = data.TotalResources;
  const std::int32_t coming = data.ProgressResources;
  const bool animated = data.InProgress && coming > 0;
  if (animated) {
    resourceWidget->SetupAmount(delivered, coming, total);
  } else {
    // The delivered figure is that of the model's current task, whichever task the card shows, so
    // a completed card shows the total in its place.
    resourceWidget->SetupColorAmount(data.IsCompleted ? total : delivered, total);
  }
  // Goods still on their way do not lower what is needed: with 4 of 10 delivered and 3 coming, the
  // player must hold 6.
  resourceWidget->SetupEnoughResourceIndicator(data.IsCompleted || held >= total - delivered);
  titleText->SetText(services.Text(delivered < total ? QuestLogCardTexts::Deliver : QuestLogCardTexts::Delivered) +
                     ":");
  // The first slider shows what has arrived, the second adds what is on its way: 4 delivered and 3
  // coming of 10 give 0.4 and 0.7.
  questProgressSlider->SetValue(data.IsCompleted ? 1.0f : Share(delivered, total), Notify::No);
  questProgressWithAssigmentSlider->SetValue(data.IsCompleted ? 1.0f : Share(delivered + coming, total), Notify::No);
  progressAnimationObject->SetActive(animated);
}

void CurrentQuestComponent::Clear() {
  resourceWidget->uiIcon->Clear();
  resourceWidget->SetupText("");
  questProgressSlider->SetValue(0, Notify::No);
}

// The shared pointer held by the coroutine keeps the model alive through the load, even if Clear
// drops the card's own.
Task<> QuestRewardsComponent::Setup(std::shared_ptr<IQuestLogViewModel> model) {
  co_await questStationRewardWidget->Load(model->GetCurrentTaskRewards());
}

// Needs a view model in Data, as it is used unchecked. Tasks run in order, so one below the
// current index counts as completed: with the current index at 2, tasks 0 and 1 are.
CurrentQuestComponentData QuestLogCardPoolable::CurrentQuestData() const {
  const IQuestLogViewModel& model = *Data.QuestLogViewModel;
  const std::int32_t task = Data.TaskIndex;
  const QuestDestination destination = model.Destination();
  const DateTime now = services.Clock ? services.Clock->UtcNow() : DateTime();
  return {.Asset2DKey = model.GetCurrentTaskCurrencyAsset2DKey(task),
          .DeliveredResources = model.GetCurrentTaskProgress(),
          .TotalResources = model.GetCurrentTaskAmountNeeded(),
          .IsCompleted = task < model.GetCurrentTaskIndex(),
          .TimeToComplete = model.GetCurrentTaskOnRailTime(task),
          .MainQuest = model.MainQuest(),
          .InProgress = destination.Assignment && !destination.Assignment->empty(),
          .ProgressResources = destination.Assignment ? GetTaskAssignmentProgress(*destination.Assignment, now) : 0};
}

// Without balances, or with a currency id of 0, the player counts as holding nothing.
std::int32_t QuestLogCardPoolable::GetResourcesForTask() const {
  const Id currency = Data.QuestLogViewModel->GetCurrentTaskCurrencyId(Data.TaskIndex);
  return services.Balances && currency != 0 ? services.Balances->Get(currency).Amount : 0;
}

Task<> QuestLogCardPoolable::SetupCard(QuestLogCardPoolableData data) {
  Data = std::move(data);
  const std::shared_ptr<IQuestLogViewModel> model = Data.QuestLogViewModel;
  QuestGiverComponentData giver{.Asset2DKey = model->GetAvatarAsset2DKey(),
                                .QuestGiverName = model->GetQuestGiverName(),
                                .CurrentQuest = Data.TaskIndex + 1,
                                .TotalQuests = model->GetQuestCount()};
  std::vector<Task<>> sections;
  sections.push_back(questGiverComponent->Setup(std::move(giver)));
  sections.push_back(currentQuestComponent->Setup(CurrentQuestData(), GetResourcesForTask(), &services));
  sections.push_back(questRewardsComponent->Setup(model));
  co_await WhenAll(std::move(sections));
  // Must follow the sections: the giver's setup writes the stage number, which this call wipes for
  // an endless quest.
  UpdateCardState();
}

// Leaves the card's state alone, so a task that finishes meanwhile gets its claim button only at
// the next UpdateCardState.
void QuestLogCardPoolable::RefreshCardProgress() {
  if (Data.QuestLogViewModel) {
    currentQuestComponent->Refresh(CurrentQuestData(), GetResourcesForTask(), services);
  }
}

void QuestLogCardPoolable::UpdateCardState() {
  // Clear may have emptied the card while SetupCard was waiting for its sections.
  if (!Data.QuestLogViewModel) {
    return;
  }
  const IQuestLogViewModel& model = *Data.QuestLogViewModel;
  const std::int32_t task = Data.TaskIndex;
  if (model.IsTaskCompleted(task)) {
    CardState = QuestLogCardStates::Completed;
  } else if (task == model.GetCurrentTaskIndex() &&
             model.IsCurrentTaskFinished(services.Clock ? services.Clock->UtcNow() : DateTime())) {
    CardState = QuestLogCardStates::ClaimQuest;
  } else {
    // Tasks after the current one land here too, not just the one being worked on.
    CardState = QuestLogCardStates::InProgress;
  }
  claimQuestBtn->Object().SetActive(CardState == QuestLogCardStates::ClaimQuest);
  completedBtn->SetActive(CardState == QuestLogCardStates::Completed);
  detailsBtn->Object().SetActive(DetailsOpen && CardState == QuestLogCardStates::InProgress);
  mainQuestFrame->SetActive(model.MainQuest());
  const bool endless = model.InfinityQuest();
  infinityQuestFrame->SetActive(endless);
  infinityQuestIndicator->SetActive(endless);
  if (endless) {
    questGiverComponent->ClearStageNumber();
  }
}

// Needs a view model, so it must run after SetupCard and before Clear.
Task<> QuestLogCardPoolable::TrySpawnRarityLabel() {
  const IQuestLogViewModel& model = *Data.QuestLogViewModel;
  const std::string_view type = model.Destination().DestinationType;
  const bool shown = type == QuestStation::DestinationType || type == Construction::DestinationType;
  rarityContainerObject->SetActive(shown);
  // The old label and colours go before the rarity is looked up, so a card with no rarity to show
  // keeps nothing from its previous use. Only the first of several rarities is shown.
  DespawnRarityLabelIfNeeded();
  SetTopSectionColors(ColourOf(TrainRarityColors::GetDefaultPrimaryColor()),
                      ColourOf(TrainRarityColors::GetDefaultSecondaryColor()));
  const auto rarities = model.Rarities();
  const TrainRarityDefinition* rarity =
      shown && !rarities.empty() && services.Definitions ? services.Definitions->Find(rarities.front()) : nullptr;
  if (!rarity) {
    co_return;
  }
  const std::string name = rarity->Name;
  co_await SpawnRarityLabel(name);
  SetTopSectionColors(ColourOf(TrainRarityColors::GetPrimaryColor(name)),
                      ColourOf(TrainRarityColors::GetSecondaryColor(name)));
}

Task<> QuestLogCardPoolable::SpawnRarityLabel(std::string rarityName) {
  DespawnRarityLabelIfNeeded();
  if (!services.Pool) {
    co_return;
  }
  // The rarity's name is part of the pool key, so each rarity has its own label object. If none
  // can be spawned, the card goes without a label but still takes the rarity's colours.
  auto* made = co_await services.Pool->SpawnUnderParentAsync<TrainNamePanelPoolable>(
      TrainNamePanelPoolable::KeyPrefix + rarityName, rarityContainerParent.Get());
  if (!made) {
    co_return;
  }
  rarityPanelPoolable = *made;
  made->nameTxt->SetText(services.Text(rarityName));
}

void QuestLogCardPoolable::DespawnRarityLabelIfNeeded() {
  if (auto* label = rarityPanelPoolable.Get(); label && services.Pool) {
    services.Pool->Despawn(*label);
  }
  // Forgetting the label makes a repeated call harmless: it finds nothing to give back, so the
  // same label is not despawned twice.
  rarityPanelPoolable = nullptr;
}

void QuestLogCardPoolable::SetTopSectionColors(Colour primary, Colour secondary) {
  topSectionBackground->SetTint(primary);
  topSectionBackgroundRibbon->SetTint(secondary);
}

void QuestLogCardPoolable::Clear() {
  questGiverComponent->Clear();
  currentQuestComponent->Clear();
  questRewardsComponent->Clear();
  DespawnRarityLabelIfNeeded();
  // With the view model gone, RefreshCardProgress and UpdateCardState do nothing until the next
  // SetupCard.
  Data = {};
}

}  // namespace Tavrin::Lumex
