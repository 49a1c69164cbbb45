// What a load of remote content hands back at once and fills in as it goes: its state, progress, outcome, error text
// and status code, and at the end the loaded texture or bundle. A request is never reused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/texture.h"

namespace Ombrel {

class AssetFileDownloadRequest;

enum class AssetRequestState { Idle = 0, Downloading = 1, Loading = 2 };

class AssetRequest {
 public:
  AssetRequest() = default;
  AssetRequest(const AssetRequest&) = delete;
  AssetRequest& operator=(const AssetRequest&) = delete;
  virtual ~AssetRequest() = default;

  float Progress() const { return progress; }
  virtual void SetProgress(float value) { progress = value; }
  // Logs the outcome; a failure without a text gets the unknown error's. Then progress 1, done and idle.
  virtual void Finish(bool success);
  // Only while downloading: stops the download and ends the request at once as closed by the client (499).
  virtual void CancelDownload();

  // Keeps a handler subscribed for as long as the request lives.
  void Keep(Tavrin::Subscription subscription) { subscriptions.push_back(std::move(subscription)); }

  AssetRequestState State = AssetRequestState::Idle;
  bool IsDone = false;
  bool IsSuccessful = false;
  std::string Error;
  std::int32_t StatusCode = 0;
  // Set while the request downloads, and after.
  std::shared_ptr<AssetFileDownloadRequest> FileDownloadRequest;

 private:
  float progress = 0;
  std::vector<Tavrin::Subscription> subscriptions;
};

struct TextureLoadArgs {
  int Format = Tavrin::TextureFormat::Default;
  // All levels when negative.
  int MipCount = -1;
  bool Linear = false;
};

// The events of a texture or bundle request, which pass the request.
template <typename Self>
class LoadRequest : public AssetRequest {
 public:
  void SetProgress(float value) override {
    AssetRequest::SetProgress(value);
    ProgressUpdated.Raise(static_cast<Self&>(*this));
  }
  void Finish(bool success) override {
    AssetRequest::Finish(success);
    Finished.Raise(static_cast<Self&>(*this));
  }
  void CancelDownload() override {
    AssetRequest::CancelDownload();
    if (StatusCode == 499 && IsDone) {
      Finished.Raise(static_cast<Self&>(*this));
    }
  }

  Tavrin::Event<Self&> ProgressUpdated;
  Tavrin::Event<Self&> Finished;
};

class TextureRequest final : public LoadRequest<TextureRequest> {
 public:
  explicit TextureRequest(TextureLoadArgs args = {}) : Args(args) {}

  const TextureLoadArgs Args;
  std::shared_ptr<Tavrin::Texture> LoadedTexture;
};

class BundleRequest final : public LoadRequest<BundleRequest> {
 public:
  std::shared_ptr<Tavrin::AssetBundle> Bundle;
};

}  // namespace Ombrel
