#include "sdk/data/data_required_service.h"

#include "sdk/core/core.h"
#include "sdk/data/data_service.h"

namespace Ombrel {

namespace {

std::optional<std::string> DefaultCloudContainerKey() {
  const auto data = Core::Data();
  return data ? data->DefaultCloudContainerKey() : std::nullopt;
}

bool IsDefaultCloudContainerInitialized() {
  const auto data = Core::Data();
  const auto key = DefaultCloudContainerKey();
  return data && key && data->IsContainerInitialized(*key);
}

}  // namespace

void DataRequiredService::OnInitialize() {
  if (IsDefaultCloudContainerInitialized()) {
    OnDataLoaded();
  }
  // Kept after the data arrived: every later start of the container starts the work again.
  if (const auto data = Core::Data()) {
    containerInitialized =
        data->Containers().ContainerInitializationSucceeded.Subscribe([this](const std::string& key) {
          if (key == DefaultCloudContainerKey()) {
            OnDataLoaded();
          }
        });
  }
}

void DataRequiredService::OnDeinitialize() {
  containerInitialized.Reset();
}

void DataRequiredService::OnDataLoaded() {
  if (IsDefaultCloudContainerInitialized()) {
    isDataLoaded = true;
    InitializeWithData();
  }
}

}  // namespace Ombrel
