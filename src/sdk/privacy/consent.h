// The player's privacy consents as the publisher's library keeps them, and the service that asks for them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/async/task.h"

namespace Ombrel {

enum class ConsentType : std::int32_t { None = 0, Legal = 1, AdvertisingIdentifier = 2, All = 3 };
BOOST_DESCRIBE_ENUM(ConsentType, None, Legal, AdvertisingIdentifier, All)

enum class ConsentStatus : std::int32_t { Unknown = 0, Granted = 1, Denied = 2, Unavailable = 3 };
BOOST_DESCRIBE_ENUM(ConsentStatus, Unknown, Granted, Denied, Unavailable)

constexpr ConsentType operator|(ConsentType left, ConsentType right) {
  return static_cast<ConsentType>(static_cast<std::int32_t>(left) | static_cast<std::int32_t>(right));
}
constexpr ConsentType operator&(ConsentType left, ConsentType right) {
  return static_cast<ConsentType>(static_cast<std::int32_t>(left) & static_cast<std::int32_t>(right));
}
constexpr ConsentType Without(ConsentType mask, ConsentType removed) {
  return static_cast<ConsentType>(static_cast<std::int32_t>(mask) & ~static_cast<std::int32_t>(removed));
}

// "Legal", "AdvertisingIdentifier", "Legal, AdvertisingIdentifier" or "None".
std::string ConsentTypeName(ConsentType type);
std::string_view ConsentStatusName(ConsentStatus status);

struct Consent {
  ConsentType Type = ConsentType::None;
  // The consent platform's name of one data-processing service; empty for the advertising identifier.
  std::string ServiceIdentifier;
  ConsentStatus Status = ConsentStatus::Unknown;
};

struct ConsentViewResult {
  // Empty when it succeeded.
  std::string Error;
  std::map<ConsentType, std::string> ConsentErrors;
  std::vector<Consent> Consents;

  bool Succeeded() const { return Error.empty(); }
};

// A screen that asks the player, or a platform that answers for them.
class IConsentView {
 public:
  virtual ~IConsentView() = default;

  virtual ConsentType SupportedConsentTypes() const = 0;
  virtual Tavrin::Task<ConsentViewResult> Show() = 0;
  virtual Tavrin::Task<ConsentViewResult> ShowLegalConsentManagement() = 0;
};

class IConsentService {
 public:
  virtual ~IConsentService() = default;

  // Once for each type among the consents just received.
  Tavrin::Event<ConsentType> ConsentChanged;
  Tavrin::Event<ConsentType, std::string, ConsentStatus> ConsentStatusChanged;
  Tavrin::Event<std::string> AskForConsentFailed;

  virtual std::vector<Consent> GetConsents(ConsentType type) const = 0;
  virtual ConsentStatus GetConsentStatus(std::string_view serviceIdentifier) const = 0;
  virtual bool DidAskForConsent(ConsentType mask) const = 0;
  virtual Tavrin::Task<ConsentViewResult> AskForConsentAsync(ConsentType mask) = 0;
  virtual Tavrin::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
};

// A module whose work waits for the player's consent.
class IConsentConsumer {
 public:
  virtual ~IConsentConsumer() = default;

  virtual bool HasConsent() const = 0;
  Tavrin::Event<bool> HasConsentChanged;
};

}  // namespace Ombrel
