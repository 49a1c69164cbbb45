// Remote content and its on-device cache. Configured resources ("CoreAssets") each have variants that come from the
// copy shipped with the app when that is new enough, else from the cache, else from the download server; files
// addressed by a URL and a version are cached as temporary resources and removed when unused. Each start removes
// cached files of resources that the configuration no longer names, and temporary files unused for too long.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "platform/net/http_client.h"
#include "sdk/app/config.h"
#include "sdk/assets/asset_requests.h"
#include "sdk/assets/assets_cache.h"
#include "sdk/assets/file_download.h"
#include "sdk/core/core_service.h"
#include "sdk/core/selector_attribute.h"

namespace Ombrel {

struct AssetsServerConfig {
  std::string url;
};
BOOST_DESCRIBE_STRUCT(AssetsServerConfig, (), (url))

struct AssetsResourceVariant {
  // Empty for a resource's default variant.
  std::string identifier;
  std::string resourceName;
  std::uint32_t requiredVersion = 1;
  // On the download server; also where the variant was cached before.
  std::string serverRelativePath;
  AssetsServerConfig customServerConfig;
  // Relative to the shipped assets.
  std::string streamingAssetsPath;
  std::uint32_t versionInStreamingAssets = 1;
};
BOOST_DESCRIBE_STRUCT(AssetsResourceVariant, (),
                      (identifier, resourceName, requiredVersion, serverRelativePath, customServerConfig,
                       streamingAssetsPath, versionInStreamingAssets))

struct AssetsResource {
  std::string identifier;
  AssetsResourceVariant defaultVariant;
  std::vector<AssetsResourceVariant> variants;
};
BOOST_DESCRIBE_STRUCT(AssetsResource, (), (identifier, defaultVariant, variants))

struct AssetsConfigNode final : ConfigNodeOf<AssetsConfigNode> {
  static constexpr std::string_view ConfigKey = "CoreAssets";
  static constexpr std::string_view DefaultNodeFileName = "Assets Config Node";
  static constexpr std::string_view MenuEntry = "Core/Assets/Config Node";

  std::int32_t timeout = 60000;
  // Days a temporary file may go unused before a start removes it.
  std::int32_t temporaryResourcesRetention = 7;
  AssetsServerConfig serverConfig;
  std::vector<AssetsResource> resources;
};
BOOST_DESCRIBE_STRUCT(AssetsConfigNode, (), (timeout, temporaryResourcesRetention, serverConfig, resources))

// For the editing tools: a field that names a configured resource, and one that names a variant of it.
inline ConfigValueSelectorAttribute AssetsResourceSelectorAttribute() {
  return {"CoreAssets/resources", "identifier"};
}
class AssetsResourceVariantSelectorAttribute final : public SelectorAttribute {
 public:
  // Empty until the tools fill it.
  const std::vector<std::string>& Elements() override { return elements; }

 private:
  std::vector<std::string> elements;
};

namespace AssetsRequestStatusCode {
inline constexpr int Success = 0;
inline constexpr int UnknownError = 1;
inline constexpr int ResourceSaveFailed = 100;
inline constexpr int NoSpaceOnDisk = 101;
inline constexpr int ResourceLoadFailed = 200;
inline constexpr int BadWebRequest = 400;
inline constexpr int WebRequestCanceled = 401;
inline constexpr int AlreadyDownloading = 402;
inline constexpr int ClientClosedRequest = 499;
inline constexpr int ServerError = 500;

std::optional<std::string_view> GetMessage(int code);
// 0, 1, 100, 101, 400, 401 and 500 stay; an existing target (102) is a save failure; any other is unknown.
int AnalyzeFileDownloaderStatusCode(int code);
}  // namespace AssetsRequestStatusCode

// One download into the cache: the file, then its meta record, then the file renamed with the extension of its
// content type.
class AssetFileDownloadRequest final : public std::enable_shared_from_this<AssetFileDownloadRequest> {
 public:
  using Callback = std::function<void(const std::shared_ptr<AssetFileDownloadRequest>& request)>;

  // Saves to the key, a path relative to the persistent data folder, overwriting what is there.
  static std::shared_ptr<AssetFileDownloadRequest> Create(Tavrin::IHttpClient& http, std::string url,
                                                          std::string relativeSavePath, std::uint32_t version,
                                                          int timeoutMilliseconds);
  // Failed before any download, with that status.
  static std::shared_ptr<AssetFileDownloadRequest> FailedProcessing(
      std::string url, std::int32_t status, std::string error = "Request failed during processing.");

  void StartDownload(std::function<void(float)> progressChangedTo = nullptr, Callback succeeded = nullptr,
                     Callback failed = nullptr);
  void CancelDownload();
  // Ends a request that found its file up to date without downloading.
  void FinishUnstarted(bool success);

