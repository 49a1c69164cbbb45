// Finishing early, the step that every destination's speed-up, claim and replenish share: a price is paid, or a
// rewarded video was watched and the destination's ad-watch counter goes up by one. The client shows the video before
// it asks, and the server takes its word for it.
#pragma once

#include "model/assignment/assignment.h"
#include "model/currency/currency.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

enum class PaidBy { Currency, Video };

struct EarlyFinish {
  PaidBy By = PaidBy::Currency;
  Price Cost;
  // Raised by one when a video paid.
  Id AdWatchStatistic = 0;
  TransactionCauseAnalyticData Cause;
};

// Whether the player can pay; changes nothing.
Result CheckEarlyFinish(const Stock& stock, const Session& session, const EarlyFinish& finish);

// Pays or counts the video. Call it only after `CheckEarlyFinish` passed.
void ApplyEarlyFinish(Context& context, Stock& stock, StatisticsCollector& statistics, const EarlyFinish& finish);

}  // namespace Tavrin::Lumex
