/*
 * Judges the application's version against a configured minimum and connects the update dialog's
 * button to the store page. Both versions are parsed into arrays whose element-by-element order is
 * the version order.
 */
#include "screens/loading/force_update.h"

#include <charconv>

namespace Tavrin::Lumex {

std::optional<AppVersionNumber> ParseAppVersion(std::string_view text) {
  // "1.2" becomes {1, 2, -1, -1} and so ranks below "1.2.0", which is {1, 2, 0, -1}.
  AppVersionNumber number{-1, -1, -1, -1};
  std::size_t count = 0;
  while (true) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The empty part refuses "1..2" and "1.2.", the end check refuses "1.2b", and the count stops
    // a fifth number before `at` would throw.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0 || count == 4) {
      return std::nullopt;
    }
    number.at(count++) = value;
    if (dot == std::string_view::npos) {
      break;
    }
    text.remove_prefix(dot + 1);
  }
  if (count < 2) {
    return std::nullopt;
  }
  return number;
}

ForceUpdateVerdict CheckForceUpdate(std::string_view applicationVersion, std::optional<std::string> minimum) {
  if (!minimum) {
    return ForceUpdateVerdict::MissingMinimum;
  }
  if (minimum->empty()) {
    return ForceUpdateVerdict::Pass;
  }
  const auto required = ParseAppVersion(*minimum);
  if (!required) {
    return ForceUpdateVerdict::MalformedMinimum;
  }
  // Read only after a usable minimum, so a malformed own version goes unreported when nothing is
  // required.
  const auto own = ParseAppVersion(applicationVersion);
  if (!own) {
    return ForceUpdateVerdict::MalformedVersion;
  }
  return *own < *required ? ForceUpdateVerdict::Update : ForceUpdateVerdict::Pass;
}

Task<> ForceUpdateDialog::OnShow(std::shared_ptr<ForceUpdateDialogData> data) {
  // Kept in a member because the tap handler runs after this method has returned.
  dialogData = data;
  if (messageText && Texts() != nullptr && !data->MessageText.empty()) {
    messageText->SetText(Texts()->GetText(data->MessageText));
  }
  if (Texts() != nullptr) {
    button->SetLabel(Texts()->GetText("UI/States/ForceUpdate/updateButton"));
  }
  button->AddEventTrigger([this] {
    if (dialogData && dialogData->Links != nullptr) {
      dialogData->Links->Open(dialogData->StoreAddress);
    }
  });
  co_return;
}

}  // namespace Tavrin::Lumex
