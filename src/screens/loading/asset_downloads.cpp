/*
 * Turns a download's stored exception into text, and a remaining size into a yes or no.
 */
#include "screens/loading/asset_downloads.h"

#include <stdexcept>

namespace Tavrin::Lumex {

std::optional<std::string> AddressableDownloadResult::ErrorMessage() const {
  if (!OperationException) {
    return std::nullopt;
  }
  try {
    // An exception_ptr can only be read by rethrowing it; the message is copied because the
    // exception may not outlive the handler.
    std::rethrow_exception(OperationException);
  } catch (const std::exception& error) {
    return std::string(error.what());
  } catch (...) {
    return std::string("Unknown failure");
  }
}

Task<bool> IAssetDownloads::AddressableDownloadRequired(std::vector<std::string> labels) {
  co_return co_await GetAddressableDownloadSize(std::move(labels)) > 0;
}

}  // namespace Tavrin::Lumex
