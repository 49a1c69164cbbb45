/*
 * Drives the reward screens, with a state that finds or claims the reward and picks the way out,
 * and a controller that fills the view. Entering a screen settles its reward, title and button; a
 * claim press comes back as a ClaimRewardEvent, which may claim from the server, show more, open
 * the gacha reveal or return to a checkpoint. The quest and level-up screens read the shared
 * RewardScreenData from the transition again at claim time, so their result includes a bonus taken
 * meanwhile. LevelUpRewardOffer remembers a refused level-up claim between openings.
 */
#include "screens/rewards/reward_screens.h"

#include <fmt/format.h>

#include "base/scope_guard.h"
#include "client/map/continent_api.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "kernel/log/log.h"
#include "model/episode/graph_reward.h"
#include "model/level/player_level.h"
#include "model/reward/reward_extension.h"
#include "model/warehouse/warehouse.h"
#include "screens/rewards/reward_screen_names.h"

namespace Tavrin::Lumex {

// All three tests must hold. A reward with 5 experience and nothing else fails the last one and is
// therefore shown, while zero or negative experience counts as none.
bool HasNothingToShow(const Reward& reward) {
  return IsRewardEmpty(reward) && reward.DispatcherPurchases.empty() && reward.Experience < 1;
}

// The basic screen.

Task<> BasicRewardScreenView::Show() {
  const auto items = SpawnedItems();
  for (const auto& item : items) {
    // An item that is gone by its turn is skipped, but its delay is still waited.
    if (auto* shown = item.Get()) {
      shown->Show();
    }
    // The wait follows the last item too: with three items and a delay d they appear at 0, d and
    // 2d, and the button is enabled at 3d. With no items it is enabled at once.
    co_await Loop().PacedDelay(TimeSpan::FromMilliseconds(itemShowDelayInMilliseconds));
  }
  claimButton->SetState(UIButtonState::Default);
}

// Does not pass on to ARewardShowScreenViewController::OnTransitionIn, as the quest and level-up
// controllers do, so the clock lookup and the button's trigger have to be set up here.
Task<> BasicRewardScreenViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  timeProvider = CommonLocator::Global().TryGet<IClock>();
  auto* view = View();
  if (view == nullptr) {
    co_return;
  }
  view->claimButton->AddEventTrigger([this] { FireClaim(); });
  if (view->title) {
    const std::string collected = Texts() ? Texts()->GetText(RewardScreenConstants::TEXT_BASIC_SCREEN_TITLE)
                                          : std::string(RewardScreenConstants::TEXT_BASIC_SCREEN_TITLE);
    // A title set before this runs is kept; one set later is written straight to the view by
    // Caption or WelcomeToActiveMap. The order of the state's and the controller's transitions
    // therefore does not change the title.
    view->title->SetText(titleShown.value_or(collected));
  }
}

Task<> BasicRewardScreenViewController::OnTransitionOut(TransitionInfoPtr info) {
  // Without this, a map's welcome or a chest's title would be taken over by the next opening of
  // the same controller.
  titleShown.reset();
  co_await ARewardShowScreenViewController::OnTransitionOut(std::move(info));
}

void BasicRewardScreenViewController::WelcomeToActiveMap() {
  const auto continent = CommonLocator::Global().TryGet<ContinentApi>();
  const Map* map = continent ? continent->ActiveMap() : nullptr;
  // Without a continent, an active map, its definition or the texts, the title stays as it was.
  const MapDefinition* definition = map && Definitions() ? Definitions()->Find(map->Definition) : nullptr;
  if (definition == nullptr || Texts() == nullptr) {
    return;
  }
  std::string title = Texts()->GetText(RewardScreenConstants::TEXT_MAP_WELCOME_TITLE);
  // Replaces the first "{map}" alone: "Hello {map}!" with a map named "Bay" becomes "Hello Bay!".
  // A text without the placeholder is used unchanged.
  if (const auto at = title.find("{map}"); at != std::string::npos) {
    title.replace(at, std::string_view("{map}").size(), Texts()->GetText(definition->Name));
  }
  // Stored before the view is looked at, so that OnTransitionIn can still apply the title if there
  // is no view yet.
  titleShown = std::move(title);
  if (auto* view = View(); view && view->title) {
    view->title->SetText(*titleShown);
  }
}

