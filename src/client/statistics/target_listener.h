// Follows the statistic of one record that fills towards a target (an achievement's stage, a mega box): it tells its
// subscriber of every change while the target is not reached, and once when it is; after that it reports nothing more,
// whatever new target the record takes. Progress and completion are worked out afresh from the last value heard.
#pragma once

#include <functional>
#include <optional>

#include "client/statistics/statistics_api.h"
#include "model/common/definition_set.h"

namespace Tavrin::Lumex {

enum class TargetState { InProgress = 0, Completed = 10 };

// `Rules` gives, for a record and the definitions, `StatisticOf(record, definitions)`,
// `Progress(record, definitions, statistic)` and `Completed(record, definitions, statistic)`, where the statistic may
// be null before the first value.
template <typename Record, typename Rules>
class TargetStatisticListener final : public ClientStatisticListener {
 public:
  using Callback = std::function<void(TargetStatisticListener&)>;

  TargetStatisticListener(Record record, const DefinitionSet& definitions)
      : ClientStatisticListener(Rules::StatisticOf(record, definitions)),
        record(std::move(record)),
        definitions(definitions) {}

  void Update(const Statistic& value) override {
    statistic = value;
    if (state == TargetState::Completed) {
      return;
    }
    if (onUpdated) {
      onUpdated(*this);
    }
    if (IsCompleted()) {
      state = TargetState::Completed;
      if (onCompleted) {
        onCompleted(*this);
      }
    }
  }

  Record& Followed() { return record; }
  const Record& Followed() const { return record; }
  TargetState State() const { return state; }
  void SubscribeOnCompleted(Callback callback) { onCompleted = std::move(callback); }
  void SubscribeOnUpdated(Callback callback) { onUpdated = std::move(callback); }
  void UnSubscribe() {
    onCompleted = {};
    onUpdated = {};
  }
  std::int32_t GetCurrentProgress() const { return Rules::Progress(record, definitions, Last()); }
  bool IsCompleted() const { return Rules::Completed(record, definitions, Last()); }

 private:
  const Statistic* Last() const { return statistic ? &*statistic : nullptr; }

  Record record;
  const DefinitionSet& definitions;
  TargetState state = TargetState::InProgress;
  Callback onCompleted;
  Callback onUpdated;
  std::optional<Statistic> statistic;
};

}  // namespace Tavrin::Lumex
