// The rows of counters in a screen's top bar. Each screen's view holds its own lists; a list spawns one pooled counter
// per currency it shows, counts each from the amount last shown anywhere in the game to the balance of the moment, and
// reads only the client's cached balances, warehouse and definitions. The currency lists show the currencies their view
// names, plus those a screen adds while it runs; the warehouse list (warehouse_widget.h) shows the resources held.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/task.h"
#include "base/types/id.h"
#include "base/types/ref.h"
#include "client/currency/currency_cache.h"
#include "client/warehouse/client_stock.h"
#include "engine/scene/behaviour.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/log_manager.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/currency/currency.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"

namespace Tavrin::Lumex {

// What the lists read. Unset members are taken from the common locator at the next update.
struct TopBarServices {
  CurrencyCache* Balances = nullptr;
  ClientStock* Stock = nullptr;
  const DefinitionSet* Definitions = nullptr;
  Pooling::PoolManager* Pool = nullptr;
  // Whether the tutorial still has steps below the given one to do; none means no tutorial runs.
  std::function<bool(std::int32_t step)> IsOnboardingInProgress;

  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(TopBarServices, (), (Stock, Definitions, Pool))

// One listed currency: the player's balance (a zero one when the player has none) and its definition.
// The amount last handed to a counter of each currency, by any list: a balance that changed while no list showed it
// counts from there the next time one does.
using ShownAmounts = std::map<Id, std::int32_t>;

// When a counter starts counting up to a new balance: once what flies to it has landed, or at once, where the change
// came by a tap on the screen that shows the counter.
enum class Count { AfterLanding, AtOnce };

class WidgetController : public Behaviour {
 public:
  Ref<SceneObject> container;

  // Fills the list the first time, updates it in place after that. A rise counts up once what flies to the counter
  // has landed, or at once.
  Task<> UpdateWidgets(Count count = Count::AfterLanding);
  // The first fill: spawned hidden one after another in weight order, then all shown at once.
  Task<> GetWidgetsSorted(std::vector<CurrencyBinding> bindings);
  // Makes sure the currency has a counter, binds it and starts its count. A failure is logged.
  virtual Task<> SpawnWidget(CurrencyBinding binding, bool show);
  void Despawn(Id currencyId);
  // Gives every counter back to the pool.
  void Clear();
  bool ContainsWidget(Id currencyId) const { return Widget(currencyId) != nullptr; }
  // Whether the amount differs from the one last shown; `previous` is where its count starts.
  virtual bool EvaluateValueChanged(Id currencyId, std::int32_t newAmount, std::int32_t& previous);
  void Setup(EventBuilder& events) { eventBuilder = &events; }
  // What the given services leave unset comes from the locator at once: counters spawned before must still find
  // their pool when they are given back.
  void Use(TopBarServices value) {
    services = std::move(value);
    services.FillFromLocator();
  }
  void UseShownAmounts(ShownAmounts& amounts) { lastAnimatedValues = &amounts; }

  virtual std::string GetWidgetKey() const = 0;
  virtual CurrencyType GetWidgetType() const = 0;
  // Where a fly-to of the currency ends, on the canvas.
  virtual Task<glm::vec2> GetPosition(CurrencyDefinition definition) = 0;

  CurrencyWidget* Widget(Id currencyId) const;
  const CurrencyBinding* Binding(Id currencyId) const;
  // In the order they stand in the container.
  std::vector<CurrencyWidget*> Widgets() const;

 protected:
  virtual void OnClear() {}
  // Where the currency's counter is spawned: the list's container, unless the list keeps it elsewhere.
  virtual SceneObject* ParentFor(Id /*currencyId*/) const { return container.Get(); }
  virtual Task<> OnUpdate() = 0;
  virtual Task<> Spawn() = 0;
  virtual void OnSetup(CurrencyWidget& /*widget*/, Id /*currencyId*/) {}

  // Points a counter at the binding's amount, as every update does.
  Task<> Recount(CurrencyWidget* widget, CurrencyBinding binding);
  // Recounts the counters of the currencies all together, adding those that have none yet.
  Task<> RecountAll(std::vector<CurrencyBinding> bindings);
  // Gives a currency of the list that has no counter yet its counter.
  virtual Task<> AddMissing(CurrencyBinding binding) = 0;
  // The player's balance, or a zero placeholder.
  Currency BalanceOf(Id currencyId) const;
  EventBuilder* Events() const { return eventBuilder; }
  const TopBarServices& Services() const { return services; }
  const Logger& Log() const { return logger; }