// Without a texts API the keys themselves are shown. The title is remembered for OnTransitionIn;
// the button's label is not, so it needs the view to exist at the time of the call.
void BasicRewardScreenViewController::Caption(std::string_view titleKey, std::string_view buttonKey) {
  const auto text = [this](std::string_view key) { return Texts() ? Texts()->GetText(key) : std::string(key); };
  titleShown = text(titleKey);
  if (auto* view = View()) {
    if (view->title) {
      view->title->SetText(*titleShown);
    }
    view->claimButton->SetLabel(text(buttonKey));
  }
}

Task<> BasicRewardScreenViewController::ShowChest() {
  auto* item = co_await View()->GetItem<RewardGatchaChestPoolable>(RewardPoolableConstants::GATCHA);
  // Needs a view. The data is awaited before the item is shown, so that the chest does not appear
  // unfilled.
  co_await item->SetData({.IconKey = RewardPoolableConstants::GATCHA_PICTURE, .Text = {}});
  item->Show();
}

Task<> BasicRewardScreenViewController::ShowNoRewardsScreen() {
  auto* item = co_await View()->GetItem<NoRewardPoolable>(RewardPoolableConstants::NO_REWARD);
  co_await item->SetData({.Text = RewardScreenConstants::NO_REWARDS_TEXT});
  item->Show();
}

void BasicRewardScreenViewController::SetupChestClaimButtonEvent() {
  if (auto* view = View()) {
    // Goes over the controller's own event bus, where the gacha chest state listens with
    // OnClaimChest.
    view->claimButton->AddEventTrigger([this] { Events().FireEvent(ClaimChestEvent{}); });
  }
}

// Returns a copy, so the transition keeps its reward. A screen opened in any other way than with
// BasicReward's data yields none.
std::optional<Reward> BasicRewardScreenState::RetrieveReward(TransitionInfo& info) {
  if (const auto* reward = info.Opened(ScreenNames::BasicReward)) {
    return *reward;
  }
  return std::nullopt;
}

Task<> BasicRewardScreenState::OnShowReward(Reward reward) {
  if (HasNothingToShow(reward)) {
    co_await BasicController().ShowNoRewardsScreen();
  } else {
    co_await BasicController().ShowReward(std::move(reward));
  }
}

// The gacha chest screen.

GatchaBasicRewardScreenState::GatchaBasicRewardScreenState(ViewVortexManager& manager)
    : BasicRewardScreenState(manager),
      gatchaChestApi(CommonLocator::Global().TryGet<GatchaChestApi>()),
      rewardApi(CommonLocator::Global().TryGet<RewardApi>()) {}

// The base class's registration is not called here: claim events reach OnClaimReward through
// HandleClaim, and chest events go to OnClaimChest.
void GatchaBasicRewardScreenState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &GatchaBasicRewardScreenState::HandleClaim, &GatchaBasicRewardScreenState::OnClaimChest);
}

Task<> GatchaBasicRewardScreenState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // The flag stays raised after a chest has been opened, so it has to be lowered on entry for a
  // later visit to open another.
  opening = false;
  // The chests' API may come after the screens.
  if (!gatchaChestApi) {
    gatchaChestApi = CommonLocator::Global().TryGet<GatchaChestApi>();
  }
  if (!rewardApi) {
    rewardApi = CommonLocator::Global().TryGet<RewardApi>();
  }
  // Nothing is collected before the chest is opened: the first press opens it, the second takes what it held.
  BasicController().Caption(RewardScreenConstants::TEXT_CHEST_WAITING_TITLE, RewardScreenConstants::TEXT_OPEN_CHEST);
  co_await BasicController().ShowChest();
  co_await BasicController().Show();
}

