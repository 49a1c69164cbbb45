/*
 * Fills the quest screen's three kinds of tab with pooled cards and keeps the cards' texts,
 * buttons and countdowns current. A tab controller's Show spawns its cards and then switches its
 * view on; Hide gives the cards back and switches the view off. A tap on a card claims nothing by
 * itself: it fires an event with the item's id or stage and the button's position, and whoever
 * handles it may call UpdateItem to redraw the card. Cards can be despawned while an image loads,
 * so handlers and maps hold them by Ref and test it before use.
 */
#include "screens/quest/quest_tabs.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "model/reward/reward_table.h"
#include "widgets/delivery/delivery_panel.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

// Gives a slider its value from 0 to 1: 3 of 12 is 0.25, and 15 of 12 is clamped to 12 and gives
// 1. A whole of zero or less gives 0, which avoids the division and also a clamp whose upper bound
// lies below its lower one.
float Share(std::int64_t part, std::int64_t whole) {
  return whole > 0 ? static_cast<float>(std::clamp<std::int64_t>(part, 0, whole)) / static_cast<float>(whole) : 0.0f;
}

// Colours the progress and leaves the target plain. The numbers are not clamped, so 15 of 12 reads
// as 15/12.
std::string Progress(std::int64_t progress, std::int64_t target) {
  return fmt::format("<color=#D17A00>{}</color>/{}", progress, target);
}

}  // namespace

// Without a text service the key itself is returned, so a label shows something instead of staying
// blank.
std::string QuestTabServices::Text(std::string_view key, std::string name, std::string value) const {
  if (!Texts) {
    return std::string(key);
  }
  const TextParameter parameters[] = {{std::move(name), std::move(value)}};
  return Texts->GetText(key, parameters);
}

// Fills the two placeholders by hand, since Text passes a single parameter on. The task goes in
// first, so a "{progress}" inside the task's own text would be replaced as well.
std::string QuestTabServices::NotYet(std::string_view task, std::int64_t progress) const {
  return ReplaceAll(ReplaceAll(Text(QuestConstants::AchievementNotYet), "{task}", task), "{progress}",
                    std::to_string(progress));
}

std::string QuestTabServices::FormatTime(TimeSpan span) const {
  return Texts ? Texts->FormatTime(span) : FormatTimer(span);
}

// Keeps x and y of the world position; the claim events carry it so that a reward can start its
// flight at the button.
glm::vec2 ButtonPositionOf(const UIButton& button) {
  return glm::vec2(button.Object().WorldPosition());
}

// Personal quests.

Task<> PersonalQuestPoolable::Refresh() {
  if (!listener || !services || !services->Definitions) {
    co_return;
  }
  // Read through the listener at each refresh, so a redraw after a claim sees the quest as it is
  // now.
  const PersonalQuest& quest = listener->Followed();
  const PersonalQuestDefinition* definition = services->Definitions->Find(quest.Definition);
  if (!definition) {
    co_return;
  }
  const std::int64_t target = PersonalQuestRules::GetCurrentTarget(*definition);
  const std::int32_t progress = listener->GetCurrentProgress();
  titleText->SetText(definition->Name);
  // Set without notifying, since this is the card drawing itself and not a player moving the
  // slider.
  questProgressSlider->SetValue(Share(progress, target), Notify::No);
  const std::string task = definition->Description.empty()
                               ? std::string()
                               : services->Text(definition->Description, "value", std::to_string(target));
  description->SetText(task);
  progressText->SetText(Progress(progress, target));
  // The claim button and the completed marker take turns: a claimed quest shows the marker, any
  // other the button, even while it is not done.
  claimBtn->Object().SetActive(!quest.IsClaimed);
  completedMarker->SetActive(quest.IsClaimed);
  rewardWidget->SetupAmount(definition->RewardAmount);
  // A quest not done yet looks refused and says what it still takes, as an achievement's stage does.
  if (listener->IsCompleted()) {
    claimBtn->SetState(UIButtonState::Default);
  } else {
    claimBtn->Refuse(services->NotYet(task, progress));
  }
  const CurrencyDefinition* currency = services->Definitions->Find(definition->CurrencyRewardSelection);
  // The wait for the picture comes last, so the texts and the button are right before it loads. An
  // unknown currency gives an empty key.
  co_await rewardWidget->uiIcon->SetImage(currency ? currency->Asset2DKey.Asset2DKey : std::string());
}

