/*
 * Arms a destination's train cards to send a train or speed up its trip, and keeps their trip
 * time, button labels and open questions in step with the list's rows. A card's creation and its
 * updates run both button setups, and the row's trip decides which of them acts. Button presses
 * become events that carry a copy of the train, while taps on the card itself go through AskAlone,
 * which changes the card's face and the row's state together. The base controller supplies the
 * rows and the timer tick.
 */
#include "widgets/train_list/train_destination_scroll_sub_view_controller.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {
namespace {

bool IsTimerFace(TrainWidgetState state) {
  using enum TrainWidgetState;
  return state == Timer || state == TimerStatic || state == FixingStatic || state == BrokenStatic;
}

}  // namespace

Task<> TrainDestinationScrollSubViewController::OnCreateWidget(TrainWidget* widget, Id trainId) {
  TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  const Train* train = TrainOf(trainId);
  auto* card = dynamic_cast<ATrainDestinationWidget*>(widget);
  if (!model || !train || !card) {
    co_return;
  }
  // The trip time is stored in the row before it is shown, because ShowTripTime later reads it
  // from there rather than working it out again.
  model->TimeOnRails = TripSeconds(*train);
  card->SetTime(model->TimeOnRails, services.Texts);
  co_await SetupSpeedupTrainButton(trainId);
  co_await SetupSendTrainButton(trainId);
}

Task<> TrainDestinationScrollSubViewController::SetupSpeedupTrainButton(Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  // The speed-up setup acts on a running trip, the send setup on no trip or on one that ended
  // without needing a claim. A trip that ended and waits for its claim passes neither test, so
  // that card gets no new trigger from either.
  if (!model || !model->Assignment || model->Assignment->HasAssignmentEnded(Now())) {
    co_return;
  }
  auto* card = CardOf<ATrainDestinationWidget>(trainId);
  if (!card) {
    co_return;
  }
  UpdateSpeedupButton(*card, *model);
  card->speedupTrainButton->AddEventTrigger(WhileAlive([this, trainId] {
    auto* widget = view->GetTrainWidget<TrainWidget>(trainId);
    const Train* train = TrainOf(trainId);
    if (widget && train) {
      events.FireEvent(
          TrainWidgetSpeedupEvent{.Train = std::make_shared<Train>(*train), .Position = widget->GetPosition()});
    }
  }));
  card->trainWidgetButton->AddEventTrigger(WhileAlive([this, trainId] { OnSpeedupTap(trainId); }));
}

bool TrainDestinationScrollSubViewController::ShowTripTime(Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  if (!model) {
    return false;
  }
  if (auto* card = view->GetTrainWidget<ATrainDestinationWidget>(trainId)) {
    card->SetTime(model->TimeOnRails, services.Texts);
  }
  return true;
}

Task<> TrainDestinationScrollSubViewController::ShowTripPoints(TrainWidget* widget, std::int32_t points, bool earns) {
  // A null widget, or a card without a points counter, is passed over. Visibility is set after the
  // icon has loaded, and without a BattlePassActive service the counter is hidden.
  if (auto* counter = widget ? widget->battlePassCurrencyWidget.Get() : nullptr) {
    counter->amount->SetText(AmountFormat::Increase(points));
    co_await counter->uiIconStrokeGroup->LoadIconImage(TripPointsIcon);
    counter->Object().SetActive(earns && services.BattlePassActive && services.BattlePassActive());
  }
}

Task<> TrainDestinationScrollSubViewController::OnUpdate(Id trainId) {
  if (ShowTripTime(trainId)) {
    co_await WhenAll(SetupSendTrainButton(trainId), SetupSpeedupTrainButton(trainId));
  }
}

Task<> TrainDestinationScrollSubViewController::OnValueChange(Id trainId) {
  if (auto* card = view->GetTrainWidget<TrainWidget>(trainId)) {
    co_await SetCurrencyWidget(card, trainId);
  }
}

