/*
 * Takes the game from its start, or from a reload, to the point where the map can be loaded.
 * OnTransitionIn calls Run, which resets what the last run left, logs the player in, loads the
 * user, the content, the core assets and the services' data, and checks for a forced update, in
 * that order. Each early end records its reason in `outcome`, and OnPostTransitionIn moves on to
 * the map only when that is Complete. `unreadable` is shared by these steps: once it has seen an
 * answer that could not be read, the connection errors do the talking and ShowStopped stays
 * silent.
 */
#include "screens/loading/loading_state.h"

#include <chrono>

#include "client/achievements/achievement_api.h"
#include "client/currency/currency_api.h"
#include "client/daily_login/daily_login_api.h"
#include "client/episode/onboarding_api.h"
#include "client/fortune_wheel/fortune_wheel_api.h"
#include "client/level/player_level_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/map/world_pins_visibility_api.h"
#include "client/mega_box/mega_box_api.h"
#include "client/personal_quest/personal_quest_api.h"
#include "client/reward/gatcha_chest_api.h"
#include "client/settings/debug_settings_api.h"
#include "client/statistics/statistics_api.h"
#include "client/store/cyclic_offer_api.h"
#include "client/store/offer_api.h"
#include "client/store/store_api.h"
#include "client/user/user_api.h"
#include "engine/world/world_stage.h"
#include "framework/content/game_configuration.h"
#include "framework/content/version_content_api.h"
#include "framework/host/communication.h"
#include "framework/services/object_pool.h"
#include "kernel/app/application_error.h"
#include "screens/loading/force_update.h"
#include "screens/map_loading/map_loading_state.h"
#include "sdk/ads/gadsme.h"
#include "sdk/core/core.h"
#include "sdk/texts/localization.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/events/start_events.h"
#include "widgets/events/start_issue.h"
#include "widgets/widget_types.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {

namespace {

using namespace LoadingOverlayConstants;

}  // namespace

// Run refuses to start without the services; the dialogs, toasts and analytics may be missing and
// are tested before they are called.
LoadingState::LoadingState(ViewVortexManager& manager)
    : Displayable(manager, std::make_unique<LoadingViewController>()),
      services(ResolveDependency<StartupServices>()),
      dialogs(ResolveDependency<DialogManager>()),
      toasts(ResolveDependency<ToastManager>()),
      analytics(FindService<Kestro::IAnalyticsService>()) {}

Task<> LoadingState::OnTransitionIn(TransitionInfoPtr info) {
  // The state may run more than once, so the outcome of an earlier run is wiped first. An
  // exception leaves it short of Complete, and the map is not opened.
  outcome = LoadingOutcome::Running;
  try {
    co_await Run(info);
  } catch (const std::exception&) {
    ReportTransitionInIssue(analytics.get(), logger, State, "Loading failed", std::current_exception());
    loadingOverlay = nullptr;
    // Thrown on after the report, so that the navigation learns of the failure as well.
    throw;
  }
}

void LoadingState::Reset(const TransitionInfo& info) {
  // The source state is empty only when no screen came before, as on the first start; a reload
  // names one.
  const bool reentering = !info.SourceState.empty();
  // The map of the last run still updates: it goes before the pools let go of what it was made of.
  if (reentering) {
    if (const auto world = FindService<MapWorld>()) {
      world->Unload();
    }
  }
  Navigation().Clear();
  if (auto* backButtons = Navigation().BackButtons()) {
    backButtons->Clear();
  }
  if (const auto pool = FindService<Pooling::PoolManager>()) {
    pool->ReleaseAll();
  }
  if (dialogs) {
    dialogs->Hide();
  }
}

