/*
 * Asks the player for consent through the configured views and keeps the answers. OnInitialize
 * merges the config entries into one record per view and must run before an ask, since until then
 * no type counts as supported. AskForConsentAsync shows, in priority order, the views that share a
 * type with the mask and hands the gathered answers to Apply, which stores them and raises the
 * events. Queries read what Apply stored, except for the advertising identifier's status, which
 * comes from a callback at the time of the query.
 */
#include "sdk/privacy/consent_service.h"

#include <climits>
#include <utility>

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

constexpr ConsentType ConsentPriority[] = {ConsentType::Legal, ConsentType::AdvertisingIdentifier};

// The most urgent type in the mask decides: All gives 0 because it contains Legal,
// AdvertisingIdentifier alone gives 1, and None gives INT_MAX.
int PriorityOf(ConsentType mask) {
  for (int index = 0; index < 2; ++index) {
    if ((mask & ConsentPriority[index]) != ConsentType::None) {
      return index;
    }
  }
  return INT_MAX;
}

// Needs every bit of part, not just a shared one: Legal does not cover All, since 1 & 3 is 1.
bool Covers(ConsentType mask, ConsentType part) {
  return (mask & part) == part;
}

ConsentViewResult Failure(std::string error) {
  return {.Error = std::move(error)};
}

}  // namespace

std::string ConsentTypeName(ConsentType type) {
  // A mask that is no single type reads as its number.
  const char* name = boost::describe::enum_to_string(type, nullptr);
  return name != nullptr ? name : std::to_string(static_cast<int>(type));
}

std::string_view ConsentStatusName(ConsentStatus status) {
  return boost::describe::enum_to_string(status, "Unknown");
}

ConsentService::ConsentService(std::map<std::string, ConsentViewFactory, std::less<>> views,
                               std::function<ConsentStatus()> advertising)
    : knownViews(std::move(views)), advertisingIdStatus(std::move(advertising)) {}

void ConsentService::OnInitialize() {
  const auto config = Core::Config();
  if (!config || !config->ContainsPropertyTreeKey(ConsentConfigNode::ConfigKey)) {
    Log::Error(
        fmt::format("'{}' is not set up. This is required for {} to work.", "ConsentConfigNode", "ConsentService"));
    return;
  }
  configNode = config->GetConfigNode<ConsentConfigNode>();
  if (!configNode->consentTypeViewConfigurations) {
    return;
  }
  std::vector<ViewInfo> infos;
  for (const auto& entry : *configNode->consentTypeViewConfigurations) {
    // An entry without a view adds nothing to the supported types; for the advertising identifier,
    // GetConsents reads it as Unavailable.
    if (entry.consentViewTypeName.empty()) {
      continue;
    }
    auto info =
        std::ranges::find_if(infos, [&](const ViewInfo& made) { return made.ClassName == entry.consentViewTypeName; });
    if (info == infos.end()) {
      const auto known = knownViews.find(entry.consentViewTypeName);
      if (known == knownViews.end()) {
        Log::ErrorFormat("{} consent view type '{}' not found. Check '{}'.", "ConsentService",
                         entry.consentViewTypeName, "ConsentConfigNode");
        continue;
      }
      infos.push_back({.ClassName = entry.consentViewTypeName, .Create = known->second});
      info = std::prev(infos.end());
    }
    // Entries naming the same view share one record, so Legal (1) and AdvertisingIdentifier (2) on
    // one view become type 3 and the player sees that view once per ask.
    info->Type = info->Type | entry.consentType;
    supportedConsentTypes = supportedConsentTypes | entry.consentType;
  }
  // By priority; views of one priority keep the order of their first entry.
  viewInfos.clear();
  // These must be all the values PriorityOf can return; a view whose priority is not listed would
  // be dropped.
  for (const int priority : {0, 1, INT_MAX}) {
    for (const ViewInfo& info : infos) {
      if (PriorityOf(info.Type) == priority) {
        viewInfos.push_back(info);
      }
    }
  }

  ConsentType automatic = ConsentType::None;
  for (const auto& entry : *configNode->consentTypeViewConfigurations) {
    if (entry.askForConsentAutomatically && !entry.consentViewTypeName.empty()) {
      automatic = automatic | entry.consentType;
    }
  }
  Log::Info("ConsentService AskForConsentAutomatically");
  if (automatic != ConsentType::None) {
    // Initialization does not wait for the player; the outcome of this ask is seen through the
    // events.
    AskForConsentAsync(automatic).Detach();
  }
}

