/*
 * Keeps the pooled cards of the quest log in step with the quests it is given. LoadCards and
 * ShowAllCards find or spawn a card per quest and task, wire its buttons to events that the state
 * handles, then order the cards and hide or show the completed ones. Quests with trains under way
 * are noted in the shared memory, and the timer tick refreshes their cards until the trips are
 * over. Cards are identified by giver type, giver id and task index together.
 */
#include "screens/quest_log/quest_log_view_controller.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "model/live_ops/live_ops.h"
#include "model/live_ops/live_ops_rules.h"
#include "model/quest_station/delivery_task.h"
#include "model/quest_station/quest_station.h"
#include "widgets/onboarding/onboarding_step_component.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/live_ops_quest_environment.h"
#include "world/environment/destinations/quest_station_environment.h"

namespace Tavrin::Lumex {

namespace {

// The larger of the quest's trips and its units on their way.
std::int32_t AssignmentFigure(const IQuestLogViewModel& model, DateTime now) {
  // Taking the larger keeps the figure above zero as long as there is a trip, even one that adds
  // no units: 2 trips with 0 units give 2, 2 trips with 35 units give 35. Zero tells Follow and
  // OnTimerTick that there is nothing to follow.
  const QuestDestination destination = model.Destination();
  if (!destination.Assignment) {
    return 0;
  }
  return std::max(static_cast<std::int32_t>(destination.Assignment->size()),
                  GetTaskAssignmentProgress(*destination.Assignment, now));
}

}  // namespace

// Translates a map's definition id into the id of the player's own copy of that map. Returns 0
// when the player has no such map, which the caller takes as a map other than the active one.
Id PlayerMapOf(const ContinentApi& continent, Id mapDefinitionId) {
  for (const auto& map : continent.Maps()) {
    if (map->Definition.DefinitionId == mapDefinitionId) {
      return map->Id;
    }
  }
  return 0;
}

QuestLogViewController::~QuestLogViewController() {
  EndLifetime();
}

QuestLogCardServices QuestLogViewController::CardServices() const {
  const DestinationServices& common = services->Common();
  return {.Texts = common.Texts,
          .Clock = common.Clock,
          .Definitions = common.Definitions,
          .Pool = common.Pool,
          .Balances = services->Balances};
}

Task<> QuestLogViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  QuestLogView& view = *View();
  AttachOnboardingHook(view.Object(), OnGetViewKey());
  const DestinationServices& common = services->Common();
  if (common.TopBar) {
    common.TopBar->RegisterWidgetController(*view.warehouseWidgetController, Events());
  }
  co_await services->Common().RefreshTopBar();
  view.closeScreenBtn->SetOnboardingKey(std::string(CloseButtonOnboardingKey));
  view.closeScreenBtn->AddEventTrigger([this] {
    const auto close = [self = Ref<QuestLogViewController>(this)](bool /*shown*/) {
      // The ad service calls this back when it is done, by which time the controller may be gone,
      // hence the Ref tested before use. Without ads the same callback runs at once, so both ways
      // end in the same close event.
      if (self) {
        self->Events().FireEvent(ScreenCloseEvent{});
      }
    };
    if (services->Common().Ads) {
      services->Common().Ads->ShowInterstitial(QuestLogConstants::InterstitialPlacement,
                                               QuestLogConstants::InterstitialSource, close);
    } else {
      close(false);
    }
  });
  // Shows the remembered choice without raising a change, since the cards are loaded by the
  // state's own call and not by the toggle.
  view.questToggle->SetIsOn(services->Memory->ShowCompletedQuests, Notify::No);
  LabelToggle();
  auto& warehouse = *view.warehouseWidgetController;
  // On the first opening of this view the widget opens and the flag is set; on later ones it opens
  // again only if it is still shown. The flag lies in the view, so a newly made view starts over.
  if (view.autoOpenWarehouseWidget && (warehouse.IsShown() || !view.warehouseInitiallyOpened)) {
    view.warehouseInitiallyOpened = true;
    warehouse.Open();
  }
}