Task<> LoadingState::Run(TransitionInfoPtr info) {
  if (!services) {
    throw InvalidOperationError("The loading screen has no start-up services");
  }
  PerformanceLogger& performance = services->Performance;
  // Comes before PreloadPooledCopies, so that the pools are emptied before new copies are arranged
  // for.
  Reset(*info);
  if (const auto overlay = FindService<LoadingOverlay>()) {
    loadingOverlay = *overlay;
  }
  // The steps below use the overlay without testing it, so its absence ends the run here.
  if (!loadingOverlay) {
    throw InvalidOperationError("The loading screen has no overlay");
  }
  const auto connectionErrors = FindService<ConnectionErrorManager>();
  // Replaced on each run and before its first request, because Seen() decides later what the
  // player is told and whether the run counts as complete.
  unreadable = UnreadableAnswerWatch(connectionErrors.get());
  if (connectionErrors) {
    // A server that stays away, or is in maintenance, is said at once: the start goes on trying behind the dialog.
    connectionErrors->EnableStateMonitoring({ConnectionState::LogInFailed, ConnectionState::LostConnection,
                                             ConnectionState::SuperSlowResponse, ConnectionState::MissingServer,
                                             ConnectionState::Maintenance});
  }
  if (!info->SourceState.empty()) {
    performance.StartSoft();
  }
  loadingOverlay->Show();
  PreloadPooledCopies();

  // What these services hold belongs to the player of the last run and goes before the login,
  // which may bring another player. Statistics and personal quests are loaded again further down.
  if (const auto statistics = FindService<StatisticsApi>()) {
    statistics->Clear();
  }
  if (const auto personalQuests = FindService<PersonalQuestApi>()) {
    personalQuests->Clear();
  }
  if (const auto onboarding = FindService<OnboardingApi>()) {
    onboarding->Clear();
  }
  accountManager = std::make_shared<AccountManager>(services->SignIn, services->Preferences, services->Storage,
                                                    services->ServerType);
  // The lambda reads the member when it is called, so after another run of this state it gives out
  // the newer manager.
  CommonLocator::Global().TryRegister<AccountManager>([this] { return accountManager; });
  accountManager->Initialize();

  // Each measured step is enclosed by two Add calls with the same name, and its event is sent
  // after the second. A new step needs both calls, with the name spelled alike.
  performance.Add("UserLogin");
  co_await HandlePlatformLogin(true);
  performance.Add("UserLogin");
  SendPerformanceEvent("UserLogin");

  const auto userApi = FindService<UserApi>();
  // Tested before any of the three requests below is made, as are the versions, which GetContent
  // later uses without a test of its own.
  if (!userApi) {
    throw InvalidOperationError("The loading screen has no user API");
  }
  const auto versions = FindService<VersionContentApi>();
  if (!versions) {
    throw InvalidOperationError("The loading screen has no version content API");
  }
  performance.Add("UserTracingData");
  // The device's data, the check of the versions and the user are asked for at once, and their answers awaited in
  // that order: the server answers them one after another all the same, and no request is made of an earlier answer.
  // Asked for one at a time, each request went out only once the frame after the last answer's had begun.
  Task<Result> tracing = userApi->SetUserClientData(UserClientDataRequest{
      .VendorId = services->VendorId, .Platform = services->Platform, .Country = services->Country});
  Task<std::pair<std::optional<GameVersion>, VersionState>> versionCheck = versions->CheckVersionRequest();
  Task<GetUserResult> userLoad = userApi->GetUser();
  // The server only notes where the player plays: a refusal does not hold the start up.
  static_cast<void>(co_await std::move(tracing));
  performance.Add("UserTracingData");
  SendPerformanceEvent("UserTracingData");
  if (connectionErrors) {
    // The same states as before with Connecting added, which is left out as long as the login is
    // under way.
    connectionErrors->EnableStateMonitoring({ConnectionState::LogInFailed, ConnectionState::LostConnection,
                                             ConnectionState::SuperSlowResponse, ConnectionState::Connecting,
                                             ConnectionState::MissingServer, ConnectionState::Maintenance});
  }

  loadingOverlay->SetText(FETCHING_PLAYER_DATA_TEXT);
  performance.Add("GetUser");
  loadingOverlay->SetPercentage(15, 1);
  // Its answer is not read here: the content's step asks again.
  static_cast<void>(co_await std::move(versionCheck));
  const GetUserResult user = co_await std::move(userLoad);
  // The answer is tested before anything of it is read: a refused load may carry no user.
  if (user.HasError() || !user.User) {
    performance.Add("GetUser");
    // Set before the watch is asked, then replaced by AnswerUnreadable where that is the real
    // cause. Either value keeps the map from opening.
    outcome = LoadingOutcome::UserLoadFailed;
    if (unreadable.Seen()) {
      // The connection errors say it, and offer to try again.
      logger.Warning("The user's answer could not be read");
      outcome = LoadingOutcome::AnswerUnreadable;
      co_return;
    }
    // The error text serves twice: it is shown in the toast, and SaveFailureOf sorts it into one
    // of the cases below. With no error but no user either, the general text's key takes its
    // place.
    const std::string reason = user.HasError() ? user.Error : std::string(LoadingTexts::UserLoadFailed);
    if (toasts) {
      toasts->ShowToast(reason, ToastType::Error, false);
    }
    logger.Error("Error during loading user");
    // Where the save on the disk is the cause, the player is told which, and that nothing of the railway was lost.
    switch (SaveFailureOf(reason)) {
      case SaveFailure::DiskFull:
        ShowStopped(std::string(LoadingTexts::DiskFull));
        break;
      case SaveFailure::DamagedFile:
        ShowStopped(std::string(LoadingTexts::DamagedSave), {DamagedFilesOf(reason)});
        break;
      case SaveFailure::None:
        ShowStopped(std::string(LoadingTexts::UserLoadFailed));
        break;
    }
    co_return;
  }
  // The user is known to be there from here on, as the test above has returned otherwise.
  if (services->OnGetUser) {
    services->OnGetUser(user.User->Id);
  }
  // Has to come before the wait for the analytics vendor, which starts only on the frame after
  // this header has reached it.
  if (analytics) {
    analytics->SetStandardData(Kestro::StandardHeaderData{.ClientVersion = services->ApplicationVersion,
                                                          .UserId = user.User->UserUniqueIdentifier,
                                                          .SessionId = user.SessionId});
  }
  performance.Add("GetUser");
  SendPerformanceEvent("GetUser");
  co_await WaitForD2DServiceInitializationAsync();

  loadingOverlay->SetText(VERIFYING_DATA_TEXT);
  // The bar glides for three seconds while the content loads. If the content is there sooner, the
  // next target cuts the glide short: with no assets to download, the bar shows 55 % at once.
  loadingOverlay->SetPercentage(25, 3);
  performance.Add("GetContent");
  const bool content = co_await GetContent();
  performance.Add("GetContent");
  SendPerformanceEvent("GetContent");
  if (!content) {
    // GetContent has set the outcome before each return of false, so it tells which of the two
    // texts fits.
    ShowStopped(std::string(outcome == LoadingOutcome::ContentUnsupported ? LoadingTexts::ContentUnsupported
                                                                          : LoadingTexts::ContentLoadFailed));
    co_return;
  }

  performance.Add("DownloadAddressableDependencies");
  co_await loadingOverlay->DownloadCoreAddressables();
  performance.Add("DownloadAddressableDependencies");
  SendPerformanceEvent("DownloadAddressableDependencies");

  performance.Add("LoadingStatePreload");
  // Two groups of loads: those in `loads` are awaited together before the start goes on, while
  // those in `alongside` only begin here and may still be running when the map is opened. A
  // service whose data is read in the steps below belongs in `loads`.
  std::vector<Task<>> alongside;
  if (const auto statistics = FindService<StatisticsApi>()) {
    alongside.emplace_back(statistics->Load());
  }
  StartLoad<GatchaChestApi>(alongside);
  StartLoad<AchievementApi>(alongside);
  StartLoad<DailyLoginApi>(alongside);

  std::vector<Task<>> loads;
  StartLoad<DebugSettingsApi>(loads);
  StartLoad<GeneralConfigApi>(loads);
  StartLoad<UiConfigApi>(loads);
  StartLoad<WorldPinsVisibilityConfigApi>(loads);
  StartLoad<CurrencyApi>(loads);
  StartLoad<CyclicOfferApi>(loads);
  StartLoad<StoreApi>(loads);
  StartLoad<PlayerLevelApi>(loads);
  StartLoad<ITextsApi>(loads);
  StartLoad<UpsellOfferApi>(loads);
  StartLoad<FortuneWheelApi>(loads);
  loadingOverlay->SetPercentage(60, 1);
  co_await WhenAll(std::move(loads));

  // Only after the loads above, which include the texts. With no active language the texts keep
  // their own choice.
  if (const auto texts = FindService<ITextsApi>()) {
    if (const auto* language = Ombrel::Core::Localization()->ActiveLanguage()) {
      co_await texts->SelectUserLanguage(language->name);
    }
  }
  loadingOverlay->SetText(VERSION_CHECK_TEXT);
  loadingOverlay->SetPercentage(63, 1);
  // On false the dialog has been dealt with and the overlay stays; the outcome keeps the map from
  // being opened.
  if (!co_await CheckForceUpdate()) {
    outcome = LoadingOutcome::ForcedUpdate;
    co_return;
  }
  // These three start only once the version has passed, and join the loads that are not waited
  // for.
  StartLoad<LiveOpsEventApi>(alongside);
  StartLoad<PersonalQuestApi>(alongside);
  StartLoad<MegaBoxApi>(alongside);
  for (Task<>& load : alongside) {
    // Detached so that they run on after `alongside` is destroyed at the end of this method.
    load.Detach();
  }
  performance.Add("LoadingStatePreload");
  SendPerformanceEvent("LoadingStatePreload");

  if (const auto gadsme = Ombrel::Core::GetService<Ombrel::GadsmeService>()) {
    gadsme->InitializeGadsme();
    gadsme->SetCamera(FindService<IWorldStage>().get());
    // The map's manager hands the SDK the placements' taps frame by frame.
    gadsme->SetHandlesInteractionsItself(false);
  }

  if (analytics) {
    const auto level = FindService<PlayerLevelApi>();
    // The level is already loaded, as its service is among the awaited loads; without that service
    // 0 is sent.
    analytics->Send(LoadedPlayerData(level ? level->Level() : 0));
    // Delayed events are read from this one kind of service; with another the cast gives null and
    // nothing more is sent.
    if (auto* service = dynamic_cast<Kestro::KsAnalyticsService*>(analytics.get())) {
      analytics->Send(DelayedEventsEvent(service->PushDelayedEvents()));
    }
  }
  // Lets go of the reference without calling Hide: the overlay stays on the screen while the map
  // is loaded.
  loadingOverlay = nullptr;
  // What was loaded is not whole: the connection errors say so, and the player tries again from the start.
  outcome = unreadable.Seen() ? LoadingOutcome::AnswerUnreadable : LoadingOutcome::Complete;
}