 private:
  // How the update under way counts a rise; read as each counter is recounted, before the update waits.
  Count count = Count::AfterLanding;
  Logger logger = LogManager::GetLogger("WidgetController");
  TopBarServices services;
  EventBuilder* eventBuilder = nullptr;
  std::map<Id, Ref<CurrencyWidget>> currencyWidgets;
  std::map<Id, CurrencyBinding> bindings;
  std::map<Id, Task<CurrencyWidget*>> spawnTasks;
  ShownAmounts ownAmounts;
  ShownAmounts* lastAnimatedValues = &ownAmounts;
};
BOOST_DESCRIBE_STRUCT(WidgetController, (), (container))

class CurrencyWidgetController : public WidgetController {
 public:
  static constexpr const char* WidgetKey = "Widget_Currency_TopBar";

  // The currencies the view names, in that order.
  std::vector<Id> includeCurrencies;
  // Where a currency that the list lacks shows for a moment, while what flies to it lands: a place kept beside the
  // bar, so that the counters a player reads stay where they are. Without one it joins the list's own row.
  Ref<SceneObject> momentContainer;

  // Replaces the currencies added at run time; those no longer named lose their counters.
  void SetDynamicCurrency(std::vector<Id> currencies);
  std::vector<CurrencyBinding> GetCurrencies();
  // Lists each id once, skipping those listed before and those without a definition.
  std::vector<CurrencyBinding> CreateDataBinding(std::set<Id>& listed, const std::vector<Id>& ids);
  // Removes a currency shown for a fly-to three seconds later.
  void DelayCurrencyDespawn(Id currencyId);

  std::string GetWidgetKey() const override { return WidgetKey; }
  CurrencyType GetWidgetType() const override { return CurrencyType::Currency; }
  // Shows the currency for a moment when the list lacks it.
  Task<glm::vec2> GetPosition(CurrencyDefinition definition) override;

  const std::vector<Id>& DynamicCurrencies() const { return dynamicCurrencies; }

 protected:
  Task<> Spawn() override { return GetWidgetsSorted(GetCurrencies()); }
  Task<> OnUpdate() override { return RecountAll(GetCurrencies()); }
  Task<> AddMissing(CurrencyBinding binding) override { return SpawnWidget(std::move(binding), true); }
  void OnClear() override {
    dynamicCurrencies.clear();
    momentary.clear();
  }
  SceneObject* ParentFor(Id currencyId) const override;

 private:
  Task<> DespawnLater(Id currencyId);

  std::vector<Id> dynamicCurrencies;
  // The currencies shown only for a fly-to.
  std::set<Id> momentary;
};
BOOST_DESCRIBE_STRUCT(CurrencyWidgetController, (WidgetController), (includeCurrencies, momentContainer))

// A top-bar counter with a button over it.
class CurrencyInteractiveWidget : public CurrencyWidget {
 public:
  Ref<UIButton> button;
};
BOOST_DESCRIBE_STRUCT(CurrencyInteractiveWidget, (CurrencyWidget), (button))

// The shop's tabs, by the names that open them.
namespace ShopTabs {
inline constexpr const char* BattlePass = "BattlePass";
inline constexpr const char* Offers = "Offers";
inline constexpr const char* Dispatchers = "Dispatchers";
inline constexpr const char* FortuneWheel = "FortuneWheel";
inline constexpr const char* Gacha = "Gacha";
inline constexpr const char* Gems = "Gems";
inline constexpr const char* Gold = "Gold";
}  // namespace ShopTabs

// The top bar's counters that open the shop on a tab that sells the currency, or the warehouse for any other.
class CurrencyInteractiveWidgetController : public CurrencyWidgetController {
 public:
  static constexpr const char* InteractiveWidgetKey = "Widget_Currency_TopBar_Interactive";
  // Before this tutorial step a tap on a counter does nothing.
  static constexpr std::int32_t OnboardingStep = 58;

  std::string GetWidgetKey() const override { return InteractiveWidgetKey; }
  // The shop tab of a currency's name; empty for those the shop does not sell.
  static std::string ShopTabOf(const std::string& currencyName);
  // What a tap on the currency's counter does.
  void OnTap(Id currencyId);

 protected:
  void OnSetup(CurrencyWidget& widget, Id currencyId) override;
};
BOOST_DESCRIBE_STRUCT(CurrencyInteractiveWidgetController, (CurrencyWidgetController), ())

}  // namespace Tavrin::Lumex
