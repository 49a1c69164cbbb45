/*
 * Fetches remote values and feeds the configuration patch found among them to
 * ConfigTools::ApplyPatch. Callers share one operation while it is open: Prepare hands it out,
 * Start sets it running, and Signal ends it, waking those who await its token and running the
 * callbacks. The values outlive the operation and are also changed by updates that the platform
 * pushes. Of the two handlers, the first reads its patch from this fetcher and can hold the start
 * back until it is done; the second takes its patch from the plugins service after the start.
 */
#include "sdk/app/remote_config.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include "base/json/json.h"
#include "base/report.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/config_tools.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

std::string_view StatusName(FetchStatus status) {
  return boost::describe::enum_to_string(status, "");
}

}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig(Tavrin::IRemoteConfigPlatform& backEnd, ConsentSource source)
    : platform(backEnd), consentSource(std::move(source)) {}

// Ready counts as well: that is an operation still waiting for consent.
bool FirebaseRemoteConfig::IsFetching() const {
  return current && (current->Status == FetchStatus::Ready || current->Status == FetchStatus::Running);
}

void FirebaseRemoteConfig::Initialize() {
  if (initialized) {
    return;
  }
  // Quitting ends a running fetch without a result.
  const auto followQuit = [this] {
    afterStart.Reset();
    if (const auto host = Core::GetService<IFrameHostService>()) {
      quitting = host->ApplicationQuit.Subscribe([this] { Cancel(); });
    }
  };
  Core::WhenInitialized(afterStart, followQuit);
  consent = consentSource ? consentSource() : nullptr;
  if (const auto config = Core::Config()) {
    delayFetchUntilConsent = config->GetConfigNode<FirebaseRemoteConfigConfigNode>()->delayFetchUntilConsent;
  }
  platform.SetUpdateListener([this](const Tavrin::RemoteConfigFetch& update) { OnValuesUpdated(update); });
  auto started = platform.Initialize();
  started.WhenDone([this, started] {
    if (!started.Failure() && started.Result()) {
      Log::Info("FirebaseRemoteConfig OnInitializeSucceeded.");
      initialized = true;
      InitializedSuccessfully.Raise();
    }
  });
}

void FirebaseRemoteConfig::Deinitialize() {
  Cancel();
  platform.SetUpdateListener(nullptr);
  consentChanges.Reset();
  afterStart.Reset();
  quitting.Reset();
  initialized = false;
}

// A finished operation cannot be used again, as its token already holds a result, so the next
// request gets a new one.
std::shared_ptr<FirebaseRemoteConfig::Operation> FirebaseRemoteConfig::Prepare() {
  if (!current || (current->Status != FetchStatus::Ready && current->Status != FetchStatus::Running)) {
    Log::Info("Created new FirebaseAsyncFetchOperation");
    current = std::make_shared<Operation>();
  }
  return current;
}

Tavrin::Task<std::optional<RemoteConfigValues>> FirebaseRemoteConfig::FetchRemoteConfigAsync() {
  const auto operation = Prepare();
  if (operation->Status == FetchStatus::Running) {
    co_return co_await operation->Token.GetTask();
  }
  Log::Info("FirebaseRemoteConfig Called FetchRemoteConfigAsync.");
  if (delayFetchUntilConsent && consent && !consent->HasConsent()) {
    if (!consentWait) {
      consentWait.emplace();
      consentChanges = consent->HasConsentChanged.Subscribe([this](bool) {
        if (consent->HasConsent() && consentWait) {
          consentChanges.Reset();
          // Taken out of the member before the result is set, so that code resumed by it finds no
          // wait pending.
          std::exchange(consentWait, std::nullopt)->SetResult();
        }
      });
      Log::Warning("FirebaseRemoteConfig Waiting for consent. Fetch will be started when consent is granted.");
    }
    co_await consentWait->GetTask();
  }
  // Several callers may have waited for consent on the same operation. They all resume here and
  // call Start, where only the first still finds it ready; then each awaits the same token.
  Start(operation);
  co_return co_await operation->Token.GetTask();
}

void FirebaseRemoteConfig::Start(const std::shared_ptr<Operation>& operation) {
  if (operation->Status != FetchStatus::Ready) {
    return;
  }
  operation->Status = FetchStatus::Running;
  Log::Info("Fetching status change: 'Running'.");
  auto fetch = platform.Fetch();
  fetch.WhenDone([this, operation, fetch] {
    if (const auto failure = fetch.Failure()) {
      // The back end's answer could not be read; its reason is what the log can tell.
      Log::WarningFormat("Firebase Remote Config failed to fetch. Error: {}", Tavrin::DescribeException(failure));
      Signal(operation, FetchStatus::Fail);
      return;
    }
    const auto result = fetch.Result();
    if (result) {
      Log::Info("FirebaseRemoteConfig OnFetchSucceeded.");
    } else {
      Log::Error("FirebaseRemoteConfig OnFetchFailed.");
    }
    Signal(operation, result && Parse(*result) ? FetchStatus::Success : FetchStatus::Fail);
  });
}

