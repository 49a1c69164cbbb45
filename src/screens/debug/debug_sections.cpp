/*
 * Runs the sections of the debug menu and the deeds behind their buttons. A show activates the
 * section's object and subscribes the buttons it has; a clear drops those subscriptions. The
 * miscellaneous section makes one button for each entry of MakeDebugActions, and the entries reach
 * the game only through DebugMenuTargets, so a caller can put other targets in place of the
 * running game's. FromLocator fills the targets with calls that look their service up at the
 * moment of use. A section's deed and a listed action run under Guarded, and the requests they
 * start are not waited for.
 */
#include "screens/debug/debug_sections.h"

#include <exception>

#include "base/report.h"
#include "client/analytics/ks_analytics_api.h"
#include "client/episode/onboarding_api.h"
#include "client/fortune_wheel/fortune_wheel_api.h"
#include "client/settings/debug_settings_api.h"
#include "client/store/cyclic_offer_api.h"
#include "client/user/user_api.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/content/game_configuration.h"
#include "framework/content/version_content_api.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/exception_text.h"
#include "platform/preferences.h"
#include "screens/debug/debug_menu.h"
#include "screens/loading/account_manager.h"
#include "screens/loading/startup_services.h"
#include "screens/rate_us/rate_us_screen_names.h"
#include "sdk/analytics/analytics_events.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/analytics/firebase.h"
#include "sdk/core/core.h"
#include "sdk/tester/tester_gui.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/dynamic_quality_settings.h"
#include "widgets/player_prefs.h"
#include "widgets/visuals/alternate_icons_helper.h"

