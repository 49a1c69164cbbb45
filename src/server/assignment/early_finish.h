// Finishing early, the step that every destination's speed-up, claim and replenish share: a price is paid, or a
// rewarded video was watched and the destination's ad-watch counter goes up by one. The client shows the video before
// it asks, and the server takes its word for it.
#pragma once

#include <optional>

#include "model/assignment/assignment.h"
#include "model/assignment/trip.h"
#include "model/currency/currency.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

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

// A speed-up of what has so many seconds left to run: a video's is free, a paid one costs the time left.
struct PricedSpeedup {
  // Nothing for a video.
  SpeedupResult Price;
  EarlyFinish Finish;
};
PricedSpeedup PriceSpeedup(PaidBy by, double secondsLeft, Id adWatchStatistic, TransactionCauseAnalyticData cause = {});

// The speed-up that a claim's request names with its two flags: none without the first, and a video's where the second
// is set too; without a speed-up the claim waits for the trip's end.
inline std::optional<PaidBy> SpeedupPaidBy(bool speedup, bool video) {
  if (!speedup) {
    return std::nullopt;
  }
  return video ? PaidBy::Video : PaidBy::Currency;
}

// How the claim of a train's trip is settled: a speed-up finishes the trip early, for the price of the time left or
// for a video, and a claim without one waits for the trip's end.
struct TripClaim {
  bool Speedup = false;
  // Nothing unless the speed-up is paid.
  SpeedupResult Price;
  EarlyFinish Finish;
};

// Prices the claim of a travelling train's trip and checks that it may go ahead now; changes nothing. The refusal is
// the shortfall of a speed-up, or the trip not yet ended.
DataResult<TripClaim> CheckTripClaim(const Stock& stock, const Session& session, TripDestination trips,
                                     const Train& train, std::optional<PaidBy> speedup, Id adWatchStatistic,
                                     DateTime now);

// Pays or counts the video of a speed-up; a claim without one costs nothing. Call it only after `CheckTripClaim`.
void ApplyTripClaim(Context& context, Stock& stock, StatisticsCollector& statistics, const TripClaim& claim);

}  // namespace Tavrin::Lumex