Task<> QuestLogViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // The cards go back to the pool before the list is cleared, as the list is the only way here to
  // reach hidden ones too. The memory is left alone, so the toggle and the followed quests carry
  // over to the next opening.
  for (SpawnedCard& spawned : questLogCardPoolables) {
    if (auto* card = spawned.Card.Get()) {
      DespawnCard(*card);
    }
  }
  questLogCardPoolables.clear();
  shown.clear();
  if (auto* view = dynamic_cast<QuestLogView*>(SpawnedView()); view && services->Common().TopBar) {
    services->Common().TopBar->UnregisterWidgetController(*view->warehouseWidgetController);
  }
  co_return;
}

void QuestLogViewController::OnBackButton() {
  auto* view = dynamic_cast<QuestLogView*>(SpawnedView());
  PressCloseButton(view ? view->closeScreenBtn.Get() : nullptr);
}

void QuestLogViewController::LabelToggle() {
  View()->questToggleLabel->SetText(services->Common().Text(services->Memory->ShowCompletedQuests
                                                                ? QuestLogConstants::QUEST_LOG_ON_TEXT
                                                                : QuestLogConstants::QUEST_LOG_OFF_TEXT));
}

// The event reaches the state, which gathers the quests anew and calls ShowAllCards; the
// controller cannot gather them itself.
void QuestLogViewController::SetupQuestToggleButton() {
  View()->questToggle->Changed.Subscribe(
      *this, [this](bool on) { Events().FireEvent(ShowAllQuestsEvent{.ToggleValue = on ? 1 : 0}); });
}

void QuestLogViewController::Follow(const IQuestLogViewModel& model) {
  const std::int32_t figure = AssignmentFigure(model, services->Common().Clock->UtcNow());
  // An entry already in the list is not removed here: the next timer tick refreshes its card a
  // last time and then drops it.
  if (figure < 1) {
    return;
  }
  const QuestDestination destination = model.Destination();
  auto& followed = services->Memory->QuestsWithAssignments;
  // Type and id are compared together, so a station 5 and a building site 5 are two entries. A
  // quest met again only gets its figure renewed, which keeps the list free of duplicates.
  const auto found = std::ranges::find_if(followed, [&](const QuestLogMemory::Followed& each) {
    return each.DestinationId == destination.DestinationId && each.DestinationType == destination.DestinationType;
  });
  if (found != followed.end()) {
    found->Figure = figure;
  } else {
    followed.push_back({std::string(destination.DestinationType), destination.DestinationId, figure});
  }
}

Task<> QuestLogViewController::LoadCards(QuestLogList quests) {
  // Set before the first wait, because a timer tick may come while cards are spawning and looks up
  // its models in this list.
  shown = quests;
  for (const auto& model : quests) {
    const std::int32_t current = model->GetCurrentTaskIndex();
    // A giver whose current task is already done gets no card on opening, and is not followed
    // either; ShowAllCards adds such cards.
    if (model->IsTaskCompleted(current)) {
      continue;
    }
    co_await SpawnQuestCard(model, current);
    // Follows after the card is spawned, because a tick drops entries that have no card. An entry
    // from an earlier visit dropped during the wait is put back here.
    Follow(*model);
  }
  // Sorting and hiding read each card's state, so they come after the last card is set up.
  SortQuestsMainFirst();
  UpdateCompletedQuestsVisibility();
}

Task<> QuestLogViewController::ShowAllCards(QuestLogList quests, std::int32_t toggleValue) {
  shown = quests;
  // Written first, as both the label and the visibility pass at the end read it.
  services->Memory->ShowCompletedQuests = toggleValue != 0;
  LabelToggle();
  for (const auto& model : quests) {
    // The bound is inclusive: with current task 2 there are cards for tasks 0, 1 and 2. This runs
    // for a toggle to off as well; the completed cards are then hidden, not despawned.
    for (std::int32_t task = 0; task <= model->GetCurrentTaskIndex(); ++task) {
      co_await SpawnQuestCard(model, task);
    }
    Follow(*model);
  }
  SortQuestsMainFirst();
  UpdateCompletedQuestsVisibility();
}

