// The two authored configurations that the server serves: the general one (service 104: maintenance, and whether the
// running build is still in store review) and the interface one (service 105: the dialogs that must not show). Each
// is a definition row that the server reads from its definitions and the client API keeps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "framework/content/data_repository.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin {

enum class PlatformType : std::int32_t { Unknown = 0, Web = 1, IOS = 2, Android = 3, Editor = 4, Computer = 5 };

struct PlatformLiveVersion {
  PlatformType Platform = PlatformType::Unknown;
  std::string Version;
};
BOOST_DESCRIBE_STRUCT(PlatformLiveVersion, (), (Platform, Version))

struct GeneralConfigDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  bool IsMaintenance = false;
  bool ShowSafeRateUsDuringReviewMode = false;
  std::vector<PlatformLiveVersion> PlatformLiveVersions;
};
BOOST_DESCRIBE_STRUCT(GeneralConfigDefinition, (),
                      (Id, Name, IsMaintenance, ShowSafeRateUsDuringReviewMode, PlatformLiveVersions))

struct DialogData {
  std::string DialogAssetKey;
};
BOOST_DESCRIBE_STRUCT(DialogData, (), (DialogAssetKey))

struct UiConfigDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::vector<DialogData> DisabledDialogs;
};
BOOST_DESCRIBE_STRUCT(UiConfigDefinition, (), (Id, Name, DisabledDialogs))

struct LoadGeneralConfigRequest {};
BOOST_DESCRIBE_STRUCT(LoadGeneralConfigRequest, (), ())

struct [[nodiscard]] LoadGeneralConfigResult : Result {
  std::optional<Tavrin::GeneralConfigDefinition> GeneralConfigDefinition;
};
BOOST_DESCRIBE_STRUCT(LoadGeneralConfigResult, (Result), (GeneralConfigDefinition))

struct LoadUiConfigRequest {};
BOOST_DESCRIBE_STRUCT(LoadUiConfigRequest, (), ())

struct [[nodiscard]] LoadUiConfigResult : Result {
  std::optional<Tavrin::UiConfigDefinition> UiConfigDefinition;
};
BOOST_DESCRIBE_STRUCT(LoadUiConfigResult, (Result), (UiConfigDefinition))

inline constexpr ServiceId GeneralConfigServiceId = 104;
inline constexpr ServiceId UiConfigServiceId = 105;
inline constexpr ServiceAction<GeneralConfigServiceId, LoadGeneralConfigRequest, LoadGeneralConfigResult>
    LoadGeneralConfigAction{1};
inline constexpr ServiceAction<UiConfigServiceId, LoadUiConfigRequest, LoadUiConfigResult> LoadUiConfigAction{1};
inline constexpr std::string_view DefaultConfigName = "Default";

// Whether a client version is newer than the live one. Missing places count as 0 at the end, so 1.4 equals 1.4.0;
// a version that is not made of numbers is never newer.
bool IsNewerVersion(std::string_view client, std::string_view live);

template <typename TSession>
class GeneralConfigService final : public AService<TSession, GeneralConfigServiceId> {
 public:
  explicit GeneralConfigService(const ADataRepository<GeneralConfigDefinition>& definitions)
      : definitions(definitions) {
    this->Register(LoadGeneralConfigAction, &GeneralConfigService::LoadGeneralConfig);
  }

 private:
  // The row named "Default" with the highest id, or one of defaults.
  LoadGeneralConfigResult LoadGeneralConfig(ServiceContext<TSession>&, const LoadGeneralConfigRequest&) const {
    LoadGeneralConfigResult result;
    result.GeneralConfigDefinition.emplace();
    Id highest = 0;
    for (const auto& row : definitions.GetAll()) {
      if (row->Name == DefaultConfigName && row->Id >= highest) {
        highest = row->Id;
        result.GeneralConfigDefinition = *row;
      }
    }
    return result;
  }

  const ADataRepository<GeneralConfigDefinition>& definitions;
};

template <typename TSession>
class UiConfigService final : public AService<TSession, UiConfigServiceId> {
 public:
  explicit UiConfigService(const ADataRepository<UiConfigDefinition>& definitions) : definitions(definitions) {
    this->Register(LoadUiConfigAction, &UiConfigService::LoadUiConfig);
  }

 private:
  // The first row; a table without rows is a broken contract.
  LoadUiConfigResult LoadUiConfig(ServiceContext<TSession>&, const LoadUiConfigRequest&) const {
    const auto rows = definitions.GetAll();
    if (rows.empty()) {
      throw std::logic_error("There is no interface configuration");
    }
    LoadUiConfigResult result;
    result.UiConfigDefinition = *rows.front();
    return result;
  }

  const ADataRepository<UiConfigDefinition>& definitions;
};

class GeneralConfigServiceFacade final : public FeatureFacade<GeneralConfigServiceId> {
 public:
  using FeatureFacade::FeatureFacade;

  Task<LoadGeneralConfigResult> LoadGeneralConfig() { return Ask(LoadGeneralConfigAction, LoadGeneralConfigRequest()); }
};

class UiConfigServiceFacade final : public FeatureFacade<UiConfigServiceId> {
 public:
  using FeatureFacade::FeatureFacade;

  Task<LoadUiConfigResult> LoadUiConfig() { return Ask(LoadUiConfigAction, LoadUiConfigRequest()); }
};

class GeneralConfigApi final : public AApi<GeneralConfigServiceFacade> {
 public:
  // The game's platform and client version, against which the live versions are compared.
  GeneralConfigApi(ClientServices services, PlatformType platform, std::string clientVersion)
      : AApi(std::move(services)), platform(platform), clientVersion(std::move(clientVersion)) {}

  // A failed load keeps the definition from before.
  Task<Result> Load();

  const std::optional<GeneralConfigDefinition>& GetGeneralConfigDefinition() const { return definition; }

  // Newer than the version live for the platform.
  bool IsInReviewMode() const;
  bool ShouldShowRateUsWhenReviewMode() const { return definition && definition->ShowSafeRateUsDuringReviewMode; }

 private:
  PlatformType platform;
  std::string clientVersion;
  std::optional<GeneralConfigDefinition> definition;
};

// Tells the dialog manager which dialogs may show.
class IDialogValidation {
 public:
  virtual ~IDialogValidation() = default;

  virtual bool CanShowDialog(std::string_view dialogAssetKey) const = 0;
};

class UiConfigApi final : public AApi<UiConfigServiceFacade>, public IDialogValidation {
 public:
  explicit UiConfigApi(ClientServices services) : AApi(std::move(services)) {}

  Task<Result> Load();

  const std::optional<UiConfigDefinition>& GetConfigDefinition() const { return definition; }

  // Every dialog may show until a configuration has come.
  bool CanShowDialog(std::string_view dialogAssetKey) const override;

 private:
  std::optional<UiConfigDefinition> definition;
};

}  // namespace Tavrin
