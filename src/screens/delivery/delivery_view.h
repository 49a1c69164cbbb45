// The view of a destination that asks for deliveries, a quest station's or a building site's: the panel of the task in
// the card, the quest giver beside it, and in the tray either the trains or, once the task's units are in, the claim
// button. Each kind's view adds its own parts.
#pragma once

#include <boost/describe.hpp>

#include "widgets/delivery/delivery_panel.h"
#include "widgets/delivery/quest_giver.h"
#include "widgets/destination/destination_screen.h"

namespace Tavrin::Lumex {

class DeliveryView : public ADestinationGameView {
 public:
  Ref<QuestStationWidget> questStationWidget;
  Ref<QuestGiverWidget> questGiverWidget;
  Ref<SceneObject> trainScrollView;
  Ref<UIButton> claimQuestButton;

  // The claim button in place of the trains, or the trains.
  void EnableClaimMode(bool enable) {
    claimQuestButton->Object().SetActive(enable);
    trainScrollView->SetActive(!enable);
  }
};
BOOST_DESCRIBE_STRUCT(DeliveryView, (ADestinationGameView),
                      (questStationWidget, questGiverWidget, trainScrollView, claimQuestButton))

}  // namespace Tavrin::Lumex