Task<> TrainDestinationScrollSubViewController::SetupSendTrainButton(Id trainId) {
  const TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  if (!model) {
    co_return;
  }
  const bool endedUnclaimable =
      model->Assignment && !model->Assignment->IsClaimable && model->Assignment->HasAssignmentEnded(Now());
  if (model->Assignment && !endedUnclaimable) {
    co_return;
  }
  auto* card = CardOf<ATrainDestinationWidget>(trainId);
  if (!card) {
    co_return;
  }
  card->sendTrain->SetWaiting(false);
  // A refusal keeps the button pressable: its label gives the reason, and a press repeats that
  // text as a warning toast. The lambda holds copies of the text and the toast handle, so it does
  // not need this controller.
  const Result permission = CanSendTrain(*model);
  if (permission.HasError()) {
    const std::string text = services.Text(permission.Error);
    card->sendTrain->SetLabel(text);
    card->sendTrain->SetState(UIButtonState::DisabledWithInteraction);
    card->sendTrain->AddEventTrigger([toasts = services.Toasts, text] {
      if (toasts) {
        toasts->ShowToast(text, ToastType::Warning);
      }
    });
  } else {
    card->sendTrain->AddEventTrigger(WhileAlive([this, trainId] {
      auto* widget = view->GetTrainWidget<ATrainDestinationWidget>(trainId);
      const Train* train = TrainOf(trainId);
      if (!widget || !train) {
        return;
      }
      if (auto* points = widget->battlePassCurrencyWidget.Get()) {
        points->Object().SetActive(false);
      }
      widget->sendTrain->RemoveEventTrigger();
      // Held down until the answer re-arms the card: the press shows at once, and a second one asks nothing more.
      widget->sendTrain->SetWaiting(true);
      // The send may be handled at once, and re-arm the card for its trip; nothing of the old face may stay.
      widget->trainWidgetButton->RemoveEventTrigger();
      events.FireEvent(TrainWidgetSendEvent{std::make_shared<Train>(*train), widget->GetPosition()});
    }));
    card->sendTrain->SetState(UIButtonState::Default);
    card->sendTrain->SetLabel(services.Text(SendTrainKey));
  }
  card->trainWidgetButton->AddEventTrigger(WhileAlive([this, trainId] { OnSendTap(trainId); }));
}

void TrainDestinationScrollSubViewController::OnSendTap(Id trainId) {
  TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  auto* card = model ? CardOf(trainId) : nullptr;
  if (!card || IsTimerFace(model->TrainWidgetState)) {
    return;
  }
  // CollectToDefault counts as resting because OnTrainCollect leaves it in the row until its
  // widget updates finish; a tap in that time still opens the question.
  const bool resting = model->TrainWidgetState == TrainWidgetState::Default ||
                       model->TrainWidgetState == TrainWidgetState::CollectToDefault;
  AskAlone(trainId, *model, *card, resting, SendQuestion);
}

void TrainDestinationScrollSubViewController::OnSpeedupTap(Id trainId) {
  TrainViewDataModel* model = GetTrainViewDataModel(trainId);
  auto* card = model ? CardOf(trainId) : nullptr;
  if (!card) {
    return;
  }
  AskAlone(trainId, *model, *card, IsTimerFace(model->TrainWidgetState), SpeedupQuestion);
}

void TrainDestinationScrollSubViewController::AskAlone(Id trainId, TrainViewDataModel& model, TrainWidget& card,
                                                       bool ask, const CardQuestion& question) {
  // The card is given the face that plays, the row the face it comes to rest in. A tap on a card
  // in Default plays Confirm and stores ConfirmStatic; the next tap finds ConfirmStatic, plays
  // DeliveryDecline and stores Default.
  card.SetStateNew(ask ? question.Ask : question.TakeBack);
  model.TrainWidgetState = ask ? question.Asking : question.Rest;
  for (auto& [otherId, other] : *Rows()) {
    // The stored state is what finds the other open card, so a row out of step with its card would
    // leave that card's question open.
    if (otherId == trainId || other.TrainWidgetState != question.Asking) {
      continue;
    }
    if (auto* otherCard = view->GetTrainWidget<TrainWidget>(otherId)) {
      otherCard->SetStateNew(question.TakeBack);
    }
    other.TrainWidgetState = question.Rest;
  }
}

void TrainDestinationScrollSubViewController::UpdateSpeedupButton(ATrainDestinationWidget& widget,
                                                                  const TrainViewDataModel& model) {
  if (!model.Assignment) {
    return;
  }
  // The price is taken at the current time, so it is worked out anew at each timer tick. Being
  // unable to pay changes the text colour alone; this method does not disable the button.
  const SpeedupResult price = GetSpeedupPrice(model.Assignment->TimerData, Now());
  const Result enough = services.Stock->HasEnough({MakeTransaction(price.CurrencyDefinitionId, price.Amount)});
  if (auto* style = widget.textStyleChanger.Get()) {
    style->SwitchColorState(enough.HasError() ? TextStyleStates::Error : TextStyleStates::Normal);
  }
  widget.speedupTrainButton->SetLabel(services.Text(SpeedupLabelKey));
  widget.speedupTrainButton->amountText->SetText({});
  widget.speedupTrainButton->iconStrokeGroup->Object().SetActive(false);
}

void TrainDestinationScrollSubViewController::OnWidgetTimerTick(TrainWidget& widget, const TrainViewDataModel& model) {
  // The base moves the progress bar first, then the button follows with the price of the same
  // tick.
  TrainScrollSubViewController::OnWidgetTimerTick(widget, model);
  if (auto* card = dynamic_cast<ATrainDestinationWidget*>(&widget)) {
    UpdateSpeedupButton(*card, model);
  }
}

}  // namespace Tavrin::Lumex
