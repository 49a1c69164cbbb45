// A store of small secrets that the desktop keeps apart from the files a program writes, such as the key that the
// saved login is encrypted under. The desktop one speaks to the Secret Service where one runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin {

class ISecretStore {
 public:
  virtual ~ISecretStore() = default;

  // False where no store runs; nothing is then kept or read.
  virtual bool IsAvailable() = 0;
  // The secret kept under that name; none when there is none, or no store.
  virtual std::optional<std::string> Lookup(std::string_view name) = 0;
  // False when it could not be kept.
  virtual bool Store(std::string_view name, std::string_view secret) = 0;
  virtual void Remove(std::string_view name) = 0;
};

// The desktop's Secret Service through libsecret, its items marked with the application identifier. Without a session
// bus, or with no Secret Service on it, it is not available, which it finds out once.
ISecretStore& DesktopSecretStore(std::string_view applicationIdentifier);

}  // namespace Tavrin
