// The debug screen, which testers reach from the debug menu: three tabs (currencies, trains, experience), the
// fake-income switch that the currency tab reads, the start-up timing log, and the close, hard-reset and unlock-all
// buttons. Every change goes through the debug API to the server's debug service.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "engine/world/world_show_switch.h"
#include "framework/navigation/displayable.h"
#include "framework/services/object_pool.h"
#include "model/currency/currency.h"
#include "screens/depot/train_card.h"
#include "screens/main_map/main_screen_names.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

class DebugApi;
class CurrencyApi;
class ContinentApi;
class TrainApi;
class PlayerLevelApi;
class ParticleManager;
class ToastManager;
class PerformanceLogger;
class DefinitionSet;

struct CloseDebugMenuEvent {};
struct HardResetEvent {};
struct UnlockAllEvent {};

// What the debug screen works with. What is left unset each new screen takes from the locator.
struct DebugScreenServices {
  DebugApi* Debug = nullptr;
  CurrencyApi* Currencies = nullptr;
  ContinentApi* Continent = nullptr;
  TrainApi* Trains = nullptr;
  PlayerLevelApi* Level = nullptr;
  ParticleManager* Particles = nullptr;
  ToastManager* Toasts = nullptr;
  Pooling::PoolManager* Pool = nullptr;
  WorldShowSwitch* WorldShown = nullptr;
  const PerformanceLogger* Performance = nullptr;
  const DefinitionSet* Definitions = nullptr;
  const ITextsApi* Texts = nullptr;
  // The player's data folder, which a hard reset empties of its tables.
  std::filesystem::path DataFolder;
  // The game's own quit.
  std::function<void()> Quit;

  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(DebugScreenServices, (),
                      (Debug, Currencies, Continent, Trains, Level, Particles, Toasts, Pool, WorldShown, Performance,
                       Definitions, Texts))

// A pooled button with a label and an icon.
class DebugWidget : public Pooling::Poolable {
 public:
  Ref<UIIconStrokeAmountButton> btn;

  UIIconStrokeAmountButton& Btn() const { return *btn; }
};
BOOST_DESCRIBE_STRUCT(DebugWidget, (), (btn))

// A row of one currency: its amount and icon between buttons that add or take away fixed steps.
class CurrencyGroupPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "CurrencyGroupPoolable";

  std::vector<Ref<UIButton>> incrementButtons;
  std::vector<Ref<UIButton>> decrementButtons;
  Ref<DebugWidget> debugWidget;

  const std::vector<Ref<UIButton>>& IncrementButtons() const { return incrementButtons; }
  const std::vector<Ref<UIButton>>& DecrementButtons() const { return decrementButtons; }
  DebugWidget& Widget() const { return *debugWidget; }
};
BOOST_DESCRIBE_STRUCT(CurrencyGroupPoolable, (), (incrementButtons, decrementButtons, debugWidget))

class DebugView : public GameView {
 public:
  Ref<UIButton> closeBtn;
  std::vector<Ref<UIButton>> tabButtons;
  Ref<Toggle> fakeIncomeSwitch;
  Ref<SceneObject> currenciesContainer;
  Ref<SceneObject> currencyTab;
  Ref<SceneObject> trainContainer;
  Ref<SceneObject> trainsTab;
  Ref<UIButton> hardResetBtn;
  Ref<UIButton> unlockAllBtn;
  Ref<SceneObject> xpContainer;
  Ref<SceneObject> generalTab;
  Ref<Label> performanceLog;
};
BOOST_DESCRIBE_STRUCT(DebugView, (),
                      (closeBtn, tabButtons, fakeIncomeSwitch, currenciesContainer, currencyTab, trainContainer,
                       trainsTab, hardResetBtn, unlockAllBtn, xpContainer, generalTab, performanceLog))

// One tab of the screen: Show builds it, Hide gives back what it spawned.
class IDebugTabViewController {
 public:
  virtual ~IDebugTabViewController() = default;
  virtual Task<> Show() = 0;
  virtual void Hide() = 0;
};

// The step labels of a row's buttons: a currency's grow tenfold from 100, a resource's fivefold from 5; the
// decrements mirror them.
struct StepLabels {
  std::vector<std::int32_t> Increments;
  std::vector<std::int32_t> Decrements;
};
StepLabels StepsOf(CurrencyType type, std::size_t increments, std::size_t decrements);

class DebugViewController : public ViewController<DebugView> {
 public:
  static constexpr const char* ViewKey = "DebugView";

  explicit DebugViewController(const DebugScreenServices* services) : services(services) {}
  ~DebugViewController() override;

  UIButton* SelectedTabButton() const { return selectedTabButton.Get(); }
  IDebugTabViewController* Tab(std::size_t index) const;

 protected:
  std::string OnGetViewKey() const override { return ViewKey; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  void SwitchTab(UIButton& button);
  void SelectTab(UIButton& button);
  void DeselectTab(UIButton& button);

  const DebugScreenServices* services;
  std::vector<std::pair<Ref<UIButton>, std::unique_ptr<IDebugTabViewController>>> tabBinding;
  Ref<UIButton> selectedTabButton;
};

class DebugState final : public DisplayableOf<DebugViewController> {
 public:
  DebugState(ViewVortexManager& manager, DebugScreenServices services);
  ~DebugState() override;

  // Deletes the top-level tables of the folder ("*.json", but the preference store); the names deleted, in order.
  static std::vector<std::string> DeleteSaveTables(const std::filesystem::path& folder);

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;

 private:
  void OnClose(const CloseDebugMenuEvent& /*event*/) { ShowDisplayable(ScreenNames::Main); }
  void OnHardReset(const HardResetEvent& /*event*/);
  Task<> OnUnlockAll(UnlockAllEvent event);

  DebugScreenServices services;
};

}  // namespace Tavrin::Lumex