Task<> QuestLogViewController::SpawnQuestCard(std::shared_ptr<IQuestLogViewModel> model, std::int32_t taskIndex) {
  if (!model->IsStationMiniZoneAvailable()) {
    co_return;
  }
  const QuestDestination destination = model->Destination();
  Ref<QuestLogCardPoolable> card = GetQuestLogCard(destination.DestinationType, destination.DestinationId, taskIndex);
  Pooling::PoolManager* pool = services->Common().Pool;
  // A card already there for this giver and task is reused and set up again with the new model, so
  // repeated toggling does not add duplicates.
  if (!card && pool) {
    auto* made = co_await pool->SpawnUnderParentAsync<QuestLogCardPoolable>(QuestLogCardPoolable::AssetKey,
                                                                            View()->questLogCardContainer.Get());
    if (!made) {
      co_return;
    }
    card = *made;
    made->questRewardsComponent->questStationRewardWidget->Use(*pool, *services->Common().Definitions);
    // Listed before the waits below, so that OnTransitionOut can return the card to the pool even
    // while it is being set up.
    questLogCardPoolables.push_back(
        {std::string(destination.DestinationType), destination.DestinationId, taskIndex, card});
  }
  if (!card) {
    co_return;
  }
  card->Use(CardServices());
  // The rarity label is given no model of its own, so the card must hold its quest before that
  // call.
  card->Data = {.QuestLogViewModel = model, .TaskIndex = taskIndex};
  SetupWidgetButtons(model, *card);
  co_await card->TrySpawnRarityLabel();
  // The log may have closed during the wait, so the card is tested again.
  if (card) {
    co_await card->SetupCard({.QuestLogViewModel = model, .TaskIndex = taskIndex});
  }
}

// Wires the claim and details buttons and chooses the details label. The handlers hold copies of
// the id, type and icon key, so they depend neither on the model's lifetime nor on this call's
// locals. It runs again for a reused card.
void QuestLogViewController::SetupWidgetButtons(const std::shared_ptr<IQuestLogViewModel>& model,
                                                QuestLogCardPoolable& card) {
  const QuestDestination destination = model->Destination();
  const Id id = destination.DestinationId;
  const std::string type(destination.DestinationType);
  card.claimQuestBtn->AddEventTrigger(
      [this, id, type, key = model->GetLarge2DAssetKey(), shownCard = Ref<QuestLogCardPoolable>(&card)] {
        Events().FireEvent(
            ClaimQuestFromQuestLogEvent{.DestinationId = id, .DestinationAsset2DKey = key, .DestinationType = type});
        // Firing the event may lead to the card being taken away, so the Ref is tested before the
        // card is touched.
        if (shownCard) {
          shownCard->UpdateCardState();
        }
      });
  const DestinationServices& common = services->Common();
  std::string label = common.Text(QuestLogConstants::QUEST_LOG_DETAILS_BTN_TEXT);
  bool opens = true;
  if (type == LiveOpsEventQuest::DestinationType) {
    // The event's quest screen is where its details lie; without it there is nothing to open.
    opens = services->HasScreen(ScreenNames::LiveOpsEventQuest);
    const auto* liveOps = services->LiveOps;
    const LiveOpsEventQuest* quest = liveOps ? liveOps->EventQuests().Find(id) : nullptr;
    // Without the quest, a running event or the definitions there is no spawn to look up, and the
    // plain details label stays.
    const auto* pin =
        quest && liveOps->LiveOpsEvent() && common.Definitions
            ? LiveOpsEventExtension::GetSpawnKeyData(*liveOps->LiveOpsEvent(), *quest, *common.Definitions)
            : nullptr;
    if (pin) {
      const ContinentApi* continent = services->Delivery.Continent;
      const Map* active = continent ? continent->ActiveMap() : nullptr;
      const Id mapId = continent ? PlayerMapOf(*continent, pin->MapDefinitionId) : 0;
      // Example: the pin's map is the player's map 31. With 31 active the label stays plain; with
      // 32 active it becomes the switch-map text. A map the player does not have gives 0 and also
      // the switch-map text.
      if (mapId == 0 || !active || mapId != active->Id) {
        label = common.Text(QuestLogConstants::QUEST_LOG_DETAILS_BTN_TEXT_LIVEOPS_SWITCH_MAP);
      }
    }
  } else {
    opens = services->HasScreen(type == QuestStation::DestinationType ? ScreenNames::QuestStation.Name
                                                                      : ScreenNames::Construction.Name);
  }
  card.detailsBtn->SetLabel(label);
  card.detailsBtn->AddEventTrigger(
      [this, id, type] { Events().FireEvent(DetailsQuestEvent{.DestinationId = id, .DestinationType = type}); });
  // A details button whose screen the game lacks leads nowhere; the card's state shows it otherwise.
  card.DetailsOpen = opens;
  card.detailsBtn->SetState(opens ? UIButtonState::Default : UIButtonState::Disabled);
}

