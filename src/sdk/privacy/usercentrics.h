// The consent platform's view of the legal consents, and the bridge behind it. The view hands each ask to the bridge
// and awaits its answer: a JSON text of the player's choices per data-processing service, or a failure. The bridge of
// this build shows two dialogs of the game's own; a phone's would call its consent library. The advertising-identifier
// view asks the advertising-id service instead.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "sdk/app/config.h"
#include "sdk/privacy/consent.h"

namespace Ombrel {

enum class UsercentricsPopupLayout : std::int32_t {
  Default = 0,
  Sheet = 1,
  BottomPopup = 2,
  CenterPopup = 3,
  Fullscreen = 4
};
BOOST_DESCRIBE_ENUM(UsercentricsPopupLayout, Default, Sheet, BottomPopup, CenterPopup, Fullscreen)

enum class UsercentricsLoggerLevel : std::int32_t { None = 0, Error = 1, Warning = 2, Debug = 3 };
BOOST_DESCRIBE_ENUM(UsercentricsLoggerLevel, None, Error, Warning, Debug)

struct UsercentricsConfigNode final : ConfigNodeOf<UsercentricsConfigNode> {
  static constexpr std::string_view ConfigKey = "usercentrics";
  static constexpr std::string_view DefaultNodeFileName = "Usercentrics Config Node";

  std::string settingsId;
  std::string ruleSetId;
  std::string alternativeRuleSetId;
  UsercentricsPopupLayout popupLayout = UsercentricsPopupLayout::Default;
  bool shouldPauseEngine = true;
  UsercentricsLoggerLevel loggerLevel = UsercentricsLoggerLevel::None;
  bool forcePopupDisplay = false;
};
BOOST_DESCRIBE_STRUCT(UsercentricsConfigNode, (),
                      (settingsId, ruleSetId, alternativeRuleSetId, popupLayout, shouldPauseEngine, loggerLevel,
                       forcePopupDisplay))

// The bridge's answer.
struct UsercentricsConsent {
  std::string templateId;
  bool status = false;
};
BOOST_DESCRIBE_STRUCT(UsercentricsConsent, (), (templateId, status))

struct UsercentricsConsentResult {
  std::optional<std::vector<UsercentricsConsent>> consents;
  bool shouldCollectConsent = false;
};
BOOST_DESCRIBE_STRUCT(UsercentricsConsentResult, (), (consents, shouldCollectConsent))

using ConsentViewCallback = std::function<void(ConsentViewResult)>;

class UsercentricsNativeProxyWrapper {
 public:
  virtual ~UsercentricsNativeProxyWrapper() = default;

  // The banner, when the platform has no decision yet or the configuration forces it; the decision kept otherwise.
  virtual void ShowFirstLayerIfNeeded(ConsentViewCallback callback) = 0;
  // The choices per service, to change them.
  virtual void ShowSecondLayer(ConsentViewCallback callback) = 0;
  virtual void ReinitializeConsent() = 0;
};

// Where a bridge's answers arrive, from any thread. Each is taken to the main thread, read, and handed to the
// callback of the last show.
class UsercentricsProxyListener {
 public:
  explicit UsercentricsProxyListener(std::string className) : className(std::move(className)) {}
  virtual ~UsercentricsProxyListener() = default;

  void ResponseReceived(std::string json);
  void ResponseFailed(std::string message);

 protected:
  // Stays set after use.
  ConsentViewCallback showCallback;

 private:
  void OnResponseReceived(const std::string& json) const;
  void OnResponseFailed(const std::string& message) const;

  std::string className;
};

// The Legal consents of each data-processing service, one ask at a time.
class UsercentricsConsentView final : public IConsentView {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Privacy.Usercentrics.UsercentricsConsentView";
  using ProxyFactory = std::function<std::unique_ptr<UsercentricsNativeProxyWrapper>()>;

  explicit UsercentricsConsentView(ProxyFactory makeProxy) : makeProxy(std::move(makeProxy)) {}

  ConsentType SupportedConsentTypes() const override { return ConsentType::Legal; }
  Tavrin::Task<ConsentViewResult> Show() override;
  Tavrin::Task<ConsentViewResult> ShowLegalConsentManagement() override;
  void ReinitializeConsent();

  bool IsBusy() const { return taskCompletionSource.has_value(); }

 private:
  Tavrin::Task<ConsentViewResult> Request(std::string_view busyError,
                                          void (UsercentricsNativeProxyWrapper::*show)(ConsentViewCallback));
  UsercentricsNativeProxyWrapper& Proxy();

  ProxyFactory makeProxy;
  std::unique_ptr<UsercentricsNativeProxyWrapper> lazyNativeProxy;
  std::optional<Tavrin::TaskSource<ConsentViewResult>> taskCompletionSource;
};

// The answer to one JSON text of the bridge: its consents as Legal ones, or the reason it could not be read.
ConsentViewResult ReadUsercentricsAnswer(const std::string& json, bool* shouldCollectConsent = nullptr);

struct AdvertisingIdInfo {
  bool IsSupported = false;
  // Empty when there is none.
  std::string AdvertisingId;
  ConsentStatus ConsentStatus = ConsentStatus::Unknown;
};

class IAdvertisingIdService {
 public:
  virtual ~IAdvertisingIdService() = default;

  virtual Tavrin::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() = 0;
  // The status that the last answer told; Unknown while there was none.
  virtual ConsentStatus GetCachedConsentStatus() const { return ConsentStatus::Unknown; }
};

// A desktop has no advertising identifier, and so none to consent to.
class DesktopAdvertisingIdService final : public IAdvertisingIdService {
 public:
  Tavrin::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override {
    return Tavrin::CompletedTask(AdvertisingIdInfo{.ConsentStatus = ConsentStatus::Denied});
  }
  ConsentStatus GetCachedConsentStatus() const override { return ConsentStatus::Denied; }
};

class AdvertisingIdentifierConsentView final : public IConsentView {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Privacy.AdvertisingIdentifierConsentView";

  explicit AdvertisingIdentifierConsentView(std::function<std::shared_ptr<IAdvertisingIdService>()> service)
      : service(std::move(service)) {}

  ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
  Tavrin::Task<ConsentViewResult> Show() override;
  Tavrin::Task<ConsentViewResult> ShowLegalConsentManagement() override;

 private:
  std::function<std::shared_ptr<IAdvertisingIdService>()> service;
};

// Answers each show with the JSON text or failure it was given, for tests. Without either, the show waits.
class RecordingUsercentricsProxy final : public UsercentricsNativeProxyWrapper, public UsercentricsProxyListener {
 public:
  struct Script {
    std::optional<std::string> Answer;
    std::optional<std::string> Failure;
    int FirstLayers = 0;
    int SecondLayers = 0;
    int Reinitializations = 0;
  };

  explicit RecordingUsercentricsProxy(std::shared_ptr<Script> script)
      : UsercentricsProxyListener("RecordingUsercentricsProxy"), script(std::move(script)) {}

  void ShowFirstLayerIfNeeded(ConsentViewCallback callback) override;
  void ShowSecondLayer(ConsentViewCallback callback) override;
  void ReinitializeConsent() override { ++script->Reinitializations; }

  // Answers again, as a bridge may.
  void Answer() {
    if (script->Failure) {
      ResponseFailed(*script->Failure);
    } else if (script->Answer) {
      ResponseReceived(*script->Answer);
    }
  }

 private:
  std::shared_ptr<Script> script;
};

}  // namespace Ombrel
