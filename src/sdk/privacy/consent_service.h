// The library's one place where the player's privacy consents are asked for, held and announced. It shows nothing
// itself: it drives the consent views that the configuration names under "consent".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/async/cancellation.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/privacy/consent.h"

namespace Ombrel {

struct ConsentTypeViewConfiguration {
  ConsentType consentType = ConsentType::None;
  std::string consentViewTypeName;
  bool askForConsentAutomatically = false;
};
BOOST_DESCRIBE_STRUCT(ConsentTypeViewConfiguration, (), (consentType, consentViewTypeName, askForConsentAutomatically))

struct ConsentConfigNode final : ConfigNodeOf<ConsentConfigNode> {
  static constexpr std::string_view ConfigKey = "consent";
  static constexpr std::string_view DefaultNodeFileName = "Consent Config Node";

  std::optional<std::vector<ConsentTypeViewConfiguration>> consentTypeViewConfigurations;
};
BOOST_DESCRIBE_STRUCT(ConsentConfigNode, (), (consentTypeViewConfigurations))

using ConsentViewFactory = std::function<std::unique_ptr<IConsentView>()>;

class ConsentService final : public CoreService, public IConsentService {
 public:
  // The views that configuration may name, by their class names.
  explicit ConsentService(std::map<std::string, ConsentViewFactory, std::less<>> views,
                          std::function<ConsentStatus()> advertisingIdStatus = nullptr);

  std::vector<Consent> GetConsents(ConsentType type) const override;
  ConsentStatus GetConsentStatus(std::string_view serviceIdentifier) const override;
  bool DidAskForConsent(ConsentType mask) const override;
  Tavrin::Task<ConsentViewResult> AskForConsentAsync(ConsentType mask) override;
  Tavrin::Task<ConsentViewResult> OpenConsentManagementAsync() override;

  // Ends each ask that still waits for the player: its view goes and its awaiters unwind as cancelled. For a game
  // that goes while a question stands, which nobody will answer.
  void CancelAsks();

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  struct ViewInfo {
    std::string ClassName;
    ConsentViewFactory Create;
    ConsentType Type = ConsentType::None;
  };

  void Apply(const std::vector<Consent>& received);

  std::map<std::string, ConsentViewFactory, std::less<>> knownViews;
  std::function<ConsentStatus()> advertisingIdStatus;
  std::shared_ptr<ConsentConfigNode> configNode;
  std::map<std::string, Consent, std::less<>> consents;
  std::vector<ViewInfo> viewInfos;
  ConsentType supportedConsentTypes = ConsentType::None;
  std::map<ConsentType, bool> didAskForConsent;
  Tavrin::CancellationSource asks;
};

}  // namespace Ombrel
