// What showing an ad came to, by kind of ad unit. Each kind of unit (banner, interstitial, rewarded video, app-open)
// is known by its result class, whose short name configuration and logs use, and whose unit name is the unit's.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "base/types/fixed_text.h"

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

// The result of one kind of unit, under the names that configuration and logs know the kind by.
template <Tavrin::FixedText Short, Tavrin::FixedText Full, Tavrin::FixedText Unit>
class [[nodiscard]] AdResultOfUnit : public IAdResult {
 public:
  static constexpr std::string_view ShortName = Short.View();
  static constexpr std::string_view FullName = Full.View();
  static constexpr std::string_view AdUnitName = Unit.View();

 protected:
  using IAdResult::IAdResult;
};

using IBannerAdResult = AdResultOfUnit<"IBannerAdResult", "Ombrel.Advertisements.IBannerAdResult", "Banner">;
using IInterstitialAdResult =
    AdResultOfUnit<"IInterstitialAdResult", "Ombrel.Advertisements.IInterstitialAdResult", "Interstitial">;
// Declared for app-open ads; no controller serves it, so it is no unit of the service.
using IAppOpenAdResult = AdResultOfUnit<"IAppOpenAdResult", "Ombrel.Advertisements.IAppOpenAdResult", "AppOpen">;

class [[nodiscard]] IRewardedAdResult
    : public AdResultOfUnit<"IRewardedAdResult", "Ombrel.Advertisements.IRewardedAdResult", "Rewarded"> {
 public:
  bool WasRewarded = false;

 protected:
  using AdResultOfUnit::AdResultOfUnit;
};

// A kind of result: a class deriving from IAdResult that names itself.
template <typename T>
concept AdResultKind = std::derived_from<T, IAdResult> && requires {
  { T::ShortName } -> std::convertible_to<std::string_view>;
  { T::FullName } -> std::convertible_to<std::string_view>;
  { T::AdUnitName } -> std::convertible_to<std::string_view>;
};

// The result that a provider of a kind makes, under its class's name.
template <AdResultKind Kind, Tavrin::FixedText Name>
class [[nodiscard]] AdResultOf final : public Kind {
 public:
  explicit AdResultOf(std::string placement = {}) : Kind(std::move(placement)) {}
  std::string ClassName() const override { return std::string(Name.View()); }
};

using BannerAdResult = AdResultOf<IBannerAdResult, "BannerAdResult">;
using InterstitialAdResult = AdResultOf<IInterstitialAdResult, "InterstitialAdResult">;
using AppOpenAdResult = AdResultOf<IAppOpenAdResult, "AppOpenAdResult">;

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
