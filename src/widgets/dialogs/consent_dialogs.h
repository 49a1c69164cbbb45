// The privacy choices as this build asks for them: a banner with three answers, "accept all" and "deny all" of equal
// weight and "more options", and a second dialog with a switch per data-processing service. Together they are the
// consent platform's bridge on the desktop: the decision is kept in the preferences and answered to the consent view
// as the platform's JSON.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/preferences.h"
#include "sdk/privacy/usercentrics.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

// One data-processing service that the second dialog offers, with the text keys of its name and purpose.
struct DesktopConsentService {
  std::string templateId;
  std::string name;
  std::string purpose;
};
BOOST_DESCRIBE_STRUCT(DesktopConsentService, (), (templateId, name, purpose))

struct DesktopConsentConfigNode final : Ombrel::ConfigNodeOf<DesktopConsentConfigNode> {
  static constexpr std::string_view ConfigKey = "desktopConsent";

  std::vector<DesktopConsentService> services;
};
BOOST_DESCRIBE_STRUCT(DesktopConsentConfigNode, (), (services))

struct ConsentBannerDialogData : ADialogData {
  ConsentBannerDialogData() { DialogAssetKey = "ConsentBannerDialog"; }

  std::function<void()> OnAcceptAll;
  std::function<void()> OnDenyAll;
  std::function<void()> OnMoreOptions;
};

class ConsentBannerDialog : public ADialogOf<ConsentBannerDialogData> {
 public:
  Ref<Label> messageText;
  Ref<UIButton> acceptAllButton;
  Ref<UIButton> denyAllButton;
  Ref<UIButton> moreOptionsButton;

 protected:
  Task<> OnShow(std::shared_ptr<ConsentBannerDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(ConsentBannerDialog, (ADialog), (messageText, acceptAllButton, denyAllButton, moreOptionsButton))

// A service's row in the second dialog.
class ConsentServiceRow : public Pooling::Poolable {
 public:
  static constexpr const char* Key = "ConsentServiceRow";

  Ref<Label> nameText;
  Ref<Label> purposeText;
  Ref<Toggle> toggle;
};
BOOST_DESCRIBE_STRUCT(ConsentServiceRow, (), (nameText, purposeText, toggle))

struct ConsentChoice {
  DesktopConsentService Service;
  bool Granted = false;
};

struct ConsentSettingsDialogData : ADialogData {
  ConsentSettingsDialogData() { DialogAssetKey = "ConsentSettingsDialog"; }

  std::vector<ConsentChoice> Choices;
  // Each gets the choices, in the order given, as the dialog closes.
  std::function<void(std::vector<ConsentChoice>)> OnDecided;
};

class ConsentSettingsDialog : public ADialogOf<ConsentSettingsDialogData> {
 public:
  Ref<Label> messageText;
  Ref<SceneObject> rowsContainer;
  Ref<UIButton> acceptAllButton;
  Ref<UIButton> denyAllButton;
  Ref<UIButton> saveButton;

 protected:
  Task<> OnShow(std::shared_ptr<ConsentSettingsDialogData> data) override;
  void OnClear() override;

 private:
  void Decide(std::optional<bool> all);

  std::shared_ptr<ConsentSettingsDialogData> shown;
  std::vector<Ref<ConsentServiceRow>> rows;
};
BOOST_DESCRIBE_STRUCT(ConsentSettingsDialog, (ADialog),
                      (messageText, rowsContainer, acceptAllButton, denyAllButton, saveButton))

// The consent platform's bridge on the desktop, over the two dialogs.
class DesktopUsercentricsProxy final : public Ombrel::UsercentricsNativeProxyWrapper,
                                       public Ombrel::UsercentricsProxyListener,
                                       public Lifetime {
 public:
  // The preference that keeps the player's decision, as the platform's JSON answer.
  static constexpr std::string_view DecisionKey = "Privacy_ConsentDecision";

  DesktopUsercentricsProxy(std::function<DialogManager*()> dialogs, Preferences& preferences);
  ~DesktopUsercentricsProxy() override;

  void ShowFirstLayerIfNeeded(Ombrel::ConsentViewCallback callback) override;
  void ShowSecondLayer(Ombrel::ConsentViewCallback callback) override;
  void ReinitializeConsent() override;

 private:
  Task<> ShowBanner();
  Task<> ShowChoices();
  // Shows the dialog on the dialog layer, with the data that `fill` gives for that layer. The consent view fails,
  // naming what it is `shown`, when there is no layer or the dialog cannot be shown.
  template <typename Dialog, typename Data>
  Task<> ShowOnLayer(std::string shown, std::function<void(Data& data, DialogManager& manager)> fill);
  std::vector<ConsentChoice> StoredChoices() const;
  void Answer(const std::vector<ConsentChoice>& choices);

  std::function<DialogManager*()> dialogs;
  Preferences& preferences;
};

}  // namespace Tavrin::Lumex
