// The body of the live event's screen: the reward track, with one reward above its stage number for each stage but the
// last, a progress bar along the stages and the final reward at the end; and the panel beside it with the event's
// picture, its countdown, the stage in progress and the way to the shop's offers. The track shows the player's
// scaled rewards and raises the screen's claim events; the screen sends the claims.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/clock.h"
#include "client/live_ops/live_ops_api.h"
#include "engine/ui/interface_node.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/object_pool.h"
#include "model/live_ops/live_ops_rules.h"
#include "platform/preferences.h"
#include "screens/battle_pass/battle_pass_track.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/pooled_row.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// A stage's claim from the track; `StageIndex` is the stage's place in the event's ladder.
struct LiveOpsClaimEvent : TrackClaim {};

// The same claim, to be made once a rewarded video was watched.
struct LiveOpsVideoClaimEvent : LiveOpsClaimEvent {};

// What the track and its panel read; a member left null is not used.
struct LiveOpsTrackServices {
  const DefinitionSet* Definitions = nullptr;
  const ITextsApi* Texts = nullptr;
  const IClock* Clock = nullptr;
  Pooling::PoolManager* Pool = nullptr;
  // Whether a reward table's rows can be shown; without it the info buttons stay hidden.
  bool CanShowRewardContents = false;
  // Whether a stage's video can be shown now; without it a video is taken to be there.
  std::function<bool()> VideoReady;

  std::string Text(std::string_view key) const { return Texts ? Texts->GetText(key) : std::string(key); }
  std::string FormatTime(TimeSpan span) const;
};

// The figures of the track and its panel, from the event's rules.
namespace LiveOpsTrack {
// The stage in progress as the panel shows it: the units gained inside it against its target, and its number.
struct StageProgress {
  std::int64_t Amount = 0;
  std::int32_t Target = 0;
  std::int32_t Level = 0;

  bool Reached() const { return Amount == Target; }
};
StageProgress CurrentStageProgress(const LiveOpsEventDefinition& definition, std::int64_t value);
}  // namespace LiveOpsTrack

class LiveOpsRewardWidget : public TrackRewardWidget {
 public:
  void SetupButton(std::int32_t index, EventBuilder* events, const RewardTableDefinition* table, bool canShowContents);
  Task<> UpdateWidget(std::string amountText, std::string assetKey, RewardLook look);
};
BOOST_DESCRIBE_STRUCT(LiveOpsRewardWidget, (TrackRewardWidget), ())

class LiveOpsStageWidget : public Pooling::Poolable {
 public:
  Ref<Label> stageText;
  // The badge behind the number, a fixed picture of the prefab that the stage's colour tints.
  Ref<Image> imagePanel;
  Colour defaultColor{1, 0.98f, 0.94f, 1};
  Colour reachedColor{0.96f, 0.72f, 0.2f, 1};

  void UpdateWidget(std::string stageNumber, bool hasReached);
  bool HasReached() const { return reached; }

 private:
  bool reached = false;
};
BOOST_DESCRIBE_STRUCT(LiveOpsStageWidget, (), (stageText, imagePanel, defaultColor, reachedColor))

// The last stage's reward at the end of the track.
class LiveOpsFinalRewardWidget : public TrackFinalRewardWidget {
 public:
  Task<> Setup(LiveOpsEventStageModel stageModel, LiveOpsEventStageDefinition stage, LiveOpsTrackServices services,
               EventBuilder* events);
};
BOOST_DESCRIBE_STRUCT(LiveOpsFinalRewardWidget, (TrackFinalRewardWidget), ())

class LiveOpsRewardController : public Behaviour {
 public:
  Ref<SceneObject> stageContent;
  Ref<SceneObject> freeContent;
  Ref<Slider> progressSlider;
  Ref<LiveOpsFinalRewardWidget> finalRewardWidget;

  // Readies the widget maps for the event's number of stages: a count that changed gives back every widget spawned
  // for the earlier one, so that the track is built again from its first stage.
  void InitializeWidgetDictionaries(std::int32_t count);
  Task<> SetupRewardWidgets(const LiveOpsEventStatisticListener* listener, EventBuilder* events,
                            LiveOpsTrackServices services);
  void UpdateProgressBar(const LiveOpsEventStatisticListener& listener);
  // Redraws one stage after its claim.
  Task<> UpdateWidgetsAtStage(LiveOpsEventStageModel stageModel, LiveOpsEventStageDefinition stage,
                              const LiveOpsEventStatisticListener* listener);
  // The progress bar's end, where the player stands on the track.
  SceneObject* GetPosition() const;

  const PooledRow<LiveOpsRewardWidget>::Places& RewardWidgets() const { return rewardWidgets.Widgets(); }
  const PooledRow<LiveOpsStageWidget>::Places& StageWidgets() const { return stageWidgets.Widgets(); }
  std::int32_t StagesCount() const { return stagesCount; }

 private:
  Task<> UpdateWidget(LiveOpsRewardWidget* widget, LiveOpsScaledStageRewardData stageReward,
                      LiveOpsEventStageModel stage);

  LiveOpsTrackServices services;
  PooledRow<LiveOpsRewardWidget> rewardWidgets;
  PooledRow<LiveOpsStageWidget> stageWidgets;
  std::int32_t stagesCount = 0;
};
BOOST_DESCRIBE_STRUCT(LiveOpsRewardController, (), (stageContent, freeContent, progressSlider, finalRewardWidget))

class LiveOpsLeftContainerController : public Behaviour {
 public:
  Ref<Label> timerText;
  Ref<UIAddressableImage> image;
  Ref<UIButton> button;
  Ref<UIAddressableImage> taskImage;
  Ref<LiveOpsStageWidget> liveOpsStageWidget;
  Ref<UIIconStrokeGroup> uiIconStrokeGroup;
  Ref<Label> stageProgressText;

  Task<> Setup(const LiveOpsEventStatisticListener* listener, EventStateData state, EventBuilder* events,
               LiveOpsTrackServices services);
  // Leaves the timer alone before the panel is set up, and for an event in no period.
  void UpdateTimer(EventStateData state);
  bool IsSetUp() const { return setUp; }

 private:
  LiveOpsTrackServices services;
  bool setUp = false;
};
BOOST_DESCRIBE_STRUCT(LiveOpsLeftContainerController, (),
                      (timerText, image, button, taskImage, liveOpsStageWidget, uiIconStrokeGroup, stageProgressText))

// The overlay that explains the event the first time this installation opens its screen. It takes no tap for its
// first two seconds.
class LiveOpsTutorialScreen : public Behaviour {
 public:
  static constexpr const char* PREF_KEY = "LiveOpsTutorialScreen";
  static constexpr float LockSeconds = 2;

  Ref<Label> tapText;
  Ref<Group> group;
  Ref<UIButton> hideButton;
  float showDuration = 0.25f;

  // Shows the overlay unless the preferences say it was shown once; marks it shown. Without preferences it never
  // shows.
  void TryShow(Preferences* preferences);
  void Show();
  // Hides the overlay once it takes taps.
  void TryHide();
  void Hide();
  bool IsVisible() const { return visible; }
  bool AcceptsTaps() const { return visible && shownFor >= LockSeconds; }

 protected:
  void Update() override;

 private:
  bool visible = false;
  float shownFor = 0;
};
BOOST_DESCRIBE_STRUCT(LiveOpsTutorialScreen, (), (tapText, group, hideButton, showDuration))

}  // namespace Tavrin::Lumex
