// The first screen after the scene root, and the one the game returns to when it reloads. Behind the loading overlay
// it signs the player in (with the platform's account, or as a guest), sends the device's data, loads the user,
// checks and loads the game definitions, downloads the core assets, loads the client APIs, applies the forced-update
// rule and hands over to the map-loading screen. A run that ends early, because the user or the definitions could not
// be loaded, stays on this screen and says why, with a button that starts the loading again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "engine/scene/behaviour_types.h"
#include "framework/navigation/displayable.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/loading/account_manager.h"
#include "screens/loading/loading_overlay.h"
#include "screens/loading/loading_screen_names.h"
#include "screens/loading/startup_services.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/dialogs/toast_manager.h"

namespace Tavrin::Lumex {

class LoadingView : public GameView {};
BOOST_DESCRIBE_STRUCT(LoadingView, (), ())

class LoadingViewController : public ViewController<LoadingView> {
 protected:
  std::string OnGetViewKey() const override { return "LoadingView"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// How a run of the loading ended.
enum class LoadingOutcome {
  Running,
  Complete,
  UserLoadFailed,
  ContentUnsupported,
  ContentLoadFailed,
  ForcedUpdate,
  // An answer that the loading read could not be used.
  AnswerUnreadable
};

class LoadingState : public Displayable {
 public:
  static constexpr std::string_view State = ScreenNames::Loading;

  explicit LoadingState(ViewVortexManager& manager);

  LoadingOutcome Outcome() const { return outcome; }

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnPostTransitionIn() override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> Run(TransitionInfoPtr info);
  void Reset(const TransitionInfo& info);
  Task<> HandlePlatformLogin(bool firstTry);
  std::string CreateGuestAccount();
  bool HasStoredAccountInfo() const;
  // Makes the copies that the pool's settings ask for, the welcome gift's view, the map's pins and a reward's cards,
  // one at the end of each frame from the one in which the map-loading screen builds the map: every frame before has an
  // answer to wait for or a step of the loading to take, which a copy held up, while the pause before the map shows
  // counts from the build's frame and has room for them. A pin that the build asks for before its turn is made there.
  void PreloadPooledCopies();
  Task<> WaitForD2DServiceInitializationAsync();
  Task<bool> GetContent();
  std::string GetRemoteVersionSuffix() const;
  // False when the loading must not go on.
  Task<bool> CheckForceUpdate();
  void SendPerformanceEvent(std::string_view step);
  // Says why the loading stopped, and offers to start it again.
  // `values` fill the text's places, such as the name of a damaged file.
  void ShowStopped(std::string messageKey, std::vector<std::string> values = {});

  Logger logger = LogManager::GetLogger("LoadingState");
  std::shared_ptr<StartupServices> services;
  std::shared_ptr<DialogManager> dialogs;
  std::shared_ptr<ToastManager> toasts;
  std::shared_ptr<Kestro::IAnalyticsService> analytics;
  std::shared_ptr<AccountManager> accountManager;
  Ref<LoadingOverlay> loadingOverlay;
  UnreadableAnswerWatch unreadable;
  Subscription mapBuilt;
  LoadingOutcome outcome = LoadingOutcome::Running;
};

// The text keys of the loading's own refusals.
namespace LoadingTexts {
inline constexpr std::string_view StoppedHeader = "UI/Loading/Stopped/Header";
inline constexpr std::string_view UserLoadFailed = "UI/Loading/Stopped/UserLoadFailed";
inline constexpr std::string_view DiskFull = "UI/Loading/Stopped/DiskFull";
inline constexpr std::string_view DamagedSave = "UI/Loading/Stopped/DamagedSave";
inline constexpr std::string_view ContentUnsupported = "UI/Loading/Stopped/ContentUnsupported";
inline constexpr std::string_view ContentLoadFailed = "UI/Loading/Stopped/ContentLoadFailed";
inline constexpr std::string_view Retry = "UI/Loading/Stopped/Retry";
inline constexpr std::string_view ForceUpdateLabel = "UI/States/ForceUpdate/updateLabel";
inline constexpr std::string_view ForceUpdateMessage = "UI/States/ForceUpdate/message";
}  // namespace LoadingTexts

// What the loading screens say when an answer they read could not be used: that the loading stopped, and why.
ConnectionStateMessage LoadingStoppedByAnswer(const ITextsApi* texts);

// The loading screen, which is also the screen of a reload.
void RegisterLoadingScreens(ViewVortexManager& navigation);
// The behaviours of the start-up's prefabs: the overlay, the version line, the loading screens' views and the
// forced-update dialog.
void AddLoadingBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
