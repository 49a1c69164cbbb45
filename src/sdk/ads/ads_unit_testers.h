// The tester section of the ad units: one foldout per unit of the ads service, with buttons that drive its controller,
// a log of the controller's events and of the calls made, and, for the fullscreen units, a live status of the
// controller and of each of its providers, whose own buttons prepare and show them directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/async/event.h"
#include "base/strings.h"
#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/advertisements_service.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

// "(t=12.50s)": the seconds since the program started.
std::string AdTesterTimeText();
// Runs the handler at every change of the foldout's open state, after the handlers it had.
void FollowExpanded(const TesterElementPtr& foldout, std::function<void(bool)> handler);

// A unit's log: a sub-foldout titled with the number of lines logged, whose "Clear" button removes the lines. Lines
// are logged only while the unit's foldout is open; each one brightens the log, which then fades back.
class AdUnitControllerLogFoldout final : public std::enable_shared_from_this<AdUnitControllerLogFoldout> {
 public:
  static constexpr std::string_view HeaderFormat = "Logs ({0})";
  static constexpr float MinimumLogOpacity = 0.7F;
  // Per second.
  static constexpr float LogFadeSpeed = 0.6F;
  static constexpr std::string_view LeftArrow = "\u2190 ";
  static constexpr std::string_view RightArrow = "\u2192 ";

  // Made through the factory; not added to it.
  static std::shared_ptr<AdUnitControllerLogFoldout> Create(IElementFactory& factory);

  TesterElementPtr Element() const { return root; }
  // Logs while the foldout is open, from now on.
  void AttachTo(const TesterElementPtr& foldout);
  bool Updating() const { return update; }

  void LogIncoming(const std::string& text) { Log(std::string(LeftArrow) + text); }
  void LogSent(const std::string& text) { Log(std::string(RightArrow) + text); }
  void Log(const std::string& text);
  // Removes the lines; the count goes on.
  void Clear();

  std::int32_t LogCount() const { return logCount; }
  float Opacity() const { return opacity; }
  // One frame of the fade.
  void Fade(double seconds);

  // The unit controller's events, logged as they come.
  template <AdResultKind T>
  void Listen(IAdUnitController<T>& controller);

 private:
  AdUnitControllerLogFoldout() = default;
  void StartFade();

  std::shared_ptr<IElementFactory> factory;
  TesterElementPtr root;
  std::vector<TesterElementPtr> rows;
  std::int32_t logCount = 0;
  float opacity = MinimumLogOpacity;
  bool update = true;
  Tavrin::Subscription fading;
  std::vector<Tavrin::Subscription> events;
};

// The live status of a unit's controller and of its providers, refreshed every `statusRefreshTime` while open.
template <AdResultKind T>
class AdUnitControllerStatus final : public std::enable_shared_from_this<AdUnitControllerStatus<T>> {
 public:
  static constexpr std::int32_t StatusRefreshTimeMs = 100;
  static constexpr float LabelOpacity = 0.7F;
  // Where the foldout can only dim, the active provider's label is shown at full strength.
  static constexpr float SelectedProviderOpacity = 1.0F;
  static constexpr std::string_view Placement = "testergui";

  AdUnitControllerStatus(IElementFactory& parent, std::shared_ptr<IAdUnitController<T>> controller);

  TesterElementPtr Element() const { return content->Content(); }
  void AttachTo(const TesterElementPtr& foldout);
  // Writes the providers' lines while the panel is open, and the controller's while the unit's foldout is open too.
  void Refresh();

  // "Rewarded" for IRewardedAdResult.
  static std::string AdUnitName();

 private:
  std::string ShortName(const std::string& className) const;

  std::shared_ptr<IElementFactory> content;
  std::string adUnitName;
  std::weak_ptr<IAdUnitController<T>> controller;
  std::map<std::string, TesterElementPtr> providerStatusLabels;
  std::vector<std::pair<std::weak_ptr<IAdUnitProvider<T>>, TesterElementPtr>> providerLines;
  TesterElementPtr controllerLine;
  bool update = true;
};

// One unit's foldout in the section.
template <AdResultKind T>
class TesterGUIAdUnitTester final : public std::enable_shared_from_this<TesterGUIAdUnitTester<T>> {
 public:
  static constexpr std::string_view ClassName = "TesterGUIAdUnitTester`1";
  static constexpr std::string_view Placement = "default";

  // `factory` is the section's, used until the element is made; none logs the error when the element is asked for.
  TesterGUIAdUnitTester(IElementFactory* factory, std::string nameString);

  // Built at the first call.
  TesterElementPtr GetVisualElement();

 private:
  std::string Prefix() const { return "[" + std::string(ClassName) + ":" + std::string(T::ShortName); }
  void Build();

  std::string nameString;
  IElementFactory* factory = nullptr;
  std::shared_ptr<IElementFactory> foldout;
  std::shared_ptr<IAdUnitController<T>> controller;
  std::shared_ptr<AdUnitControllerLogFoldout> logPanel;
  std::shared_ptr<AdUnitControllerStatus<T>> statusPanel;
};

