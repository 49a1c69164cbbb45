#include "server/assignment/early_finish.h"

namespace Tavrin::Lumex {

Result CheckEarlyFinish(const Stock& stock, const Session& session, const EarlyFinish& finish) {
  return finish.By == PaidBy::Video ? Result() : stock.CanPay(session, finish.Cost);
}

void ApplyEarlyFinish(Context& context, Stock& stock, StatisticsCollector& statistics, const EarlyFinish& finish) {
  if (finish.By == PaidBy::Video) {
    statistics.UpdateStatistic(context, finish.AdWatchStatistic, 1);
  } else if (!finish.Cost.empty()) {
    stock.Pay(context, finish.Cost, finish.Cause.Cause ? &finish.Cause : nullptr);
  }
}

}  // namespace Tavrin::Lumex
