/*
 * Answers what the game shows by looking its managers up in the common locator on each call, so
 * nothing is cached between calls and a manager that is not registered yet counts as absent.
 * Screens and windows come from the navigation manager, tutorial steps from the onboarding
 * manager, and dialogs from a search of the frame loop that the dialog manager then filters. Names
 * are worked out the same way for the survey and for the idle check, so a name that the survey
 * reports can be given back to ask whether that view is at rest.
 */
#include "game_navigation.h"

#include <algorithm>
#include <cmath>

#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/onboarding/onboarding_manager.h"

namespace Tavrin {
namespace {

using Lumex::ADialog;
using Lumex::DialogManager;
using Lumex::WaitingDialog;

// Null until the manager is registered, so callers test the result before they use it.
std::shared_ptr<ViewVortexManager> Navigation() {
  return CommonLocator::Global().TryGet<ViewVortexManager>();
}

// The definition's name wins over the instance's; a binding with neither gives an empty name.
std::string NameOf(const DisplayableInstanceBinding& binding) {
  if (binding.Definition) {
    return binding.Definition->Name;
  }
  return binding.Instance ? binding.Instance->Name() : std::string();
}

// A binding without an instance is not idle, so a view that is still to be created does not pass
// for one at rest.
bool IsIdle(const DisplayableInstanceBinding& binding) {
  return binding.Instance && binding.Instance->State() == DisplayableState::Idle;
}

}  // namespace

DriveScreen GameNavigation::Shown() const {
  DriveScreen shown;
  if (const auto navigation = Navigation()) {
    if (const auto& screen = navigation->Screens().CurrentlyDisplayedScreen()) {
      shown.Screen = NameOf(screen->Binding);
    }
    for (const auto& window : navigation->Windows().CurrentlyDisplayedWindows()) {
      shown.Windows.push_back(NameOf(window->Binding));
    }
  }
  if (const auto onboarding = CommonLocator::Global().TryGet<Lumex::OnboardingManager>()) {
    const Lumex::OnboardingSurvey survey = onboarding->Survey();
    // The tutorial is filled in whenever the onboarding manager exists, but "pointer" is there
    // only while one is shown. Its coordinates are rounded to whole numbers, so 12.5 is reported
    // as 13.
    JsonObject tutorial{{"step", survey.NextStepId}};
    if (survey.ShownPointer) {
      tutorial["pointer"] = JsonObject{{"target", survey.ShownPointer->Target},
                                       {"x", std::lround(survey.ShownPointer->Position.x)},
                                       {"y", std::lround(survey.ShownPointer->Position.y)}};
    }
    shown.Tutorial = std::move(tutorial);
  }
  const auto dialogs = CommonLocator::Global().TryGet<DialogManager>();
  for (const ADialog* dialog : loop.FindAll<ADialog>()) {
    // Without a dialog manager every dialog found in the loop is listed; with one, only those it
    // holds open.
    if (!dialogs || dialogs->HasOpenThisDialog(*dialog)) {
      // A dialog whose prefab names no object is known by the prefab's key.
      const std::string& name = dialog->Object().Name();
      shown.Dialogs.push_back(name.empty() ? dialog->AssignedKey() : name);
    }
  }
  return shown;
}

// The name may be that of the screen or of an open window. The manager itself must be idle too,
// since a view can be at rest while the navigation is still in another state.
bool GameNavigation::IsIdleOn(const std::string& name) const {
  const auto navigation = Navigation();
  if (!navigation || navigation->State() != ViewVortexState::Idle || IsWaiting()) {
    return false;
  }
  if (const auto& screen = navigation->Screens().CurrentlyDisplayedScreen();
      screen && NameOf(screen->Binding) == name && IsIdle(screen->Binding)) {
    return true;
  }
  const auto& windows = navigation->Windows().CurrentlyDisplayedWindows();
  return std::any_of(windows.begin(), windows.end(), [&name](const std::shared_ptr<WindowData>& window) {
    return NameOf(window->Binding) == name && IsIdle(window->Binding);
  });
}

bool GameNavigation::IsWaiting() const {
  const auto dialogs = CommonLocator::Global().TryGet<DialogManager>();
  // Unlike the survey, no manager here means that no dialog counts as open.
  if (!dialogs) {
    return false;
  }
  const auto waiting = loop.FindAll<WaitingDialog>();
  return std::any_of(waiting.begin(), waiting.end(),
                     [&dialogs](const WaitingDialog* dialog) { return dialogs->HasOpenThisDialog(*dialog); });
}

std::string GameNavigation::OpenLink(const std::string& url) {
  const auto navigation = Navigation();
  if (!navigation) {
    return "The game has no navigation yet to open a link with";
  }
  // The empty text returned after this call means only that the link was handed over; whether the
  // view has opened is for IsIdleOn to tell.
  navigation->ShowDisplayableUrl(url);
  return {};
}

}  // namespace Tavrin