// Handles the first press. The flag is raised before the first wait and stays up until the next
// entry, so a further ClaimRewardEvent cannot open a second chest in the same visit; leaving is
// left to ClaimChestEvent.
Task<> GatchaBasicRewardScreenState::OnClaimReward(ClaimRewardEvent /*event*/) {
  if (opening) {
    co_return;
  }
  opening = true;
  BasicController().SetupChestClaimButtonEvent();
  BasicController().Clear();
  // A missing API is treated like having no chest.
  const GatchaChest* next = gatchaChestApi ? gatchaChestApi->GetNextGatchaChest() : nullptr;
  if (next == nullptr) {
    // Nothing to open: say so, and let the next press go back.
    co_await BasicController().ShowNoRewardsScreen();
    co_await BasicController().Show();
    co_return;
  }
  // Copied because the claim below suspends and may change the API's chests, while the id and the
  // definition are still needed afterwards.
  const GatchaChest chest = *next;
  BasicController().Caption(RewardScreenConstants::TEXT_BASIC_SCREEN_TITLE, RewardScreenConstants::TEXT_CLAIM);
  const std::optional<Reward> reward = co_await gatchaChestApi->ClaimGatchaChest(chest.Id);
  if (!reward) {
    ShowErrorToast(GatchaChestTexts::NotFound(chest.Id));
    SwitchToPreviousCheckpoint();
    co_return;
  }
  const auto definitions = CommonLocator::Global().TryGet<DefinitionSet>();
  const GatchaChestDefinition* definition = definitions ? definitions->Find(chest.Definition) : nullptr;
  // The claim has already succeeded here, so a missing reward API is logged and the reward is
  // still shown. Without a definition the cause is the bare prefix.
  if (rewardApi) {
    rewardApi->Distribute(*reward,
                          std::string(GatchaChestTexts::ClaimCausePrefix) + (definition ? definition->Name : ""));
  } else {
    Log::Error("The gacha chest's reward cannot be mirrored without the reward API");
  }
  co_await ShowReward(*reward);
}

void GatchaBasicRewardScreenState::OnClaimChest(const ClaimChestEvent& /*event*/) {
  SwitchToPreviousCheckpoint();
}

// The reward graph screen.

GraphBasicRewardScreenState::GraphBasicRewardScreenState(ViewVortexManager& manager)
    : BasicRewardScreenState(manager),
      episodeApi(CommonLocator::Global().TryGet<EpisodeApi>()),
      rewardApi(CommonLocator::Global().TryGet<RewardApi>()) {}

Reward GraphBasicRewardScreenState::ToShow(const RewardTable& table) const {
  Reward shown = rewardApi ? rewardApi->ConvertRewardTable(&table) : Reward();
  // Adds the experience rows on top of the converted reward: rows of 20 and 30 add 50. Without a
  // reward API the result holds this experience and nothing else.
  for (const RewardRow& row : table.Rewards) {
    if (row.Reference.Type == ExperienceRewardType) {
      shown.Experience += row.Amount;
    }
  }
  return shown;
}

Task<> GraphBasicRewardScreenState::OnTransitionIn(TransitionInfoPtr info) {
  claiming = false;
  if (!episodeApi) {
    episodeApi = CommonLocator::Global().TryGet<EpisodeApi>();
    rewardApi = CommonLocator::Global().TryGet<RewardApi>();
  }
  // Borrowed from the episode API, which this state keeps alive through its shared pointer; looked
  // up again on each entry.
  rewardClientGraphPlugin = episodeApi ? &episodeApi->Rewards() : nullptr;
  const auto* reward = info->Opened(ScreenNames::GraphReward);
  if (reward == nullptr || rewardClientGraphPlugin == nullptr) {
    // An emptied node makes OnClaimReward ignore presses, so a node left from an earlier opening
    // cannot be claimed here.
    graphRewardToClaim.reset();
    Log::Error(RewardScreenConstants::MISSING_GRAPH_REWARD);
    SwitchToFirstCheckpoint();
    co_return;
  }
  // Kept as a copy of its own, since OnClaimReward later replaces it with the next pending node.
  graphRewardToClaim = *reward;
  // The map's welcome gift says so; a gift that a later step of the storyline brings is collected as any other.
  if (episodeApi && episodeApi->IsStartReward(reward->Id)) {
    BasicController().WelcomeToActiveMap();
  }
  co_await ShowReward(ToShow(graphRewardToClaim->RewardTable));
}