// An answer without a new fetch keeps the values already held and counts as success. Otherwise the
// entries replace the whole set: after a=1, b=2, a fetch that brings a=3 leaves only a. Ending up
// with an empty set is a failure.
bool FirebaseRemoteConfig::Parse(const Tavrin::RemoteConfigFetch& fetch) {
  if (!fetch.Fetched && !values.empty()) {
    return true;
  }
  values.clear();
  for (const auto& [key, value] : fetch.ChangedEntries) {
    values.insert_or_assign(key, value);
  }
  return !values.empty();
}

// The token takes one result only, so an answer that arrives after Cancel finds it taken and runs
// no callbacks. Canceling gives those who await the token an empty result, and runs neither list
// of callbacks.
void FirebaseRemoteConfig::Signal(const std::shared_ptr<Operation>& operation, FetchStatus status) {
  operation->Status = status;
  Log::InfoFormat("Fetching status change: '{}'.", StatusName(status));
  const bool first = operation->Token.SetResult(
      status == FetchStatus::Success ? std::optional<RemoteConfigValues>(values) : std::nullopt);
  if (!first) {
    return;
  }
  if (status == FetchStatus::Success) {
    for (const auto& succeeded : std::exchange(operation->Succeeded, {})) {
      succeeded(values);
    }
  } else if (status == FetchStatus::Fail) {
    for (const auto& failed : std::exchange(operation->Failed, {})) {
      failed();
    }
  }
}

void FirebaseRemoteConfig::Cancel() {
  if (current && current->Status == FetchStatus::Running) {
    Signal(current, FetchStatus::Canceled);
  }
}

void FirebaseRemoteConfig::FetchRemoteConfig(std::function<void(const RemoteConfigValues&)> succeeded,
                                             std::function<void()> failed) {
  Log::Info("FirebaseRemoteConfig FetchRemoteConfig.");
  const auto operation = Prepare();
  // Queued before the fetch starts, as one that ends at once would otherwise find the lists empty.
  if (succeeded) {
    operation->Succeeded.push_back(std::move(succeeded));
  }
  if (failed) {
    operation->Failed.push_back(std::move(failed));
  }
  if (operation->Status != FetchStatus::Running) {
    FetchRemoteConfigAsync().Detach();
  }
}

void FirebaseRemoteConfig::FetchRemoteConfig() {
  Log::Info("FirebaseRemoteConfig FetchRemoteConfig.");
  auto fetch = FetchRemoteConfigAsync();
  // A canceled fetch has an empty result, and so raises the failure event too.
  fetch.WhenDone([this, fetch] {
    if (!fetch.Failure() && fetch.Result()) {
      Log::Info("FirebaseRemoteConfig OnFirebaseRemoteConfigFetchSuccessful.");
      RemoteConfigLoadingSucceeded.Raise(values);
    } else {
      Log::Info("FirebaseRemoteConfig OnFirebaseRemoteConfigFetchFailed.");
      RemoteConfigLoadingFailed.Raise();
    }
  });
}

void FirebaseRemoteConfig::OnValuesUpdated(const Tavrin::RemoteConfigFetch& update) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : update.ChangedEntries) {
    values.insert_or_assign(key, value);
    keys.push_back(key);
  }
  for (const std::string& key : update.RemovedKeys) {
    // Removal comes after insertion, so a key named in both ends up gone, and listeners get it
    // once: a changed, with a and b removed, reports a, b and keeps neither.
    values.erase(key);
    if (std::ranges::find(keys, key) == keys.end()) {
      keys.push_back(key);
    }
  }
  Log::Info("FirebaseRemoteConfig OnFirebaseRemoteConfigUpdate.");
  RemoteConfigUpdated.Raise(values, keys);
}

// A fetch that waits for consent may take as long as the player does, so it is reported as one not
// to wait for.
bool FirebaseRemoteConfigHandler::IsAwaitable() const {
  const auto config = Core::Config();
  return !(config && config->GetConfigNode<FirebaseRemoteConfigConfigNode>()->delayFetchUntilConsent);
}