Task<> LoadingState::OnPostTransitionIn() {
  // After an early end the loading screen stays, and says why.
  if (outcome != LoadingOutcome::Complete) {
    co_return;
  }
  // The services need no test here, since Run throws without them and the outcome is then not
  // Complete.
  services->Performance.AddFunction([this] { ShowDisplayable(ScreenNames::MapLoading, AppStartEvent{}); },
                                    "LoadingState_SwitchTo_MapLoadingState");
}

Task<> LoadingState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // Closes a dialog of this screen, such as the one that says why the loading stopped, before the
  // next screen is shown.
  if (dialogs) {
    dialogs->Hide();
  }
  co_return;
}

// Settles who plays and sends one login event at the end. A stored guest id is used without asking
// the platform; otherwise the platform login decides, and a cancelled one falls back to a guest.
Task<> LoadingState::HandlePlatformLogin(bool firstTry) {
  // Already complete, so the branches can await it without asking whether the server was
  // restarted.
  Task<> connection = CompletedTask();
  const auto hub = FindService<ICommunicationHub>();
  // A connection left from an earlier run still carries the old login: its cached token goes
  // first, then the server is restarted. The restart is only begun here and awaited once a login
  // provider has been set.
  if (hub && hub->CurrentConnectionState() != ConnectionState::NotConnected &&
      hub->CurrentConnectionState() != ConnectionState::Closed) {
    services->Storage.RemoveCachedLoginToken(services->ServerType);
    connection = services->Server.RestartServer(false, nullptr);
  }
  LoginResultAnalyticsEvent event;
  if (const auto stored = services->Storage.TryGetUserId(services->ServerType)) {
    services->LoginProvider.Set(LumexLoginProvider::Guest(*stored));
    event.PlatformID = *stored;
    co_await connection;
  } else {
    const auto started = std::chrono::steady_clock::now();
    const AccountManager::LoginResult login = co_await accountManager->LoginAsync(false);
    if (analytics) {
      // Only the platform's own login is timed; a start with a stored guest id does not come here.
      analytics->CacheGameServicesLoginTime(
          std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count());
    }
    logger.Debug("Login " + std::string(NameOf(login.Status)) + " " + login.AccountID + " " +
                 login.Message.value_or(""));
    event.Result = std::string(NameOf(login.Status));
    switch (login.Status) {
      case AccountManager::LoginStatus::Success:
        event.PlatformID = login.AccountID;
        services->LoginProvider.Set(AccountLoginRequestModel{.AccountLinkId = login.AccountID,
                                                             .AccountLinkType = accountManager->PlatformType()});
        event.PlatformLogin = true;
        co_await connection;
        break;
      case AccountManager::LoginStatus::Canceled:
        event.PlatformID = CreateGuestAccount();
        co_await connection;
        break;
      case AccountManager::LoginStatus::Failed: {
        auto data = std::make_shared<ConfirmationDialogData>();
        data->HeaderText = "Sign in failed";
        data->MessageText = "Do you wish to continue with a new account?";
        data->HideCloseButton = true;
        // Continue stores a guest id, which makes HasStoredAccountInfo true and so ends the wait
        // below.
        data->PositiveAction = ConfirmationDialogActionData{
            .AlreadyLocalized = true, .ButtonText = "Continue", .Action = [this] { CreateGuestAccount(); }};
        data->NeutralAction = ConfirmationDialogActionData{
            .AlreadyLocalized = true, .ButtonText = "Try Again", .Action = [this] {
              if (dialogs) {
                dialogs->Hide();
              }
              // The state is passed as a parameter and not captured: a coroutine copies its
              // parameters into its frame, while captures live in the lambda object, which is gone
              // before the delay is over.
              Detach([](LoadingState* self) -> Task<> {
                co_await self->Navigation().Loop().Delay(TimeSpan::FromMilliseconds(100), TimeKind::Real);
                // The retry passes false, so it does not wait for an account itself. If it fails
                // it shows the dialog anew and returns, while the first call goes on waiting.
                co_await self->HandlePlatformLogin(false);
              }(this));
            }};
        if (dialogs) {
          co_await dialogs->Show<ConfirmationDialog>(data);
        }
        // Only the first call holds the start. It goes on when a guest id is stored or a retry has
        // logged in with the platform, whichever comes first, and then closes the dialog.
        if (firstTry) {
          co_await Navigation().Loop().WaitUntil([this] { return HasStoredAccountInfo(); });
          if (dialogs) {
            dialogs->Hide();
          }
        }
        // At most the first 90 characters are sent; a login without a message sends an empty text.
        event.ErrorMessage = login.Message.value_or("").substr(0, 90);
        break;
      }
    }
  }
  if (analytics) {
    analytics->Send(event);
  }
}