// One press claims one node. While another is pending, its reward is shown and the method ends,
// waiting for the next press: three pending nodes take three presses, and the third goes on to the
// base class's claim handling.
Task<> GraphBasicRewardScreenState::OnClaimReward(ClaimRewardEvent /*event*/) {
  // A second press while the server answers the first would claim the same node twice.
  if (claiming || !graphRewardToClaim) {
    co_return;
  }
  // The flag is lowered by hand before anything that may leave the screen: the state may be gone once that ends.
  claiming = true;
  const PluginResponseData answer = co_await rewardClientGraphPlugin->ClaimReward(graphRewardToClaim->Id);
  claiming = false;
  if (answer.HasError()) {
    ShowErrorToast(answer.Error);
    SwitchToFirstCheckpoint();
    co_return;
  }
  // Relies on the plugin no longer returning the node just claimed; otherwise the same reward
  // would be shown again.
  if (const GraphReward* next = rewardClientGraphPlugin->GetReward()) {
    graphRewardToClaim = *next;
    // Removes the claimed node's items before the next node's are spawned.
    BasicController().Clear();
    co_await ShowReward(ToShow(graphRewardToClaim->RewardTable));
    co_return;
  }
  // A train the player did not have rises in the gacha reveal, as the server granted it.
  ClaimRewardEvent claimed;
  const Id claimedId = graphRewardToClaim->Id;
  // The answer may carry records of other kinds or for other nodes, so both type and id are
  // checked. If none matches, the event stays without a reward and no train is revealed.
  for (const auto& record : answer.ContextData) {
    const auto* granted = dynamic_cast<const GraphRewardGrantedData*>(record.get());
    if (granted != nullptr && granted->RewardId == claimedId) {
      // One newly received train among several results is enough for the reveal.
      claimed.ShowTrainReward = std::ranges::any_of(
          granted->Reward.TrainReceiveResults,
          [](const TrainReceiveResult& given) { return given.TrainReceiveType == TrainReceiveType::Receive; });
      claimed.Reward = granted->Reward;
    }
  }
  // The claiming flag is already lowered, so the emptied node is what turns away another press
  // while the screen closes.
  graphRewardToClaim.reset();
  co_await BasicRewardScreenState::OnClaimReward(std::move(claimed));
}

// The quest screen.

void QuestRewardScreenView::TransitionOut(const TransitionInfo& info) {
  ARewardScreenView::TransitionOut(info);
  // Asked for without a callback, so leaving does not depend on the ad's outcome, unlike on the
  // level-up screen.
  if (const auto ads = CommonLocator::Global().TryGet<AdsManager>()) {
    ads->ShowInterstitial("interstitial", "quest_claim");
  }
  if (auto* image = questGiverImage.Get()) {
    // Keeps this quest giver's picture from showing when the view opens for another quest.
    image->Clear();
  }
}

