// Personal quests: collections of quests drawn for the player from an authored pool, each following one statistic
// from the value it had when the quest was drawn, and paying a currency amount once its target is reached. A
// collection lasts a number of hours from the midnight (UTC) of the day it was drawn, and is drawn afresh after that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

struct PersonalQuestDefinition {
  Tavrin::Id Id = 0;
  // The card's title; the cause subcategory of its payment.
  std::string Name;
  // A text key, may be empty.
  std::string Description;
  Selection<CurrencyDefinition> CurrencyRewardSelection;
  std::int32_t RewardAmount = 0;
  Selection<Lumex::StatisticDefinition> StatisticDefinition;
  // The growth of the statistic that completes the quest.
  std::int32_t Amount = 0;
};
BOOST_DESCRIBE_STRUCT(PersonalQuestDefinition, (),
                      (Id, Name, Description, CurrencyRewardSelection, RewardAmount, StatisticDefinition, Amount))

struct PersonalQuestCollectionDefinition {
  Tavrin::Id Id = 0;
  // The tab's text key.
  std::string NameKey;
  // The tab's position; 0 is the tab opened first.
  std::int32_t TabIndex = 0;
  // How long a drawn collection lasts, counted from the midnight (UTC) that began its day; 0 or less: for ever.
  std::int32_t DurationInHours = 24;
  // How many quests of the pool are drawn; 0 or less, or more than the pool: all of them, in the pool's order.
  std::int32_t QuestCount = 0;
  std::vector<Selection<PersonalQuestDefinition>> Quests;
};
BOOST_DESCRIBE_STRUCT(PersonalQuestCollectionDefinition, (),
                      (Id, NameKey, TabIndex, DurationInHours, QuestCount, Quests))

struct PersonalQuestCollection {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<PersonalQuestCollectionDefinition> Definition;
  DateTime Created;
  // None: it never ends.
  std::optional<DateTime> ExpirationDate;

  friend bool operator==(const PersonalQuestCollection&, const PersonalQuestCollection&) = default;
};
BOOST_DESCRIBE_STRUCT(PersonalQuestCollection, (), (Id, UserId, Definition, Created, ExpirationDate))

struct PersonalQuest {
  Tavrin::Id Id = 0;
  Tavrin::Id CollectionId = 0;
  Selection<PersonalQuestDefinition> Definition;
  bool IsClaimed = false;
  std::int64_t InitialStatisticValue = 0;

  friend bool operator==(const PersonalQuest&, const PersonalQuest&) = default;
};
BOOST_DESCRIBE_STRUCT(PersonalQuest, (), (Id, CollectionId, Definition, IsClaimed, InitialStatisticValue))

namespace PersonalQuestRules {
std::int64_t GetCurrentTarget(const PersonalQuestDefinition& definition);
// The growth of the statistic since the quest was drawn, capped at the target and never below 0; 0 without a value.
std::int32_t GetCurrentProgress(const PersonalQuest& quest, const PersonalQuestDefinition& definition,
                                const Statistic* statistic);
bool IsCompleted(const PersonalQuest& quest, const PersonalQuestDefinition& definition, const Statistic* statistic);
// When a collection of that definition drawn now ends.
std::optional<DateTime> ExpirationOf(const PersonalQuestCollectionDefinition& definition, DateTime now);
bool IsExpired(const PersonalQuestCollection& collection, DateTime now);
// Zero once it has ended, and for a collection that never ends.
TimeSpan GetTimeLeft(const PersonalQuestCollection& collection, DateTime now);
// None when the quest pays nothing.
std::optional<CurrencyTransactionDefinition> GetReward(const PersonalQuestDefinition& definition);
}  // namespace PersonalQuestRules

namespace PersonalQuestTexts {
inline constexpr std::string_view QuestNotFound = "Quest not found";
inline constexpr std::string_view QuestExpired = "Quest has expired";
inline constexpr std::string_view QuestClaimed = "Quest is already claimed";
inline constexpr std::string_view QuestNotCompleted = "Quest is not completed";
inline constexpr std::string_view Cause = "PersonalQuest";
}  // namespace PersonalQuestTexts

using LoadPersonalQuestsRequest = EmptyRequest;

struct [[nodiscard]] LoadPersonalQuestsResult : Result {
  std::vector<PersonalQuestCollection> Collections;
  std::vector<PersonalQuest> PersonalQuests;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadPersonalQuestsResult, (Result), (Collections, PersonalQuests))

struct ClaimPersonalQuestRequest {
  Tavrin::Id PersonalQuestId = 0;
};
BOOST_DESCRIBE_STRUCT(ClaimPersonalQuestRequest, (), (PersonalQuestId))

struct [[nodiscard]] ClaimPersonalQuestResult : Result {
  std::optional<Lumex::PersonalQuest> PersonalQuest;
  // Absent on error, and for a quest that pays nothing.
  std::optional<CurrencyTransactionDefinition> Reward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ClaimPersonalQuestResult, (Result), (PersonalQuest, Reward))

struct PersonalQuestActions : ServiceActions<27> {
  static constexpr Action<LoadPersonalQuestsRequest, LoadPersonalQuestsResult> Load{1};
  static constexpr Action<ClaimPersonalQuestRequest, ClaimPersonalQuestResult> Collect{2};
};

}  // namespace Tavrin::Lumex