// The card goes back to the pool and may next stand for another quest, so the old handler, which
// holds this quest's id, has to come off.
void PersonalQuestPoolable::OnDespawn() {
  claimBtn->RemoveEventTrigger();
  FollowingCard::OnDespawn();
}

// The services must not be null here, as they are read at once to find the definition. The
// collection is copied, so the panel does not depend on the caller's data afterwards.
void PersonalCollectionInfoPanel::Show(const PersonalQuestCollection& collection, const QuestTabServices* tabServices) {
  services = tabServices;
  personalQuestCollection = collection;
  const auto* definition = services->Definitions ? services->Definitions->Find(collection.Definition) : nullptr;
  titleKey = definition ? definition->NameKey : std::string();
  // Has to come before UpdateTime, which returns without writing while the object is inactive.
  Object().SetActive(true);
  UpdateTime();
}

void PersonalCollectionInfoPanel::UpdateTime() {
  // An empty title key means the collection's definition was not found; there is then no text to
  // put the time in.
  if (!Object().ActiveSelf() || !personalQuestCollection || !services || !services->Clock || titleKey.empty()) {
    return;
  }
  const TimeSpan left = PersonalQuestRules::GetTimeLeft(*personalQuestCollection, services->Clock->UtcNow());
  // The timer's text key is built from the collection's name key: a collection named "spring" uses
  // "spring_timer".
  timeTxt->SetText(services->Text(titleKey + "_timer", "time", services->FormatTime(left)));
}

Task<> PersonalQuestTabController::Show() {
  if (services.PersonalQuests) {
    // The cards are made one after another, so they stand in the order the service lists them, and
    // the view is switched on below once they are all set up.
    for (const auto& [id, listener] : services.PersonalQuests->GetQuestsByCollectionId(collectionId)) {
      co_await SpawnPersonalQuestCard(listener);
    }
  }
  if (personalQuestTabView) {
    personalQuestTabView->Object().SetActive(true);
  }
}

Task<> PersonalQuestTabController::SpawnPersonalQuestCard(PersonalQuestStatisticListener* listener) {
  if (!services.Pool || !personalQuestTabView) {
    co_return;
  }
  auto* made = co_await services.Pool->SpawnUnderParentAsync<PersonalQuestPoolable>(
      QuestConstants::PERSONAL_QUEST_CARD, personalQuestTabView->container.Get());
  if (!made) {
    co_return;
  }
  const Ref<PersonalQuestPoolable> card(made);
  const Id questId = listener->Followed().Id;
  // Runs at a later tap, so it tests the card first and takes the button's position at that
  // moment, wherever scrolling has put it.
  card->claimBtn->AddEventTrigger([this, card, questId] {
    if (card) {
      eventBuilder.FireEvent(
          ClaimPersonalQuestEvent{.QuestId = questId, .ButtonPosition = ButtonPositionOf(*card->claimBtn)});
    }
  });
  // Filed before SetupCard is awaited, so that a Hide or an UpdateItem during the load already
  // finds the card.
  personalQuestLogCardPoolables.insert_or_assign(questId, card);
  co_await made->SetupCard(listener, &services);
}

// The claim handlers are not taken off here, because the card's own OnDespawn does that.
void PersonalQuestTabController::Hide() {
  for (const auto& [id, card] : personalQuestLogCardPoolables) {
    if (auto* shown = card.Get(); shown && services.Pool) {
      services.Pool->Despawn(*shown);
    }
  }
  personalQuestLogCardPoolables.clear();
  if (auto* view = personalQuestTabView.Get()) {
    view->Object().SetActive(false);
  }
}

void PersonalQuestTabController::UpdateItem(Id questId) {
  const auto found = personalQuestLogCardPoolables.find(questId);
  if (found != personalQuestLogCardPoolables.end() && found->second) {
    // Detached because UpdateItem is no coroutine: the card's texts do not hold up the caller, and
    // the picture follows when it has loaded.
    Detach(found->second->Refresh());
  }
}

// The daily login.

void DailyLoginPoolable::SetState(DailyLoginPoolableState value) {
  // The four objects stand for one state each, and setting them all from the same value leaves
  // exactly one of them visible.
  state = value;
  completedObject->SetActive(state == DailyLoginPoolableState::Claimed);
  lockedObject->SetActive(state == DailyLoginPoolableState::Locked);
  timerContainer->SetActive(state == DailyLoginPoolableState::Cooldown);
  claimBtn->Object().SetActive(state == DailyLoginPoolableState::ToBeClaimed);
}