  bool IsDone = false;
  bool IsSuccessful = false;
  std::int32_t StatusCode = 0;
  // The finished file, relative to the persistent data folder.
  std::optional<std::string> DownloadedFileLocation;

  std::string Error() const;
  const std::string& FileUrl() const { return url; }
  std::optional<std::filesystem::path> DestinationPath() const;
  // The download underneath, for the service's own bookkeeping; none for a request that failed before it.
  const std::shared_ptr<FileDownloadRequest>& Download() const { return download; }

 private:
  void OnSucceeded();
  void OnFailed();
  void Finalize(bool success, std::int32_t status);
  void Report(bool success);

  std::string url;
  std::string relativeSavePath;
  std::uint32_t version = 0;
  std::shared_ptr<FileDownloadRequest> download;
  std::optional<std::string> fixedError;
  bool downloadStarted = false;
  Callback succeeded;
  Callback failed;
  std::vector<Tavrin::Subscription> subscriptions;
};

class IAssetsService : public virtual ICoreService {
 public:
  using ProgressCallback = std::function<void(float)>;
  using FileCallback = AssetFileDownloadRequest::Callback;

  virtual void AddDefaultVariant(const std::string& variant) = 0;
  virtual const std::vector<std::string>& GetDefaultVariants() const = 0;
  // The operations that take no variant use the one chosen from the default variants; a resource or variant that
  // the configuration lacks is an argument error.
  virtual bool IsDownloadingResource(const std::string& resource, std::optional<std::string> variant = {}) const = 0;
  virtual std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                                  std::optional<std::string> variant = {}) const = 0;
  virtual void CancelDownload(const std::string& resource, std::optional<std::string> variant = {}) = 0;
  virtual bool IsResourceUpToDate(const std::string& resource, std::optional<std::string> variant = {}) const = 0;
  virtual void DeleteCachedResource(const std::string& resource, std::optional<std::string> variant = {}) = 0;
  virtual void DownloadResource(const std::string& resource, std::optional<std::string> variant = {},
                                ProgressCallback progressChangedTo = nullptr, FileCallback succeeded = nullptr,
                                FileCallback failed = nullptr) = 0;
  virtual void DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                         ProgressCallback progressChangedTo, FileCallback succeeded,
                                         FileCallback failed) = 0;
  virtual bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) const = 0;
  virtual void DeleteTemporaryResource(const std::string& url) = 0;
  // Whether or not a file is there.
  virtual std::filesystem::path GetCachedResourcePath(const std::string& resource,
                                                      std::optional<std::string> variant = {}) const = 0;
  // None without a meta record.
  virtual std::optional<std::filesystem::path> GetCachedTemporaryResourcePath(const std::string& url) const = 0;

  // A load starts at once; the handlers are attached to the request's events first.
  using TextureHandler = std::function<void(TextureRequest&)>;
  using BundleHandler = std::function<void(BundleRequest&)>;
  virtual std::shared_ptr<TextureRequest> LoadTexture(const std::string& resource,
                                                      std::optional<std::string> variant = {},
                                                      TextureHandler ended = nullptr,
                                                      TextureHandler progressUpdated = nullptr) = 0;
  virtual std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                               TextureLoadArgs args = {},
                                                               TextureHandler ended = nullptr,
                                                               TextureHandler progressUpdated = nullptr) = 0;
  // A variant whose resource name is a loaded bundle's takes that bundle.
  virtual std::shared_ptr<BundleRequest> LoadBundle(const std::string& resource,
                                                    std::optional<std::string> variant = {},
                                                    BundleHandler ended = nullptr,
                                                    BundleHandler progressUpdated = nullptr) = 0;
  virtual std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                             BundleHandler ended = nullptr,
                                                             BundleHandler progressUpdated = nullptr) = 0;

  [[deprecated("IsBundleUpToDate is obsolete. Use IsResourceUpToDate instead.")]] bool IsBundleUpToDate(
      const std::string& resource, std::optional<std::string> variant = {}) const {
    return IsResourceUpToDate(resource, std::move(variant));
  }
  [[deprecated("DeleteCachedBundle is obsolete. Use DeleteCachedResource instead.")]] void DeleteCachedBundle(
      const std::string& resource, std::optional<std::string> variant = {}) {
    DeleteCachedResource(resource, std::move(variant));
  }
  [[deprecated("DownloadBundle is obsolete. Use DownloadResource instead.")]] void DownloadBundle(
      const std::string& resource, std::optional<std::string> variant = {},
      ProgressCallback progressChangedTo = nullptr, FileCallback succeeded = nullptr, FileCallback failed = nullptr) {
    DownloadResource(resource, std::move(variant), std::move(progressChangedTo), std::move(succeeded),
                     std::move(failed));
  }
};

