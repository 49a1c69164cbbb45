// The player's level badge: the level and a bar of the way through it, and a tap that shows for a few seconds how much
// experience this level has taken and how much it needs. TooltipWidget is the base of such self-hiding tooltips.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <boost/describe.hpp>

#include "base/async/cancellation.h"
#include "base/date_time.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

// What the badge reads of the player's level.
struct PlayerLevelReading {
  std::int32_t Level = 1;
  // Through the current level, from 0 to 1.
  float Progress = 0;
  std::int32_t CurrentLevelExperience = 0;
  // The current level's own when there is no next level.
  std::int32_t NextLevelExperience = 0;
  std::int32_t TotalExperience = 0;
};
using PlayerLevelSource = std::function<PlayerLevelReading()>;

class PlayerLevelApi;
class DefinitionSet;

PlayerLevelReading ReadPlayerLevel(const PlayerLevelApi& levels, const DefinitionSet* definitions);
// Reads the player level API and the definitions in the common locator; a default reading while they are missing.
PlayerLevelReading ReadPlayerLevelFromLocator();

class TooltipWidget : public Behaviour {
 public:
  virtual Task<> HideTooltipAfterTime(CancellationToken /*token*/) {
    isShown = false;
    co_return;
  }
  virtual void Toggle() {}
  bool IsShown() const { return isShown; }

 protected:
  bool isShown = false;
};

class PlayerLevelInfoWidget : public TooltipWidget {
 public:
  static constexpr const char* ShowTrigger = "Show";
  static constexpr const char* HideTrigger = "Hide";
  static constexpr TimeSpan DisableDelay = TimeSpan::FromSeconds(10);

  // How long the tooltip stays up, in milliseconds.
  std::int32_t hiteTooltipTime = 3000;
  Ref<Animator> toolTipAnimator;
  Ref<Label> levelText;

  void Toggle() override;
  Task<> HideTooltipAfterTime(CancellationToken token) override;
  void UseSource(PlayerLevelSource value) { playerLevelApi = std::move(value); }

 protected:
  void Start() override;
  void OnEnable() override { isShown = false; }
  void OnDisable() override;

 private:
  Task<> DisableAfterHide();
  void Hide();

  std::optional<CancellationSource> cancelToken;
  PlayerLevelSource playerLevelApi;
};
BOOST_DESCRIBE_STRUCT(PlayerLevelInfoWidget, (), (hiteTooltipTime, toolTipAnimator, levelText))

class PlayerLevelWidget : public Behaviour {
 public:
  Ref<Label> number;
  Ref<Slider> fill;
  Ref<PlayerLevelInfoWidget> playerLevelInfoWidget;
  Ref<UIButton> button;

  // Reads the level once: the badge does not follow changes while it stays active.
  void UpdateWidget();
  void UseSource(PlayerLevelSource value) { source = std::move(value); }

 protected:
  void Start() override;
  void OnEnable() override { UpdateWidget(); }

 private:
  PlayerLevelSource source;
};
BOOST_DESCRIBE_STRUCT(PlayerLevelWidget, (), (number, fill, playerLevelInfoWidget, button))

}  // namespace Tavrin::Lumex
