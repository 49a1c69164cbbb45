// The display states of a pin. A destination's environment builds a fresh state about ten times a second and offers
// it to the pin's controller; the controller enters it only when it differs from the current one, and otherwise lets
// the current one take the new numbers. A state acts on its pin only through the view: triggers, onboarding keys,
// visibility and parts found by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/types/ref.h"
#include "world/pins/pin_view.h"

namespace Tavrin::Lumex {

class APinState {
 public:
  virtual ~APinState() = default;

  // `previous` is the state the pin was in, or null for its first.
  virtual void EnterState(PinView& view, const APinState* previous);
  // An offer with the same values arrived; the offered object is dropped after this.
  virtual void UpdateState(PinView& /*view*/, const APinState& /*offered*/) {}
  virtual void LeaveState(PinView& /*view*/) {}
  // Refreshes what moves with time; runs after every offer.
  virtual void Update() {}
  // The same class, unless a state compares its values too.
  virtual bool HasSameValues(const APinState& other) const;
  // A tap on a pin in this state collects rather than opens.
  virtual bool IsCollectState() const { return false; }

 protected:
  PinView* View() const { return view.Get(); }

 private:
  Ref<PinView> view;
};

class DefaultPinState : public APinState {
 public:
  void EnterState(PinView& view, const APinState* previous) override;
};

class CollectPinState : public APinState {
 public:
  static constexpr std::string_view CollectPostfix = "_collect";

  void EnterState(PinView& view, const APinState* previous) override;
  void LeaveState(PinView& view) override;
  bool IsCollectState() const final { return true; }
};

// The destination cannot be reached yet: the pin shrinks away and takes no taps.
class HidePinState final : public APinState {
 public:
  void EnterState(PinView& view, const APinState* previous) override;
  void LeaveState(PinView& view) override;

 private:
  // The pin's pictures named for it take taps, or let them through.
  static void SetRaycasting(PinView& view, bool value);
};

class LockedPinState final : public APinState {
 public:
  void EnterState(PinView& view, const APinState* previous) override;
};

// A destination just opened. While one of the first onboarding steps is pending its pin stays invisible, so that the
// tutorial is not crowded; `nextOnboardingStep` answers the id of the next step, -1 when none is pending.
class NewUnlockPinState final : public APinState {
 public:
  static constexpr std::int64_t LastQuietStep = 10;

  explicit NewUnlockPinState(std::function<std::int64_t()> nextOnboardingStep = {})
      : nextOnboardingStep(std::move(nextOnboardingStep)) {}

  void EnterState(PinView& view, const APinState* previous) override;
  void Update() override;

 private:
  std::function<std::int64_t()> nextOnboardingStep;
};

// The text of a remaining time: "1h 5m 0s", "4m 10s", "59s". Whole days count as hours, and a time past its end
// reads "0s".
std::string FormatRemainingTime(TimeSpan remaining);

// The trip that a pin's timer counts down.
struct PinTrip {
  DateTime Start;
  DateTime End;
  // The last train that the destination's delivery needs.
  bool LastTrain = false;
  bool ShowRemainingTime = true;
};

// A train is on its way: the remaining time of its trip, "LastDelivery" for the last train a delivery needs.
class TimerPinState : public APinState {
 public:
  TimerPinState(PinTrip trip, const IClock& clock);

  void EnterState(PinView& view, const APinState* previous) override;
  // Takes the offer's trip, which may be another train's by now, and fires the trigger again.
  void UpdateState(PinView& view, const APinState& offered) override;
  void Update() override;

  // Redraws the delivery progress, for the quest kinds that show it beside the timer.
  void UpdateValues(int current, int onItsWay, int max);

  DateTime EndTime() const { return endTime; }
  bool IsLastTrain() const { return lastTrain; }

 private:
  void FireTrigger(PinView& view) const;

  DateTime endTime;
  TimeSpan duration;
  bool lastTrain = false;
  bool showRemainingTime = true;
  const IClock* timeProvider = nullptr;
};

class DefaultWarehousePinState final : public DefaultPinState {
 public:
  void EnterState(PinView& view, const APinState* previous) override;
};

class UpgradeWarehousePinState final : public APinState {
 public:
  void EnterState(PinView& view, const APinState* previous) override;
};

class DefaultFactoryPinState final : public DefaultPinState {
 public:
  void EnterState(PinView& view, const APinState* previous) override;
};

// Goods wait at a resource generator: the amount, and a tap that claims them.
class CollectPinNoCheckmarkState final : public APinState {
 public:
  explicit CollectPinNoCheckmarkState(int resourceAmount) : ResourceAmount(resourceAmount) {}

  void EnterState(PinView& view, const APinState* previous) override;
  void LeaveState(PinView& view) override;

  const int ResourceAmount;
};

// What a mine's pin shows in every state: the stock lying there of what it can hold.
class IMinePinState {
 public:
  IMinePinState(int currentAmount, int maxAmount) : currentAmount(currentAmount), maxAmount(maxAmount) {}
  virtual ~IMinePinState() = default;

  int CurrentAmount() const { return currentAmount; }
  int MaxAmount() const { return maxAmount; }

 protected:
  void DrawMineLabels(PinView& view) const;
  // Takes other amounts from an offer of a mine state and redraws them; equal amounts touch nothing.
  void TakeAmounts(PinView& view, const APinState& offered);