using AssetsModule [[deprecated("AssetsModule is obsolete. Use AssetsService instead.")]] = IAssetsService;
using AssetsConfig [[deprecated("This type for Assets Config Node is obsolete. Use AssetsConfigNode instead")]] =
    AssetsConfigNode;

class AssetsService final : public CoreService, public IAssetsService {
 public:
  AssetsService(Tavrin::IHttpClient& http, const Tavrin::IClock& clock) : http(http), clock(clock) {}

  void AddDefaultVariant(const std::string& variant) override { defaultVariants.push_back(variant); }
  const std::vector<std::string>& GetDefaultVariants() const override { return defaultVariants; }
  bool IsDownloadingResource(const std::string& resource, std::optional<std::string> variant = {}) const override;
  std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                          std::optional<std::string> variant = {}) const override;
  void CancelDownload(const std::string& resource, std::optional<std::string> variant = {}) override;
  bool IsResourceUpToDate(const std::string& resource, std::optional<std::string> variant = {}) const override;
  void DeleteCachedResource(const std::string& resource, std::optional<std::string> variant = {}) override;
  void DownloadResource(const std::string& resource, std::optional<std::string> variant = {},
                        ProgressCallback progressChangedTo = nullptr, FileCallback succeeded = nullptr,
                        FileCallback failed = nullptr) override;
  void DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                 ProgressCallback progressChangedTo, FileCallback succeeded,
                                 FileCallback failed) override;
  bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) const override;
  void DeleteTemporaryResource(const std::string& url) override;
  std::filesystem::path GetCachedResourcePath(const std::string& resource,
                                              std::optional<std::string> variant = {}) const override;
  std::optional<std::filesystem::path> GetCachedTemporaryResourcePath(const std::string& url) const override;
  std::shared_ptr<TextureRequest> LoadTexture(const std::string& resource, std::optional<std::string> variant = {},
                                              TextureHandler ended = nullptr,
                                              TextureHandler progressUpdated = nullptr) override;
  std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t resourceVersion,
                                                       TextureLoadArgs args = {}, TextureHandler ended = nullptr,
                                                       TextureHandler progressUpdated = nullptr) override;
  std::shared_ptr<BundleRequest> LoadBundle(const std::string& resource, std::optional<std::string> variant = {},
                                            BundleHandler ended = nullptr,
                                            BundleHandler progressUpdated = nullptr) override;
  std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                     BundleHandler ended = nullptr,
                                                     BundleHandler progressUpdated = nullptr) override;

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  struct Chosen {
    const AssetsResource* Resource;
    const AssetsResourceVariant* Variant;
    // Empty when the identifiers would lead out of "AssetBundles".
    std::string CachePath;
  };

  Chosen Choose(const std::string& resource, const std::optional<std::string>& variant) const;
  std::string Url(const AssetsResourceVariant& variant) const;
  bool MoveFromFormerLocation(const Chosen& chosen) const;
  void CleanCache();
  // Ends the variant's tracking of the request, if it is still the variant's.
  void Forget(const std::string& key, const std::shared_ptr<AssetRequest>& request);
  // The shipped copy, the cache or the server, in that order; a bundle of the variant's name that is already loaded
  // before them.
  template <typename Request>
  void LoadConfigured(const std::shared_ptr<Request>& request, const std::string& resource,
                      const std::optional<std::string>& variant);
  template <typename Request>
  void LoadTemporary(const std::shared_ptr<Request>& request, const std::string& url, std::uint32_t version);
  // Downloads to the save path and loads what arrived. A configured variant's download is tracked by its cache path.
  template <typename Request>
  void DownloadAndLoad(const std::shared_ptr<Request>& request, const std::string& url, const std::string& savePath,
                       std::uint32_t version, std::optional<std::string> tracked);
  void LoadFromFile(const std::shared_ptr<TextureRequest>& request, const std::string& relativePath,
                    TargetDirectory target);
  void LoadFromFile(const std::shared_ptr<BundleRequest>& request, const std::string& relativePath,
                    TargetDirectory target);

  Tavrin::IHttpClient& http;
  const Tavrin::IClock& clock;
  std::shared_ptr<AssetsConfigNode> node;
  std::vector<std::string> defaultVariants;
  // The variant's running download, by cache path.
  std::map<std::string, std::shared_ptr<AssetRequest>, std::less<>> downloads;
  std::map<std::string, std::shared_ptr<AssetFileDownloadRequest>, std::less<>> fileDownloads;
  // Temporary downloads under way: nobody else holds them, and a request that goes reports nothing.
  std::vector<std::shared_ptr<AssetFileDownloadRequest>> temporaryDownloads;
};

}  // namespace Ombrel
