// The quest log's view controller: it spawns a card for each quest giver's task from what the state gathered, puts
// the main storyline first, shows or hides the tasks done as the toggle says, and while the log is open moves the cards
// of quests whose trains are on their way as those trains arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "framework/services/log_manager.h"
#include "screens/delivery/delivery_state.h"
#include "screens/quest_log/quest_log_card.h"
#include "screens/quest_log/quest_log_view.h"
#include "widgets/controls/quest_widget.h"
#include "widgets/quest_log/quest_log_source.h"

namespace Tavrin::Lumex {

// What the quest log keeps for as long as the game runs, across its openings.
struct QuestLogMemory {
  // A quest whose card follows its trains: by destination, the larger of its trips and its units on their way.
  struct Followed {
    std::string DestinationType;
    Id DestinationId = 0;
    std::int32_t Figure = 0;
  };
  bool ShowCompletedQuests = false;
  std::vector<Followed> QuestsWithAssignments;
};

struct QuestLogGiver;

// What the quest log works with besides what the delivery screens do.
struct QuestLogScreenServices {
  DeliveryScreenServices Delivery;
  LiveOpsEventApi* LiveOps = nullptr;
  CurrencyCache* Balances = nullptr;
  QuestWidgetManager* QuestWidgets = nullptr;
  SpawnAvailability IsSpawnAvailable;
  // The map whose quests are listed, when it is not the continent's active one.
  std::function<Id()> MapId;
  // Made with the registration, when left unset.
  std::shared_ptr<QuestLogMemory> Memory;
  // Whether the game has the screen of that name; the registration sets it where it is unset.
  std::function<bool(const std::string&)> HasScreen;
  // The kinds of quest giver whose quests the log claims and opens; a quest of another kind does nothing.
  std::vector<const QuestLogGiver*> Givers;

  void FillFromLocator();
  const DestinationServices& Common() const { return Delivery.Common; }
  QuestLogSource Source(const QuestCheckHelper* checks) const;
};
BOOST_DESCRIBE_STRUCT(QuestLogScreenServices, (), (LiveOps, QuestWidgets))
// The player's map made from that map definition; 0 when the player has none.
Id PlayerMapOf(const ContinentApi& continent, Id mapDefinitionId);

class QuestLogViewController : public ViewController<QuestLogView> {
 public:
  explicit QuestLogViewController(const QuestLogScreenServices* services) : services(services) {}
  ~QuestLogViewController() override;

  Task<> LoadCards(QuestLogList quests);
  // Opened from the fair, the log lists the fair's quests first; the screens it opens and comes back from keep that.
  bool FairFirst = false;
  Task<> ShowAllCards(QuestLogList quests, std::int32_t toggleValue);
  void SetupQuestToggleButton();

  // None when any level lacks the key.
  QuestLogCardPoolable* GetQuestLogCard(std::string_view destinationType, Id destinationId,
                                        std::int32_t taskIndex) const;
  // The cards in the order the container shows them.
  std::vector<QuestLogCardPoolable*> Cards() const;
  std::size_t CardCount() const;

 protected:
  void OnBackButton() override;
  std::string OnGetViewKey() const override { return QuestLogConstants::QUEST_LOG_VIEW_POOLABLE; }
  void OnTimerTick() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> SpawnQuestCard(std::shared_ptr<IQuestLogViewModel> model, std::int32_t taskIndex);
  void SetupWidgetButtons(const std::shared_ptr<IQuestLogViewModel>& model, QuestLogCardPoolable& card);
  void SortQuestsMainFirst();
  void UpdateCompletedQuestsVisibility();
  void UpdateCard(const IQuestLogViewModel& model);
  void DespawnCard(QuestLogCardPoolable& card);
  void LabelToggle();
  // Follows the quest's trains when it has any.
  void Follow(const IQuestLogViewModel& model);
  const IQuestLogViewModel* Shown(std::string_view type, Id id) const;
  QuestLogCardServices CardServices() const;

  const QuestLogScreenServices* services;
  Logger logger = LogManager::GetLogger("QuestLogViewController");
  struct SpawnedCard {
    std::string DestinationType;
    Id DestinationId = 0;
    std::int32_t TaskIndex = 0;
    Ref<QuestLogCardPoolable> Card;
  };
  // By destination type, destination id and task index, in the order they were spawned.
  std::vector<SpawnedCard> questLogCardPoolables;
  // The cards by destination type, then destination id, then task index, each level in the order of its first card.
  std::vector<QuestLogCardPoolable*> WalkOrder() const;
  // The quests gathered last, which the cards and the tick read.
  QuestLogList shown;
};
}  // namespace Tavrin::Lumex
