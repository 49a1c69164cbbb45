/*
 * Chooses the privacy and terms links by the device's language, which is kept as one locale for
 * the process. SystemLocaleProvider::Initialize has to run before a link is asked for, or no
 * language is known; OnInitialize supplies the node that Link reads for both getters.
 */
#include "sdk/core/metadata.h"

#include <algorithm>

#include "base/strings.h"
#include "sdk/core/core.h"

namespace Ombrel {

namespace {

struct Locale {
  std::string culture;
  std::string region;
};

Locale& CurrentLocale() {
  static Locale locale;
  return locale;
}

}  // namespace

// Only an exact match with a former endpoint is replaced, so any other value stays, and a second
// call returns false.
bool ApplicationMetadataConfigNode::UpgradeVersion() {
  if (std::ranges::find(FormerAttributionReportEndpoints, advertisingAttributionReportEndpoint) ==
      std::end(FormerAttributionReportEndpoints)) {
    return false;
  }
  advertisingAttributionReportEndpoint = std::string(DefaultAttributionReportEndpoint);
  return true;
}

// The region is replaced at each call, but an empty language leaves the culture as it was. "DE"
// and "at" give region "AT" and culture "de-AT".
void SystemLocaleProvider::Initialize(std::string_view languageCode, std::string_view countryCode) {
  Locale& locale = CurrentLocale();
  locale.region = Tavrin::ToUpper(countryCode);
  if (languageCode.empty()) {
    return;
  }
  locale.culture = Tavrin::ToLower(languageCode);
  if (!countryCode.empty()) {
    locale.culture += "-" + locale.region;
  }
}

const std::string& SystemLocaleProvider::CultureInfo() {
  return CurrentLocale().culture;
}

const std::string& SystemLocaleProvider::RegionInfo() {
  return CurrentLocale().region;
}

std::string SystemLocaleProvider::TwoLetterIsoLanguageName() {
  const std::string& culture = CurrentLocale().culture;
  // Without a hyphen find gives npos and the whole culture is taken.
  return Tavrin::ToLower(culture.substr(0, culture.find('-')));
}

ApplicationMetadataService::ApplicationMetadataService(std::string identifier)
    : applicationIdentifier(std::move(identifier)) {}

void ApplicationMetadataService::OnInitialize() {
  const auto config = Core::Config();
  // Without a configuration the node has its defaults, with empty links.
  node = config ? config->GetConfigNode<ApplicationMetadataConfigNode>()
                : std::make_shared<ApplicationMetadataConfigNode>();
}

std::string ApplicationMetadataService::Link(bool privacy, bool mobile) const {
  std::string link;
  if (node) {
    link = privacy ? node->privacyPolicyUrl : node->termsOfServiceUrl;
    const std::string deviceLanguage = SystemLocaleProvider::TwoLetterIsoLanguageName();
    for (const LocalizedPrivacyPolicyUrls& localized : node->localizedUrls) {
      // The first entry of the language wins, and its link replaces the general one even when it
      // is empty.
      if (Tavrin::EqualsIgnoringCase(localized.isoLanguageCode, deviceLanguage)) {
        link = privacy ? localized.privacyPolicyUrl : localized.termsOfServiceUrl;
        break;
      }
    }
  }
  return mobile ? link + std::string(MobileViewUrlSuffix) : link;
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl(bool shouldGetMobileView) const {
  return Link(true, shouldGetMobileView);
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl(bool shouldGetMobileView) const {
  return Link(false, shouldGetMobileView);
}

}  // namespace Ombrel
