// The body of the battle pass screen: a horizontal track with, for each stage but the last, a premium reward above its
// stage marker and a free reward below it, the last stage's repeatable reward at the track's end, a progress bar
// along the track and the button that buys the rest of the stage in progress; and the panel beside it with the
// season's picture and countdown, the points held against the current stage and the premium, info and speed-up
// buttons. The track only shows the pass and raises the screen's events; the screen sends the claims and purchases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/clock.h"
#include "client/battle_pass/battle_pass_api.h"
#include "client/store/store_api.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/object_pool.h"
#include "model/battle_pass/battle_pass.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/pooled_row.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/top_bar/warehouse_widget.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// The battle pass screens' fixed texts, dialog keys and icon.
namespace BattlePassConstants {
inline constexpr const char* BATTLE_PASS_DIALOG_HEADER_TEXT = "UI/States/BattlePass/InfoDialog/Header";
inline constexpr const char* BATTLE_PASS_DIALOG_INFO_TEXT = "UI/States/BattlePass/InfoDialog/Info";
inline constexpr const char* BATTLE_PASS_PREMIUM = "BattlePass Premium";
inline constexpr const char* ACTIVATED = "UI/States/BattlePass/Activated";
inline constexpr const char* REACH_LEVEL = "UI/BattlePass/ReachLevel";
inline constexpr const char* BATTLE_PASS_PREMIUM_OFFER_DIALOG = "BattlePassPremiumOfferDialog";
inline constexpr const char* BATTLE_PASS_PREMIUM_OFFER_CONTENT_DIALOG = "BattlePassPremiumOfferContentDialog";
inline constexpr const char* BATTLE_PASS_ICON_STROKE_KEY = "Icon_Rsc_BattlePass_S_Stroke";
inline constexpr const char* PREMIUM_DESC = "UI/BattlePassOffer/PremiumDesc";
inline constexpr const char* PREMIUM_PLUS_DESC = "UI/BattlePassOffer/PremiumPlusDesc";
inline constexpr const char* GET_MORE_POINTS = "UI/BattlePass/GetMorePoints";
inline constexpr const char* GET_BATTLE_PASS = "UI/States/GetBattlePass";
}  // namespace BattlePassConstants

namespace BattlePassTexts {
inline constexpr const char* SeasonHasEnded = "UI/BattlePass/SeasonHasEnded";
inline constexpr const char* CongratulationsDesc = "UI/BattlePass/CongratulationsDesc";
inline constexpr const char* LastRewardDesc = "UI/BattlePass/LastRewardDesc";
inline constexpr const char* Max = "UI/BattlePass/Max";
inline constexpr const char* Speedup = "UI/BattlePass/Speedup";
inline constexpr const char* SpeedupDesc = "UI/BattlePass/SpeedupDesc";
inline constexpr const char* SpeedupAvailable = "UI/BattlePass/SpeedupAvailable";
inline constexpr const char* PremiumRewards = "UI/States/BattlePass/PremiumRewards";
inline constexpr const char* SpeedupHeader = "UI/Buttons/Speedup";
inline constexpr const char* OfferEnds = "UI/States/Shop/OfferEnds";
inline constexpr const char* SpendGemsConfirmation = "UI/BattlePass/SpendGemsConfirmation";
inline constexpr const char* Yes = "UI/Buttons/Yes";
inline constexpr const char* No = "UI/Buttons/No";
inline constexpr const char* BuyStage = "UI/BattlePass/BuyStage";
}  // namespace BattlePassTexts

// The store whose items the pass sells, and those items.
namespace BattlePassStore {
inline constexpr const char* StoreKey = "BattlePass";
inline constexpr Id PremiumItem = 102;
inline constexpr Id PremiumPlusItem = 110;
inline constexpr Id SpeedupItem = 111;
}  // namespace BattlePassStore

// A reward's claim from a track, the battle pass's or a live event's. `Position` is where the claimed reward stands on
// the canvas, where its fly-out starts; `StageIndex` is the stage's place on the track.
struct TrackClaim {
  glm::vec2 Position{0, 0};
  std::int32_t StageIndex = 0;
  bool IsFree = false;
  bool IsPaid = false;
  bool IsVideo = false;
};

struct BattlePassClaimEvent : TrackClaim {};

// The same claim, once its rewarded video was watched.
struct BattlePassVideoClaimEvent : BattlePassClaimEvent {};

// Asks for the rows of a reward table.
struct ShowGachaContentDialogEvent {
  bool IsTrain = false;
  RewardTableDefinition RewardTableDefinition;
};

