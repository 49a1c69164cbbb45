// The consent platform: it asks the player which data-processing services may run, and remembers the answer. The
// desktop's asks nothing and answers the consents it was given, at once; the shipped settings give none, so every
// service stays without consent and nothing leaves the machine.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/task.h"

namespace Tavrin {

struct ServiceConsent {
  // The platform's id of one data-processing service.
  std::string ServiceIdentifier;
  bool Granted = false;
};

struct ConsentAnswer {
  // Empty when the platform answered.
  std::string Error;
  std::vector<ServiceConsent> Consents;
};

class IConsentPlatform {
 public:
  virtual ~IConsentPlatform() = default;

  // False where no platform asks, so that screens can leave out the way to change one's choices.
  virtual bool IsAvailable() const = 0;

  // Shows the banner when the player has not chosen yet; answers their choices.
  virtual Task<ConsentAnswer> ShowBanner() = 0;

  // Lets the player change their choices.
  virtual Task<ConsentAnswer> ShowManagement() = 0;
};

class DesktopConsentPlatform final : public IConsentPlatform {
 public:
  explicit DesktopConsentPlatform(std::vector<ServiceConsent> consents = {}) : consents(std::move(consents)) {}

  bool IsAvailable() const override { return false; }
  Task<ConsentAnswer> ShowBanner() override { return CompletedTask(ConsentAnswer{.Consents = consents}); }
  Task<ConsentAnswer> ShowManagement() override { return CompletedTask(ConsentAnswer{.Consents = consents}); }

 private:
  std::vector<ServiceConsent> consents;
};

class RecordingConsentPlatform final : public IConsentPlatform {
 public:
  bool IsAvailable() const override { return true; }
  Task<ConsentAnswer> ShowBanner() override {
    ++Banners;
    return CompletedTask(Answer);
  }
  Task<ConsentAnswer> ShowManagement() override {
    ++Managements;
    return CompletedTask(Answer);
  }

  int Banners = 0;
  int Managements = 0;
  ConsentAnswer Answer;
};

}  // namespace Tavrin