Task<> DailyLoginPoolable::Setup(std::string dayLabel, std::string imageKey, std::string amount, bool smallImage) {
  amountTxt->SetText(std::move(amount));
  stageTxt->SetText(std::move(dayLabel));
  // The card has two picture slots, and one is switched off, so a reused card cannot show the
  // picture of its last use in the other slot.
  addressableImageSmall->Object().SetActive(smallImage);
  addressableImageBig->Object().SetActive(!smallImage);
  if (smallImage) {
    co_await addressableImageSmall->LoadIconStrokeImage(std::move(imageKey));
  } else {
    co_await addressableImageBig->SetImage(std::move(imageKey));
  }
}

void DailyLoginInfoPanel::Show(const std::optional<DailyLogin>& track, const QuestTabServices* tabServices) {
  dailyLogin = track;
  services = tabServices;
  // Cleared first, since UpdateTime writes nothing when the track, the clock or the definitions
  // are absent, and an old time would stay on the panel.
  timeTxt->SetText("");
  Object().SetActive(true);
  UpdateTime();
}

void DailyLoginInfoPanel::UpdateTime() {
  if (!Object().ActiveSelf() || !dailyLogin || !services || !services->Clock || !services->Definitions) {
    return;
  }
  const TimeSpan left = DailyLoginRules::GetTimeLeft(*dailyLogin, *services->Definitions, services->Clock->UtcNow());
  timeTxt->SetText(services->Text(DailyLoginTimerTextKey, "time", services->FormatTime(left)));
}

Task<> DailyLoginTabController::Show() {
  DailyLoginApi* api = services.DailyLogin;
  // A track not loaded yet, or whose load failed, shows an empty tab.
  const DailyLoginDefinition* definition = api && api->DailyLogin() && services.Definitions
                                               ? services.Definitions->Find(api->DailyLogin()->Definition)
                                               : nullptr;
  // Marked as seen whenever the tab is shown and the service exists, even if no track has loaded.
  if (api) {
    api->SetAutoPopupSeen();
  }
  if (definition) {
    // ShowRewards takes the rows by value, so they stay valid through its waits even if the
    // definitions' owner lets go of them.
    co_await ShowRewards(definition->Rewards);
  }
  if (dailyLoginTabView) {
    dailyLoginTabView->Object().SetActive(true);
  }
}

// Starts a card for each row that has a picture and waits for them together, so one slow image
// does not hold back the rest.
Task<> DailyLoginTabController::ShowRewards(std::vector<RewardRowDefinition> rows) {
  if (rows.empty() || !services.Definitions) {
    co_return;
  }
  const DefinitionSet& definitions = *services.Definitions;
  std::vector<Task<>> spawns;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const RewardRowDefinition& row = rows[index];
    const std::string_view type = row.Reference.Type;
    std::string key;
    bool small = false;
    if (type == CurrencyRewardType) {
      const auto* currency = definitions.Find(Selection<CurrencyDefinition>(row.Reference.DefinitionId));
      key = currency ? currency->Asset2DKey.Asset2DKey : std::string();
      // Currency pictures go to the card's small slot; all others go to the big one.
      small = true;
    } else if (type == TrainRarityRewardType) {
      // A train of some rarity is drawn from a reward table, which carries the picture of what it may give.
      const auto* table = definitions.Find(Selection<RewardTableDefinition>(row.Reference.DefinitionId));
      key = table ? table->RewardInfo.Asset2DKey : std::string();
    } else {
      key = RewardRowIcon(row, definitions);
    }
    // A row without a picture is skipped, but the others keep their own index: if the second of
    // three rows is skipped, the cards left are stages 0 and 2, labelled day 1 and day 3.
    if (key.empty()) {
      continue;
    }
    // The last row is told apart by its place in the list, and gets its own prefab and container.
    spawns.push_back(SpawnPoolable(static_cast<std::int32_t>(index), std::move(key), row.Min, row.Max,
                                   index + 1 == rows.size(), small));
  }
  co_await WhenAll(std::move(spawns));
}

