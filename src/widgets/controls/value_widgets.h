// The small widgets that show an amount of a currency or resource beside its icon, and the timers and bars beside
// them. They own no game state: their owners hand them amounts, keys and times, and they format, load and animate.
// Amounts are plain decimal digits with no separators; colours travel as the text's own tags.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/task.h"
#include "base/date_time.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "model/currency/currency.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// The texts of amounts, as the widgets write them.
namespace AmountFormat {
std::string Single(int amount);
std::string OfTotal(int amount, int total);
// Pink when short of the total, green at or above it; the slash and total blue.
std::string ColouredOfTotal(int amount, int total);
// The resource widget's forms.
std::string DeliveredOf(int left, int right);
std::string DeliveredWithComingOf(int left, int additional, int right);
std::string Increased(int amount, int increase);
std::string Increase(int amount);
std::string HaveOfNeed(int left, int right);
}  // namespace AmountFormat

// A balance and the definition of its currency, as a counter stands for it.
struct CurrencyBinding {
  Currency Currency;
  const CurrencyDefinition* CurrencyDefinition = nullptr;
};

// The counter of the top bar and of tiles. A change counts up after a pause, or down at once; the newest request
// always wins over a count still waiting or running.
class CurrencyWidget : public Pooling::Poolable {
 public:
  static constexpr float CountUpDelay = 1.5f;
  static constexpr float CountDuration = 1.0f;
  static constexpr int NoTarget = std::numeric_limits<std::int32_t>::min();

  // The blueprints whose first count-up brings the evolution tutorial's short form.
  static constexpr Id FirstBlueprintId = 60;
  static constexpr Id LastBlueprintId = 63;

  Ref<UIIconStrokeGroup> uiIconStrokeGroup;
  Ref<Label> amount;
  Ref<Group> fadeGroup;

  // What the owner shows in the counter; Clear forgets it.
  std::optional<Lumex::CurrencyBinding> CurrencyBinding;

  Task<> Setup(int shown, std::string iconKey, bool withMaxAmount = false, int maxAmount = 0);
  // Shows `originalAmount` and counts towards `newAmount`, upwards after `countUpDelay` seconds.
  Task<> Setup(int originalAmount, int newAmount, std::string iconKey, bool withMaxAmount = false, int maxAmount = 0,
               float countUpDelay = CountUpDelay);
  // As the plain Setup, hidden, with the icon alone.
  Task<> LoadIconImage(int shown, std::string iconKey, bool withMaxAmount = false, int maxAmount = 0);
  void Clear();
  // Where the icon stands on the canvas: the end point of fly-to effects.
  glm::vec2 GetPosition() const;

  int CurrentTargetAmount() const { return currentTargetAmount; }
  int MaxTargetAmount() const { return maxTargetAmount; }
  bool IsCounting() const { return counting; }

 private:
  void Write(int value, bool withMaxAmount, int maxAmount);
  // Shows the amount at once, as the new target, ending a count under way.
  void Show(int shown, bool withMaxAmount, int maxAmount, float alpha);
  // A count-up of blueprints tells of evolving trains, once.
  void TryStartPartialEvolutionTutorial() const;
  Task<> Count(int from, int to, bool withMaxAmount, int maxAmount, float delay, std::uint64_t request);

  int currentTargetAmount = NoTarget;
  int maxTargetAmount = NoTarget;
  std::uint64_t requests = 0;
  bool counting = false;
};
BOOST_DESCRIBE_STRUCT(CurrencyWidget, (), (uiIconStrokeGroup, amount, fadeGroup))

class ResourceWidget : public Behaviour {
 public:
  Ref<UIAddressableImage> uiIcon;
  Ref<Label> amount;
  Ref<Image> enoughResourceIndicator;

  void SetupAmount(int value) { amount->SetText(AmountFormat::Single(value)); }
  void SetupAmount(int left, int right) { amount->SetText(AmountFormat::DeliveredOf(left, right)); }
  void SetupAmount(int left, int additional, int right) {
    amount->SetText(AmountFormat::DeliveredWithComingOf(left, additional, right));
  }
  void SetupIncreasedAmount(int value, int increase) { amount->SetText(AmountFormat::Increased(value, increase)); }
  void SetupIncreaseAmount(int value) { amount->SetText(AmountFormat::Increase(value)); }
  void SetupColorAmount(int left, int right) { amount->SetText(AmountFormat::HaveOfNeed(left, right)); }
  void SetupText(std::string text) { amount->SetText(std::move(text)); }
  void SetupEnoughResourceIndicator(bool enough);
};
BOOST_DESCRIBE_STRUCT(ResourceWidget, (), (uiIcon, amount, enoughResourceIndicator))