namespace Tavrin::Lumex {

namespace {

constexpr std::string_view MiscLog = "[DebugSectionMiscView] ";

// Runs a tap's work; what it throws goes to the engine's log, as the frame loop does with every handler.
void Guarded(const std::function<void()>& action) {
  // The catch ends the exception here, so the caller goes on as after a success: a one-button
  // section still closes the menu when its deed throws.
  try {
    action();
  } catch (...) {
    ReportException("Debug menu", std::current_exception());
  }
}

// The controller is looked up at each call, and without one there is nothing to hide.
void HideMenu(FrameLoop& loop) {
  if (auto* controller = DebugMenuViewController::Instance(loop)) {
    controller->HideAll();
  }
}

template <typename T>
std::shared_ptr<T> Find() {
  return CommonLocator::Global().TryGet<T>();
}

// Starts a request whose answer nobody reads.
template <typename T>
void StartUnwatched(Task<T> task) {
  Detach(std::move(task));
}

// False for a plain type and true for Task of anything. OnService needs the answer at compile
// time, since only a Task can be handed to StartUnwatched.
template <typename T>
constexpr bool IsTask = false;
template <typename T>
constexpr bool IsTask<Task<T>> = true;

// A target that calls the method on the game's service of that type, with the target's arguments, where the game has
// the service, and does nothing where it has not. A request that the call starts is not waited for.
template <typename Service, typename Method>
auto OnService(Method method) {
  // Only the method pointer is captured, so a target may be made before its service is registered,
  // and a service replaced later is found at the next call. The call inside decltype is never run,
  // so the arguments are moved just once, in the branch that is compiled.
  return [method](auto... arguments) {
    if (const auto service = Find<Service>()) {
      if constexpr (IsTask<decltype((*service.*method)(std::move(arguments)...))>) {
        StartUnwatched((*service.*method)(std::move(arguments)...));
      } else {
        (*service.*method)(std::move(arguments)...);
      }
    }
  };
}

}  // namespace

void DebugSectionConsoleView::OnShow() {
  Object().SetActive(true);
  // Assigning over the earlier subscription drops it, so a second show without a clear does not
  // leave two handlers on the button.
  refreshed = refreshBtn->Clicked.Subscribe([this] { Rebuild(); });
  Rebuild();
}

void DebugSectionConsoleView::Rebuild() {
  consoleLabel->SetText("");
  consoleLabel->SetText("Coming soon\n");
}

void DebugSectionConsoleView::OnClear() {
  consoleLabel->SetText("");
  refreshed = {};
}

void DebugSectionButtonView::OnShow() {
  Object().SetActive(true);
  // The menu is hidden after the press, whether the deed succeeded, threw or found nothing to do.
  clicked = SectionButton().Clicked.Subscribe([this] {
    Guarded([this] { Press(); });
    HideMenu(Loop());
  });
}

// A set OpenDebugScreen wins over the navigation. With neither, the press only closes the menu.
void DebugSectionDebugView::Press() {
  if (OpenDebugScreen) {
    OpenDebugScreen();
  } else if (const auto navigation = Find<ViewVortexManager>()) {
    navigation->ShowDisplayable(ScreenNames::Debug);
  }
}

// The skip is started and not waited for, so the menu may close before the answer is there.
void DebugSectionOnboardingView::Press() {
  if (SkipOnboardingStep) {
    SkipOnboardingStep();
  } else if (const auto onboarding = Find<OnboardingApi>()) {
    StartUnwatched(onboarding->SkipOnboardingStep());
  }
}

// Builds captions and deeds in the order in which the buttons appear. The closures that need the
// targets share their ownership, so the table stays usable after the caller lets its own pointer
// go.
DebugActionTable MakeDebugActions(std::shared_ptr<const DebugMenuTargets> targets) {
  const auto log = [targets](std::string line) {
    if (targets->Log) {
      targets->Log(std::move(line));
    }
  };
  // Calling an empty std::function throws std::bad_function_call; the check turns a missing target
  // into a press that does nothing.
  const auto call = [](const auto& target, auto... arguments) {
    if (target) {
      target(arguments...);
    }
  };
  // Capturing t by copy copies the shared pointer it refers to, not the reference, so the closures
  // do not depend on this function's parameter after the return.
  const auto& t = targets;
  // The entry that throws has no target: its exception travels to Guarded around the click and
  // ends in the log.
  return {
      {"Send Test Event", [t, call] { call(t->SendTestEvent); }},
      {"Throw Exception", [] { throw std::runtime_error("Test Exception"); }},
      {"Send Server-Side Test Event", [t, call] { call(t->SendServerSideTestEvent, true); }},
      {"Throw Server-Side Exception",
       [t, call] { call(t->ThrowServerSideException, std::string("Server-Side Test Exception")); }},
      {"Get Cyclic Offers", [t, call] { call(t->LoadCyclicOffers); }},
      {"Delete Cyclic Offers", [t, call] { call(t->DeleteCyclicOffers); }},
      {"TesterGUI", [t, call] { call(t->ShowTesterGUI); }},
      {"Get General Config", [t, call] { call(t->LoadGeneralConfig); }},
      {"Get Ui Config", [t, call] { call(t->LoadUiConfig); }},
      {"Rate Us (Deeplink)", [t, call] { call(t->OpenDeepLink, std::string(ScreenNames::RateUs.Name)); }},
      {"Get Firebase AppInstanceId",
       [t, log] {
         log(std::string(MiscLog) +
             "Firebase AppInstanceId = " + (t->FirebaseAppInstanceId ? t->FirebaseAppInstanceId() : std::string()));
       }},
      {"Train Speed 1x", [t, call] { call(t->SetTrainSpeedUpMultiplier, 1.0f); }},
      {"Train Speed 30x", [t, call] { call(t->SetTrainSpeedUpMultiplier, 30.0f); }},
      {"Warehouse +100M", [t, call] { call(t->SetWarehouseCapacityBonus, std::int32_t{100000000}); }},
      {"Warehouse +0", [t, call] { call(t->SetWarehouseCapacityBonus, std::int32_t{0}); }},
      {"Get Quality Level",
       [t, log] {
         // A missing target is logged as level 0, as is a missing quality service in FromLocator,
         // so a 0 in the log may mean either of these or a real level 0.
         log(std::string(MiscLog) + "Quality Level = " + std::to_string(t->QualityLevel ? t->QualityLevel() : 0));
       }},
      {"Reset Quality Level", [t, call] { call(t->ResetQualityLevel); }},
      {"Get Next Step Id",
       [t, log] {
         // Here -1 stands for no target or no onboarding service.
         log(std::string(MiscLog) + "Get Next Step Id = " + std::to_string(t->NextStepId ? t->NextStepId() : -1));
       }},
      {"FortuneWheel Set 44 Premium Spins & 99 Free Spins",
       [t, call, log] {
         // The line is written right after the call, without waiting for a request it may start.
         // It tells that the button was pressed, not what came of it.
         call(t->FortuneWheel44And99Spins);
         log(std::string(MiscLog) + "FortuneWheel Set 44 Premium Spins & 99 Free Spins");
       }},
      {"FortuneWheel add 10 tokens",
       [t, call, log] {
         call(t->FortuneWheel10Tokens);
         log(std::string(MiscLog) + "FortuneWheel added 10 tokens");
       }},
      {"FortuneWheel Force Set Reward - iterate by one",
       [t, call, log] {
         call(t->FortuneWheelIterateReward);
         log(std::string(MiscLog) + "FortuneWheel Force Set Reward");
       }},
      {"ResetLiveOpsTutorialShow", [t, call] { call(t->SaveBool, std::string("LiveOpsTutorialScreen"), false); }},
      {"Switch to Alternate Icon", [t, call] { call(t->SwitchAlternateIcon); }},
      {"Force _control Version Variant", [t, call] { call(t->SetForcedVersionSuffix, std::string("_control")); }},
      {"Force _A Version Variant", [t, call] { call(t->SetForcedVersionSuffix, std::string("_A")); }},
      {"Force Empty Version Variant", [t, call] { call(t->SetForcedVersionSuffix, std::string()); }},
      {"Clear Forced Version Variant", [t, call] { call(t->ClearForcedVersionSuffix); }},
      {"Delete Account", [t] { Detach(DeleteAccount(t)); }},
  };
}

// Runs the steps strictly in this order, skipping those that are unset. The shared pointer is
// taken by value, so it lives in the coroutine and the targets outlast the menu and its section
// while the server answers. An exception in one step leaves out all the later ones: if the
// deletion throws, the login source is not reset and the game is not reloaded.
Task<> DeleteAccount(std::shared_ptr<const DebugMenuTargets> targets) {
  try {
    const auto step = [](const std::function<void()>& action) {
      if (action) {
        action();
      }
    };
    step(targets->HideAll);
    step(targets->HideTopDialog);
    step(targets->Logout);
    // This is the one step that is waited for, so the login source is reset and the reload begins
    // only once the answer has come.
    if (targets->DeleteUser) {
      // The server logs a deletion it refuses; the game starts again on whatever account it keeps.
      static_cast<void>(co_await targets->DeleteUser());
    }
    step(targets->ResetLoginSource);
    step(targets->Reload);
  } catch (...) {
    ReportException("Delete Account", std::current_exception());
  }
}

// No service is looked up while the targets are filled; each closure does so when it is called.
// The loop is captured by reference for HideAll and must outlive the targets.
DebugMenuTargets DebugMenuTargets::FromLocator(FrameLoop& loop) {
  DebugMenuTargets targets;
  targets.SendTestEvent = [] {
    if (const auto analytics = Find<Kestro::IAnalyticsService>()) {
      analytics->SendEvent(std::make_shared<Kestro::TestEvent>());
    }
  };
  targets.SendServerSideTestEvent = OnService<KsAnalyticsApi>(&KsAnalyticsApi::SendServerSideTestEvent);
  targets.ThrowServerSideException = OnService<KsAnalyticsApi>(&KsAnalyticsApi::ThrowServerSideException);
  targets.LoadCyclicOffers = OnService<CyclicOfferApi>(&CyclicOfferApi::Load);
  targets.DeleteCyclicOffers = OnService<CyclicOfferApi>(&CyclicOfferApi::Delete);
  targets.ShowTesterGUI = [] {
    if (const auto tester = Ombrel::Core::GetService<Ombrel::ITesterGUIService>()) {
      tester->Show();
    }
  };
  targets.LoadGeneralConfig = OnService<GeneralConfigApi>(&GeneralConfigApi::Load);
  targets.LoadUiConfig = OnService<UiConfigApi>(&UiConfigApi::Load);
  targets.OpenDeepLink = OnService<ViewVortexManager>(&ViewVortexManager::ShowDisplayableUrl);
  // Gives an empty text both when Firebase is missing and when it has no id to give.
  targets.FirebaseAppInstanceId = [] {
    const auto firebase = Ombrel::Core::GetService<Ombrel::IFirebaseService>();
    return firebase ? firebase->AppInstanceId() : std::string();
  };
  targets.SetTrainSpeedUpMultiplier = OnService<DebugSettingsApi>(&DebugSettingsApi::SetTrainSpeedUpMultiplier);
  targets.SetWarehouseCapacityBonus = OnService<DebugSettingsApi>(&DebugSettingsApi::SetWarehouseCapacityBonus);
  targets.QualityLevel = [] {
    const auto quality = Find<DynamicQualitySettings>();
    return quality ? static_cast<int>(quality->SelectedQualityLevel()) : 0;
  };
  targets.ResetQualityLevel = OnService<DynamicQualitySettings>(&DynamicQualitySettings::Reset);
  targets.NextStepId = []() -> std::int64_t {
    const auto onboarding = Find<OnboardingApi>();
    return onboarding ? onboarding->GetNextStepId() : -1;
  };
  targets.FortuneWheel44And99Spins = OnService<FortuneWheelApi>(&FortuneWheelApi::Debug44_99_spinsClaim);
  targets.FortuneWheel10Tokens = OnService<FortuneWheelApi>(&FortuneWheelApi::Debug10TokensClaim);
  targets.FortuneWheelIterateReward = OnService<FortuneWheelApi>(&FortuneWheelApi::DebugIterateReward);
  targets.SaveBool = [](std::string key, bool value) {
    if (const auto preferences = Find<Preferences>()) {
      PlayerPrefsUtils(*preferences).SaveBool(key, value, true);
    }
  };
  targets.SwitchAlternateIcon = [] { AlternateIconsHelper::SwitchAlternateIcon(); };
  targets.SetForcedVersionSuffix = OnService<ClientVersionHelper>(&ClientVersionHelper::SetForcedVersionSuffix);
  targets.ClearForcedVersionSuffix = OnService<ClientVersionHelper>(&ClientVersionHelper::ClearForcedVersionSuffix);
  targets.HideAll = [&loop] { HideMenu(loop); };
  targets.HideTopDialog = [] {
    if (const auto dialogs = Find<DialogManager>()) {
      dialogs->Hide();
    }
  };
  targets.Logout = OnService<AccountManager>(&AccountManager::Logout);
  // The return type is written out because a coroutine cannot have a deduced one. The pointer to
  // the service stays in the coroutine, which keeps the service alive until the answer. Without
  // the service a default Result is returned and DeleteAccount goes on with its next step.
  targets.DeleteUser = []() -> Task<Result> {
    const auto api = Find<UserApi>();
    if (!api) {
      co_return Result{};
    }
    co_return co_await api->DeleteUser();
  };
  targets.ResetLoginSource = [] {
    if (const auto startup = Find<StartupServices>()) {
      startup->LoginProvider.ResetSource();
    }
  };
  targets.Reload = OnService<ViewVortexManager>(&ViewVortexManager::Reload);
  targets.Log = [](std::string line) { ReportInfo(line); };
  return targets;
}

void DebugSectionMiscView::OnShow() {
  Object().SetActive(true);
  // A second show without a clear in between activates the object again but makes no second set of
  // buttons.
  if (isInitialized) {
    return;
  }
  if (!Targets) {
    Targets = std::make_shared<DebugMenuTargets>(DebugMenuTargets::FromLocator(Loop()));
  }
  // The table outlives a clear, so it is built at the first show only. Targets assigned after that
  // no longer change what the buttons do.
  if (debugActions.empty()) {
    debugActions = MakeDebugActions(Targets);
  }
  for (const auto& [label, action] : debugActions) {
    // A template without a prefab key cannot be copied by its own key, so ButtonKey names the
    // prefab instead.
    const std::string& key = debugButtonTemplate->PrefabKey();
    SceneObject& copy = Loop().Instantiate(key.empty() ? std::string(ButtonKey) : key, debugButtonsParent.Get());
    copy.SetActive(true);
    // The template is a button: its caption is the label it shows.
    if (auto* button = copy.Get<Button>()) {
      button->SetText(label);
    } else if (auto* text = copy.FindInChildren<Label>(Inactive::Include)) {
      // A copy without a Button still gets its caption, from the first label found below it,
      // inactive ones included, but no click handler.
      text->SetText(label);
    }
    if (auto* button = copy.Get<Button>()) {
      // The handler owns a copy of the action and does not close the menu, so several actions can
      // be pressed one after another.
      clicks.push_back(button->Clicked.Subscribe([run = action] { Guarded(run); }));
    }
    debugButtons.emplace_back(copy);
  }
  isInitialized = true;
}

void DebugSectionMiscView::OnClear() {
  // Makes a repeated clear, or one before the first show, do nothing.
  if (!isInitialized) {
    return;
  }
  // The handlers go before the buttons they listen to are destroyed.
  clicks.clear();
  for (const auto& button : debugButtons) {
    // The reference is null when the copy is already gone, for instance destroyed along with its
    // parent.
    if (auto* copy = button.Get()) {
      copy->Destroy();
    }
  }
  debugButtons.clear();
  isInitialized = false;
}

void DebugSectionSystemInfoView::OnShow() {
  if (sysLabel) {
    // The report is built anew at each show and set before the object is activated, so the section
    // does not appear with an empty label. Without Facts it is built from default facts.
    sysLabel->SetText(BuildSystemInfo(Facts ? Facts() : SystemFacts()).Text);
  }
  Object().SetActive(true);
}

void DebugSectionSystemInfoView::OnClear() {
  if (sysLabel) {
    sysLabel->SetText("");
  }
}

}  // namespace Tavrin::Lumex
