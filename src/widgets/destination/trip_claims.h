// Trips ended from a card away from their destination's screen, as the dispatchers' window and a followed train's
// panel end them: the claim at the destination's client API, and the analytics of the finished trip once the claim
// was taken, under the trigger of the screen that ended it. What the refusal says is left to the screen, which shows
// it as its own toast. The API given is the game's, which outlives every claim.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "client/construction/construction_api.h"
#include "client/mine/mine_api.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_api.h"
#include "model/assignment/assignment.h"
#include "model/train/train.h"
#include "widgets/destination/destination_services.h"

namespace Tavrin::Lumex {

struct EndedTrip {
  Result Outcome;
  // What flies to the top bar once the claim was taken; none for a trip whose load stays at the destination.
  std::optional<Price> Reward;
  // The train is home: its trip was finished, not merely shortened by a video.
  bool Finished = false;
};

// A mine's trip, collected or finished early; its load, read before the claim, flies.
Task<EndedTrip> EndMineTrip(DestinationServices common, MineApi* mines, Train train, std::optional<PaidBy> speedup,
                            std::string trigger);
// A refinery's trip: a fetch train's product flies; what a delivery train brought in stays at the refinery.
Task<EndedTrip> EndRefineryTrip(DestinationServices common, RefineryApi* refineries, Train train,
                                std::optional<PaidBy> speedup, std::string trigger);
// A quest station's delivery, finished early; a video that only shortened the trip leaves it unfinished.
Task<EndedTrip> SpeedUpQuestStationTrip(DestinationServices common, QuestStationApi* stations, Train train,
                                        bool seenVideo, std::string trigger);
// A building site's delivery, finished early.
Task<EndedTrip> SpeedUpConstructionTrip(DestinationServices common, ConstructionApi* sites, Train train, bool seenVideo,
                                        std::string trigger);

// A train that a card sends again to the mine of its running or last trip, as the dispatchers' window and a followed
// train's panel send it.

// The mine that the train goes back to; none while the warehouse has no room (which the toast says) or for a train that
// has not been sent anywhere.
std::optional<Id> MineToResendTo(const DestinationServices& common, const MineApi* mines, const Train& train);

struct MineResent {
  const Lumex::Train& Train;
  const Lumex::Mine& Mine;
  // Null for a mine whose definition the content lacks.
  const MineDefinition* Definition;
};

// Sends the train to the mine again, through the game's API, which outlives the send; a refusal is shown as a warning
// toast, and answers none as a train or a mine gone since does.
Task<std::optional<MineResent>> ResendToMine(DestinationServices common, MineApi* mines, Id trainId, Id mineId);

// How a speed-up is paid, as its dialog was answered.
PaidBy SpeedupPayment(bool seenVideo);

// The first rarity a destination takes, for the analytics of its finished trips; empty when it takes any.
std::string FirstRarityName(const DestinationServices& common,
                            const std::vector<Selection<TrainRarityDefinition>>& rarities);

}  // namespace Tavrin::Lumex
