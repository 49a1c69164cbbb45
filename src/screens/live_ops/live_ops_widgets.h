// The live event's button on the main map and the dialog that announces an event. The button is hidden while there
// is no event, grey while the event is only announced and in colour while it runs and after its end; it counts down
// the current period and carries a dot for rewards waiting, or for a running event not yet seen. A tap on an announced
// event opens the dialog, which tells when the event starts; any other tap opens the event's screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "client/live_ops/live_ops_api.h"
#include "framework/navigation/event_builder.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/notification_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

namespace LiveOpsWidgetTexts {
inline constexpr const char* Ended = "Ended";
// Beginnings of keys, which the event's name key ends: no texts of their own.
inline constexpr std::string_view DialogInfoPrefix{"UI/States/MainScreen/LiveOpsDialog/InfoText/"};
inline constexpr std::string_view DialogTitlePrefix{"UI/States/MainScreen/LiveOpsDialog/Title/"};
}  // namespace LiveOpsWidgetTexts

// How the button looks for the event's widget data.
struct LiveOpsWidgetLook {
  bool Shown = false;
  bool Grey = false;
  bool Marker = false;
  // The marker stands for rewards waiting, rather than for an event not yet seen.
  bool RewardsWaiting = false;
  std::string TimerText;

  friend bool operator==(const LiveOpsWidgetLook&, const LiveOpsWidgetLook&) = default;
};
LiveOpsWidgetLook LookOf(const EventWidgetData& data, const ITextsApi* texts);

struct LiveOpsEventDialogData : ADialogData {
  LiveOpsEventDialogData() { DialogAssetKey = "LiveOps_Dialog"; }
  std::string Asset2DKey;
  std::string InfoText;
};

// The announced event's dialog; its text is made once, when it opens.
std::shared_ptr<LiveOpsEventDialogData> MakeLiveOpsEventDialogData(const EventWidgetData& data, const ITextsApi* texts);

class LiveOpsEventDialog : public ADialogOf<LiveOpsEventDialogData> {
 public:
  Ref<Label> infoText;
  Ref<UIAddressableImage> image;

 protected:
  Task<> OnShow(std::shared_ptr<LiveOpsEventDialogData> data) override;
  void OnClear() override { image->Clear(); }
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventDialog, (ADialog), (infoText, image))

class LiveOpsWidgetMainScreen : public Behaviour {
 public:
  Ref<UINotificationButton> button;
  Ref<UIAddressableImage> bgPanelImage;
  Ref<UIAddressableImage> buttonImage;
  Ref<Label> timer;

  Task<> Setup(EventBuilder* events, std::string asset2DKey, std::int32_t notificationCount, std::string timerText);
  void SetGrayScale(bool isVisible);
  void UpdateWidget(std::int32_t notificationCount, std::string timerText);
  void UpdateWidget(bool hasNotification, std::string timerText);
  void UpdateTimer(std::string timerText) { timer->SetText(std::move(timerText)); }
  // Shows, greys and marks the button as the look says.
  void Apply(const LiveOpsWidgetLook& look);
};
BOOST_DESCRIBE_STRUCT(LiveOpsWidgetMainScreen, (), (button, bgPanelImage, buttonImage, timer))

}  // namespace Tavrin::Lumex
