#include "sdk/core/metadata.h"

#include "base/strings.h"
#include "sdk/core/core.h"

namespace Ombrel {

ApplicationMetadataService::ApplicationMetadataService(std::string identifier, std::string language)
    : applicationIdentifier(std::move(identifier)), deviceLanguage(Tavrin::ToLower(language)) {}

void ApplicationMetadataService::OnInitialize() {
  const auto config = Core::Config();
  node = config ? config->GetConfigNode<ApplicationMetadataConfigNode>()
                : std::make_shared<ApplicationMetadataConfigNode>();
}

std::string ApplicationMetadataService::Link(bool privacy, bool mobile) const {
  std::string link;
  if (node) {
    link = privacy ? node->privacyPolicyUrl : node->termsOfServiceUrl;
    for (const LocalizedPrivacyPolicyUrls& localized : node->localizedUrls) {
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