// Groups the cards by type, then by giver, each in order of first appearance, and within a giver
// in spawn order. Cards spawned as station 1, site 5, station 2, station 1 again come out as
// station 1, station 1, station 2, site 5. Cards added later by the toggle thus stand beside their
// giver's others. Entries whose card is gone are skipped.
std::vector<QuestLogCardPoolable*> QuestLogViewController::WalkOrder() const {
  std::vector<QuestLogCardPoolable*> walk;
  std::vector<std::string_view> types;
  for (const SpawnedCard& spawned : questLogCardPoolables) {
    if (std::ranges::find(types, spawned.DestinationType) == types.end()) {
      types.push_back(spawned.DestinationType);
    }
  }
  for (const std::string_view type : types) {
    std::vector<Id> ids;
    for (const SpawnedCard& spawned : questLogCardPoolables) {
      if (spawned.DestinationType == type && std::ranges::find(ids, spawned.DestinationId) == ids.end()) {
        ids.push_back(spawned.DestinationId);
      }
    }
    for (const Id id : ids) {
      for (const SpawnedCard& spawned : questLogCardPoolables) {
        if (spawned.DestinationType == type && spawned.DestinationId == id && spawned.Card) {
          walk.push_back(spawned.Card.Get());
        }
      }
    }
  }
  return walk;
}

void QuestLogViewController::SortQuestsMainFirst() {
  const std::vector<QuestLogCardPoolable*> walk = WalkOrder();
  // Each card moved to the front passes those moved before it, so main cards A and B in walk order
  // end up as B, A. Completed main cards keep their place.
  for (QuestLogCardPoolable* card : walk) {
    if (card->Data.QuestLogViewModel && card->Data.QuestLogViewModel->MainQuest() &&
        card->CardState != QuestLogCardStates::Completed) {
      card->Object().SetAsFirstSibling();
    }
  }
  if (!FairFirst) {
    return;
  }
  // Walks backwards so that the event's cards keep their walk order: B goes to the front, then A
  // before it. As the second pass it puts them above the main quests, completed ones included.
  for (auto card = walk.rbegin(); card != walk.rend(); ++card) {
    if ((*card)->Data.QuestLogViewModel &&
        (*card)->Data.QuestLogViewModel->Destination().DestinationType == LiveOpsEventQuest::DestinationType) {
      (*card)->Object().SetAsFirstSibling();
    }
  }
}

// Touches completed cards only; it must run again after the toggle or the set of cards changes.
void QuestLogViewController::UpdateCompletedQuestsVisibility() {
  for (const SpawnedCard& spawned : questLogCardPoolables) {
    if (auto* card = spawned.Card.Get(); card && card->CardState == QuestLogCardStates::Completed) {
      card->Object().SetActive(services->Memory->ShowCompletedQuests);
    }
  }
}

// The pointer is borrowed from the shown list and holds only until that list is replaced or
// cleared.
const IQuestLogViewModel* QuestLogViewController::Shown(std::string_view type, Id id) const {
  for (const auto& model : shown) {
    const QuestDestination destination = model->Destination();
    if (destination.DestinationId == id && destination.DestinationType == type) {
      return model.get();
    }
  }
  return nullptr;
}

