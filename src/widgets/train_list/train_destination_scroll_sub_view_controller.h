// What every destination screen's train list adds over the list's base: the trip time, the send button with the
// destination's refusal, the speed-up button and the taps that turn a card to its send or speed-up face. Each
// destination derives one controller and says what an idle card carries, whether the destination takes a train now,
// and what changes when its own values change.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/async/task.h"
#include "widgets/train_list/train_scroll_sub_view_controller.h"

namespace Tavrin::Lumex {

class TrainDestinationScrollSubViewController : public TrainScrollSubViewController {
 public:
  static constexpr const char* SpeedupLabelKey = "UI/Buttons/Speedup";
  static constexpr const char* SendTrainKey = "UI/States/TradeDestination/SendTrain";
  static constexpr const char* TripPointsIcon = "Icon_Rsc_BattlePass_S_Stroke";

  using TrainScrollSubViewController::TrainScrollSubViewController;

  Task<> SetupSpeedupTrainButton(Id trainId);
  Task<> SetupSendTrainButton(Id trainId);
  // The open event of the producer of a missing resource, for the offer card that leads there; none without one.
  std::optional<OpenResourceDestinationEvent> GetResourceSourceDestination(Id currencyId) const {
    return Lumex::GetResourceSourceDestination(services.Producers, currencyId);
  }

  // The card taps: open the card's send face, or its speed-up face, closing any other card's.
  void OnSendTap(Id trainId);
  void OnSpeedupTap(Id trainId);

  // As most destinations refresh a card: its trip time, and its send and speed-up buttons.
  Task<> OnUpdate(Id trainId) override;
  // Redraws the cargo of the train's card, where it has one.
  Task<> OnValueChange(Id trainId) override;

 protected:
  // Writes the trip time on the train's card; false when the list has no row for the train.
  bool ShowTripTime(Id trainId);
  // The battle-pass points that the card's trip would earn, beside the season's icon; shown while a season runs and
  // `earns` holds.
  Task<> ShowTripPoints(TrainWidget* widget, std::int32_t points, bool earns = true);
  Task<> OnCreateWidget(TrainWidget* widget, Id trainId) override;
  void OnWidgetTimerTick(TrainWidget& widget, const TrainViewDataModel& model) override;

 private:
  // A question that a card asks over its face, as the faces that play and rest while it asks and once it is taken back.
  struct CardQuestion {
    TrainWidgetState Ask;
    TrainWidgetState Asking;
    TrainWidgetState TakeBack;
    TrainWidgetState Rest;
  };
  static constexpr CardQuestion SendQuestion{.Ask = TrainWidgetState::Confirm,
                                             .Asking = TrainWidgetState::ConfirmStatic,
                                             .TakeBack = TrainWidgetState::DeliveryDecline,
                                             .Rest = TrainWidgetState::Default};
  static constexpr CardQuestion SpeedupQuestion{.Ask = TrainWidgetState::Speedup,
                                                .Asking = TrainWidgetState::SpeedupStatic,
                                                .TakeBack = TrainWidgetState::SpeedupDecline,
                                                .Rest = TrainWidgetState::TimerStatic};

  // The card asks the question, or takes it back, and every other card that asks it takes it back: one card asks at a
  // time.
  void AskAlone(Id trainId, TrainViewDataModel& model, TrainWidget& card, bool ask, const CardQuestion& question);
  void UpdateSpeedupButton(ATrainDestinationWidget& widget, const TrainViewDataModel& model);
};

// A destination's list whose data is of the destination's own kind: each initialisation keeps it as that kind too,
// none when the data given is of another.
template <std::derived_from<TrainSubControllerData> TData>
class TrainDestinationListOf : public TrainDestinationScrollSubViewController {
 public:
  using TrainDestinationScrollSubViewController::TrainDestinationScrollSubViewController;

  void Initialize(std::shared_ptr<TrainSubControllerData> data) override {
    listData = std::dynamic_pointer_cast<TData>(data);
    TrainDestinationScrollSubViewController::Initialize(std::move(data));
  }

 protected:
  std::shared_ptr<TData> listData;
};

}  // namespace Tavrin::Lumex