// The id is both stored and handed to the login provider, so the next start finds it and skips the
// platform login.
std::string LoadingState::CreateGuestAccount() {
  std::string id = services->Storage.GetOrCreateUserId(services->ServerType);
  services->LoginProvider.Set(LumexLoginProvider::Guest(id));
  return id;
}

// True for either way of having an account. It is polled while the failed-login dialog waits, so
// it has to stay cheap and change nothing.
bool LoadingState::HasStoredAccountInfo() const {
  return services->Storage.TryGetUserId(services->ServerType).has_value() ||
         (accountManager && accountManager->IsPlatformLogin());
}

// Nothing is made yet at this point: this only subscribes to the map being built, and the handler
// drops the subscription so that it acts once per run.
void LoadingState::PreloadPooledCopies() {
  // A run of the loading that began again leaves the copies to the new one.
  mapBuilt.Reset();
  const auto pool = FindService<Pooling::PoolManager>();
  const auto world = FindService<MapWorld>();
  if (!pool || !world) {
    return;
  }
  mapBuilt = world->Built.Subscribe([this, pool] {
    mapBuilt.Reset();
    // Asked for in the frame that builds the map, the first copy is made at that frame's end.
    Detach(pool->Preload(Pooling::PoolManager::Pace::OneAFrame));
  });
}

