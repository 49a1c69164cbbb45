/*
 * Brings the mediation SDK up once, after two answers are in: the player's consent and the
 * install's attribution. `EnsureInitialization` sets the SDK up and turns to both services;
 * `ApplyConsent` and `AttributionStep` each record their own answer, and whichever comes second
 * calls `StartSdk`. Progress and waiting callers live in one process-wide `StartState` that is
 * changed without a lock, so calls and service events belong on one thread. The rest picks the SDK
 * instance, stores the adapter list as JSON and fills the tester section.
 */
#include "sdk/ads/applovin_max.h"

#include <algorithm>
#include <memory>

#include "base/json/json.h"
#include "base/report.h"
#include "sdk/analytics/attribution.h"
#include "sdk/core/core.h"
#include "sdk/core/files.h"
#include "sdk/core/log.h"
#include "sdk/privacy/consent.h"
#include "sdk/tester/tester_gui.h"

namespace Ombrel {

namespace {

// Hands out the pointer by reference so that `Use` can assign through it. The pointer does not own
// the SDK: whoever passes one keeps it alive while it is in use.
Tavrin::IMaxSdk*& Chosen() {
  static Tavrin::IMaxSdk* chosen = nullptr;
  return chosen;
}

// Without a library configuration callers get a default node instead of null: `appLovinId` is then
// "default" and the ad unit ids are empty.
std::shared_ptr<AlmaxConfigNode> Node() {
  const auto config = Core::Config();
  return config ? config->GetConfigNode<AlmaxConfigNode>() : std::make_shared<AlmaxConfigNode>();
}

std::shared_ptr<AlmaxConsentConfigNode> ConsentNode() {
  const auto config = Core::Config();
  return config ? config->GetConfigNode<AlmaxConsentConfigNode>() : std::make_shared<AlmaxConsentConfigNode>();
}

// What one run of the program keeps of the SDK's start.
struct StartState {
  // True once the answer is known, whatever it is: `ApplyConsent` sets it for a refusal too.
  bool consentKnown = false;
  bool attributionKnown = false;
  bool initializationComplete = false;
  // Set once, by the first caller; never cleared.
  bool initializaitonInProgress = false;
  // Completions of callers that came while the start was under way; `OnSdkInitialized` takes them
  // out and runs them.
  std::vector<std::function<void()>> deferredInitializationCallback;

