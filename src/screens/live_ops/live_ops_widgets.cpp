/*
 * Turns the event's widget data into what the map button and the announcement dialog show. LookOf
 * and MakeLiveOpsEventDialogData only compute values and touch no widget; Apply and OnShow then
 * put such values on screen. The texts service may be null throughout, in which case times appear
 * as plain seconds and texts as their bare keys.
 */
#include "screens/live_ops/live_ops_widgets.h"

#include <vector>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

namespace {

std::string FormatTime(const ITextsApi* texts, TimeSpan span) {
  return texts ? texts->FormatTime(span) : std::to_string(span.TotalSeconds());
}

std::string Text(const ITextsApi* texts, const std::string& key) {
  return texts ? texts->GetText(key) : key;
}

}  // namespace

LiveOpsWidgetLook LookOf(const EventWidgetData& data, const ITextsApi* texts) {
  const auto& state = data.EventStateData;
  LiveOpsWidgetLook look;
  // No event gives the default look, hidden and with an empty timer, whatever else the data holds.
  if (state.Status == LiveOpsEventStatus::None) {
    return look;
  }
  look.Shown = true;
  look.Grey = state.Status == LiveOpsEventStatus::Announced;
  look.RewardsWaiting = data.UnclaimedStagesCount > 0;
  // A running, unvisited event with 0 unclaimed stages gets the marker without RewardsWaiting;
  // once visited it gets neither. An announced or ended event is marked only for unclaimed stages.
  look.Marker = look.RewardsWaiting || (state.Status == LiveOpsEventStatus::Active && !data.Visited);
  look.TimerText =
      state.Status == LiveOpsEventStatus::Ended ? LiveOpsWidgetTexts::Ended : FormatTime(texts, state.TimeLeft);
  return look;
}

std::shared_ptr<LiveOpsEventDialogData> MakeLiveOpsEventDialogData(const EventWidgetData& data,
                                                                   const ITextsApi* texts) {
  auto dialog = std::make_shared<LiveOpsEventDialogData>();
  const std::string& name = data.Resources.LocalizationKey;
  dialog->Asset2DKey = data.Resources.WidgetIcon.Asset2DKey;
  const std::string infoKey = std::string(LiveOpsWidgetTexts::DialogInfoPrefix) + name;
  if (texts) {
    const std::vector<TextParameter> parameters{
        {.Name = "time", .Value = FormatTime(texts, data.EventStateData.TimeLeft)}};
    dialog->InfoText = texts->GetText(infoKey, parameters);
  } else {
    dialog->InfoText = infoKey;
  }
  dialog->HeaderText = Text(texts, std::string(LiveOpsWidgetTexts::DialogTitlePrefix) + name);
  return dialog;
}

Task<> LiveOpsEventDialog::OnShow(std::shared_ptr<LiveOpsEventDialogData> data) {
  // The text is set only after the picture's task ends. The shared pointer taken by value keeps
  // the data alive across that wait.
  co_await image->SetImage(data->Asset2DKey);
  infoText->SetText(data->InfoText);
}

Task<> LiveOpsWidgetMainScreen::Setup(EventBuilder* events, std::string asset2DKey, std::int32_t notificationCount,
                                      std::string timerText) {
  // The handler keeps the bare pointer, so the event builder must still exist whenever the button
  // is tapped.
  button->AddEventTrigger([events] { events->FireEvent(LiveOpsOpenEvent{}); });
  // Done before the wait, so the marker and the timer are already right while the picture loads.
  UpdateWidget(notificationCount, std::move(timerText));
  co_await buttonImage->SetImage(std::move(asset2DKey));
}

void LiveOpsWidgetMainScreen::SetGrayScale(bool isVisible) {
  buttonImage->Picture().SetGrey(isVisible);
  bgPanelImage->Picture().SetGrey(isVisible);
}

void LiveOpsWidgetMainScreen::UpdateWidget(std::int32_t notificationCount, std::string timerText) {
  // The comparison makes a bool, which selects the other overload; passing the count itself would
  // call this one again without end.
  UpdateWidget(notificationCount > 0, std::move(timerText));
}

void LiveOpsWidgetMainScreen::UpdateWidget(bool hasNotification, std::string timerText) {
  if (button->notification) {
    button->notification->SetActive(hasNotification);
  }
  button->SetState(hasNotification);
  UpdateTimer(std::move(timerText));
}

void LiveOpsWidgetMainScreen::Apply(const LiveOpsWidgetLook& look) {
  Object().SetActive(look.Shown);
  // A hidden button keeps its old colour, marker and timer; the next shown look sets them all
  // again.
  if (!look.Shown) {
    return;
  }
  SetGrayScale(look.Grey);
  // The tile's marks: something new first, something to claim second.
  button->SetNotificationIconIndex(look.RewardsWaiting ? 1 : 0);
  UpdateWidget(look.Marker, look.TimerText);
}

}  // namespace Tavrin::Lumex
