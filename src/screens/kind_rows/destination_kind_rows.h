// What a kind of destination lends the screens that every kind shares, declared once in its screen folder: the app
// hands each shared screen the rows of every kind that has one, in the folders' order.
#pragma once

#include <optional>
#include <string_view>

#include "screens/dispatcher/dispatcher_cards.h"
#include "screens/quest_log/quest_log_state.h"
#include "screens/train_follow/train_follow_behaviours.h"
#include "widgets/destination/resource_destination.h"

namespace Tavrin::Lumex {

struct DestinationKindRows {
  // The kind's type text, which each of its rows carries.
  std::string_view Type;
  // The kind's card in the dispatchers' window, where its trips hold a dispatcher.
  std::optional<DispatcherCardKind> Card;
  // Its panel under a followed train on its trip, where its trips hold a dispatcher.
  std::optional<TrainFollowKind> Follows;
  // How the quest log claims its quests and opens their details, where the log lists them.
  std::optional<QuestLogGiver> Gives;
  // How the way to a missing resource finds its places that produce it, where the kind produces resources.
  std::optional<ResourceProducerKind> Produces;
};

// The rows, each given the kind's type text, so that the kind's folder writes it once.
inline DestinationKindRows OfTheKind(DestinationKindRows rows) {
  if (rows.Card) {
    rows.Card->DestinationType = rows.Type;
  }
  if (rows.Follows) {
    rows.Follows->DestinationType = rows.Type;
  }
  if (rows.Gives) {
    rows.Gives->Type = rows.Type;
  }
  if (rows.Produces) {
    rows.Produces->Type = rows.Type;
  }
  return rows;
}

}  // namespace Tavrin::Lumex
