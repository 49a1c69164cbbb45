/*
 * Turns a train's cargo and the player's balances into a whole number of trade steps, then scales
 * the price and the reward by it. The same multiplier must go to both scaling functions, or what
 * is paid and what is earned drift apart. Nothing here keeps state or changes a balance.
 */
#include "model/trade/trade_destination.h"

#include <cmath>

#include "model/common/bounded.h"

namespace Tavrin::Lumex {

TradeMultiplier CalculateRewardMultiplier(std::int32_t cargo, const TradeDefinition& trade, bool rewardIsCurrency,
                                          BalanceLookup balanceOf) {
  // Summed in 64 bits, so several large lines cannot overflow.
  std::int64_t priceSum = 0;
  for (const CurrencyTransactionDefinition& line : trade.TradePrice) {
    priceSum += line.Amount;
  }
  std::int64_t divisor = priceSum;
  // With price sum 2, reward 5 and cargo 20, a resource reward gives 20 / 5 = 4 steps, a currency
  // reward 20 / 2 = 10.
  if (!rewardIsCurrency && priceSum < trade.TradeReward.Amount) {
    divisor = trade.TradeReward.Amount;
  }
  // Integer division truncates toward zero, as the steps a train carries must be whole.
  std::int32_t multiplier = divisor == 0 ? 0 : ClampToInt32(cargo / divisor);
  if (multiplier < 1) {
    return {.Error = std::string(TradeTexts::MultiplierNotAboveZero)};
  }
  // Each line starts from the multiplier the earlier lines left. It only falls, so lines already
  // passed stay affordable. For example, 10 steps at 3 each need 30; a balance of 20 leaves 6.
  for (const CurrencyTransactionDefinition& line : trade.TradePrice) {
    const std::int64_t scaled = static_cast<std::int64_t>(line.Amount) * multiplier;
    // A free line sets no bound, and skipping it avoids dividing by zero below.
    if (scaled <= 0) {
      continue;
    }
    const std::int32_t* balance = balanceOf(line.DefinitionId());
    const double affordable = static_cast<double>(balance == nullptr ? 0 : *balance) / static_cast<double>(scaled);
    if (affordable >= 1.0) {
      continue;
    }
    multiplier = ClampToInt32(affordable * multiplier);
    if (multiplier <= 0) {
      return {.Error = TradeTexts::NotEnoughCurrency(line.DefinitionId())};
    }
  }
  return {.Multiplier = multiplier};
}

Price ScaledPrice(const TradeDefinition& trade, std::int32_t multiplier) {
  Price price;
  for (const CurrencyTransactionDefinition& line : trade.TradePrice) {
    CurrencyTransactionDefinition scaled;
    scaled.CurrencyDefinitionId = line.CurrencyDefinitionId;
    // Widened before multiplying, so the product cannot overflow ahead of the clamp.
    scaled.Amount = ClampToInt32(static_cast<std::int64_t>(line.Amount) * multiplier);
    scaled.Cause = line.Cause;
    price.push_back(std::move(scaled));
  }
  return price;
}

RewardTable CreateTradeReward(const TradeDefinition& trade, std::int32_t multiplier) {
  RewardTable table;
  const auto addRow = [&](Id currencyId, std::int32_t amount) {
    RewardRow row;
    row.Reference.Type = CurrencyRewardType;
    row.Reference.SetDefinition(currencyId);
    row.Amount = amount;
    table.Rewards.push_back(std::move(row));
  };
  addRow(trade.TradeReward.DefinitionId(),
         ClampToInt32(static_cast<std::int64_t>(trade.TradeReward.Amount) * multiplier));
  if (trade.CurrencyReward.DefinitionId() != 0) {
    // Single precision, in this order, then rounded with halves away from zero: 1500 thousandths for 3 steps pay 5.
    const float bonus = (static_cast<float>(trade.CurrencyReward.Amount) * 0.001F) * static_cast<float>(multiplier);
    // A bonus that rounds to 0 still adds its row.
    addRow(trade.CurrencyReward.DefinitionId(), ClampToInt32(std::round(static_cast<double>(bonus))));
  }
  return table;
}

}  // namespace Tavrin::Lumex