Task<> DailyLoginTabController::SpawnPoolable(std::int32_t index, std::string imageKey, std::int32_t min,
                                              std::int32_t max, bool last, bool smallImage) {
  if (!services.Pool || !dailyLoginTabView || !services.DailyLogin || !services.DailyLogin->DailyLogin()) {
    co_return;
  }
  auto* made = co_await services.Pool->SpawnUnderParentAsync<DailyLoginPoolable>(
      last ? QuestConstants::DAILY_LAST_TAB_KEY : QuestConstants::DAILY_TAB_KEY,
      last ? dailyLoginTabView->lastDailyContainer.Get() : dailyLoginTabView->container.Get());
  // Asked again because the track may have gone while the card was being spawned, and the code
  // below reads it.
  if (!made || !services.DailyLogin->DailyLogin()) {
    co_return;
  }
  const Ref<DailyLoginPoolable> card(made);
  spawnedPoolables.insert_or_assign(index, card);
  // The cards stand in the order of their days, whichever image loads first.
  made->Object().SetSiblingIndex(static_cast<std::size_t>(
      std::ranges::count_if(spawnedPoolables, [&](const auto& each) { return each.first < index && !!each.second; })));
  made->claimBtn->AddEventTrigger([this, card, index] {
    if (card) {
      eventBuilder.FireEvent(
          ClaimDailyLoginEvent{.StageIndex = index, .ButtonPosition = ButtonPositionOf(*card->claimBtn)});
    }
  });
  // A fixed amount shows one number and a range shows both: 5 and 5 give "5", 5 and 10 give "5 -
  // 10". Stages count from 0 and the day's label from 1.
  std::string amount = min == max ? fmt::format("{}", min) : fmt::format("{} - {}", min, max);
  std::string day = services.Text(DailyLoginDayTextKey, "day", std::to_string(index + 1));
  co_await made->Setup(std::move(day), std::move(imageKey), std::move(amount), smallImage);
  // The tab may have been hidden while the picture loaded, so the card and the track are tested
  // again. The state is worked out after this wait, from the track and time as they are now.
  if (!card || !services.DailyLogin->DailyLogin()) {
    co_return;
  }
  const DailyLogin& track = *services.DailyLogin->DailyLogin();
  const DateTime now = services.Clock ? services.Clock->UtcNow() : DateTime();
  const std::int32_t next = DailyLoginRules::GetNextStage(track, *services.Definitions);
  // With stage 1 claimed last and 2 next, stages 0 and 1 are claimed, 2 can be claimed or is on
  // cooldown, and 3 is locked. The claimed test comes first, so it wins over the test for the next
  // stage.
  if (index <= track.LastClaimedStage) {
    card->SetState(DailyLoginPoolableState::Claimed);
  } else if (index == next) {
    if (DailyLoginRules::GetCurrentStage(track, now) == next) {
      card->SetState(DailyLoginPoolableState::ToBeClaimed);
    } else {
      card->SetState(DailyLoginPoolableState::Cooldown);
      // Remembered so that OnTimerTick can count this one card down without searching for it.
      itemOnCooldown = card;
      // Written now, so the timer does not stand empty or stale until the first tick.
      card->UpdateTime(services.FormatTime(DailyLoginRules::GetTimeLeftToNextStage(track, now)));
    }
  } else {
    card->SetState(DailyLoginPoolableState::Locked);
  }
}

void DailyLoginTabController::OnTimerTick() {
  auto* card = itemOnCooldown.Get();
  if (!card || !services.DailyLogin || !services.DailyLogin->DailyLogin() || !services.Clock) {
    return;
  }
  const TimeSpan left =
      DailyLoginRules::GetTimeLeftToNextStage(*services.DailyLogin->DailyLogin(), services.Clock->UtcNow());
  card->UpdateTime(services.FormatTime(left));
  // At zero the card becomes claimable in place, without a reload, and is forgotten so that later
  // ticks leave it alone.
  if (left <= TimeSpan()) {
    card->SetState(DailyLoginPoolableState::ToBeClaimed);
    itemOnCooldown = nullptr;
  }
}

void DailyLoginTabController::Hide() {
  for (const auto& [index, card] : spawnedPoolables) {
    if (auto* shown = card.Get(); shown && services.Pool) {
      shown->claimBtn->RemoveEventTrigger();
      services.Pool->Despawn(*shown);
    }
  }
  // Dropped along with the cards, or a tick could write the countdown onto a card that is back in
  // the pool.
  itemOnCooldown = nullptr;
  spawnedPoolables.clear();
  if (auto* view = dailyLoginTabView.Get()) {
    view->Object().SetActive(false);
  }
}

// Achievements.

void AchievementPoolable::SetAdsButtonReady() {
  // With no reset time set, OnTimerTick leaves the button as it is until the next Refresh. The
  // label is emptied because it may still hold the last countdown.
  nextResetTime.reset();
  claimAdsBtn->SetLabel("");
  claimAdsBtn->SetState(IsCompleted() ? UIButtonState::Default : UIButtonState::Disabled);
}