Task<> QuestRewardScreenViewController::OnTransitionIn(TransitionInfoPtr info) {
  // The opener must pass a QuestRewardScreenData; a plain RewardScreenData fails the cast, and the
  // view is left unfilled.
  const auto data = std::dynamic_pointer_cast<QuestRewardScreenData>(RewardScreenDataOf(*info));
  if (!data) {
    Log::Error("Could not find QuestRewardScreenData from ITransitionInfo");
    co_return;
  }
  auto* view = View();
  if (view == nullptr) {
    co_return;
  }
  if (view->title) {
    const ITextsApi* texts = Texts();
    // The index is 0-based and the title counts from 1: index 1 of 3 tiers gives value 2 and max
    // 3. With a count of 0 or 1 the plain title is used.
    if (data->RewardsTiersCount > 1) {
      const std::vector<TextParameter> values{{"value", fmt::format("{}", data->RewardTierIndex + 1)},
                                              {"max", fmt::format("{}", data->RewardsTiersCount)}};
      view->title->SetText(texts ? texts->GetText(RewardScreenConstants::TEXT_QUEST_SCREEN_TITLE_TIERS, values)
                                 : RewardScreenConstants::TEXT_QUEST_SCREEN_TITLE_TIERS);
    } else {
      view->title->SetText(texts ? texts->GetText(RewardScreenConstants::TEXT_QUEST_SCREEN_TITLE)
                                 : RewardScreenConstants::TEXT_QUEST_SCREEN_TITLE);
    }
  }
  co_await view->questGiverImage->SetImage(data->QuestGiverIconKey);
  // The picture is awaited first, then the base transition is detached, so this method ends
  // without waiting for it. The info is moved last because everything above still reads it.
  Detach(ARewardShowScreenViewController::OnTransitionIn(std::move(info)));
}

std::optional<Reward> QuestRewardScreenState::RetrieveReward(TransitionInfo& info) {
  const RewardScreenDataPtr data = RewardScreenDataOf(info);
  return data ? data->Reward : std::nullopt;
}

Task<> QuestRewardScreenState::OnClaimReward(ClaimRewardEvent event) {
  RewardController().Clear();
  // Read again from the transition instead of being kept from entry: the bonus changes this object
  // in place, so the reward and the flag copied below are up to date.
  const auto data = std::dynamic_pointer_cast<QuestRewardScreenData>(RewardScreenDataOf(*CurrentTransition()));
  RewardScreenResultPtr result;
  if (data && data->ReturnRewardData) {
    auto quest = std::make_shared<QuestRewardScreenResult>();
    quest->Reward = data->Reward;
    quest->AdRewardBonusClaimed = data->AdRewardBonusClaimed;
    quest->RewardSourcePosition = RewardController().RewardSourcePosition();
    quest->RewardTierIndex = data->RewardTierIndex;
    quest->SourceTransitionData = data->SourceTransitionData;
    result = quest;
  }
  const bool firstCheckpoint = data && data->SwitchToFirstCheckpoint;
  // Holds the base pointer type RewardScreenResultPtr, since std::any_cast needs the exact stored
  // type; a receiver gets at the quest's fields by casting down. Without a result the value is
  // empty.
  std::any handedBack = result ? std::any(result) : std::any();
  // The reveal comes between this screen and the one returned to, so it is given both the result
  // and the choice of checkpoint.
  if (event.ShowTrainReward) {
    OpenGachaReveal(GachaRewardOpenEvent{.Reward = event.Reward,
                                         .SkipCurrenciesCollectAnimation = true,
                                         .ReturnToPreviousScreenData = result,
                                         .ReturnToFirstCheckpoint = firstCheckpoint},
                    std::move(handedBack), firstCheckpoint);
  } else if (firstCheckpoint) {
    SwitchToFirstCheckpoint(std::move(handedBack));
  } else {
    SwitchToPreviousCheckpoint(std::move(handedBack));
  }
  co_return;
}

// The level-up screen.

void LevelUpRewardScreenView::TransitionOut(const TransitionInfo& info) {
  ARewardScreenView::TransitionOut(info);
  if (auto* text = levelTxt.Get()) {
    // Keeps the old level number from showing at the next opening.
    text->SetText({});
  }
}