void ConsentService::OnDeinitialize() {
  viewInfos.clear();
  // With no type supported, a later ask for any type is refused until the next initialization. The
  // stored consents are kept, so GetConsentStatus still answers.
  supportedConsentTypes = ConsentType::None;
  didAskForConsent.clear();
}

Tavrin::Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType mask) {
  // One unsupported type refuses the whole ask before any view is shown: All (3) with only Legal
  // (1) supported leaves 2, AdvertisingIdentifier.
  const ConsentType unsupported = Without(mask, supportedConsentTypes);
  if (unsupported != ConsentType::None) {
    Log::Error(
        fmt::format("{} {} unable to ask for consent of type '{}'. Supported consent types are '{}'. Configure "
                    "consent views for missing types in '{}'.",
                    "ConsentService", "AskForConsentAsync", ConsentTypeName(unsupported),
                    ConsentTypeName(supportedConsentTypes), "ConsentConfigNode"));
    AskForConsentFailed.Raise("Unable to ask for consent. Unsupported consent type.");
    co_return Failure("Unable to ask for consent. Unsupported consent type.");
  }

  std::vector<Consent> gathered;
  std::map<ConsentType, std::string> errors;
  // Iterates a copy because OnDeinitialize can clear viewInfos while this coroutine is suspended
  // on a view.
  const std::vector<ViewInfo> infos = viewInfos;
  for (const ViewInfo& info : infos) {
    // One shared type is enough, and the view is then shown for its whole type: asking for Legal
    // alone also shows a view configured for All.
    if ((info.Type & mask) == ConsentType::None) {
      continue;
    }
    Log::InfoFormat("ConsentService AskForConsentAsync for type {} using view {}.", ConsentTypeName(info.Type),
                    info.ClassName);
    const std::unique_ptr<IConsentView> view = info.Create();
    // The configuration may assign a view more types than its class can handle, which shows only
    // once the view has been created.
    if (!Covers(view->SupportedConsentTypes(), info.Type)) {
      Log::Error(
          fmt::format("{} {} '{}' does not support consent types '{}'. Asking for consent type '{}' failed. Fix "
                      "configuration in '{}'.",
                      "ConsentService", "AskForConsentAsync", info.ClassName,
                      ConsentTypeName(Without(info.Type, view->SupportedConsentTypes())), ConsentTypeName(info.Type),
                      "ConsentConfigNode"));
      AskForConsentFailed.Raise("Configuration error. Invalid consent type for view.");
      co_return Failure("Configuration error. Invalid consent type for view.");
    }
    const ConsentViewResult result = co_await Tavrin::WithCancellation(view->Show(), asks.Token());
    Log::Write(Severity::Info, 0, [&] {
      std::string line = fmt::format("ConsentService AskForConsentAsync for type {} using view {}. Result is ",
                                     ConsentTypeName(info.Type), info.ClassName);
      if (!result.Succeeded()) {
        return line + "an error: '" + result.Error + "'.";
      }
      for (const Consent& consent : result.Consents) {
        line += fmt::format("\n{} : {} : {}", ConsentTypeName(consent.Type), consent.ServiceIdentifier,
                            ConsentStatusName(consent.Status));
      }
      return line;
    });
    if (result.Succeeded()) {
      gathered.insert(gathered.end(), result.Consents.begin(), result.Consents.end());
    } else {
      // A failed view returns no consents for Apply to mark, so its types are marked as asked
      // here. A failed view of type All marks both Legal and AdvertisingIdentifier.
      for (const ConsentType single : ConsentPriority) {
        if (Covers(info.Type, single)) {
          didAskForConsent[single] = true;
        }
      }
      AskForConsentFailed.Raise(result.Error);
      errors[info.Type] = result.Error;
    }
  }
  // Runs once, after the last view, so one view's failure does not lose the answers of the others;
  // the result then carries both an error and consents.
  Apply(gathered);
  if (errors.empty()) {
    co_return ConsentViewResult{.Consents = gathered};
  }
  co_return ConsentViewResult{.Error = "Error while showing consents in at least one consent view.",
                              .ConsentErrors = errors,
                              .Consents = gathered};
}