struct BattlePassBuyStageDialogOpenEvent {
  glm::vec2 BuyStageButtonPosition{0, 0};
};

// The player said yes to buying the rest of the stage in progress.
struct BattlePassBuyStageEvent {
  glm::vec2 Position{0, 0};
};

struct BattlePassOfferDialogOpenEvent {};
struct BattlePassOfferDialogCloseEvent {};
struct BattlePassInfoEvent {};
struct BattlePassSpeedupDialogOpenEvent {};

// What the track and its panel read; a member left null is not used.
struct BattlePassTrackServices {
  const DefinitionSet* Definitions = nullptr;
  const ITextsApi* Texts = nullptr;
  const IClock* Clock = nullptr;
  Pooling::PoolManager* Pool = nullptr;
  IBattlePassApi* BattlePass = nullptr;
  StoreApi* Store = nullptr;
  // Whether a reward table's rows can be shown; without it the info buttons stay hidden.
  bool CanShowRewardContents = false;
  // Whether a stage's video can be shown now; without it the video buttons act as they are.
  std::function<bool()> VideoReady;

  std::string Text(std::string_view key) const { return Texts ? Texts->GetText(key) : std::string(key); }
};

// The figures of the track, from the season rules.
namespace BattlePassTrack {
// The points at which a stage is reached, and whether it is the last stage, whose reward is claimed again and again.
struct StageTarget {
  std::int32_t Points = 0;
  bool IsLast = false;
};
StageTarget TargetOf(const BattlePass& pass, const BattlePassDefinition& definition, std::int32_t stageIndex);
// The reward table a stage reward of the season or of a live event gives: the referenced one for a selection reward,
// else its own.
const RewardTableDefinition* RewardTableOf(const StageRewardDefinition& reward, const DefinitionSet& definitions);
// The share of the progress bar: each stage an equal part, the current one filled by the points gained inside it.
float SliderValue(const BattlePassDefinition& definition, const BattlePass& pass, std::int32_t points);
// What the buy-stage button asks for the rest of the current stage.
std::int32_t BuyStagePrice(const BattlePassDefinition& definition, const BattlePass& pass, std::int32_t points);
// The amount a reward widget shows: a one-row currency's maximum, a dispatcher's lifetime in the texts' time format,
// else "1". The live-ops track shows its rewards by the same rule.
std::string AmountText(const RewardTableDefinition& table, const DefinitionSet& definitions, const ITextsApi* texts);
// The table's own picture, else its first row's.
std::string IconKey(const RewardTableDefinition& table, const DefinitionSet& definitions);
bool ContainsTrain(const RewardTableDefinition& table);
// The number of rewards waiting: every unclaimed reward of the stages before the current one (the premium ones only
// with the premium pass), and one more once the last stage's points are reached.
std::int32_t WaitingRewards(const BattlePass& pass, std::int32_t stageIndex, bool isLastStage,
                            std::int32_t missingPoints);
}  // namespace BattlePassTrack

// How a reward of a track stands, the battle pass's or a live-ops event's.
struct RewardLook {
  // Behind the premium pass that the player lacks; a live-ops reward never is.
  bool Locked = false;
  bool Claimed = false;
  // Its stage is reached.
  bool Claimable = false;
  // A rewarded video claims it too.
  bool HasVideo = false;
};

// A reward card of a track, the battle pass's or a live-ops event's: its button and its video button claim the
// reward, and its info button asks for the rows of the reward's table.
class TrackRewardWidget : public Pooling::Poolable {
 public:
  // Shown while the reward is ready to claim.
  Ref<SceneObject> uiGradient;
  Ref<UIAddressableImage> image;
  Ref<Label> amount;
  Ref<UIButton> adButton;
  Ref<SceneObject> checkmark;
  Ref<SceneObject> grayOverlay;
  Ref<UIButton> button;
  Ref<UIButton> infoButton;

  UIButton& Button() const { return *button; }
  bool IsReady() const { return ready; }

 protected:
  // The button fires the claim that `claim` makes, the video button the same claim as a video's. The info button
  // shows where the table's rows can be shown and are more than one or hold a train.
  template <typename Claim, typename VideoClaim, typename MakeClaim>
  void SetupButtons(EventBuilder& events, const RewardTableDefinition* table, bool canShowContents, MakeClaim claim) {
    SetupInfoButton(events, table, canShowContents);
    button->AddEventTrigger([&events, claim] { events.FireEvent(claim()); });
    adButton->AddEventTrigger([&events, claim] {
      VideoClaim event;
      static_cast<Claim&>(event) = claim();
      event.IsVideo = true;
      events.FireEvent(event);
    });
  }