void LevelUpRewardScreenViewController::SetLevel(std::int32_t level) {
  if (auto* view = View(); view && view->levelTxt) {
    view->levelTxt->SetText(fmt::format("{}", level));
  }
}

Task<> LevelUpRewardScreenViewController::OnTransitionIn(TransitionInfoPtr info) {
  // Opened without data, the screen presents the waiting reward as it does with empty data.
  if (!RewardScreenDataOf(*info)) {
    // Converted to RewardScreenDataPtr, the type in which reward screens exchange their data,
    // rather than stored as a pointer to the derived type.
    info->SetData(RewardScreenDataPtr(std::make_shared<LevelUpRewardScreenData>()));
  }
  if (auto* view = View(); view && view->title) {
    view->title->SetText(Texts() ? Texts()->GetText(RewardScreenConstants::TEXT_LEVEL_UP_SCREEN_TITLE)
                                 : RewardScreenConstants::TEXT_LEVEL_UP_SCREEN_TITLE);
  }
  co_await ARewardShowScreenViewController::OnTransitionIn(std::move(info));
}

// Gives 0 when the stock or the warehouse is missing, so that their absence does not look like
// room gained since a refusal.
std::int64_t LevelUpRewardOffer::RoomLeft() const {
  const auto stock = CommonLocator::Global().TryGet<ClientStock>();
  const auto& warehouse = stock ? stock->TheWarehouse() : nullptr;
  return warehouse ? CapacityLeft(*warehouse, stock->CapacityBonus()) : 0;
}

// After a refusal at level 7 with room for 2, the reward is held back while the level is 7 and the
// room at most 2; room for 3, or level 8, makes it due again. Without a record, or once the reward
// is received, it is not due.
bool LevelUpRewardOffer::IsDue(const PlayerLevelApi& levels) const {
  if (!levels.Record() || levels.Record()->RewardReceived) {
    return false;
  }
  return !refusedLevel || *refusedLevel != levels.Level() || RoomLeft() > roomAtRefusal;
}

// Overwrites the previous refusal, so a second refusal at the same level asks for more room than
// there is now.
void LevelUpRewardOffer::Refused(const PlayerLevelApi& levels) {
  refusedLevel = levels.Level();
  roomAtRefusal = RoomLeft();
}

LevelUpRewardScreenState::LevelUpRewardScreenState(ViewVortexManager& manager)
    : ARewardScreenState(manager, std::make_unique<LevelUpRewardScreenViewController>()),
      playerLevelApi(CommonLocator::Global().Get<PlayerLevelApi>()) {}

// The record names the level chart and the player's current level picks the entry in it. If any
// link is missing, or the entry's table has no rows, there is no bonus to offer.
std::optional<RewardTableDefinition> LevelUpRewardScreenState::GetCurrentLevelAdRewards() const {
  const auto definitions = CommonLocator::Global().TryGet<DefinitionSet>();
  const auto& record = playerLevelApi->Record();
  if (!definitions || !record) {
    return std::nullopt;
  }
  const PlayerLevelDefinition* chart = definitions->Find(record->DefinitionId);
  const LevelDescriptor* level = chart ? chart->Levels.Find(playerLevelApi->Level()) : nullptr;
  if (level == nullptr || level->AdBonusRewardDefinition.RewardRowDefinitions.empty()) {
    return std::nullopt;
  }
  return level->AdBonusRewardDefinition;
}