Task<> LoadingState::WaitForD2DServiceInitializationAsync() {
  // With no callback there is no vendor to wait for.
  if (!services->AnalyticsVendorReady) {
    co_return;
  }
  // Single-precision sums, as the vendor's own loader counts: at most twenty checks.
  float elapsed = 0;
  constexpr float Timeout = 2;
  constexpr float Interval = 0.1F;
  // The vendor starts on the frame after the player's header reached it, which was just now: that frame passes before
  // the first look, or a vendor that is ready at once would be looked for again only a tenth of a second later.
  if (!services->AnalyticsVendorReady()) {
    co_await Navigation().Loop().NextFrame();
  }
  while (true) {
    if (services->AnalyticsVendorReady()) {
      logger.Information("DevToDevAnalyticsService initialized successfully.");
      co_return;
    }
    // Real time, so the wait does not depend on the game's clock. A vendor found ready on the
    // third look has cost about 0.2 seconds here.
    co_await Navigation().Loop().Delay(TimeSpan::FromSeconds(Interval), TimeKind::Real);
    elapsed += Interval;
    // Running out of time is only logged: the start goes on without the vendor after about two
    // seconds.
    if (!(elapsed < Timeout)) {
      logger.Warning("DevToDevAnalyticsService initialization timed out");
      co_return;
    }
  }
}