  // Shows the reward as it stands: a claimed reward is greyed, checked and takes no tap; one not ready looks refused
  // and still takes the tap, so that the screen can say why the claim fails; the video button shows while the reward
  // is ready.
  Task<> ShowReward(std::string amountText, std::string assetKey, RewardLook look, bool isReady);

 private:
  void SetupInfoButton(EventBuilder& events, const RewardTableDefinition* table, bool canShowContents);

  bool ready = false;
};
BOOST_DESCRIBE_STRUCT(TrackRewardWidget, (),
                      (uiGradient, image, amount, adButton, checkmark, grayOverlay, button, infoButton))

// How a stage marker stands.
struct StageMarkerLook {
  bool Reached = false;
  // Every reward of the stage that the player may have is claimed.
  bool Checked = false;
};

// How a stage stands once a claim or a purchase changed it.
struct StageLook {
  bool PremiumActive = false;
  // Its rewards may be claimed.
  bool Reached = false;
  // Its marker shows a check.
  bool Checked = false;
};

class BattlePassRewardWidget : public TrackRewardWidget {
 public:
  Ref<SceneObject> locked;
  // The footer's reached face, shown while the reward is ready.
  Ref<SceneObject> reachedFooter;

  void SetupButton(std::int32_t index, bool isFree, EventBuilder& events, const RewardTableDefinition* table,
                   bool canShowContents);
  Task<> UpdateWidget(std::string amountText, std::string assetKey, RewardLook look);
};
BOOST_DESCRIBE_STRUCT(BattlePassRewardWidget, (TrackRewardWidget), (locked, reachedFooter))

class BattlePassStageWidget : public Pooling::Poolable {
 public:
  Ref<Label> stageText;
  // Shown once the stage is reached.
  Ref<SceneObject> reachedPanel;
  Ref<SceneObject> checkmarkObject;

  void UpdateWidget(std::int32_t stageNumber, StageMarkerLook look);
  bool HasReached() const { return reached; }

 private:
  bool reached = false;
};
BOOST_DESCRIBE_STRUCT(BattlePassStageWidget, (), (stageText, reachedPanel, checkmarkObject))

// The reward at the end of a track, the battle pass's or a live-ops event's: its name, picture, claim button and info
// button.
class TrackFinalRewardWidget : public Behaviour {
 public:
  Ref<Label> itemName;
  Ref<UIAddressableImage> rewardImage;
  Ref<UIButton> button;
  Ref<UIButton> infoButton;

  // The claim button is orange and takes a tap while the reward can be claimed, and is greyed and takes none otherwise.
  void SetButtonState(bool isClaimable);
};
BOOST_DESCRIBE_STRUCT(TrackFinalRewardWidget, (), (itemName, rewardImage, button, infoButton))

// The last stage's free reward, claimable again and again up to its limit.
class FinalRewardWidget : public TrackFinalRewardWidget {
 public:
  Ref<SceneObject> lockedGO;
  Ref<SceneObject> CheckmarkGO;
  Ref<SceneObject> GlowGO;
  Ref<ProgressBarAmount> progressBarAmount;
  Ref<UIIconStrokeGroup> iconStrokeGroup;
  Ref<Label> maxText;

  Task<> Setup(BattlePassStage lastReward, BattlePassStageDefinition stage, BattlePassTrackServices services,
               std::int32_t battlePassPoints, std::int32_t pointsRequired, EventBuilder* events,
               std::string iconAssetKey, std::int32_t lastRewardClaimedCount, std::int32_t lastRewardLimit);
  void UpdateProgressBar(const BattlePassStageDefinition& stage, std::int32_t battlePassPoints,
                         std::int32_t pointsRequired);
};
BOOST_DESCRIBE_STRUCT(FinalRewardWidget, (TrackFinalRewardWidget),
                      (lockedGO, CheckmarkGO, GlowGO, progressBarAmount, iconStrokeGroup, maxText))

// The track's reward cards are made for the stages in view and those beside them, and for the others as the track
// scrolls to them; its stage markers, which place the stages along the track, are made for every stage. The cards go
// back when the screen closes.
class BattlePassRewardController : public Behaviour {
 public:
  Ref<SceneObject> paidContent;
  Ref<SceneObject> stageContent;
  Ref<SceneObject> freeContent;
  Ref<Slider> progressSlider;
  Ref<FinalRewardWidget> finalRewardWidget;
  Ref<UIIconStrokeAmountButton> buyStageButton;
  // The view the track scrolls in; without it every card is made at once.
  Ref<ScrollView> scrollRect;