Task<> AchievementPoolable::Refresh() {
  if (!listener || !services || !services->Definitions) {
    co_return;
  }
  const Achievement& achievement = listener->Followed();
  const AchievementDefinition* definition = services->Definitions->Find(achievement.Definition);
  if (!definition) {
    co_return;
  }
  const std::int32_t stage = achievement.Stage;
  const std::int32_t target = AchievementRules::GetCurrentTarget(achievement, *definition);
  // The text says how far the statistic has come, also past the target; only the bar stops at full.
  const std::int32_t progress = listener->GetCurrentProgress();
  titleText->SetText(definition->Name);
  // Stages count from 0 in the data and from 1 on the card.
  stageText->SetText(std::to_string(stage + 1));
  questProgressSlider->SetValue(std::min(Share(progress, target), 1.0f), Notify::No);
  // Awaited at the end of the method, so the texts and buttons do not wait for the picture.
  Task<> icon = achievementIcon->SetImage(definition->AddressableIconKey.value_or(std::string()));
  // Picks the entry for the stage, or the last one when the list is shorter: with three amounts,
  // stage 5 takes index 2. An empty list gives null, which below becomes an amount of 0 and no
  // currency picture.
  const auto pick = [stage](const auto& list) {
    return list.empty() ? nullptr : &list[std::min<std::size_t>(static_cast<std::size_t>(stage), list.size() - 1)];
  };
  const auto* currencySelection = pick(definition->CurrencyRewardSelections);
  const auto* amount = pick(definition->Amounts);
  const std::string task = definition->Description.empty()
                               ? std::string()
                               : services->Text(definition->Description, "value", std::to_string(target));
  description->SetText(task);
  progressText->SetText(Progress(progress, target));
  ResourceWidget* widget = nullptr;
  // The card carries two claim buttons, each with its own reward widget. Both are switched in each
  // branch, since a pooled card may have had the other one on.
  if (!definition->IsAdsReward) {
    claimBtn->Object().SetActive(true);
    claimAdsBtn->Object().SetActive(false);
    widget = rewardWidget.Get();
    // A stage not reached yet looks refused and says what it still takes, rather than a grey button that does nothing.
    if (IsCompleted()) {
      claimBtn->SetState(UIButtonState::Default);
    } else {
      claimBtn->Refuse(services->NotYet(task, progress));
    }
  } else {
    claimBtn->Object().SetActive(false);
    claimAdsBtn->Object().SetActive(true);
    widget = adsRewardWidget.Get();
    if (services->Ads && services->Ads->IsRewardedReady(QuestConstants::ACHIEVEMENT_AD_PLACEMENT)) {
      SetAdsButtonReady();
    } else {
      // The reset time is what keeps OnTimerTick working on this button. Without an ads service it
      // stays unset and the button stays disabled.
      nextResetTime = services->Ads
                          ? std::optional(services->Ads->GetNextResetTime(QuestConstants::ACHIEVEMENT_AD_PLACEMENT))
                          : std::nullopt;
      claimAdsBtn->SetState(UIButtonState::Disabled);
    }
  }
  widget->SetupAmount(amount ? *amount : 0);
  const CurrencyDefinition* currency = currencySelection ? services->Definitions->Find(*currencySelection) : nullptr;
  co_await widget->uiIcon->SetImage(currency ? currency->Asset2DKey.Asset2DKey : std::string());
  co_await std::move(icon);
}

// Drives a video button that was not ready at the last Refresh. Before the reset time it shows the
// time left; after it, the button turns ready once a video can be shown.
void AchievementPoolable::OnTimerTick() {
  if (!nextResetTime || !services || !services->Clock || !listener) {
    return;
  }
  const DateTime now = services->Clock->UtcNow();
  if (now < *nextResetTime) {
    claimAdsBtn->SetLabel(services->FormatTime(*nextResetTime - now));
  } else if (services->Ads && !services->Ads->IsRewardedReady(QuestConstants::ACHIEVEMENT_AD_PLACEMENT)) {
    // The window is open but no video can be shown: the button says so, and asks again at each tick.
    claimAdsBtn->SetLabel("");
    // An achievement not yet completed gets no refusal here, so its button stays disabled as
    // Refresh left it.
    if (IsCompleted()) {
      claimAdsBtn->Refuse(services->Text(NoAdAvailableText));
    }
  } else {
    SetAdsButtonReady();
  }
}

