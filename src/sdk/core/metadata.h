// The application's store identifier and the links to its privacy policy and terms of service, in the device's
// language where the configuration has them.
#pragma once

#include <string>
#include <vector>

#include "sdk/app/config.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

struct LocalizedPrivacyPolicyUrls {
  std::string isoLanguageCode;
  std::string privacyPolicyUrl;
  std::string termsOfServiceUrl;
};
BOOST_DESCRIBE_STRUCT(LocalizedPrivacyPolicyUrls, (), (isoLanguageCode, privacyPolicyUrl, termsOfServiceUrl))

struct ApplicationMetadataConfigNode final : ConfigNodeOf<ApplicationMetadataConfigNode> {
  static constexpr std::string_view ConfigKey = "core_applicationMetadata";

  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
};
BOOST_DESCRIBE_STRUCT(ApplicationMetadataConfigNode, (), (termsOfServiceUrl, privacyPolicyUrl, localizedUrls))

class IApplicationMetadataService : public virtual ICoreService {
 public:
  static constexpr std::string_view MobileViewUrlSuffix = "?layout=mobile";

  virtual std::string StoreApplicationIdentifier() const = 0;
  virtual std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const = 0;
  virtual std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const = 0;
};

class ApplicationMetadataService final : public CoreService, public IApplicationMetadataService {
 public:
  // The application's identifier, and the device's language as two letters of ISO 639.
  ApplicationMetadataService(std::string applicationIdentifier, std::string deviceLanguage);

  std::string StoreApplicationIdentifier() const override { return applicationIdentifier; }
  std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const override;
  std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const override;

 protected:
  void OnInitialize() override;

 private:
  std::string Link(bool privacy, bool mobile) const;

  std::string applicationIdentifier;
  std::string deviceLanguage;
  std::shared_ptr<ApplicationMetadataConfigNode> node;
};

}  // namespace Ombrel
