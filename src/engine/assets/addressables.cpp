/*
 * Answers every request at once without looking at the key: a download is finished from the start
 * and changes only when released, and a size arrives as a task already completed with 0.
 */
#include "engine/assets/addressables.h"

namespace Tavrin {

namespace {

class FinishedDownload final : public IAddressableDownload {
 public:
  AddressableStatus Status() const override { return AddressableStatus::Succeeded; }
  float PercentComplete() const override { return 1; }
  bool IsValid() const override { return valid; }
  void Release() override { valid = false; }

 private:
  bool valid = true;
};

}  // namespace

std::shared_ptr<IAddressableDownload> ShippedAddressables::DownloadDependencies(const std::string& /*key*/) {
  return std::make_shared<FinishedDownload>();
}

Task<std::int64_t> ShippedAddressables::GetDownloadSize(const std::string& /*key*/) {
  TaskSource<std::int64_t> size;
  size.SetResult(0);
  return size.GetTask();
}

}  // namespace Tavrin