  Task<> SpawnRewardWidgets(BattlePassModel model, std::int32_t battlePassPoints, EventBuilder* events,
                            BattlePassTrackServices services);
  // Gives every reward card back to the pool as the screen closes. The pool keeps as many of each row as the opening
  // showed, for the next opening, and destroys those that scrolling made.
  void ReleaseRewardWidgets();
  // Also keeps the model and the points for the cards made later.
  void UpdateProgressBar(const BattlePassModel& model, std::int32_t battlePassPoints);
  Task<> UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition stageDefinition, StageLook look);
  // The stage widget of the stage the points work towards.
  SceneObject* GetPosition(const BattlePassModel& model, std::int32_t points) const;
  SceneObject* GetLastPosition(const BattlePassModel& model) const;

  const PooledRow<BattlePassRewardWidget>::Places& PaidWidgets() const { return paidWidgets.Widgets(); }
  const PooledRow<BattlePassRewardWidget>::Places& FreeWidgets() const { return freeWidgets.Widgets(); }
  const PooledRow<BattlePassStageWidget>::Places& StageWidgets() const { return stageWidgets.Widgets(); }

  void Update() override;

 private:
  // The look's video comes from the reward.
  Task<> UpdateReward(BattlePassRewardWidget* widget, BattlePassStageReward reward, RewardLook look);
  // The stages whose cards stand in the view or within a card of it, first and last; all of them without a view.
  std::pair<std::int32_t, std::int32_t> StagesInView() const;
  std::vector<std::int32_t> StagesInViewWithoutCards() const;
  // Makes the cards of the stages in view that have none, as the pass and the points stand.
  Task<> SpawnCardsInView();
  Task<> SpawnCards(std::int32_t index);

  BattlePassTrackServices services;
  std::optional<BattlePassModel> shownModel;
  std::int32_t shownPoints = 0;
  EventBuilder* shownEvents = nullptr;
  bool spawningCards = false;
  // The cards of a row that the last opening made before any scrolling.
  std::size_t cardsAtOpening = 0;
  PooledRow<BattlePassRewardWidget> paidWidgets;
  PooledRow<BattlePassRewardWidget> freeWidgets;
  PooledRow<BattlePassStageWidget> stageWidgets;
};
BOOST_DESCRIBE_STRUCT(BattlePassRewardController, (),
                      (paidContent, stageContent, freeContent, progressSlider, finalRewardWidget, buyStageButton,
                       scrollRect))

// The time left in the current season, to the end of its down time; none once the season is over: its status says it
// ended, or its end lies at or before the clock, as it may for a moment before the status next follows the clock.
std::optional<TimeSpan> SeasonTimeLeft(const std::optional<BattlePassModel>& current, TimeSpan timeLeft);
// The time from now to the end of the season that the model shows (`GetShownSeasonEnd`); without the definitions, to
// the end of the pass's own season.
TimeSpan TimeToSeasonEnd(const BattlePassModel& model, const DefinitionSet* definitions, DateTime now);

class BattlePassLeftContainerController : public Behaviour {
 public:
  Ref<Label> timerText;
  Ref<UIAddressableImage> image;
  Ref<UIButton> button;
  Ref<UIButton> infoButton;
  Ref<UIButton> speedupButton;
  Ref<Label> speedupText;
  Ref<SceneObject> activatedGO;
  Ref<CurrencyWidget> currencyWidget;

  Task<> Setup(BattlePassModel model, std::int32_t battlePassPoints, EventBuilder* events,
               BattlePassTrackServices services);
  void UpdateTimer(const BattlePassModel& model);
  void UpdateTimer(TimeSpan timeLeft);
  glm::vec2 GetCurrencyWidgetPosition() const;
  // Counts the points counter up by the first transaction's amount.
  Task<> UpdateCurrencyWidget(Price transactions);

 private:
  BattlePassTrackServices services;
  bool setUp = false;
};
BOOST_DESCRIBE_STRUCT(BattlePassLeftContainerController, (),
                      (timerText, image, button, infoButton, speedupButton, speedupText, activatedGO, currencyWidget))

// The speed-up store item of the pass: the first of the store's items with that definition.
std::optional<StoreItemModel> FindStoreItem(const StoreApi* store, Id definitionId);

}  // namespace Tavrin::Lumex