// A pooled value beside its icon, with a fade of its own.
class ValueWidget : public Pooling::Poolable {
 public:
  Ref<UIIconStrokeGroup> uiIconStrokeGroup;
  Ref<Label> amount;
  Ref<Group> canvasGroup;

  virtual Task<> LoadIconStrokeImage(int value, std::string iconKey);
  // The icon without its outline.
  virtual Task<> LoadIconImage(int value, std::string iconKey);
  void SetupAmount(int value) { amount->SetText(AmountFormat::Single(value)); }
  void SetupAmount(int left, int right) { amount->SetText(AmountFormat::OfTotal(left, right)); }
  void SetupText(std::string text) { amount->SetText(std::move(text)); }
  void SetupColorAmount(int left, int right) { amount->SetText(AmountFormat::ColouredOfTotal(left, right)); }
  // Where the icon stands on the canvas, for fly-to effects.
  glm::vec2 GetPosition() const;
  void Clear() { uiIconStrokeGroup->Clear(); }
};
BOOST_DESCRIBE_STRUCT(ValueWidget, (), (uiIconStrokeGroup, amount, canvasGroup))

// A pooled amount with its icon on the left.
class WidgetIconLeft : public Pooling::Poolable {
 public:
  Ref<UIIconStrokeGroup> uiIconStrokeGroup;
  Ref<Label> amount;

  Task<> Setup(int value, std::string iconKey);
  void Clear() { uiIconStrokeGroup->Clear(); }
};
BOOST_DESCRIBE_STRUCT(WidgetIconLeft, (), (uiIconStrokeGroup, amount))

// An amount with a plain icon above it.
class WidgetIconTop : public Behaviour {
 public:
  Ref<UIAddressableImage> uiIcon;
  Ref<Label> amount;

  void SetupAmount(int value) { amount->SetText(AmountFormat::Single(value)); }
  void SetupAmount(int left, int right) { amount->SetText(AmountFormat::OfTotal(left, right)); }
  void SetupColorAmount(int left, int right) { amount->SetText(AmountFormat::ColouredOfTotal(left, right)); }
};
BOOST_DESCRIBE_STRUCT(WidgetIconTop, (), (uiIcon, amount))

// An icon with an amount text beside it, outlined or plain. The amount is a number or a text the owner words, such
// as a range.
class UIIconAmountComponent : public Behaviour {
 public:
  Ref<Label> amountText;
  Ref<UIIconStrokeGroup> uiIconStrokeGroup;

  Task<> LoadIconStrokeImageAmount(std::string assetKey, int amount);
  Task<> LoadIconStrokeImageAmount(std::string assetKey, std::string text);
  Task<> LoadIconImageAmount(std::string assetKey, int amount);
  Task<> LoadIconImageAmount(std::string assetKey, std::string text);
  void Clear() { uiIconStrokeGroup->Clear(); }
};
BOOST_DESCRIBE_STRUCT(UIIconAmountComponent, (), (amountText, uiIconStrokeGroup))

// A pooled named entry: a currency's name over its icon and amount. It lets go of its picture when despawned.
class TextWidgetIconTop : public Pooling::Poolable {
 public:
  Ref<WidgetIconTop> resourceWidget;
  Ref<Label> resourceName;

  Task<> UpdateWidget(std::string currencyName, std::string asset2DKey, int currencyAmount);
  void Clear() { resourceWidget->uiIcon->Clear(); }
  void OnDespawn() override {
    Poolable::OnDespawn();
    Clear();
  }
};
BOOST_DESCRIBE_STRUCT(TextWidgetIconTop, (), (resourceWidget, resourceName))

// A price's amount beside its icon, pooled in cost rows.
class ResourceStrokeWidget : public Pooling::Poolable {
 public:
  Ref<UIIconStrokeGroup> uiIcon;
  Ref<Label> amount;

  void SetupAmount(int value) { amount->SetText(AmountFormat::Single(value)); }
};
BOOST_DESCRIBE_STRUCT(ResourceStrokeWidget, (), (uiIcon, amount))

// An amount or a remaining time beside an icon, and a bar whose fill the timer replaces while it runs.
class TimerGroup : public Behaviour {
 public:
  Ref<Label> amount;
  Ref<UIIconStrokeGroup> icon;

