/*
 * Steps through the configured icon list with one process-wide counter and hands the chosen name
 * to the icon service. The counter outlives every call and only Reset returns it to zero;
 * switching to the default icon leaves it alone.
 */
#include "widgets/visuals/alternate_icons_helper.h"

#include "base/report.h"
#include "sdk/app/alternate_icons.h"
#include "sdk/core/core.h"

namespace Tavrin::Lumex {
namespace {

int iconCounter = 0;

}  // namespace

std::optional<std::string> AlternateIconsHelper::SwitchAlternateIcon() {
  const auto service = Ombrel::Core::GetService<Ombrel::AlternateIconLiveTestService>();
  if (!service) {
    ReportError("AlternateIconsHelper.SwitchAlternateIcon: service is null!");
    return std::nullopt;
  }
  const auto config = Ombrel::Core::Config();
  const auto node = config ? config->GetConfigNode<Ombrel::AlternateIconsConfigNode>() : nullptr;
  if (!node) {
    ReportError("AlternateIconsHelper.SwitchAlternateIcon: config is null!");
    return std::nullopt;
  }
  if (node->alternateIcons.empty()) {
    return std::nullopt;
  }
  // The counter moves before it is read, so with three icons the switches give index 1, 2, 0, 1,
  // and a single icon gives 0 each time. The empty list has to be ruled out above, or this would
  // divide by zero.
  iconCounter = (iconCounter + 1) % static_cast<int>(node->alternateIcons.size());
  std::string name = node->alternateIcons[static_cast<std::size_t>(iconCounter)].alternateIconName;
  service->SetAlternateIcon(name);
  return name;
}

void AlternateIconsHelper::SwitchDefaultIcon() {
  const auto service = Ombrel::Core::GetService<Ombrel::AlternateIconLiveTestService>();
  if (!service) {
    ReportError("AlternateIconsHelper.SwitchDefaultIcon: service is null!");
    return;
  }
  service->SetAlternateIcon(std::string(Ombrel::AlternateIconLiveTestService::DefaultIconName));
}

void AlternateIconsHelper::Reset() {
  iconCounter = 0;
}

}  // namespace Tavrin::Lumex
