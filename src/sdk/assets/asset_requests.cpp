/*
 * Brings a request to its end, either through Finish with the outcome of the load or through
 * CancelDownload while the file is still downloading. Both leave it done, idle and at progress 1.
 */
#include "sdk/assets/asset_requests.h"

#include "sdk/assets/assets_service.h"
#include "sdk/core/log.h"

namespace Ombrel {

void AssetRequest::Finish(bool success) {
  IsSuccessful = success;
  if (success) {
    Log::Info("Asset request has been completed.");
  } else if (Error.empty()) {
    Error = "Unknown texture request error.";
    StatusCode = AssetsRequestStatusCode::UnknownError;
    Log::Error("Asset request finished with an unknown error.");
  } else {
    Log::ErrorFormat("Asset request finished with an error: \"{0}\".", Error);
  }
  // SetProgress is virtual and raises ProgressUpdated in texture and bundle requests, so the
  // outcome and error are set before it; those listeners still see IsDone false.
  SetProgress(1);
  IsDone = true;
  State = AssetRequestState::Idle;
}

void AssetRequest::CancelDownload() {
  if (State != AssetRequestState::Downloading || !FileDownloadRequest) {
    Log::Warning("Cannot cancel request which is currently not downloading file.");
    return;
  }
  // Done before the download hears of it, so that its report of the cancel finds the request over.
  IsSuccessful = false;
  Error = *AssetsRequestStatusCode::GetMessage(AssetsRequestStatusCode::ClientClosedRequest);
  StatusCode = AssetsRequestStatusCode::ClientClosedRequest;
  SetProgress(1);
  IsDone = true;
  State = AssetRequestState::Idle;
  FileDownloadRequest->CancelDownload();
}

}  // namespace Ombrel