void QuestLogViewController::OnTimerTick() {
  ViewController::OnTimerTick();
  if (!SpawnedView() || !services->Common().Clock) {
    return;
  }
  const DateTime now = services->Common().Clock->UtcNow();
  auto& followed = services->Memory->QuestsWithAssignments;
  // Goes from the last entry to the first, so that an erase shifts only entries already visited.
  // An empty list makes no pass.
  for (std::size_t index = followed.size(); index-- > 0;) {
    QuestLogMemory::Followed& entry = followed[index];
    const IQuestLogViewModel* model = Shown(entry.DestinationType, entry.DestinationId);
    // Followed on an earlier visit, and shown without a card on this one (a site built since, a quest gone): the
    // entry has nothing left to follow.
    if (!model || !GetQuestLogCard(entry.DestinationType, entry.DestinationId, model->GetCurrentTaskIndex())) {
      followed.erase(followed.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    const std::int32_t figure = AssignmentFigure(*model, now);
    // With 40 stored, a figure of 40 does nothing, while 25 is stored and redraws the card. At 0
    // the card is redrawn once more, to show the state after the last trip, and the entry is
    // dropped.
    if (figure > 0) {
      if (figure != entry.Figure) {
        entry.Figure = figure;
        UpdateCard(*model);
      }
    } else {
      UpdateCard(*model);
      followed.erase(followed.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
}

// Refreshes the card of the current task only. The tick has already checked that this card exists,
// so the error marks a call made without that check.
void QuestLogViewController::UpdateCard(const IQuestLogViewModel& model) {
  const QuestDestination destination = model.Destination();
  const std::int32_t current = model.GetCurrentTaskIndex();
  QuestLogCardPoolable* card = GetQuestLogCard(destination.DestinationType, destination.DestinationId, current);
  if (!card) {
    logger.Error("Could not find currentQuestCard with QuestDestinationId: {0} and task index: {1}",
                 destination.DestinationId, current);
    return;
  }
  card->UpdateCardState();
  card->RefreshCardProgress();
}

// Returns null both when no entry matches and when the entry's card is gone, so callers need a
// single test.
QuestLogCardPoolable* QuestLogViewController::GetQuestLogCard(std::string_view destinationType, Id destinationId,
                                                              std::int32_t taskIndex) const {
  for (const SpawnedCard& spawned : questLogCardPoolables) {
    if (spawned.DestinationType == destinationType && spawned.DestinationId == destinationId &&
        spawned.TaskIndex == taskIndex) {
      return spawned.Card.Get();
    }
  }
  return nullptr;
}

// Lists the cards in child order, the order of the column, and leaves out inactive ones such as
// hidden completed cards. CardCount, by contrast, counts those too.
std::vector<QuestLogCardPoolable*> QuestLogViewController::Cards() const {
  std::vector<QuestLogCardPoolable*> cards;
  auto* view = dynamic_cast<QuestLogView*>(SpawnedView());
  if (!view) {
    return cards;
  }
  for (const auto& child : view->questLogCardContainer->Children()) {
    if (auto* card = child->Get<QuestLogCardPoolable>(); card && child->ActiveSelf()) {
      cards.push_back(card);
    }
  }
  return cards;
}

std::size_t QuestLogViewController::CardCount() const {
  return questLogCardPoolables.size();
}

// Undoes what this controller did to the card: the handlers hold a pointer to the controller and
// must not stay on a pooled card, and a card hidden as completed is made active again before it
// goes back.
void QuestLogViewController::DespawnCard(QuestLogCardPoolable& card) {
  card.Clear();
  card.claimQuestBtn->RemoveEventTrigger();
  card.detailsBtn->RemoveEventTrigger();
  card.Object().SetActive(true);
  if (services->Common().Pool) {
    services->Common().Pool->Despawn(card);
  }
}

}  // namespace Tavrin::Lumex