Task<> LevelUpRewardScreenState::OnTransitionIn(TransitionInfoPtr info) {
  // Cleared before the claim, so that without a level API the screen cannot present the reward of
  // an earlier level.
  reward.reset();
  if (playerLevelApi) {
    ClaimLevelUpRewardResult answer = co_await playerLevelApi->ClaimLevelUpReward();
    if (answer.HasError()) {
      Log::Error("Error claiming level up reward: " + answer.Error);
      // The reward stays waiting; the main screen offers it again once the player has made room. An answer that was
      // lost or could not be read is no refusal: the game reads the level again from the server, which says whether
      // it still waits.
      if (const auto offer = CommonLocator::Global().TryGet<LevelUpRewardOffer>();
          offer && answer.Error != UnreadableAnswerError && answer.Error != NoAnswerError) {
        offer->Refused(*playerLevelApi);
      }
      ShowErrorToast(answer.Error);
    }
    reward = std::move(answer.Reward);
  }
  // The opener's object is reused where its type fits, which keeps its settings and lets the
  // opener see the bonus; otherwise a new one takes its place in the transition.
  auto data = std::dynamic_pointer_cast<LevelUpRewardScreenData>(RewardScreenDataOf(*info));
  if (!data) {
    data = std::make_shared<LevelUpRewardScreenData>();
    info->SetData(RewardScreenDataPtr(data));
  }
  data->Reward = reward;
  data->Level = playerLevelApi ? playerLevelApi->Level() : 0;
  data->AdPlacement = RewardScreenConstants::LEVEL_UP_AD_PLACEMENT;
  data->AdRewardBonusDefinition = playerLevelApi ? GetCurrentLevelAdRewards() : std::nullopt;
  LevelController().SetLevel(data->Level);
  // Comes last because the claimed reward, the bonus table and the level must be in place before
  // the shared transition starts, and because the info is moved away.
  co_await ARewardScreenState::OnTransitionIn(std::move(info));
}

// Ignores the transition, since the reward came from the server's answer. This member stays free
// of the bonus, which OnClaimReward relies on when the bonus claim fails.
std::optional<Reward> LevelUpRewardScreenState::RetrieveReward(TransitionInfo& /*info*/) {
  return reward;
}

// Builds a result whether or not ReturnRewardData is set, unlike the quest screen.
Task<> LevelUpRewardScreenState::OnClaimReward(ClaimRewardEvent event) {
  RewardController().Clear();
  const auto data = std::dynamic_pointer_cast<LevelUpRewardScreenData>(RewardScreenDataOf(*CurrentTransition()));
  auto result = std::make_shared<RewardScreenResult>();
  if (data) {
    result->Reward = data->Reward;
    result->AdRewardBonusClaimed = data->AdRewardBonusClaimed;
  }
  result->RewardSourcePosition = RewardController().RewardSourcePosition();
  if (data && data->AdRewardBonusClaimed && playerLevelApi) {
    const ClaimLevelUpBonusRewardResult bonus = co_await playerLevelApi->ClaimLevelUpBonusReward();
    if (bonus.HasError()) {
      // What was shown with the bonus is not what the player got: hand back the reward without it.
      ShowErrorToast(bonus.Error);
      // With 100 coins granted and 50 more shown as bonus, a failed bonus claim hands back 100,
      // and the lowered flag tells the receiver that there is no bonus.
      result->Reward = reward;
      result->AdRewardBonusClaimed = false;
    }
  }
  const RewardScreenResultPtr handedBack = result;
  if (event.ShowTrainReward) {
    // This way out asks for no interstitial and returns to the previous checkpoint, hence the
    // false.
    OpenGachaReveal(
        GachaRewardOpenEvent{
            .Reward = event.Reward, .SkipCurrenciesCollectAnimation = true, .ReturnToPreviousScreenData = handedBack},
        handedBack, false);
    co_return;
  }
  if (adsManager) {
    // The callback may run after the screen is gone, so it holds a Ref and tests it instead of
    // capturing this.
    Ref<LevelUpRewardScreenState> self = *this;
    // Going back happens in the callback, whether or not an ad was shown, so the screen stays
    // until the ads manager calls it.
    adsManager->ShowInterstitial("interstitial", "level_up", [self, handedBack](bool /*shown*/) {
      if (auto* state = self.Get()) {
        state->SwitchToPreviousCheckpoint(handedBack);
      }
    });
  } else {
    SwitchToPreviousCheckpoint(handedBack);
  }
}

}  // namespace Tavrin::Lumex