// The experiment goes before the remote value, and counts even when its suffix is empty: with an
// empty experiment suffix and a remote "b" the result is empty. An empty remote suffix is treated
// like none.
std::string LoadingState::GetRemoteVersionSuffix() const {
  if (services->ExperimentValue) {
    if (auto suffix = services->ExperimentValue("version_suffix")) {
      logger.Debug("Version suffix " + *suffix);
      return *suffix;
    }
  }
  if (services->RemoteValue) {
    if (auto suffix = services->RemoteValue("version_suffix"); suffix && !suffix->empty()) {
      logger.Debug("Version suffix " + *suffix);
      return *suffix;
    }
  }
  return {};
}

Task<bool> LoadingState::GetContent() {
  PerformanceLogger& performance = services->Performance;
  const auto versions = FindService<VersionContentApi>();
  if (const auto helper = FindService<ClientVersionHelper>()) {
    // Set before the version is asked for below; the request made in Run went out before this run
    // had set a suffix.
    helper->SetVersionSuffix(GetRemoteVersionSuffix());
  }
  performance.Add("GetContent_CheckVersion");
  const auto [version, state] = co_await versions->CheckVersionRequest();
  performance.Add("GetContent_CheckVersion");
  if (version) {
    const auto userApi = FindService<UserApi>();
    logger.Information("Requested Version Content: " + version->ClientVersion + ", " +
                       std::to_string(version->ContentVersion) + ", " +
                       (userApi && userApi->User() ? userApi->User()->UserUniqueIdentifier : std::string()));
  }
  SendPerformanceEvent("GetContent_CheckVersion");
  // A missing version is treated like an unsupported one, which also makes it certain that
  // `version` can be read below.
  if (state == VersionState::Unsupported || !version) {
    outcome = LoadingOutcome::ContentUnsupported;
    co_return false;
  }
  // Current means the content on the device will do. If it cannot be restored, the code falls
  // through and loads the whole content from the server, so damaged local data does not stop the
  // start.
  if (state == VersionState::Current) {
    performance.Add("GetContent_LoadLocalData");
    const bool restored = versions->LoadLocalData();
    performance.Add("GetContent_LoadLocalData");
    SendPerformanceEvent("GetContent_LoadLocalData");
    if (restored) {
      if (services->ApplyContent) {
        services->ApplyContent();
      }
      co_return true;
    }
  }
  performance.Add("GetContent_LoadVersionContent");
  const bool loaded = co_await versions->LoadVersionContentRequest(*version);
  performance.Add("GetContent_LoadVersionContent");
  if (!loaded) {
    outcome = LoadingOutcome::ContentLoadFailed;
    co_return false;
  }
  // Saved only after a successful load, so a failed one does not overwrite the local data. A later
  // start with the same version can then restore it.
  versions->SaveLocalData();
  SendPerformanceEvent("GetContent_LoadVersionContent");
  // Content is applied on both ways to success, restored or loaded, and before true is returned,
  // because the later steps of Run build on it.
  if (services->ApplyContent) {
    services->ApplyContent();
  }
  co_return true;
}