  Task<> SetTimerGroup(int value, std::string iconKey);
  void UpdateTimer(std::string text) { amount->SetText(std::move(text)); }
  void Clear();
};
BOOST_DESCRIBE_STRUCT(TimerGroup, (), (amount, icon))

class ProgressBar : public Behaviour {
 public:
  Ref<TimerGroup> timerGroup;
  Ref<Slider> progressBar;
  Ref<SceneObject> fill;

  void ShowTimeLeft(TimeSpan remaining);
  void ShowProgressLeft(float progress) { progressBar->SetValue(progress, Notify::No); }
  void IsTimerActive(bool active);
  void OnDespawn() { timerGroup->Clear(); }
};
BOOST_DESCRIBE_STRUCT(ProgressBar, (), (timerGroup, progressBar, fill))

// Two amounts with a slash, or a remaining time, beside an icon.
class TimerGroupIcon : public Behaviour {
 public:
  Ref<Label> amount;
  Ref<SceneObject> slash;
  Ref<UIIconStrokeGroup> icon;
  Ref<Label> text;
  Ref<Label> time;

  Task<> SetTimerGroup(int value, std::string iconKey, std::string second, std::string timeRemaining);
  // "first / second", without time or icon.
  void UpdateAmount(int first, int second);
  // The time and icon alone.
  void UpdateTimer(std::string remaining);
  void Clear();

 private:
  enum class Part { Amounts, Timer };
  void Show(Part shown);
};
BOOST_DESCRIBE_STRUCT(TimerGroupIcon, (), (amount, slash, icon, text, time))

class ProgressBarIcon : public Behaviour {
 public:
  Ref<TimerGroupIcon> timerGroupIcon;
  Ref<Slider> progressBar;
  Ref<SceneObject> fill;

  void ShowTimeLeft(TimeSpan remaining) { timerGroupIcon->UpdateTimer(FormatTimerText(remaining)); }
  void ShowTimeLeft(std::string remaining) { timerGroupIcon->UpdateTimer(std::move(remaining)); }
  void ShowAmountLeft(int first, int second) { timerGroupIcon->UpdateAmount(first, second); }
  void ShowProgressLeft(float progress) { progressBar->SetValue(progress, Notify::No); }
  void IsTimerActive(bool active);
  void OnDespawn() { timerGroupIcon->Clear(); }

 private:
  static std::string FormatTimerText(TimeSpan remaining);
};
BOOST_DESCRIBE_STRUCT(ProgressBarIcon, (), (timerGroupIcon, progressBar, fill))

// One segment of a staged or wearing bar.
// A segment of a segmented bar: out, lit, or lit with the separator that marks a worn-out segment.
enum class SegmentLook { Unlit, Lit, LitWithSeparator };

class Segment : public Pooling::Poolable {
 public:
  Ref<Animator> animator;
  Ref<Image> image;

  void SetupSegment(SegmentLook look);
  void SetColor(Colour colour) { image->SetTint(colour); }
  // A segment taken from the pool starts as its controller does, lit and without a separator.
  void OnSpawn() override {
    Poolable::OnSpawn();
    SetupSegment(SegmentLook::Lit);
  }
};
BOOST_DESCRIBE_STRUCT(Segment, (), (animator, image))

// A row of pooled segments for a value in stages, or one that wears out.
class ProgressBarSegment : public Behaviour {
 public:
  static constexpr const char* SegmentPoolable = "segment_poolable";

  Ref<SceneObject> container;
  Colour segmentsColor{1, 1, 1, 1};

  // `segmentAmount` + 1 segments: the first lit, those past `currentSegment` dark.
  Task<> Setup(std::int16_t segmentAmount, std::int32_t currentSegment);
  // Lit up to `currentSegment`, with separators between the lit ones.
  Task<> SetupWearOut(std::int16_t segmentAmount, std::int32_t currentSegment);
  void Clear();
  void Use(Pooling::PoolManager& pool) { poolManager = pool; }
  const std::vector<Ref<Segment>>& Segments() const { return wearSegments; }

 private:
  Task<Segment*> Spawn();

  Ref<Pooling::PoolManager> poolManager;
  std::vector<Ref<Segment>> wearSegments;
};
BOOST_DESCRIBE_STRUCT(ProgressBarSegment, (), (container, segmentsColor))

}  // namespace Tavrin::Lumex
