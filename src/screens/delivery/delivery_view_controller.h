// The view side of a delivery destination's screen: it fills the panel from the task as the client sees it, shows the
// rarity label, the quest giver and its hint, the claim button in place of the trains once the task's units are in,
// and owns the train list's view side. The claim button fires the kind's own claim event.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/preferences.h"
#include "screens/delivery/delivery_view.h"
#include "widgets/controls/train_parts.h"
#include "widgets/delivery/delivery_train_list.h"

namespace Tavrin::Lumex {

// The parts of the two screens' view controllers that act on any delivery view.
class DeliveryViewParts {
 public:
  DeliveryViewParts(DestinationServices services, Preferences* marks) : services(std::move(services)), marks(marks) {}

  // The station's or site's name; the stage, or none where `showStage` is false; the units; the giver's name and the
  // task's hint; the claim button once the task's units are in; the currency's icon and the task's rewards.
  Task<> RefreshTask(Ref<DeliveryView> view, DeliverySnapshot snapshot, bool showStage);
  // The label of the first rarity the destination takes, and the panel's colour of it; none without one.
  Task<> SpawnRarityLabel(Ref<DeliveryView> view, std::vector<Selection<TrainRarityDefinition>> rarities);
  void DespawnRarityLabel();
  // The giver's figure, named by the destination's animation key, over its portrait.
  Task<> SetupQuestGiver(Ref<DeliveryView> view, std::string key);
  // Pops the hint up by itself the first time this installation shows the task's text.
  void ShowHintOnce(DeliveryView& view, FrameLoop& loop, const std::string& descriptionKey);

  const DestinationServices& Services() const { return services; }

 private:
  static Task<> ShowHint(FrameLoop* loop, Ref<QuestGiverHintWidget> hint);

  DestinationServices services;
  Preferences* marks;
  Ref<TrainNamePanelPoolable> rarityPanel;
};

template <std::derived_from<DeliveryView> TView>
class DeliveryViewController : public ADestinationViewController<TView> {
 public:
  DeliveryViewController(DestinationServices services, Preferences* marks, std::string viewKey,
                         std::function<void(EventBuilder&)> fireClaim)
      : ADestinationViewController<TView>(services),
        parts(std::move(services), marks),
        viewKey(std::move(viewKey)),
        fireClaim(std::move(fireClaim)) {}
  ~DeliveryViewController() override { this->EndLifetime(); }

  DeliveryViewParts& Parts() { return parts; }
  TView& TheView() const { return *this->View(); }

  // The train list's view side, made over the view's list on first use.
  DeliveryTrainScrollSubViewController& TrainList() { return this->TrainListIn(trainList); }

  Task<> RefreshTask(DeliverySnapshot snapshot, bool showStage) {
    co_await parts.RefreshTask(TheView(), std::move(snapshot), showStage);
  }

 protected:
  std::string OnGetViewKey() const override { return viewKey; }

  Task<> OnTransitionIn(TransitionInfoPtr info) override {
    TView& view = TheView();
    view.questStationWidget->rewardWidget->Use(*this->Common().Pool, *this->Common().Definitions);
    view.claimQuestButton->AddEventTrigger([this] { fireClaim(this->Events()); });
    co_await ADestinationViewController<TView>::OnTransitionIn(std::move(info));
  }

 private:
  DeliveryViewParts parts;
  std::string viewKey;
  std::function<void(EventBuilder&)> fireClaim;
  std::unique_ptr<DeliveryTrainScrollSubViewController> trainList;
};

}  // namespace Tavrin::Lumex
