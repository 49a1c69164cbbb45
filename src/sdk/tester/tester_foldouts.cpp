/*
 * Builds the tester overlay's controls on top of the element factory it is given, and holds the
 * table of sections the overlay can show. The Add helpers make an element through one of the
 * factory's Get methods, append it to that factory's Content and hand it back for later changes.
 * Confirmation and on/off controls are composed from those same helpers, while toggles and sliders
 * with a preference key wrap the caller's listener so that changes are also stored. Periodic work
 * hangs on the host's frame updates and is kept by the element it serves, so it is dropped along
 * with that element.
 */
#include "sdk/tester/tester_foldouts.h"

#include <algorithm>
#include <cmath>

#include "sdk/ads/ads_tester_foldouts.h"
#include "sdk/ads/applovin_max.h"
#include "sdk/analytics/business_logic_service.h"
#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/cross_promo/tester_foldout.h"
#include "sdk/tester/sdk_foldouts.h"
#include "sdk/tester/tester_builtin_foldouts.h"
#include "sdk/tester/tester_console.h"
#include "sdk/tester/tester_fps.h"
#include "sdk/tester/tester_gui.h"
#include "sdk/tester/tester_inspector.h"
#include "sdk/tester/tester_log_foldout.h"

namespace Ombrel {

namespace {

// Adds the element to the section being built, and hands it back.
TesterElementPtr Added(IElementFactory& factory, TesterElementPtr element) {
  // The pointer is passed by copy, so the one returned still refers to the element now in the
  // section.
  factory.Add(element);
  return element;
}

// Adapts a title and a plain function to the section interface, so a section without state needs
// no class of its own. The title is copied into a string; the function is called afresh on every
// show.
class FilledSection final : public ITesterGUIFoldout {
 public:
  FilledSection(std::string_view title, FillSection fill) : title(title), fill(fill) {}

  std::string Name() const override { return title; }
  void FillContent(IElementFactory& factory) override { fill(factory); }