Task<bool> LoadingState::CheckForceUpdate() {
  const std::optional<std::string> minimum =
      services->RemoteValue ? services->RemoteValue("VERSION_FORCE_MIN") : std::nullopt;
  // The namespace is needed: inside this method the plain name would find the member itself and
  // not the free function that compares the versions.
  switch (Lumex::CheckForceUpdate(services->ApplicationVersion, minimum)) {
    // Only the Update verdict holds the player back. A missing or malformed value is logged and
    // passes, so a mistake in the remote configuration does not lock everyone out.
    case ForceUpdateVerdict::Pass:
      co_return true;
    case ForceUpdateVerdict::MissingMinimum:
      logger.Error("Missing VERSION_FORCE_MIN in remote config, using default minimal version (0.0.0).");
      co_return true;
    case ForceUpdateVerdict::MalformedMinimum:
      logger.Error("VERSION_FORCE_MIN in remote config is no version: \"" + *minimum + "\"; nothing is forced.");
      co_return true;
    case ForceUpdateVerdict::MalformedVersion:
      logger.Error("The application's version is no version: \"" + services->ApplicationVersion + "\"");
      co_return true;
    case ForceUpdateVerdict::Update:
      break;
  }
  auto data = std::make_shared<ForceUpdateDialogData>();
  const auto texts = FindService<ITextsApi>();
  data->HeaderText = texts ? texts->GetText(LoadingTexts::ForceUpdateLabel) : std::string();
  data->MessageText = std::string(LoadingTexts::ForceUpdateMessage);
  data->HideCloseButton = true;
  data->StoreAddress = ForceUpdateDialog::StoreAddressOf(services->ApplicationIdentifier);
  // A plain pointer into the services, which therefore have to live as long as the dialog uses it.
  data->Links = &services->Links;
  if (dialogs) {
    co_await dialogs->Show<ForceUpdateDialog>(data, true);
  }
  // False is returned without dialogs too: the start stops even if the player cannot be told.
  co_return false;
}

// Shows the reason for an early end, with a retry as its only button. `messageKey` is the key of a
// text and `values` are what goes with it, such as the names of damaged files.
void LoadingState::ShowStopped(std::string messageKey, std::vector<std::string> values) {
  if (!dialogs || unreadable.Seen()) {
    // The connection errors say why the loading stopped where an answer could not be read.
    return;
  }
  auto data = std::make_shared<ConfirmationDialogData>();
  const auto texts = FindService<ITextsApi>();
  data->HeaderText = texts ? texts->GetText(LoadingTexts::StoppedHeader) : std::string();
  data->MessageText = std::move(messageKey);
  data->MessageValues = std::move(values);
  data->HideCloseButton = true;
  data->PositiveAction = ConfirmationDialogActionData{.ButtonText = std::string(LoadingTexts::Retry), .Action = [this] {
                                                        if (dialogs) {
                                                          dialogs->Hide();
                                                        }
                                                        // Starts the loading again from the beginning; Reset
                                                        // then clears what this run has left.
                                                        Navigation().Reload();
                                                      }};
  // Detached and not awaited, so Run can return and the transition can end while the dialog stays
  // open.
  Detach(dialogs->Show<ConfirmationDialog>(data, true));
}

ConnectionStateMessage LoadingStoppedByAnswer(const ITextsApi* texts) {
  // Without texts the key itself is shown, so the message is never left blank for want of them.
  const auto text = [texts](std::string_view key) { return texts ? texts->GetText(key) : std::string(key); };
  return {.Message = text(UnreadableAnswerError), .IsButtonVisible = true, .Title = text(LoadingTexts::StoppedHeader)};
}

// Has to follow the second Add of the same step, as it reads the time measured under that name.
void LoadingState::SendPerformanceEvent(std::string_view step) {
  if (!analytics) {
    return;
  }
  try {
    analytics->Send(PerformanceEvent(std::string(step), services->Performance.GetTimeInMilliseconds(step)));
  } catch (const std::exception&) {
    logger.Error("SendPerformanceEvent failed", std::current_exception());
  }
}

void AddLoadingBehaviours(BehaviourTypes& types) {
  // The player's id label is listed by name; of the overlay's three widgets it is the one whose
  // absence the code tests for.
  types.Add<LoadingOverlay>("LoadingOverlay", {"playerIdText"});
  AddByTypeName<VersionWidget, LoadingView, MapLoadingView>(types);
  types.Add<ForceUpdateDialog>("ForceUpdateDialog", {"messageText"});
}

// The state is registered twice, as the navigation's loading screen and as an ordinary one.
void RegisterLoadingScreens(ViewVortexManager& navigation) {
  navigation.RegisterLoadingDisplayable<LoadingState>();
  navigation.RegisterDisplayable<LoadingState>();
}

}  // namespace Tavrin::Lumex
