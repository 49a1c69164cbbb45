// The rule that an app older than the remotely configured minimum must be updated first, and the dialog that says so.
// The dialog has one button, which opens the game's page in the store; the loading goes no further while it shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/links.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

// Major, minor, build and revision; an absent component is -1, which ranks below 0.
using AppVersionNumber = std::array<int, 4>;

// Two to four whole numbers joined by dots; none for anything else.
std::optional<AppVersionNumber> ParseAppVersion(std::string_view text);

enum class ForceUpdateVerdict { Pass, Update, MissingMinimum, MalformedMinimum, MalformedVersion };

// Whether the application's version is below the minimum. A missing or empty minimum forces nothing; one that cannot
// be read is reported as such and forces nothing either.
ForceUpdateVerdict CheckForceUpdate(std::string_view applicationVersion, std::optional<std::string> minimum);

struct ForceUpdateDialogData : ADialogData {
  static constexpr const char* Key = "Popup_ForceUpdate";
  std::string AssetKey() const override { return Key; }
  // The store page the button opens.
  std::string StoreAddress;
  ILinkOpener* Links = nullptr;
  std::string MessageText;
};

class ForceUpdateDialog : public ADialogOf<ForceUpdateDialogData> {
 public:
  Ref<UIButton> button;
  Ref<Label> messageText;

  static std::string StoreAddressOf(std::string_view applicationIdentifier) {
    return "market://details?id=" + std::string(applicationIdentifier);
  }

 protected:
  Task<> OnShow(std::shared_ptr<ForceUpdateDialogData> data) override;
  void OnClear() override {}

 private:
  std::shared_ptr<ForceUpdateDialogData> dialogData;
};
BOOST_DESCRIBE_STRUCT(ForceUpdateDialog, (ADialog), (button, messageText))

}  // namespace Tavrin::Lumex
