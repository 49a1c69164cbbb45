// The top bar's warehouse: a bar of how full the continent's warehouse is (units held, units on their way, capacity), a
// button that opens the warehouse screen, and a row of counters of the resources held that expands and collapses. It
// is a widget list like the currency rows, and the end point of resources' fly-to effects.
#pragma once

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "widgets/controls/ui_button.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

// Two labels and a bar, as capacity bars show them.
class ProgressBarAmount : public Behaviour {
 public:
  Ref<Label> firstText;
  Ref<Label> secondText;
  Ref<Slider> progressBar;

  void SetProgressBar(std::string first, std::string second, float fraction);
};
BOOST_DESCRIBE_STRUCT(ProgressBarAmount, (), (firstText, secondText, progressBar))

class WarehouseWidgetController : public WidgetController {
 public:
  static constexpr const char* WidgetKey = "Widget_Resource_Warehouse";
  static constexpr const char* ExpandTrigger = "ExpandTransition";
  static constexpr const char* CollapseTrigger = "CollapseTransition";
  // How long a collapsed widget keeps its animator running.
  static constexpr TimeSpan DisableDelay = TimeSpan::FromSeconds(10);

  // Handed to the listing, which lists every resource held whatever it names.
  std::vector<Id> excludeCurrencies;
  Ref<Animator> animator;
  Ref<UIButton> warehouseBtn;
  Ref<ProgressBarAmount> progressBarAmount;
  Ref<SceneObject> emptyText;
  // The widget's own control that collapses it.
  Ref<Button> collapseButton;

  std::string GetWidgetKey() const override { return WidgetKey; }
  CurrencyType GetWidgetType() const override { return CurrencyType::Resource; }
  // The warehouse button, whatever the resource.
  Task<glm::vec2> GetPosition(CurrencyDefinition definition) override;

  // Every resource with at least one unit, in the order of the balances; those run out lose their counters.
  std::vector<CurrencyBinding> GetCurrencies(const std::vector<Id>& excluded);
  void UpdateProgressBar();

  void Open();
  void Close();
  bool IsShown() const { return isShown; }

 protected:
  Task<> Spawn() override;
  Task<> OnUpdate() override;
  Task<> AddMissing(CurrencyBinding binding) override { return GetWidgetsSorted({std::move(binding)}); }
  void OnClear() override { Object().SetActive(false); }
  void Start() override;

 private:
  Task<> DisableAfterHide();

  bool isShown = false;
  // The stock whose capacity bonus changes the bar.
  ClientStock* watchedStock = nullptr;
};
BOOST_DESCRIBE_STRUCT(WarehouseWidgetController, (WidgetController),
                      (excludeCurrencies, animator, warehouseBtn, progressBarAmount, emptyText, collapseButton))

// The texts of the capacity bar: the units held, with those on their way as a green plus figure, and the capacity.
namespace WarehouseBarText {
std::string Held(std::int64_t held, std::int64_t reserved);
}  // namespace WarehouseBarText

}  // namespace Tavrin::Lumex