void AchievementPoolable::OnDespawn() {
  // Cleared so that a card taken from the pool again does not go on with the last achievement's
  // countdown.
  nextResetTime.reset();
  claimBtn->RemoveEventTrigger();
  claimAdsBtn->RemoveEventTrigger();
  FollowingCard::OnDespawn();
}

Task<> AchievementTabController::Show() {
  if (services.Achievements) {
    // The listeners are gathered before the first wait, so the loop does not walk the service's
    // container while cards are loading.
    std::vector<AchievementStatisticListener*> listeners;
    for (const auto& [id, listener] : services.Achievements->AchievementStatisticListeners()) {
      listeners.push_back(listener.get());
    }
    for (AchievementStatisticListener* listener : listeners) {
      co_await SpawnAchievementCard(listener);
    }
  }
  SortAchievementCards();
  if (achievementTabView) {
    achievementTabView->Object().SetActive(true);
  }
}

Task<> AchievementTabController::SpawnAchievementCard(AchievementStatisticListener* listener) {
  if (!services.Pool || !achievementTabView || !services.Definitions) {
    co_return;
  }
  auto* made = co_await services.Pool->SpawnUnderParentAsync<AchievementPoolable>(
      QuestConstants::ACHIEVEMENT_CARD, achievementTabView->achievementsContainer.Get());
  if (!made) {
    co_return;
  }
  const Ref<AchievementPoolable> card(made);
  const Achievement& achievement = listener->Followed();
  const AchievementDefinition* definition = services.Definitions->Find(achievement.Definition);
  const bool ads = definition && definition->IsAdsReward;
  const Id id = achievement.Id;
  // Both buttons share this handler and differ just in the position they send. Whether the claim
  // needs a video comes from the definition, not from the button tapped.
  const auto claim = [this, card, id, ads](bool fromAdsButton) {
    if (card) {
      eventBuilder.FireEvent(ClaimAchievementEvent{
          .AchievementId = id,
          .IsAdsClaim = ads,
          .ButtonPosition = ButtonPositionOf(fromAdsButton ? *card->claimAdsBtn : *card->claimBtn)});
    }
  };
  made->claimBtn->AddEventTrigger([claim] { claim(false); });
  made->claimAdsBtn->AddEventTrigger([claim] { claim(true); });
  co_await made->SetupCard(listener, &services);
  achievementLogCardPoolables.emplace_back(id, card);
}

// Moves each completed card to the front in turn, so those end up in reverse order: with B and D
// completed, A B C D becomes B A C D and then D B A C. The rest keep their order, and sorting
// again gives the same row.
void AchievementTabController::SortAchievementCards() {
  for (const auto& [id, card] : achievementLogCardPoolables) {
    if (card && card->IsCompleted()) {
      card->Object().SetAsFirstSibling();
    }
  }
}

// A pending sort waits while the press watch holds still, so that cards do not change places under
// a press. The flag stays set meanwhile, and the next timer tick tries again.
void AchievementTabController::SortWhenReleased() {
  if (!sortWaiting) {
    return;
  }
  const PressWatch* watch = achievementTabView ? achievementTabView->pressWatch.Get() : nullptr;
  if (watch && watch->HoldsStill()) {
    return;
  }
  sortWaiting = false;
  SortAchievementCards();
}

void AchievementTabController::OnTimerTick() {
  for (const auto& [id, card] : achievementLogCardPoolables) {
    if (card) {
      card->OnTimerTick();
    }
  }
  SortWhenReleased();
}

void AchievementTabController::UpdateItem(Id achievementId) {
  for (const auto& [id, card] : achievementLogCardPoolables) {
    if (id == achievementId && card) {
      Detach(card->Refresh());
    }
  }
  // Asks for a sort and tries it straight away; if it cannot run now, OnTimerTick picks it up.
  sortWaiting = true;
  SortWhenReleased();
}

void AchievementTabController::Hide() {
  for (const auto& [id, card] : achievementLogCardPoolables) {
    if (auto* shown = card.Get(); shown && services.Pool) {
      services.Pool->Despawn(*shown);
    }
  }
  achievementLogCardPoolables.clear();
  // A sort still waiting has no cards left to move, and the next Show sorts its new cards itself.
  sortWaiting = false;
  if (auto* view = achievementTabView.Get()) {
    view->Object().SetActive(false);
  }
}

}  // namespace Tavrin::Lumex