  // The one start: its completion and the services it waits on.
  std::function<void()> starterCallback;
  // Kept beyond `EnsureInitialization` because the consent handlers read the status through
  // `State()` later.
  std::shared_ptr<IConsentService> consentService;
  std::shared_ptr<IAttributionService> attributionService;
  Tavrin::Subscription sdkInitialized;
  Tavrin::Subscription consentGate;
  Tavrin::Subscription attributionGate;
  // Kept for the run, as the SDK's start never lets them go.
  Tavrin::Subscription legalConsentChanged;
  Tavrin::Subscription askForConsentFailed;
};

// The shipped resources are the folder that text resources are loaded from, so the build writes the list where the
// game reads it.
std::string ResourceFile() {
  // Gives "Core/ApplovinMaxAdapterVersionInfo.json", relative to the data path. Reading, writing
  // and `FullFilePath` share it and so cannot drift apart.
  return std::string(AlMaxAdapterVersionInfo::ResourceLoadPath) + std::string(AlMaxAdapterVersionInfo::FileExtension);
}

StartState& State() {
  static StartState state;
  return state;
}

void StartSdk() {
  StartState& state = State();
  MaxSdk::Get().InitializeSdk();
  // Set as soon as the call returns, without waiting for the SDK's event. It keeps a later consent
  // change from starting the SDK again and lets new callers complete at once. The starter's
  // completion runs here and again when `OnSdkInitialized` is called, so it has to bear a second
  // run.
  state.initializationComplete = true;
  if (state.starterCallback) {
    state.starterCallback();
  }
}

// The social network's audience network may process the player's data once the player allowed it. Phones tell it
// through its Android settings class; a desktop build has no Android classes to call.
void AudienceNetworkStep() {
  StartState& state = State();
  if (!state.consentService) {
    return;
  }
  static_cast<void>(state.consentService->GetConsentStatus(ConsentNode()->facebookAudienceNetworkTemplateId));
}

// A refusal lets the start go on as well: `granted` false gives user consent false and do-not-sell
// true, both set before `StartSdk`. When the legal consent changes later, this runs again and
// updates the two flags without a second start.
void ApplyConsent(bool granted) {
  StartState& state = State();
  state.consentKnown = true;
  if (granted) {
    AudienceNetworkStep();
  }
  MaxSdk::Get().SetHasUserConsent(granted);
  MaxSdk::Get().SetDoNotSell(!granted);
  AudienceNetworkStep();
  if (state.attributionKnown && !state.initializationComplete) {
    StartSdk();
  }
}

bool TemplateGranted() {
  return State().consentService->GetConsentStatus(ConsentNode()->usercentricsTemplateId) == ConsentStatus::Granted;
}

void ConsentStep(ConsentType type) {
  StartState& state = State();
  // As a `ConsentChanged` handler this is also called for other consent types; those must leave
  // the gate in place.
  if (type != ConsentType::AdvertisingIdentifier) {
    return;
  }
  state.consentGate.Reset();
  const ConsentStatus status = state.consentService->GetConsentStatus(ConsentNode()->usercentricsTemplateId);
  // An unknown status still settles the matter if the player was already asked for the legal
  // consent: it is applied as not granted. Only unknown and not yet asked leads to the wait below.
  if (status != ConsentStatus::Unknown || state.consentService->DidAskForConsent(ConsentType::Legal)) {
    ApplyConsent(status == ConsentStatus::Granted);
    return;
  }
  state.legalConsentChanged = state.consentService->ConsentChanged.Subscribe([](ConsentType changed) {
    if (changed == ConsentType::Legal) {
      ApplyConsent(TemplateGranted());
    }
  });
  // The second way out of the wait. If the ask failed but the player had been asked, a status that
  // is still unknown counts as a refusal and no longer holds up the start; otherwise the wait goes
  // on.
  state.askForConsentFailed = state.consentService->AskForConsentFailed.Subscribe([](const std::string&) {
    if (State().consentService->DidAskForConsent(ConsentType::Legal)) {
      ApplyConsent(TemplateGranted());
    }
  });
}

void AttributionStep() {
  StartState& state = State();
  state.attributionGate.Reset();
  state.attributionKnown = true;
  if (state.attributionService) {
    // The user id has to reach the SDK before the `StartSdk` below. Without an attribution service
    // the start goes on with no id set here.
    MaxSdk::Get().SetUserId(state.attributionService->UniqueDeviceId());
  }
  if (state.consentKnown && !state.initializationComplete) {
    StartSdk();
  }
}

void OnSdkInitialized(const AlmaxConfigNode& node) {
  StartState& state = State();
  state.initializationComplete = true;
  if (node.showMediationDebugOnStart) {
    MaxSdk::Get().ShowMediationDebugger();
  }
  Log::Info("[AlmaxInitializer] SDK Initialized");
  // The list is swapped for an empty one first, so a completion may call `EnsureInitialization`
  // without touching the vector being walked; that call completes at once, as the flag is already
  // true.
  for (const auto& deferred : std::exchange(state.deferredInitializationCallback, {})) {
    if (deferred) {
      deferred();
    }
  }
  if (state.starterCallback) {
    state.starterCallback();
  }
}

}  // namespace

Tavrin::IMaxSdk& MaxSdk::Get() {
  // Chosen anew on each call, while subscriptions stay with the instance they were made on; a
  // program that brings its own SDK calls `Use` before the first `EnsureInitialization`.
  static Tavrin::DesktopMaxSdk desktop;
  return Chosen() != nullptr ? *Chosen() : desktop;
}

void MaxSdk::Use(Tavrin::IMaxSdk* sdk) {
  Chosen() = sdk;
}

std::vector<AlMaxAdapterVersionInfo> AlMaxAdapterVersionInfo::AdapterList() {
  const auto text = FileUtility::ReadTextFile(ResourceFile(), TargetDirectory::DataPath);
  if (!text || text->empty()) {
    return {};
  }
  try {
    return Tavrin::FromJson<std::vector<AlMaxAdapterVersionInfo>>(*text);
  } catch (const std::exception& error) {
    // Malformed JSON is logged and then treated like a missing file, so the tester section can
    // still be filled.
    Log::Error(std::string("The adapters' versions could not be read: ") + error.what());
    return {};
  }
}

void AlMaxAdapterVersionInfo::SetAdapterList(std::vector<AlMaxAdapterVersionInfo> list) {
  std::ranges::sort(list, {}, &AlMaxAdapterVersionInfo::name);
  FileUtility::WriteTextFile(ResourceFile(), Tavrin::ToJson(list, Tavrin::JsonLayout::Indented),
                             TargetDirectory::DataPath);
}

std::filesystem::path AlMaxAdapterVersionInfo::FullFilePath() {
  return FileUtility::Paths().DataPath / ResourceFile();
}

void AlmaxInitializer::EnsureInitialization(std::function<void()> onCompleted) {
  StartState& state = State();
  if (state.initializationComplete) {
    if (onCompleted) {
      onCompleted();
    }
    return;
  }
  if (state.initializaitonInProgress) {
    state.deferredInitializationCallback.push_back(std::move(onCompleted));
    return;
  }
  state.initializaitonInProgress = true;
  state.starterCallback = std::move(onCompleted);
  const std::shared_ptr<AlmaxConfigNode> node = Node();
  Tavrin::IMaxSdk& sdk = MaxSdk::Get();
  sdk.SetSdkKey(node->appLovinId);
  sdk.SetVerboseLogging(node->enableMediationLogs);
  if (!node->enableMediationLogs) {
    sdk.SetExtraParameter("disable_all_logs", "true");
  }
  // Subscribed before the consent and attribution steps, because `StartSdk` can be reached within
  // this very call when both answers are already there. The lambda shares ownership of the node,
  // which the event needs later.
  state.sdkInitialized = sdk.Callbacks.OnSdkInitializedEvent.Subscribe(
      [node](const Tavrin::MaxSdkConfiguration&) { OnSdkInitialized(*node); });
  Log::InfoFormat("[AlmaxInitializer] Initializing with key : {0}.", node->appLovinId);

  state.consentService = Core::GetService<IConsentService>();
  if (!state.consentService) {
    throw std::logic_error("The mediation's start needs the consent service (IConsentService)");
  }
  const std::vector<Consent> advertising = state.consentService->GetConsents(ConsentType::AdvertisingIdentifier);
  // Only the first entry decides; an empty list or an unknown status means waiting for
  // `ConsentChanged`.
  if (!advertising.empty() && advertising.front().Status != ConsentStatus::Unknown) {
    ConsentStep(ConsentType::AdvertisingIdentifier);
  } else {
    state.consentGate = state.consentService->ConsentChanged.Subscribe(ConsentStep);
  }

  state.attributionService = Core::GetService<IAttributionService>();
  if (!state.attributionService || state.attributionService->IsAttributionProviderStarted()) {
    AttributionStep();
  } else {
    state.attributionGate = state.attributionService->AttributionProviderStarted.Subscribe(AttributionStep);
  }
}

bool AlmaxInitializer::IsInitializationComplete() {
  return State().initializationComplete;
}

void AlmaxInitializer::ForgetProcessState() {
  // Drops waiting completions without running them and sets the flags back to false. The SDK
  // chosen with `Use` is kept outside this state and stays.
  State() = StartState{};
}

void FillApplovinMax(IElementFactory& factory) {
  const std::shared_ptr<AlmaxConfigNode> node = Node();
  AddCopiableValue(factory, "Applovin ID", node->appLovinId);
  AddCopiableValue(factory, "Banner ID", node->bannerId);
  AddCopiableValue(factory, "Video ID", node->videoId);
  AddCopiableValue(factory, "Interstitial ID", node->interstitialId);
  AddCopiableValue(factory, "App Open ID", node->appOpenAdId);
  AddCopiableValue(factory, "AdMob ID", node->adMobAppId);
  AddButton(factory, "MAX Debugger", [] { MaxSdk::Get().ShowMediationDebugger(); });
  const std::vector<AlMaxAdapterVersionInfo> adapters = AlMaxAdapterVersionInfo::AdapterList();
  if (adapters.empty()) {
    AddLabel(factory, "Adapter info not available.\nThis is normal when running in editor.");
    return;
  }
  // The button holds its own copy of the list, as it is pressed after this function has returned.
  // An adapter "A" with version "1.2" gives the line "A: 1.2" under the heading.
  AddButton(factory, "Copy adapter versions:", [adapters] {
    std::string text = "Android adapters:\n";
    for (const AlMaxAdapterVersionInfo& adapter : adapters) {
      text += adapter.name + ": " + adapter.version + "\n";
    }
    if (const auto service = FindTesterGUIService()) {
      service->CopyToClipboard(text);
    }
    Tavrin::ReportInfo("Copied adapter info");
  });
  for (const AlMaxAdapterVersionInfo& adapter : adapters) {
    AddCopiableValue(factory, "", adapter.name + " " + adapter.version);
  }
}

}  // namespace Ombrel
