// The application's store identifier and the links to its privacy policy and terms of service, in the device's
// language where the configuration has them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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
  static constexpr std::string_view DefaultAssetName = "Application Metadata Config Node";
  static constexpr std::string_view MenuEntry = "Core/Application Metadata/Config Node";
  // Where the attribution vendor takes ad-attribution reports, and where the publisher took them before.
  static constexpr std::string_view DefaultAttributionReportEndpoint = "https://appsflyer-skadnetwork.com/";
  static constexpr std::string_view FormerAttributionReportEndpoints[] = {"https://skadnetwork.ombrel.com/",
                                                                          "https://skan.ombrel.com/"};

  // Authoring values: the company chosen and whether its links are replaced by custom ones.
  std::int32_t companyIndex = 0;
  bool useCustomUrls = false;
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
  std::string advertisingAttributionReportEndpoint = std::string(DefaultAttributionReportEndpoint);
  // The app's id in the Apple store, set by an Apple build.
  std::string appStoreId;

  // The values that the build sets, which the configuration's JSON neither holds nor changes.
  std::span<const std::string_view> KeysReadElsewhere() const override { return NotInJson; }

  // Points a former publisher endpoint at the vendor's; true when it changed the node.
  bool UpgradeVersion();

 private:
  static constexpr std::string_view NotInJson[] = {"companyIndex", "useCustomUrls",
                                                   "advertisingAttributionReportEndpoint", "appStoreId"};
};
BOOST_DESCRIBE_STRUCT(ApplicationMetadataConfigNode, (),
                      (companyIndex, useCustomUrls, termsOfServiceUrl, privacyPolicyUrl, localizedUrls,
                       advertisingAttributionReportEndpoint, appStoreId))

// The device's culture, such as "de-AT", and region, such as "AT", as the system gave them at start. Before that the
// invariant culture (empty) and no region.
class SystemLocaleProvider {
 public:
  // Two letters each; the culture is the language alone when the country is empty.
  static void Initialize(std::string_view languageCode, std::string_view countryCode);

  static const std::string& CultureInfo();
  static const std::string& RegionInfo();
  // The culture's language in lower case, such as "de"; empty for the invariant culture.
  static std::string TwoLetterIsoLanguageName();
};

class IApplicationMetadataService : public virtual ICoreService {
 public:
  static constexpr std::string_view MobileViewUrlSuffix = "?layout=mobile";

  virtual std::string StoreApplicationIdentifier() const = 0;
  virtual std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const = 0;
  virtual std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const = 0;
};

class ApplicationMetadataService final : public CoreService, public IApplicationMetadataService {
 public:
  // The links follow the language of SystemLocaleProvider.
  explicit ApplicationMetadataService(std::string applicationIdentifier);

  std::string StoreApplicationIdentifier() const override { return applicationIdentifier; }
  std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const override;
  std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const override;

 protected:
  void OnInitialize() override;

 private:
  std::string Link(bool privacy, bool mobile) const;

  std::string applicationIdentifier;
  std::shared_ptr<ApplicationMetadataConfigNode> node;
};

}  // namespace Ombrel
