// Fetches the content of addressable keys ahead of use, knows which keys are already on the device, and reports the
// combined progress of a set of keys. The service runs one handler per download on the library's frame host; a proxy
// downloads a list of keys and reports their mean progress and their common end.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "engine/assets/addressables.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/core/frame_host.h"

namespace Ombrel {

namespace AddressablesDefines {
// The build tools' output folder.
inline constexpr std::string_view CustomBuildPath = "Addressables";
}  // namespace AddressablesDefines

// Read by the build tools alone.
struct AddressablesShadersStrippingConfigNode final : ConfigNodeOf<AddressablesShadersStrippingConfigNode> {
  static constexpr std::string_view ConfigKey = "shadersStripping";
  static constexpr std::string_view MenuEntry = "Fendle/Addressables Shaders Stripping Config";

  bool LogStrippingProgress = false;
  bool StripToOnlyVariantsAvailableInCollection = false;
  bool StripVariantsWithKeywordsNotExistingInCollection = false;
  std::string VariantsCollectionPath;
  std::vector<std::string> ShadersToStripList;
};
BOOST_DESCRIBE_STRUCT(AddressablesShadersStrippingConfigNode, (),
                      (LogStrippingProgress, StripToOnlyVariantsAvailableInCollection,
                       StripVariantsWithKeywordsNotExistingInCollection, VariantsCollectionPath, ShadersToStripList))

// One key's download, from its start to its end by completion, failure or stop.
class AddressableDownloadHandler final : public std::enable_shared_from_this<AddressableDownloadHandler> {
 public:
  AddressableDownloadHandler(std::string key, Tavrin::IAddressables& addressables)
      : Key(std::move(key)), addressables(addressables) {}
  AddressableDownloadHandler(const AddressableDownloadHandler&) = delete;
  AddressableDownloadHandler& operator=(const AddressableDownloadHandler&) = delete;
  ~AddressableDownloadHandler() { StopDownload(); }

  // The download itself starts on the next frame, so that whoever started the handler can listen first.
  void Start();
  void StopDownload();

  const std::string Key;
  float PercentageComplete = 0;
  bool IsFinished = false;
  Tavrin::Event<float> DownloadProgressChanged;
  Tavrin::Event<AddressableDownloadHandler&> DownloadCompleted;
  Tavrin::Event<AddressableDownloadHandler&> DownloadFailed;

 private:
  static Tavrin::Task<> Run(std::weak_ptr<AddressableDownloadHandler> handler, Routine routine);
  void Finish();
  void ReleaseOperation();

  Tavrin::IAddressables& addressables;
  RoutineId routine = 0;
  std::shared_ptr<Tavrin::IAddressableDownload> downloadHandle;
};

class AddressablesService final : public CoreService {
 public:
  using HandlerPointer = std::shared_ptr<AddressableDownloadHandler>;

  explicit AddressablesService(Tavrin::IAddressables& addressables) : addressables(addressables) {}

  // False for a key never checked nor downloaded.
  bool IsAssetDownloaded(std::string_view key) const;
  bool IsAssetDownloadInProgress(std::string_view key) const;
  // The key counts as downloaded when nothing is left to fetch for it.
  void CheckAssetDownloaded(const std::string& key, std::function<void(bool)> result = nullptr);
  // A second download of a key runs beside the first.
  HandlerPointer DownloadAsset(const std::string& key);
  // The first pending download of the key.
  HandlerPointer GetPendingDownloadHandler(std::string_view key) const;

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  struct Pending {
    HandlerPointer Handler;
    Tavrin::Subscription Completed;
    Tavrin::Subscription Failed;
  };

  static Tavrin::Task<> Check(AddressablesService* service, std::weak_ptr<bool> alive, Tavrin::Task<std::int64_t> size,
                              std::string key, std::function<void(bool)> result);
  void OnEnded(AddressableDownloadHandler& handler, bool downloaded);

  Tavrin::IAddressables& addressables;
  std::map<std::string, bool, std::less<>> cachedAddressablesDownloadState;
  std::list<Pending> pendingDownloads;
  Tavrin::Task<> loadHandle;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Downloads a list of keys and reports their mean progress, and their end once every one has ended, failed or not.
class AddressablesDownloadProxy {
 public:
  // Takes the library's service the first time.
  void Initialize(std::vector<std::string> requiredBundles);
  void StartDownloading(std::function<void(float)> onUpdateProgress, std::function<void()> onFinished);
  void Clear();
  bool IsDownloadingAssetsRequired() const;
  bool IsAssetsDownloadingInProgress() const;

 private:
  void OnProgress() const;
  void OnFinished() const;

  std::shared_ptr<AddressablesService> service;
  std::vector<AddressablesService::HandlerPointer> downloadHandlers;
  std::vector<Tavrin::Subscription> attached;
  std::vector<std::string> bundlesToLoad;
  std::function<void(float)> onUpdateProgress;
  std::function<void()> onFinished;
};

}  // namespace Ombrel