 private:
  int currentAmount = 0;
  int maxAmount = 0;
};

class DefaultMinePinState final : public DefaultPinState, public IMinePinState {
 public:
  DefaultMinePinState(int currentAmount, int maxAmount) : IMinePinState(currentAmount, maxAmount) {}

  void EnterState(PinView& view, const APinState* previous) override;
  void UpdateState(PinView& view, const APinState& offered) override { TakeAmounts(view, offered); }
};

class CollectMinePinState final : public CollectPinState, public IMinePinState {
 public:
  CollectMinePinState(int currentAmount, int maxAmount) : IMinePinState(currentAmount, maxAmount) {}

  void EnterState(PinView& view, const APinState* previous) override;
  void UpdateState(PinView& view, const APinState& offered) override { TakeAmounts(view, offered); }
};

class TimerMinePinState final : public TimerPinState, public IMinePinState {
 public:
  TimerMinePinState(int currentAmount, int maxAmount, PinTrip trip, const IClock& clock)
      : TimerPinState(trip, clock), IMinePinState(currentAmount, maxAmount) {}

  void EnterState(PinView& view, const APinState* previous) override;
  // Both the trip and the stock follow the offer.
  void UpdateState(PinView& view, const APinState& offered) override;
};

// What a refinery holds of each input against what one production needs, and whether it produces or is done.
class RefineryPinStateData {
 public:
  RefineryPinStateData(std::vector<std::int32_t> requiredCurrenciesAmounts,
                       std::vector<std::int32_t> requiredCurrenciesCapacities,
                       std::vector<std::int64_t> currencyAmounts, bool isFinished, bool isProducing)
      : requiredCurrenciesAmounts(std::move(requiredCurrenciesAmounts)),
        requiredCurrenciesCapacities(std::move(requiredCurrenciesCapacities)),
        currencyAmounts(std::move(currencyAmounts)),
        isFinished(isFinished),
        isProducing(isProducing) {}

  const std::vector<std::int32_t>& RequiredCurrenciesAmounts() const { return requiredCurrenciesAmounts; }
  const std::vector<std::int32_t>& RequiredCurrenciesCapacities() const { return requiredCurrenciesCapacities; }
  const std::vector<std::int64_t>& CurrencyAmounts() const { return currencyAmounts; }
  bool IsProducing() const { return isProducing; }
  bool IsFinished() const { return isFinished; }

  friend bool operator==(const RefineryPinStateData&, const RefineryPinStateData&) = default;

 private:
  std::vector<std::int32_t> requiredCurrenciesAmounts;
  std::vector<std::int32_t> requiredCurrenciesCapacities;
  std::vector<std::int64_t> currencyAmounts;
  bool isFinished = false;
  bool isProducing = false;
};

// A refinery's pin: one bar per input slot, the cog while it produces, the checkmark when done, and the timer of the
// goods on their way. Other amounts make it another state, so its look is drawn again.
class TimerRefineryPinState final : public TimerPinState {
 public:
  TimerRefineryPinState(RefineryPinStateData data, PinTrip trip, const IClock& clock)
      : TimerPinState(trip, clock), data(std::move(data)) {}

  void EnterState(PinView& view, const APinState* previous) override;
  bool HasSameValues(const APinState& other) const override;

  const RefineryPinStateData& Data() const { return data; }

  static void UpdatePinView(const RefineryPinStateData& data, PinView& view);

 private:
  RefineryPinStateData data;
};

// A delivery is complete and its reward waits. A tap on it opens the destination; it is not a collect tap.
class CollectDeliveryPinState : public APinState {
 public:
  CollectDeliveryPinState(int currentAmount, int currentAssigmentAmount, int maxAmount)
      : currentAmount(currentAmount), currentAssigmentAmount(currentAssigmentAmount), maxAmount(maxAmount) {}

  void EnterState(PinView& view, const APinState* previous) override;

 private:
  int currentAmount = 0;
  int currentAssigmentAmount = 0;
  int maxAmount = 0;
};

class CollectQuestPinState final : public CollectDeliveryPinState {
 public:
  using CollectDeliveryPinState::CollectDeliveryPinState;
};

class CollectConstructionPinState final : public CollectDeliveryPinState {
 public:
  using CollectDeliveryPinState::CollectDeliveryPinState;
};

// A delivery under way: delivered of wanted, what is on its way, and the icon of the wanted good.
class InProgressQuestPinState : public APinState {
 public:
  InProgressQuestPinState(int current, int onItsWay, int max, std::string wantedIconKey)
      : current(current), onItsWay(onItsWay), max(max), wantedIconKey(std::move(wantedIconKey)) {}

  void EnterState(PinView& view, const APinState* previous) override;
  void UpdateValues(int current, int onItsWay, int max);

  int Current() const { return current; }
  int Max() const { return max; }

 private:
  int current = 0;
  int onItsWay = 0;
  int max = 0;
  std::string wantedIconKey;
};

class InProgressQuestStationPinState final : public InProgressQuestPinState {
 public:
  using InProgressQuestPinState::InProgressQuestPinState;
};

class InProgressLiveOpsEventQuestPinState final : public InProgressQuestPinState {
 public:
  using InProgressQuestPinState::InProgressQuestPinState;
};

// Draws delivered of wanted, then what is on its way, on the pin's progress part when it has one.
void DrawDeliveryProgress(PinView& view, int current, int onItsWay, int max);

}  // namespace Tavrin::Lumex
