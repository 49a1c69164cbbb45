// Information bubbles that open from an information button: a tap opens a bubble with its text next to the button;
// the same button closes it again, and a tap anywhere else closes every open bubble.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "engine/animation/animator.h"
#include "framework/services/object_pool.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

enum class TooltipArrowPosition : std::int32_t {
  BottomCenter = 0,
  BottomLeft = 1,
  BottomRight = 2,
  LeftBottom = 3,
  LeftCenter = 4,
  LeftTop = 5,
  RightBottom = 6,
  RightCenter = 7,
  RightTop = 8,
  TopCenter = 9,
  TopLeft = 10,
  TopRight = 11
};
BOOST_DESCRIBE_ENUM(TooltipArrowPosition, BottomCenter, BottomLeft, BottomRight, LeftBottom, LeftCenter, LeftTop,
                    RightBottom, RightCenter, RightTop, TopCenter, TopLeft, TopRight)

class LocalizableTooltipPoolable : public Pooling::Poolable {
 public:
  Ref<Animator> animator;
  Ref<Label> tooltipTxt;

  // Wraps the text at a fixed width when asked.
  void Show(bool forceWidth, float forcedWidthSize);
  void Hide() { animator->SetTrigger("Hide"); }
};
BOOST_DESCRIBE_STRUCT(LocalizableTooltipPoolable, (), (animator, tooltipTxt))

class UITooltipButtonWidget;

class TooltipManager final : public Lifetime {
 public:
  void RegisterWidget(UITooltipButtonWidget& caller) { tooltipButtonWidgets.insert(&caller); }
  void UnRegisterWidget(UITooltipButtonWidget& caller) { tooltipButtonWidgets.erase(&caller); }
  // Closes every open bubble but that of the button tapped, if one was.
  void OnScreenClick(const SceneObject* tapped);
  std::size_t OpenCount() const { return tooltipButtonWidgets.size(); }

 private:
  std::set<UITooltipButtonWidget*> tooltipButtonWidgets;
};

class UITooltipButtonWidget : public UIButton {
 public:
  static constexpr const char* TooltipKey = "ToolTip_Arrow";

  TooltipArrowPosition tooltipArrowPosition = TooltipArrowPosition::BottomCenter;
  std::string textId;
  bool forcedWidth = false;
  float forcedWidthSize = 0;
  Ref<SceneObject> forcedParent;

  // Where the button finds its services; the common locator's when not given.
  void Use(TooltipManager& manager, Pooling::PoolManager& pool, const ITextsApi* texts);

  // The text's placeholders by name: {dispatcherUsed} takes the value named "dispatcherUsed".
  void SetTextTokens(std::vector<TextParameter> values);
  void UpdateText();
  void HideTooltip();
  LocalizableTooltipPoolable* Tooltip() const { return tooltipWidget.Get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Task<> OnButtonClick();

  TooltipManager* Manager() const { return tooltipManager.Get(); }
  Pooling::PoolManager* Pool() const { return poolManager.Get(); }

  Ref<TooltipManager> tooltipManager;
  Ref<Pooling::PoolManager> poolManager;
  const ITextsApi* textApi = nullptr;
  std::vector<TextParameter> textParams;
  Ref<LocalizableTooltipPoolable> tooltipWidget;
};
BOOST_DESCRIBE_STRUCT(UITooltipButtonWidget, (UIButton),
                      (tooltipArrowPosition, textId, forcedWidth, forcedWidthSize, forcedParent))

}  // namespace Tavrin::Lumex
