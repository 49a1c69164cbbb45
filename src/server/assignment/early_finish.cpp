/*
 * Settles early finishes in two phases: the checks price and test without changing anything, and
 * the apply functions then pay or count a watched video. `CheckTripClaim` packs its decision into
 * a `TripClaim`, which the caller hands to `ApplyTripClaim` once the check has passed. A balance
 * that drops between the two can turn the payment into an exception.
 */
#include "server/assignment/early_finish.h"

#include <stdexcept>

namespace Tavrin::Lumex {

Result CheckEarlyFinish(const Stock& stock, const Session& session, const EarlyFinish& finish) {
  // A video passes without a look at `Cost`; only a currency finish is held against the stock.
  return finish.By == PaidBy::Video ? Result() : stock.CanPay(session, finish.Cost);
}

void ApplyEarlyFinish(Context& context, Stock& stock, StatisticsCollector& statistics, const EarlyFinish& finish) {
  if (finish.By == PaidBy::Video) {
    statistics.UpdateStatistic(context, finish.AdWatchStatistic, 1);
  } else if (!finish.Cost.empty()) {
    // CheckEarlyFinish tested this payment before anything changed: a refusal here is a broken contract, which the
    // host answers by keeping nothing of the request.
    if (Result paid = stock.Pay(context, finish.Cost, finish.Cause.Cause ? &finish.Cause : nullptr); paid.HasError()) {
      throw std::logic_error("An early finish that was tested could not be paid: " + paid.Error);
    }
  }
}

PricedSpeedup PriceSpeedup(PaidBy by, double secondsLeft, Id adWatchStatistic, TransactionCauseAnalyticData cause) {
  const SpeedupResult price = by == PaidBy::Video ? SpeedupResult() : GetSpeedupPrice(secondsLeft);
  return {.Price = price,
          .Finish = {
              .By = by, .Cost = SpeedupCost(price), .AdWatchStatistic = adWatchStatistic, .Cause = std::move(cause)}};
}

DataResult<TripClaim> CheckTripClaim(const Stock& stock, const Session& session, TripDestination trips,
                                     const Train& train, std::optional<PaidBy> speedup, Id adWatchStatistic,
                                     DateTime now) {
  TripClaim claim;
  claim.Speedup = speedup.has_value();
  // An empty optional never equals `Currency`, so the trip's timer is read and priced only for a
  // paid speed-up.
  claim.Price = speedup == PaidBy::Currency ? GetSpeedupPrice(train.AssigneeData->TimerData, now) : SpeedupResult();
  // Without a speed-up `Currency` is only a filler, as `ApplyTripClaim` then ignores `Finish`.
  claim.Finish = {
      .By = speedup.value_or(PaidBy::Currency), .Cost = SpeedupCost(claim.Price), .AdWatchStatistic = adWatchStatistic};
  // A speed-up skips the release check, since its trip may still be running.
  Result check =
      speedup ? CheckEarlyFinish(stock, session, claim.Finish) : PreReleaseAssignmentCheck(trips, train, now);
  if (check.HasError()) {
    return DataResult<TripClaim>::Failure(std::move(check.Error));
  }
  return DataResult<TripClaim>::Success(std::move(claim));
}

void ApplyTripClaim(Context& context, Stock& stock, StatisticsCollector& statistics, const TripClaim& claim) {
  if (claim.Speedup) {
    ApplyEarlyFinish(context, stock, statistics, claim.Finish);
  }
}

}  // namespace Tavrin::Lumex
