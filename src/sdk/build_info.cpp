#include "sdk/build_info.h"

#include <cstdio>

#include <fmt/format.h>

#include "sdk/core.h"

namespace Ombrel {

namespace {

std::shared_ptr<BuildInfoConfigNode>& Kept() {
  static std::shared_ptr<BuildInfoConfigNode> node;
  return node;
}

}  // namespace

void BuildInfoConfigNode::Init() {
  DateTime = Tavrin::DateTime::MinValue();
  int month = 0;
  int day = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  char end = 0;
  if (std::sscanf(dateTimeText.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &month, &day, &year, &hour, &minute, &second,
                  &end) != 6) {
    return;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || hour > 23 || minute > 59 || second > 59 ||
      hour < 0 || minute < 0 || second < 0) {
    return;
  }
  try {
    DateTime = Tavrin::DateTime::FromDate(year, month, day, hour, minute, second);
  } catch (const std::exception&) {
    DateTime = Tavrin::DateTime::MinValue();
  }
}

void BuildInfoConfigNode::UpdateBuildInfo(std::string_view productName, std::string_view buildVersion,
                                          std::int32_t buildNumber, std::string_view buildDateText,
                                          Tavrin::DateTime buildDateTime) {
  version = buildVersion;
  build = buildNumber;
  dateTimeText =
      fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", buildDateTime.Month(), buildDateTime.Day(),
                  buildDateTime.Year(), buildDateTime.Hour(), buildDateTime.Minute(), buildDateTime.Second());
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
