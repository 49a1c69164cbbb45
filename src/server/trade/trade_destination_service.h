// The game server's trade destinations: load those of the active map, send a train to trade, claim one finished trade
// or every finished trade of a destination, and buy a locked destination. Each action tests everything first, then
// changes, then answers; a refusal changes nothing.
#pragma once

#include <vector>

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/trade/trade_destination.h"
#include "server/assignment/delivery_trains.h"
#include "server/assignment/destination_records.h"
#include "server/currency/currency_teller.h"
#include "server/repositories/map_site_repository.h"
#include "server/session/session.h"
#include "server/settings/debug_settings_service.h"
#include "server/statistics/statistics.h"
#include "server/train/train_repository.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

// The trade destinations, indexed by map.
using TradeDestinationRepository = MapSiteRepository<TradeDestination, AbsentMapNote::Debug>;

// What every delivery destination takes, and the trade destinations' own table.
struct TradeDestinationServiceParts : DeliveryTrainParts {
  TradeDestinationRepository& Destinations;
};

class TradeDestinationService final : public AService<Session, TradeDestinationActions::ServiceId> {
 public:
  explicit TradeDestinationService(TradeDestinationServiceParts parts);

  LoadTradeDestinationsResult LoadTradeDestinations(Session& session, const LoadTradeDestinationsRequest& request);
  TradeDestinationCreateAssignmentResult CreateAssignment(Context& context,
                                                          const TradeDestinationCreateAssignmentRequest& request);
  TradeDestinationClaimAssignmentResult ClaimAssignment(Context& context,
                                                        const TradeDestinationClaimAssignmentRequest& request);
  TradeDestinationClaimAllAssignmentsResult ClaimAllAssignments(
      Context& context, const TradeDestinationClaimAllAssignmentsRequest& request);
  TradeDestinationUnlockResult Unlock(Context& context, const TradeDestinationUnlockRequest& request);

 private:
  const CurrencyDefinition* CurrencyOf(Id currencyId) const {
    return parts.Definitions.Find<CurrencyDefinition>(currencyId);
  }
  // The destination of the map the player is on, as the load answers them; null for any other.
  std::shared_ptr<TradeDestination> FindOnActiveMap(const Session& session, Id destinationId) const {
    auto destination = parts.Destinations.Get(destinationId);
    return destination && destination->MapId == session.ActiveMapId ? destination : nullptr;
  }
  // The same with its definition; either missing is the refusal that names it.
  struct Located {
    std::shared_ptr<TradeDestination> Destination;
    const TradeDestinationDefinition* Definition = nullptr;
  };
  DataResult<Located> Locate(const Session& session, Id destinationId) const;

  TradeDestinationServiceParts parts;
  Logger logger = LogManager::GetLogger(
      "Packages/com.tavrin.lumex.trade-destination-package/Runtime/Server/TradeDestinationService");
};

}  // namespace Tavrin::Lumex
