#include "sdk/core/build_info.h"

#include <fmt/format.h>

#include "sdk/core/core.h"

namespace Ombrel {

namespace {

std::shared_ptr<BuildInfoConfigNode>& Kept() {
  static std::shared_ptr<BuildInfoConfigNode> node;
  return node;
}

}  // namespace

void BuildInfoConfigNode::Init() {
  DateTime = Tavrin::DateTime::ParseInvariant(dateTimeText).value_or(Tavrin::DateTime::MinValue());
}

void BuildInfoConfigNode::UpdateBuildInfo(std::string_view productName, std::string_view buildVersion,
                                          std::int32_t buildNumber, std::string_view buildDateText,
                                          Tavrin::DateTime buildDateTime) {
  version = buildVersion;
  build = buildNumber;
  dateTimeText = buildDateTime.ToInvariantString();
  infoString = fmt::format("{} ({} build:{} ({}))", productName, buildVersion, buildNumber, buildDateText);
}

std::shared_ptr<BuildInfoConfigNode> BuildInfo::ConfigNode() {
  auto& node = Kept();
  if (!node) {
    const auto config = Core::Config();
    auto read = config ? config->GetConfigNode<BuildInfoConfigNode>() : nullptr;
    node = read ? read : std::make_shared<BuildInfoConfigNode>();
    node->Init();
  }
  return node;
}

void BuildInfo::Reset() {
  Kept().reset();
}

}  // namespace Ombrel
