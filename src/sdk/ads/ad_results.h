// What showing an ad came to, by kind of ad unit. Each kind of unit (banner, interstitial, rewarded video, app-open)
// is known by its result class, whose short name configuration and logs use, and whose unit name is the unit's.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace Ombrel {

// The class of the provider that showed an ad, as its result records it; empty for none. Selectors count impressions
// of cross-promotion apart from mediation ones.
struct AdProviderType {
  std::string Name;
  bool IsCrossPromo = false;

  bool IsSet() const { return !Name.empty(); }
  friend bool operator==(const AdProviderType&, const AdProviderType&) = default;
};

// The outcome of showing one ad.
class IAdResult {
 public:
  virtual ~IAdResult() = default;

  bool WasSuccess = false;
  std::string ErrorDescription;
  std::string Placement;
  bool WasClicked = false;
  AdProviderType ProviderType;

  // The concrete class's name, such as "InterstitialAdResult".
  virtual std::string ClassName() const = 0;
  // "Result: WasSuccess: False Type: InterstitialAdResult Provider: null  ", for logs.
  virtual std::string ToString() const;

 protected:
  IAdResult() = default;
  explicit IAdResult(std::string placement) : Placement(std::move(placement)) {}
};

class [[nodiscard]] IBannerAdResult : public IAdResult {
 public:
  static constexpr std::string_view ShortName = "IBannerAdResult";
  static constexpr std::string_view FullName = "Ombrel.Advertisements.IBannerAdResult";
  static constexpr std::string_view AdUnitName = "Banner";

 protected:
  using IAdResult::IAdResult;
};

class [[nodiscard]] IInterstitialAdResult : public IAdResult {
 public:
  static constexpr std::string_view ShortName = "IInterstitialAdResult";
  static constexpr std::string_view FullName = "Ombrel.Advertisements.IInterstitialAdResult";
  static constexpr std::string_view AdUnitName = "Interstitial";

 protected:
  using IAdResult::IAdResult;
};

class [[nodiscard]] IRewardedAdResult : public IAdResult {
 public:
  static constexpr std::string_view ShortName = "IRewardedAdResult";
  static constexpr std::string_view FullName = "Ombrel.Advertisements.IRewardedAdResult";
  static constexpr std::string_view AdUnitName = "Rewarded";

  bool WasRewarded = false;

 protected:
  using IAdResult::IAdResult;
};

// Declared for app-open ads; no controller serves it, so it is no unit of the service.
class [[nodiscard]] IAppOpenAdResult : public IAdResult {
 public:
  static constexpr std::string_view ShortName = "IAppOpenAdResult";
  static constexpr std::string_view FullName = "Ombrel.Advertisements.IAppOpenAdResult";
  static constexpr std::string_view AdUnitName = "AppOpen";

 protected:
  using IAdResult::IAdResult;
};

// A kind of result: a class deriving from IAdResult that names itself.
template <typename T>
concept AdResultKind = std::derived_from<T, IAdResult> && requires {
  { T::ShortName } -> std::convertible_to<std::string_view>;
  { T::FullName } -> std::convertible_to<std::string_view>;
  { T::AdUnitName } -> std::convertible_to<std::string_view>;
};

class [[nodiscard]] BannerAdResult final : public IBannerAdResult {
 public:
  explicit BannerAdResult(std::string placement = {}) : IBannerAdResult(std::move(placement)) {}
  std::string ClassName() const override { return "BannerAdResult"; }
};

class [[nodiscard]] InterstitialAdResult final : public IInterstitialAdResult {
 public:
  explicit InterstitialAdResult(std::string placement = {}) : IInterstitialAdResult(std::move(placement)) {}
  std::string ClassName() const override { return "InterstitialAdResult"; }
};

class [[nodiscard]] AppOpenAdResult final : public IAppOpenAdResult {
 public:
  explicit AppOpenAdResult(std::string placement = {}) : IAppOpenAdResult(std::move(placement)) {}
  std::string ClassName() const override { return "AppOpenAdResult"; }
};

class [[nodiscard]] RewardedAdResult final : public IRewardedAdResult {
 public:
  explicit RewardedAdResult(std::string placement = {}) : IRewardedAdResult(std::move(placement)) {}
  std::string ClassName() const override { return "RewardedAdResult"; }
  // "Result: WasSuccess: True WasRewarded: False Type: RewardedAdResult Provider: X  ", without the error.
  std::string ToString() const override;
};

// An ad impression as the ads service reports it; the revenue in US dollars.
struct AdImpressionInfo {
  std::string Mediation;
  std::string AdNetwork;
  std::string AdFormat;
  std::string AdUnitId;
  std::string Placement;
  double Revenue = 0;
};

}  // namespace Ombrel
