// The download of assets by label, which both loading screens use: how much a label still needs, and the download of
// everything it holds with its progress. On the desktop every asset ships with the game, so nothing is ever missing;
// a build whose assets come from a server puts its own downloader in place.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"

namespace Tavrin::Lumex {

struct AddressableDownloadProgress {
  std::int64_t bytes = 0;
  std::int64_t totalBytes = 0;

  float GetPercent() const {
    return totalBytes == 0 ? 0 : static_cast<float>(bytes) / static_cast<float>(totalBytes) * 100;
  }
  double GetDownloadedMb() const { return static_cast<double>(bytes) / 1048576.0; }
  double GetTotalMb() const { return static_cast<double>(totalBytes) / 1048576.0; }
};

enum class DownloadStatus { None, Succeeded, Failed };

struct AddressableDownloadResult {
  std::exception_ptr OperationException;
  DownloadStatus Status = DownloadStatus::None;

  bool Succeded() const { return Status == DownloadStatus::Succeeded; }
  // The exception's message; none without one.
  std::optional<std::string> ErrorMessage() const;
};

using DownloadProgressDelegate = std::function<void(const AddressableDownloadProgress&)>;

class IAssetDownloads {
 public:
  virtual ~IAssetDownloads() = default;
  // Bytes still to fetch for the labels, their contents taken together.
  virtual Task<std::int64_t> GetAddressableDownloadSize(std::vector<std::string> labels) = 0;
  virtual Task<AddressableDownloadResult> DownloadAddressables(std::vector<std::string> labels,
                                                               DownloadProgressDelegate progress) = 0;

  Task<bool> AddressableDownloadRequired(std::vector<std::string> labels);
};

// Everything is on the machine already.
class ShippedAssets final : public IAssetDownloads {
 public:
  Task<std::int64_t> GetAddressableDownloadSize(std::vector<std::string> /*labels*/) override { co_return 0; }
  Task<AddressableDownloadResult> DownloadAddressables(std::vector<std::string> /*labels*/,
                                                       DownloadProgressDelegate /*progress*/) override {
    co_return AddressableDownloadResult{.Status = DownloadStatus::Succeeded};
  }
};

}  // namespace Tavrin::Lumex
