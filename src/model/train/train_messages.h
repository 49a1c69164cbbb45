// What the train client and the train service say to each other.
#pragma once

#include <vector>

#include <boost/describe.hpp>

#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct [[nodiscard]] LoadTrainsResult : Result {
  std::vector<Train> Trains;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadTrainsResult, (Result), (Trains))

struct UpgradeTrainStarLevelRequest {
  Id TrainId = 0;
  // The soft price when true, the hard one otherwise.
  bool SoftPrice = false;
};
BOOST_DESCRIBE_STRUCT(UpgradeTrainStarLevelRequest, (), (TrainId, SoftPrice))

using EvolveTrainRequest = TrainRequest;

// The next star level of a train, with its price and chart row, or why there is none.
struct StarLevelStep {
  const StarLevelPriceDefinition* Price = nullptr;
  const StarLevelDefinition* Next = nullptr;
  std::string Error;
};

// The same test on both sides: the next price row and chart row exist and the evolution level allows the row.
StarLevelStep NextStarLevel(const Train& train, const TrainDefinition& definition, const TrainStatusDefinition* status,
                            const StarLevelChartDefinition* chart);

struct [[nodiscard]] LoadTrainDispatchingCentersResult : Result {
  std::shared_ptr<Lumex::TrainDispatchingCenter> TrainDispatchingCenter;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadTrainDispatchingCentersResult, (Result), (TrainDispatchingCenter))

struct TrainActions : ServiceActions<6> {
  static constexpr Action<void, LoadTrainsResult> LoadTrains{1};
  static constexpr Action<UpgradeTrainStarLevelRequest, Result> UpgradeTrainStarLevel{3};
  static constexpr Action<EvolveTrainRequest, Result> EvolveTrain{4};
};

}  // namespace Tavrin::Lumex