 private:
  std::string title;
  FillSection fill;
};

}  // namespace

// MakeClass wins when it is set, and Title and Fill are then ignored. Otherwise Fill must be set,
// because FilledSection calls it without a check.
std::unique_ptr<ITesterGUIFoldout> TesterFoldoutType::Create() const {
  if (MakeClass != nullptr) {
    return MakeClass();
  }
  return std::make_unique<FilledSection>(Title, Fill);
}

TesterElementPtr AddLabel(IElementFactory& factory, const std::string& text) {
  return Added(factory, factory.GetLabel(text));
}

TesterElementPtr AddButton(IElementFactory& factory, const std::string& text, std::function<void()> pressed) {
  return Added(factory, factory.GetButton(text, std::move(pressed)));
}

TesterElementPtr AddToggle(IElementFactory& factory, const std::string& text, bool value,
                           std::function<void(bool)> changed) {
  return Added(factory, factory.GetToggle(text, value, std::move(changed)));
}

TesterElementPtr PrefsToggle(IElementFactory& factory, const std::string& name, bool defaultValue) {
  // The name serves as both caption and preference key, so changing the caption also changes where
  // the value is stored. The null listener is fine here: this overload tests it before calling.
  return Added(factory, factory.GetToggle(name, name, nullptr, defaultValue));
}

TesterElementPtr AddSlider(IElementFactory& factory, const std::string& text, float minimum, float maximum, float value,
                           std::function<void(float)> changed) {
  return Added(factory, factory.GetSlider(text, minimum, maximum, value, std::move(changed)));
}

TesterElementPtr AddSubFoldout(IElementFactory& factory, const std::string& name) {
  return Added(factory, factory.GetSubFoldout(name));
}

TesterElementPtr AddCopiableValue(IElementFactory& factory, const std::string& label,
                                  const std::optional<std::string>& value) {
  return Added(factory, factory.GetCopiableValue(label, value));
}

// The bar is not an element itself: its visual element goes into the factory, and the bar is
// returned so that the caller can move it later.
std::shared_ptr<IProgressBar> AddProgressBar(IElementFactory& factory, const std::string& name) {
  auto bar = factory.GetProgressBar(name);
  factory.Add(bar->GetVisualElement());
  return bar;
}

TesterElementPtr AddTextField(IElementFactory& factory, const std::string& text, const std::string& value,
                              std::function<void(const std::string&, const std::string&)> changed) {
  return Added(factory, factory.GetTextField(text, value, std::move(changed)));
}

TesterElementPtr AddDropdownField(IElementFactory& factory, const std::string& text,
                                  std::function<void(const std::string&)> changed, std::vector<std::string> choices) {
  return Added(factory, factory.GetDropdownField(text, std::move(changed), std::move(choices)));
}

TesterElementPtr AddConfirmation(IElementFactory& factory, const std::string& name, std::function<void()> confirmed) {
  return Added(factory, factory.GetConfirmation(name, std::move(confirmed)));
}

std::shared_ptr<IBoolStatusDisplay> AddBoolStatus(IElementFactory& factory, const std::string& name, bool value) {
  auto status = factory.GetBoolStatus(name, value);
  factory.Add(status->GetVisualElement());
  return status;
}

TesterElementPtr AddValueLabel(IElementFactory& factory, const std::string& label,
                               const std::optional<std::string>& value, bool copyable) {
  return Added(factory, factory.GetValueLabel(label, value, copyable));
}

TesterElementPtr AddRoundedBox(IElementFactory& factory) {
  return Added(factory, factory.GetRoundedBox());
}

TesterElementPtr AddOnOffToggle(IElementFactory& factory, const std::string& name, bool value, std::function<void()> on,
                                std::function<void()> off) {
  return Added(factory, factory.GetOnOffToggle(name, value, std::move(on), std::move(off)));
}

std::shared_ptr<ILogFoldout> AddLogFoldout(IElementFactory& factory, const std::string& name) {
  auto log = factory.GetLogFoldout(name);
  factory.Add(log->GetVisualElement());
  return log;
}

// What the caller adds to the returned factory goes into the row; what it adds to the original
// factory follows after the row.
std::shared_ptr<IElementFactory> AddRow(IElementFactory& factory, const std::string& name) {
  auto row = factory.GetRow(name);
  factory.Add(row->Content());
  return row;
}

std::shared_ptr<IElementFactory> AddSubFactory(IElementFactory& factory, const std::string& name) {
  auto inside = factory.GetSubFactory(name);
  factory.Add(inside->Content());
  return inside;
}

// Walks from this factory up through its parents and stops at the first closed one. A Content that
// is not a foldout counts as closed, so one such factory on the way makes the result false.
bool IElementFactory::IsBranchExpanded() const {
  for (const IElementFactory* factory = this; factory != nullptr; factory = factory->Parent()) {
    if (!factory->IsExpanded()) {
      return false;
    }
  }
  return true;
}

// Without the tester service the toggle still works, but starts from `value` and stores nothing.
TesterElementPtr IElementFactory::GetToggle(const std::string& text, const std::string& prefKey,
                                            std::function<void(bool)> changed, bool value) {
  const auto service = FindTesterGUIService();
  if (!service) {
    return GetToggle(text, value, std::move(changed));
  }
  auto stored = std::make_shared<BoolParam>(service->Preferences(), prefKey, value);
  // The listener shares ownership of the parameter, which would otherwise end with this call.
  // Since `changed` runs before the store, a callback that reads the preference still finds the
  // previous value.
  return GetToggle(text, stored->Value(), [stored, changed = std::move(changed)](bool on) {
    if (changed) {
      changed(on);
    }
    stored->SetValue(on);
  });
}

TesterElementPtr IElementFactory::GetSlider(const std::string& text, const std::string& prefKey, float value,
                                            std::function<void(float)> changed) {
  const auto service = FindTesterGUIService();
  if (!service) {
    return GetSlider(text, 0, 1, value, std::move(changed));
  }
  auto stored = std::make_shared<FloatParam>(service->Preferences(), prefKey, value);
  // Storing comes before telling here, the reverse of the toggle, so a callback that reads the
  // preference finds the new value.
  return GetSlider(text, 0, 1, stored->HasValue() ? stored->Value() : value,
                   [stored, changed = std::move(changed)](float now) {
                     stored->SetValue(now);
                     if (changed) {
                       changed(now);
                     }
                   });
}

// The foldout is returned without being added anywhere; AddConfirmation does that. An empty action
// leaves "Confirm" with nothing to do.
TesterElementPtr IElementFactory::GetConfirmation(const std::string& name, std::function<void()> confirmed) {
  auto foldout = GetSubFoldout(name);
  auto inside = GetFactory(foldout);
  // The buttons hold the foldout weakly: it owns them.
  std::weak_ptr<TesterElement> weak = foldout;
  AddButton(*inside, "Cancel", [weak] {
    if (const auto shown = weak.lock()) {
      shown->SetExpanded(false);
    }
  });
  AddButton(*inside, "Confirm", [confirmed = std::move(confirmed)] {
    if (confirmed) {
      confirmed();
    }
  });
  return foldout;
}

TesterElementPtr IElementFactory::GetOnOffToggle(const std::string& name, bool value, std::function<void()> on,
                                                 std::function<void()> off) {
  constexpr float Dimmed = 0.4F;
  auto row = GetRow(name);
  auto caption = row->Content();
  // The buttons live in the row; they reach each other and the row weakly.
  auto buttons = std::make_shared<std::pair<std::weak_ptr<TesterElement>, std::weak_ptr<TesterElement>>>();
  std::weak_ptr<TesterElement> weakRow = caption;
  // Both buttons need this function before either exists, so it reads them through the shared
  // pair, which is filled in further down. With name "Ads" and state true, "On" gets opacity 1,
  // "Off" gets 0.4 and the row reads "Ads : True".
  const auto show = [buttons, weakRow, name](bool state) {
    const auto onButton = buttons->first.lock();
    const auto offButton = buttons->second.lock();
    if (onButton) {
      onButton->SetOpacity(state ? 1 : Dimmed);
    }
    if (offButton) {
      offButton->SetOpacity(state ? Dimmed : 1);
    }
    if (const auto shownRow = weakRow.lock()) {
      shownRow->SetText(name + " : " + (state ? "True" : "False"));
    }
  };
  // The action runs on every press, even when the row already shows that state, and the look
  // changes only after it returns.
  auto onButton = AddButton(*row, "On", [show, on = std::move(on)] {
    if (on) {
      on();
    }
    show(true);
  });
  auto offButton = AddButton(*row, "Off", [show, off = std::move(off)] {
    if (off) {
      off();
    }
    show(false);
  });
  buttons->first = onButton;
  buttons->second = offButton;
  // Must follow the two assignments above: with the pair still empty, the caption would be set but
  // neither button dimmed.
  show(value);
  return caption;
}

std::shared_ptr<ILogFoldout> IElementFactory::GetLogFoldout(const std::string& name) {
  return std::make_shared<LogFoldout>(*this, name, false);
}

// Does nothing without a frame host or with an empty action. An interval of zero or less runs the
// action on each frame while the overlay is visible.
void ExecuteEvery(IElementFactory& factory, std::function<void()> action, int intervalMs, bool onlyWhenExpanded) {
  const auto host = Core::GetService<FrameHostService>();
  if (!host || !action) {
    return;
  }
  // Time gathered since the last run, together with the subscription that feeds it, so that both
  // go when the element drops this object.
  struct Every {
    double waited = 0;
    Tavrin::Subscription frames;
  };
  auto every = std::make_shared<Every>();
  const double interval = std::max(0, intervalMs) / 1000.0;
  // A factory that is shared is followed weakly; one that is not outlives what it made.
  const std::weak_ptr<IElementFactory> shared = factory.weak_from_this();
  // Set only for a factory that no shared pointer owns. For a shared one it stays null, so once
  // that factory is gone the lookup below yields null and the action is skipped.
  IElementFactory* held = shared.expired() ? &factory : nullptr;
  every->frames = host->Update.Subscribe(
      [raw = every.get(), shared, held, action = std::move(action), interval, onlyWhenExpanded, loop = &host->Loop()] {
        // Looked up on each frame, so calls pause while the service is absent or hidden; no time
        // is gathered meanwhile.
        const auto service = FindTesterGUIService();
        if (!service || !service->IsVisible()) {
          return;
        }
        raw->waited += loop->Time().UnscaledDeltaTime;
        if (raw->waited < interval) {
          return;
        }
        // The excess is dropped, not carried over: at 250 ms with 100 ms frames, the action runs
        // on every third frame, about 300 ms apart. The reset also comes before the check for an
        // open branch, so a skipped run waits a whole interval again.
        raw->waited = 0;
        const auto locked = shared.lock();
        const IElementFactory* factory = locked ? locked.get() : held;
        if (factory == nullptr || (onlyWhenExpanded && !factory->IsBranchExpanded())) {
          return;
        }
        action();
      });
  // The element owns the object, and the callback holds it only by raw pointer. A shared pointer
  // in the callback would keep the subscription alive from within itself.
  factory.Content()->Kept.push_back(every);
}

void IProgressBar::SetText(std::string caption) {
  text = std::move(caption);
  Redraw();
}

void IProgressBar::SetRightToLeft(bool value) {
  rightToLeft = value;
  Redraw();
}

void IProgressBar::SetIsWarning(bool value) {
  warning = value;
  Redraw();
}

// In the default rounding mode 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
int IProgressBar::Percent() const {
  return static_cast<int>(std::nearbyint(normalizedValue * 100));
}

// SetPercent also passes through here, so SetPercent(150) arrives as 1.5 and is kept as 1.
// FillPercent relies on this range to stay within 0 to 100.
void IProgressBar::SetNormalizedValue(float value) {
  normalizedValue = std::clamp(value, 0.0F, 1.0F);
  Redraw();
}

void IProgressBar::SetIsActive(bool value) {
  active = value;
  Redraw();
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Entries passing false, such as CustomParameters, stay hidden unless the configuration
// names them. A class listed through DeclareFoldout needs a default constructor.
const std::vector<TesterFoldoutType>& TesterFoldoutTypes() {
  // Add a section here, keeping the order of class names.
  static const std::vector<TesterFoldoutType> types = {
      DeclareFoldout<AdvertisementsFoldout>("AdvertisementsFoldout"),
      DeclareSection("ApplicationMetadataFoldout", "Application Metadata", FillApplicationMetadata),
      DeclareSection("ApplovinMaxFoldout", "Applovin MAX", FillApplovinMax),
      DeclareSection("BasicAppInfoFoldout", "Basic App Info", FillBasicAppInfo),
      DeclareFoldout<BasicInspectorFoldout>("BasicInspectorFoldout", false),
      DeclareSection("BusinessLogicFoldout", "Business Logic", FillBusinessLogic),
      DeclareSection("CleanupFoldout", "Cleanup", FillCleanup),
      DeclareFoldout<ConsoleFoldout>("ConsoleFoldout"),
      DeclareFoldout<ConsoleLogReplayFoldout>("ConsoleLogReplayFoldout"),
      DeclareFoldout<CrossPromo::CrossPromoTesterGUIFoldout>("CrossPromoTesterGUIFoldout"),
      DeclareFoldout<CustomParameters>("CustomParameters", false),
      DeclareSection("FirebaseCrashlyticsFoldout", "FirebaseCrashlytics", FillFirebaseCrashlytics),
      DeclareSection("FirebaseFoldout", "Firebase", FillFirebase),
      DeclareSection("FirebaseRemoteConfigFoldout", "FirebaseRemoteConfig", FillFirebaseRemoteConfig),
      DeclareSection("FirebaseSDKFoldout", "FirebaseSDK", FillFirebaseSdk),
      DeclareFoldout<FpsCounterFoldout>("FpsCounterFoldout"),
      DeclareSection("MarvikAdsTesterGUI", "Advertisements Marvik", FillMarvikAds),
      DeclareSection("ModuleInfoFoldout", "Core Module Versions", FillModuleInfo),
      DeclareSection("RateMeFoldout", "Rate Me", FillRateMe),
      DeclareSection("TimeFoldout", "Time", FillTime),
      DeclareSection("UserJourneyFoldout", "User Journey", FillUserJourney),
  };
  return types;
}

}  // namespace Ombrel
