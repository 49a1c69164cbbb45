/*
 * Registers the context data records under their common base, ContextData, in the caller's
 * registry. A further record needs its own line here to be read back as its own class.
 */
#include "model/common/context_types.h"

#include "model/episode/graph_reward.h"
#include "model/statistics/statistic.h"
#include "model/store/offer.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

void RegisterContextDataTypes(TypeRegistry& registry) {
  registry.Add<StatisticChangeData, ContextData>();
  registry.Add<TrainChangeData, ContextData>();
  registry.Add<TrainGachaGuaranteedData, ContextData>();
  registry.Add<GraphRewardGrantedData, ContextData>();
  registry.Add<SpecialOfferChangeData, ContextData>();
  registry.Add<UpsellOfferChangeData, ContextData>();
}

}  // namespace Tavrin::Lumex