template <AdResultKind T>
void AdUnitControllerLogFoldout::Listen(IAdUnitController<T>& controller) {
  const std::weak_ptr<AdUnitControllerLogFoldout> weak = weak_from_this();
  const auto incoming = [weak](std::string text) {
    return [weak, text] {
      if (const auto log = weak.lock()) {
        log->LogIncoming(text);
      }
    };
  };
  events.push_back(controller.Ready.Subscribe(incoming("Ready event")));
  events.push_back(controller.Showing.Subscribe(incoming("Showing event")));
  events.push_back(controller.Clicked.Subscribe(incoming("Clicked event")));
  events.push_back(controller.WillShow.Subscribe(incoming("WillShow event")));
  events.push_back(controller.ShowFailed.Subscribe(incoming("ShowFailed event")));
  events.push_back(controller.PrepareFailed.Subscribe(incoming("PrepareFailed event")));
  events.push_back(controller.Finished.Subscribe([weak](const std::shared_ptr<T>& result) {
    const auto log = weak.lock();
    if (!log || !result) {
      return;
    }
    const auto text = [](bool value) { return value ? "True" : "False"; };
    if constexpr (std::derived_from<T, IRewardedAdResult>) {
      log->LogIncoming(fmt::format("Finished Success:{0} Rewarded:{1} Clicked:{2} \n{3}", text(result->WasSuccess),
                                   text(result->WasRewarded), text(result->WasClicked), result->ProviderType.Name));
    } else {
      log->LogIncoming(fmt::format("Finished Success:{0} Clicked:{1}  \n{2}", text(result->WasSuccess),
                                   text(result->WasClicked), result->ProviderType.Name));
    }
  }));
}

template <AdResultKind T>
AdUnitControllerStatus<T>::AdUnitControllerStatus(IElementFactory& parent,
                                                  std::shared_ptr<IAdUnitController<T>> unitController)
    : content(parent.GetSubFactory("Controller Status " + AdUnitName())),
      adUnitName(AdUnitName()),
      controller(unitController) {
  if (unitController) {
    for (const auto& provider : unitController->Providers()) {
      const std::string name = provider->ClassName();
      auto label = AddLabel(*content, ShortName(name));
      label->SetOpacity(LabelOpacity);
      providerStatusLabels[name] = label;
      const std::weak_ptr<IAdUnitProvider<T>> weak = provider;
      AddButton(*content, "Prepare", [weak] {
        if (const auto held = weak.lock()) {
          held->Prepare(std::string(Placement));
        }
      });
      AddButton(*content, "Show", [weak] {
        if (const auto held = weak.lock()) {
          held->Show(std::string(Placement));
        }
      });
      providerLines.emplace_back(weak, AddLabel(*content, ""));
    }
  }
  AddLabel(*content, "Controller status:");
  controllerLine = AddLabel(*content, "");
}

template <AdResultKind T>
std::string AdUnitControllerStatus<T>::AdUnitName() {
  std::string name = Tavrin::ReplaceAll(Tavrin::ReplaceAll(T::ShortName, "Result", ""), "Ad", "");
  if (name.starts_with('I')) {
    name.erase(0, 1);
  }
  return name;
}

template <AdResultKind T>
std::string AdUnitControllerStatus<T>::ShortName(const std::string& className) const {
  const std::string name = Tavrin::ReplaceAll(className, "Provider", "");
  return adUnitName.empty() ? name : Tavrin::ReplaceAll(name, adUnitName, "");
}

template <AdResultKind T>
void AdUnitControllerStatus<T>::AttachTo(const TesterElementPtr& foldout) {
  update = foldout->IsExpanded();
  FollowExpanded(foldout, [weak = this->weak_from_this()](bool expanded) {
    if (const auto status = weak.lock()) {
      status->update = expanded;
    }
  });
  update = true;
}

template <AdResultKind T>
void AdUnitControllerStatus<T>::Refresh() {
  if (!content->IsExpanded()) {
    return;
  }
  for (const auto& [weak, line] : providerLines) {
    if (const auto provider = weak.lock()) {
      line->SetText(fmt::format("   Status: [{0}]\n   [Ready:{1}]", AdStateName(provider->State()),
                                provider->IsReady() ? "True" : "False"));
    }
  }
  const auto unit = controller.lock();
  if (!update || !unit) {
    return;
  }
  for (const auto& [name, label] : providerStatusLabels) {
    label->SetOpacity(LabelOpacity);
  }
  if (const auto current = unit->CurrentProvider()) {
    controllerLine->SetText(
        "Active provider: [" + ShortName(current->ClassName()) + "]" +
        fmt::format("\n[Ready:{0}] [State:{1}]", unit->IsReady() ? "True" : "False", AdStateName(unit->State())));
    if (const auto found = providerStatusLabels.find(current->ClassName()); found != providerStatusLabels.end()) {
      found->second->SetOpacity(SelectedProviderOpacity);
    }
  } else {
    controllerLine->SetText(fmt::format("No active provider: [Null] [State:{0}]", AdStateName(unit->State())));
  }
}