Tavrin::Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() {
  // The match is exact: a view that also serves AdvertisingIdentifier has type 3 and is not
  // picked.
  const auto info =
      std::ranges::find_if(viewInfos, [](const ViewInfo& view) { return view.Type == ConsentType::Legal; });
  if (info == viewInfos.end()) {
    co_return Failure("Unable to open consent management: legal consent view is not configured.");
  }
  const std::unique_ptr<IConsentView> view = info->Create();
  ConsentViewResult result = co_await Tavrin::WithCancellation(view->ShowLegalConsentManagement(), asks.Token());
  if (result.Succeeded()) {
    Apply(result.Consents);
  }
  co_return result;
}

// The source is replaced before the old one is cancelled, so an ask started in response to the
// cancellation is not cancelled with it.
void ConsentService::CancelAsks() {
  // The asks in hand hold the tokens of this source; those that follow get a fresh one.
  std::exchange(asks, {}).Cancel();
}

void ConsentService::Apply(const std::vector<Consent>& received) {
  std::vector<ConsentType> types;
  for (const Consent& consent : received) {
    if (std::ranges::find(types, consent.Type) == types.end()) {
      types.push_back(consent.Type);
      didAskForConsent[consent.Type] = true;
    }
    // Consents are keyed by service, and a newer answer replaces the older one. The advertising
    // identifier has no service name, so only its asked flag and events come from here.
    if (!consent.ServiceIdentifier.empty()) {
      consents.insert_or_assign(consent.ServiceIdentifier, consent);
    }
    ConsentStatusChanged.Raise(consent.Type, consent.ServiceIdentifier, consent.Status);
  }
  // Raised after everything is stored, so a handler that queries the service sees the full set.
  // Two Legal consents and one AdvertisingIdentifier give three ConsentStatusChanged events but
  // two ConsentChanged.
  for (const ConsentType type : types) {
    ConsentChanged.Raise(type);
  }
}

std::vector<Consent> ConsentService::GetConsents(ConsentType type) const {
  if (type == ConsentType::Legal) {
    std::vector<Consent> legal;
    for (const auto& [identifier, consent] : consents) {
      if (consent.Type == ConsentType::Legal) {
        legal.push_back(consent);
      }
    }
    return legal;
  }
  if (type == ConsentType::AdvertisingIdentifier) {
    bool unavailable = false;
    if (configNode && configNode->consentTypeViewConfigurations) {
      for (const auto& entry : *configNode->consentTypeViewConfigurations) {
        unavailable = unavailable ||
                      (entry.consentType == ConsentType::AdvertisingIdentifier && entry.consentViewTypeName.empty());
      }
    }
    // The configuration outranks the callback, and the callback is tested first because calling an
    // empty std::function throws.
    const ConsentStatus status = unavailable           ? ConsentStatus::Unavailable
                                 : advertisingIdStatus ? advertisingIdStatus()
                                                       : ConsentStatus::Unknown;
    return {Consent{.Type = ConsentType::AdvertisingIdentifier, .Status = status}};
  }
  Log::WarningFormat("{} {} invalid '{}'. {} method does not support '{}' parameter in form of bitmask.",
                     "ConsentService", "GetConsents", "consentType", "GetConsents", "consentType");
  return {};
}

ConsentStatus ConsentService::GetConsentStatus(std::string_view serviceIdentifier) const {
  const auto found = consents.find(serviceIdentifier);
  return found == consents.end() ? ConsentStatus::Unknown : found->second.Status;
}

bool ConsentService::DidAskForConsent(ConsentType mask) const {
  if (mask == ConsentType::None) {
    return false;
  }
  // Every type in the mask must have been asked for, and one with no entry counts as not asked:
  // All is false while only Legal is marked.
  for (const ConsentType single : ConsentPriority) {
    if (Covers(mask, single)) {
      const auto asked = didAskForConsent.find(single);
      if (asked == didAskForConsent.end() || !asked->second) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace Ombrel
