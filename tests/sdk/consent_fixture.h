// The consent service that the tests of services behind consent start before theirs: its Usercentrics view answers
// through a recording bridge, and with an advertising identifier it also shows that view and reads its status.
#pragma once

#include <map>
#include <memory>

#include "base/async/task.h"
#include "sdk/core/core.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/privacy/usercentrics.h"

namespace Ombrel::Testing {

// The advertising identifier's consent: unknown until asked, then what `Status` says.
class ScriptedAdvertisingId final : public IAdvertisingIdService {
 public:
  explicit ScriptedAdvertisingId(ConsentStatus status = ConsentStatus::Unknown) : Status(status) {}

  Tavrin::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override {
    cached = Status;
    return Tavrin::CompletedTask(AdvertisingIdInfo{.ConsentStatus = Status});
  }
  ConsentStatus GetCachedConsentStatus() const override { return cached; }

  ConsentStatus Status;

 private:
  ConsentStatus cached = ConsentStatus::Unknown;
};

// The bridge and the advertising identifier are the test's own, read when a view is made, so that the service holds
// no copies of them: they must outlive it.
inline ServiceDeclaration RecordedConsentService(const std::shared_ptr<RecordingUsercentricsProxy::Script>& bridge) {
  return {.ClassName = "Ombrel.Privacy.ConsentService",
          .Identity = "Ombrel.Privacy.IConsentService",
          .Create =
              [&bridge] {
                std::map<std::string, ConsentViewFactory, std::less<>> views;
                views.emplace(UsercentricsConsentView::ClassName, [&bridge] {
                  return std::make_unique<UsercentricsConsentView>(
                      [&bridge] { return std::make_unique<RecordingUsercentricsProxy>(bridge); });
                });
                return std::make_shared<ConsentService>(std::move(views));
              },
          .RequiredServices = std::vector<std::string>{}};
}

template <typename AdvertisingId>
ServiceDeclaration RecordedConsentService(const std::shared_ptr<RecordingUsercentricsProxy::Script>& bridge,
                                          const std::shared_ptr<AdvertisingId>& advertising) {
  return {.ClassName = "Ombrel.Privacy.ConsentService",
          .Identity = "Ombrel.Privacy.IConsentService",
          .Create =
              [&bridge, &advertising] {
                std::map<std::string, ConsentViewFactory, std::less<>> views;
                views.emplace(UsercentricsConsentView::ClassName, [&bridge] {
                  return std::make_unique<UsercentricsConsentView>(
                      [&bridge] { return std::make_unique<RecordingUsercentricsProxy>(bridge); });
                });
                views.emplace(AdvertisingIdentifierConsentView::ClassName, [&advertising] {
                  return std::make_unique<AdvertisingIdentifierConsentView>([&advertising] { return advertising; });
                });
                return std::make_shared<ConsentService>(
                    std::move(views), [&advertising] { return advertising->GetCachedConsentStatus(); });
              },
          .RequiredServices = std::vector<std::string>{}};
}

}  // namespace Ombrel::Testing