template <AdResultKind T>
TesterGUIAdUnitTester<T>::TesterGUIAdUnitTester(IElementFactory* factory, std::string nameString)
    : nameString(std::move(nameString)), factory(factory) {
  if (auto* service = AdvertisementsExtensions::Service()) {
    controller = service->template GetAdUnitController<T>();
  }
  if (!controller) {
    Log::Error(Prefix() + "] Controller was not returned");
  }
}

template <AdResultKind T>
TesterElementPtr TesterGUIAdUnitTester<T>::GetVisualElement() {
  if (!foldout) {
    Build();
  }
  return foldout ? foldout->Content() : nullptr;
}

template <AdResultKind T>
void TesterGUIAdUnitTester<T>::Build() {
  if (!factory) {
    Log::Error("no source IElementFactory");
    return;
  }
  foldout = std::exchange(factory, nullptr)->GetSubFactory(nameString);
  logPanel = AdUnitControllerLogFoldout::Create(*foldout);
  logPanel->Element()->SetExpanded(true);
  logPanel->AttachTo(foldout->Content());
  if (controller) {
    logPanel->Listen<T>(*controller);
  }

  bool autoPrepare = false;
  auto* service = AdvertisementsExtensions::Service();
  const auto node = service ? service->ConfigurationNode() : nullptr;
  if (!node) {
    Log::Error(Prefix() + "] Config node was not returned");
  } else {
    const auto unit =
        std::ranges::find(node->adUnitConfigs, T::ShortName, &AdvertisementsAdUnitConfiguration::adUnitResultType);
    if (unit == node->adUnitConfigs.end()) {
      Log::Error(Prefix() + "] Ad unit config was not returned");
    } else {
      autoPrepare = unit->autoPrepare;
    }
  }

  const std::weak_ptr<AdUnitControllerLogFoldout> log = logPanel;
  const std::weak_ptr<IAdUnitController<T>> unit = controller;
  const std::string name = nameString;
  const std::string quoted = "\"" + std::string(Placement) + "\"";
  AddButton(*foldout, "Show()", [log, unit, name, quoted] {
    if (const auto panel = log.lock()) {
      panel->LogSent("Called: Show(OnShowResult," + quoted + ");");
    }
    const auto held = unit.lock();
    if (!held) {
      return;
    }
    held->Show(
        [log, name](std::shared_ptr<T> result) {
          const auto panel = log.lock();
          if (!panel || !result) {
            return;
          }
          if constexpr (std::derived_from<T, IRewardedAdResult>) {
            panel->LogIncoming(fmt::format("ShowResult Callback: {0} WasRewarded:{1} Result: {2} {3}", name,
                                           result->WasRewarded ? "True" : "False", result->ToString(),
                                           AdTesterTimeText()));
          } else {
            panel->LogIncoming(fmt::format("ShowResult Callback for {0} Result: {1} {2}", name, result->ToString(),
                                           AdTesterTimeText()));
          }
        },
        std::string(Placement));
  });
  auto prepare = AddButton(*foldout, "Prepare()", [log, unit, name, quoted] {
    if (const auto panel = log.lock()) {
      panel->LogSent("Called: .Prepare(OnPrepare," + quoted + ");");
    }
    if (const auto held = unit.lock()) {
      held->Prepare(
          [log, name](bool ready) {
            if (const auto panel = log.lock()) {
              panel->LogIncoming(fmt::format("PrepareResult Callback for {0} Ready : {1} {2}", name,
                                             ready ? "True" : "False", AdTesterTimeText()));
            }
          },
          std::string(Placement));
    }
  });
  if (autoPrepare) {
    prepare->SetOpacity(0.8F);
  }
  AddLabel(*foldout, std::string("Auto prepare: ") + (autoPrepare ? "Enabled" : "Disabled"));
  const bool banner = nameString == IBannerAdResult::AdUnitName;
  if (banner) {
    const std::weak_ptr<IBannerController> bannerController = std::dynamic_pointer_cast<IBannerController>(controller);
    AddLabel(*foldout, "Hide:");
    AddButton(*foldout, "Hide()", [log, bannerController] {
      if (const auto panel = log.lock()) {
        panel->LogSent("Called: Hide();");
      }
      if (const auto held = bannerController.lock()) {
        held->Hide();
      }
    });
    AddButton(*foldout, "Destroy()", [log, bannerController] {
      if (const auto panel = log.lock()) {
        panel->LogSent("Called: Destroy()");
      }
      if (const auto held = bannerController.lock()) {
        held->Destroy();
      }
    });
  }
  foldout->Add(logPanel->Element());
  if (!banner) {
    statusPanel = std::make_shared<AdUnitControllerStatus<T>>(*foldout, controller);
    foldout->Add(statusPanel->Element());
    statusPanel->AttachTo(foldout->Content());
    const std::weak_ptr<AdUnitControllerStatus<T>> status = statusPanel;
    ExecuteEvery(
        *foldout,
        [status] {
          if (const auto held = status.lock()) {
            held->Refresh();
          }
        },
        AdUnitControllerStatus<T>::StatusRefreshTimeMs);
  }
}

}  // namespace Ombrel
