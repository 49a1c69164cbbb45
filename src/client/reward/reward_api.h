// The one place where the client takes in a reward that the server has already granted: its currencies and the room
// they booked, its trains (a duplicate as the currencies it turned into), dispatchers, gacha chests and experience,
// with an analytics event for each item received. It also turns a rolled table into a reward for display, and adds up a
// reward's currency lines. It sends no request of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "client/currency/currency_cache.h"
#include "client/level/player_level_api.h"
#include "client/reward/gatcha_chest_api.h"
#include "client/train/train_cache.h"
#include "client/train/train_dispatcher_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

class RewardApi {
 public:
  struct Parts {
    ClientStock& Stock;
    TrainCache& Trains;
    const DefinitionSet& Definitions;
    IGameAnalytics& Analytics;
    const IClock& Clock;
    // Without it, gacha chests are not kept.
    GatchaChestApi* GatchaChests = nullptr;
    // Without it, experience is not mirrored.
    PlayerLevelApi* Levels = nullptr;
    // Without it, dispatcher purchases are not mirrored.
    TrainDispatcherApi* Dispatchers = nullptr;
  };

  explicit RewardApi(Parts parts) : parts(parts) {}

  // The currency rows of a rolled table, in order; other kinds are left out. No table is logged and gives an empty
  // reward.
  Reward ConvertRewardTable(const RewardTable* table) const;
  // One line per currency, with the amounts added up, in the order of each currency's first line.
  static void AggregateCurrencies(Reward& reward);
  // Mirrors a reward that the server has granted, under the cause the analytics report as its source. It cannot be
  // refused: the server has granted the reward already, and the copy follows.
  void Distribute(const Reward& reward, const std::string& cause);
  // Every feature's mirror of a granted reward, so that each claim takes it in the same way: through the reward API,
  // which the game hands every feature, so that trains, dispatchers and chests arrive too. A feature built alone,
  // without one, takes in the currencies, the booked room and the experience alone.
  static void Take(RewardApi* rewards, ClientStock& stock, PlayerLevelApi* levels, const Reward& reward,
                   const std::string& cause);
  // The same for a claim that pays one currency line, by a feature that holds the balances alone.
  static void TakeCurrency(RewardApi* rewards, CurrencyCache& balances, const CurrencyTransactionDefinition& paid,
                           const std::string& cause);

  // The experience and gacha chest APIs are registered after this one.
  void SetLevels(PlayerLevelApi* levels) { parts.Levels = levels; }
  void SetGatchaChests(GatchaChestApi* chests) { parts.GatchaChests = chests; }

 private:
  void SendItemReceived(std::optional<Id> id, std::string name, std::string_view type, std::int32_t amount,
                        std::optional<std::string> rarity, const std::string& cause);
  void SendCurrencyReceived(const CurrencyTransactionDefinition& transaction, const std::string& cause);
  void SendTrainReceived(const Train& train, const std::string& cause);

  Parts parts;
  Logger logger = LogManager::GetLogger("RewardApi");
};

}  // namespace Tavrin::Lumex
