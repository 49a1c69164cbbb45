// The content that the game addresses by key: a download of a key's dependencies, followed until it is released, and
// how many bytes a key still needs. The game's content ships whole, so on this machine every key is already there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/async/task.h"

namespace Tavrin {

enum class AddressableStatus { None = 0, Succeeded = 1, Failed = 2 };

class IAddressableDownload {
 public:
  virtual ~IAddressableDownload() = default;

  // None while it runs.
  virtual AddressableStatus Status() const = 0;
  // From 0 to 1.
  virtual float PercentComplete() const = 0;
  // False once released.
  virtual bool IsValid() const = 0;
  virtual void Release() = 0;
};

class IAddressables {
 public:
  virtual ~IAddressables() = default;

  // Kept until released.
  virtual std::shared_ptr<IAddressableDownload> DownloadDependencies(const std::string& key) = 0;
  // The bytes still to fetch; 0 when the key's content is on the machine.
  virtual Task<std::int64_t> GetDownloadSize(const std::string& key) = 0;
};

// Every key is on the machine: nothing to fetch, and a download has succeeded as it starts.
class ShippedAddressables final : public IAddressables {
 public:
  std::shared_ptr<IAddressableDownload> DownloadDependencies(const std::string& key) override;
  Task<std::int64_t> GetDownloadSize(const std::string& key) override;
};

}  // namespace Tavrin