void FirebaseRemoteConfigHandler::Initialize(std::function<void()> done) {
  patchingCompleted = std::move(done);
  const auto config = Core::Config();
  coreDiffKey = config ? config->GetConfigNode<FirebaseRemoteConfigConfigNode>()->coreDiffKey : "";
  const bool waitForRemoteConfig = config && config->GetConfigNode<ServicesFacadeConfigNode>()->waitForRemoteConfig;
  if (coreDiffKey.empty()) {
    constexpr std::string_view Empty =
        "Core remote config key is empty in Firebase Remote Config Config Node. Cannot download remote diff.";
    if (waitForRemoteConfig) {
      throw std::invalid_argument(std::string(Empty));
    }
    Log::Warning(Empty);
    // Emptied as it is called, so `done` runs at most once per Initialize, whichever path ends it.
    if (auto callback = std::exchange(patchingCompleted, nullptr)) {
      callback();
    }
    return;
  }
  if (waitForRemoteConfig) {
    Log::Info("Waiting for config.");
    // The services start only after the fetch, so Firebase itself starts here.
    FirebaseCore::Shared().Initialize();
    // Subscribed first, because the fetcher may start at once and raise the event inside
    // Initialize. Whether it had started is read before that call: a fetcher already started
    // returns without raising the event and needs the direct fetch, while reading it afterwards
    // could fetch twice.
    afterFetcherStart = fetcher->InitializedSuccessfully.Subscribe([this] { Fetch(); });
    const bool wasInitialized = fetcher->IsInitialized();
    fetcher->Initialize();
    if (wasInitialized) {
      Fetch();
    }
    return;
  }
  Core::WhenInitialized(afterStart, [this] { Fetch(); });
}

void FirebaseRemoteConfigHandler::Fetch() {
  // Letting go of both subscriptions keeps a later start event from fetching again.
  afterStart.Reset();
  afterFetcherStart.Reset();
  Log::Info("Fetching remote config.");
  // Deinitialize replaces the flag, which expires this weak hold, so a late answer neither patches
  // nor calls back.
  const std::weak_ptr<bool> alive = listening;
  fetcher->FetchRemoteConfig(
      [this, alive](const RemoteConfigValues& values) {
        if (alive.expired()) {
          return;
        }
        if (const std::string* patch = values.Find(coreDiffKey)) {
          if (!patch->empty()) {
            ConfigTools::ApplyPatch(*patch, true);
          }
          Log::Info("Core Config patched with remote diff from Firebase Remote Config.");
        } else {
          Log::Warning("Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: " +
                       coreDiffKey);
        }
        if (auto callback = std::exchange(patchingCompleted, nullptr)) {
          callback();
        }
      },
      [this, alive] {
        if (alive.expired()) {
          return;
        }
        Log::Error("Downloading Firebase Remote Config failed.");
        if (auto callback = std::exchange(patchingCompleted, nullptr)) {
          callback();
        }
      });
}

void FirebaseRemoteConfigHandler::Deinitialize(std::function<void()> done) {
  afterStart.Reset();
  afterFetcherStart.Reset();
  // Drops the old flag for answers still on their way, and gives a later Initialize a fresh one.
  listening = std::make_shared<bool>(true);
  if (done) {
    done();
  }
}

// `done` is called at once, as the patch can only come after Core has started. Without a key there
// is no subscription at all.
void PluginsRemoteConfigHandler::Initialize(std::function<void()> done) {
  const auto config = Core::Config();
  coreDiffKey = config ? config->GetConfigNode<PluginsRemoteHandlerConfig>()->coreDiffKey : "";
  if (!coreDiffKey.empty()) {
    afterStart = Core::InitializationSucceeded().Subscribe([this] { OnCoreStarted(); });
  }
  if (done) {
    done();
  }
}

void PluginsRemoteConfigHandler::OnCoreStarted() {
  plugins = Core::GetService<IPluginsService>();
  if (!plugins) {
    return;
  }
  if (plugins->ArePluginsInitialized()) {
    OnPluginsStarted();
  } else {
    afterPluginsStart = plugins->PluginsInitialized().Subscribe([this] { OnPluginsStarted(); });
  }
}

void PluginsRemoteConfigHandler::OnPluginsStarted() {
  afterPluginsStart.Reset();
  TryPatch();
  // The values present have been tried above; each later download is tried as well. ApplyPatch
  // recognises a stored patch by its checksum, so the same text again changes nothing.
  afterDownload = plugins->NewConfigDownloaded().Subscribe([this] { TryPatch(); });
}

void PluginsRemoteConfigHandler::TryPatch() {
  const std::string patch = plugins->GetParameter(coreDiffKey, "");
  if (!patch.empty()) {
    ConfigTools::ApplyPatch(patch, true);
  }
}

void PluginsRemoteConfigHandler::Deinitialize(std::function<void()> done) {
  afterStart.Reset();
  afterPluginsStart.Reset();
  afterDownload.Reset();
  plugins.reset();
  if (done) {
    done();
  }
}

// The file is a flat JSON object of strings. It is converted whole before the first entry is
// added, so a file that cannot be read or parsed gives an empty list and a line in the log.
Tavrin::RemoteConfigEntries ReadRemoteConfigSettings(const std::filesystem::path& file) {
  Tavrin::RemoteConfigEntries entries;
  try {
    for (const auto& [key, value] :
         Tavrin::FromJson<Tavrin::OrderedMap<std::string, std::string>>(Tavrin::ReadFile(file))) {
      entries.emplace_back(key, value);
    }
  } catch (const std::exception& error) {
    Log::ErrorFormat("Could not read the remote configuration settings {}: {}", file.string(), error.what());
  }
  return entries;
}

}  // namespace Ombrel
