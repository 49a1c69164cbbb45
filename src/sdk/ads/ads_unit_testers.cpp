#include "sdk/ads/ads_unit_testers.h"

#include "sdk/ads/ads_tester_foldouts.h"
#include "sdk/core/frame_host.h"
#include "sdk/cross_promo/ad_providers.h"

namespace Ombrel {

namespace {

double SecondsSinceStartup() {
  if (auto* service = AdvertisementsExtensions::Service()) {
    return service->Timing().SecondsSinceStartup();
  }
  const auto host = Core::GetService<FrameHostService>();
  return host ? host->Loop().Time().RealTime : 0.0;
}

// A unit's tester as the section keeps it: its element, made once.
struct UnitTester {
  std::shared_ptr<void> Held;
  std::function<TesterElementPtr()> Element;
};

template <AdResultKind T>
UnitTester MakeTester(IElementFactory* factory, const std::string& name) {
  auto tester = std::make_shared<TesterGUIAdUnitTester<T>>(factory, name);
  return {tester, [tester] { return tester->GetVisualElement(); }};
}

// The kinds of result that the program has testers for; a unit of another kind has no foldout.
std::optional<UnitTester> TesterFor(const AdResultKindInfo& kind, IElementFactory* factory) {
  const std::string name = kind.AdUnitName.empty() ? kind.ShortName : kind.AdUnitName;
  if (kind.ShortName == IBannerAdResult::ShortName) {
    return MakeTester<IBannerAdResult>(factory, name);
  }
  if (kind.ShortName == IInterstitialAdResult::ShortName) {
    return MakeTester<IInterstitialAdResult>(factory, name);
  }
  if (kind.ShortName == IRewardedAdResult::ShortName) {
    return MakeTester<IRewardedAdResult>(factory, name);
  }
  if (kind.ShortName == IAppOpenAdResult::ShortName) {
    return MakeTester<IAppOpenAdResult>(factory, name);
  }
  if (kind.ShortName == IMoreGamesAdResult::ShortName) {
    return MakeTester<IMoreGamesAdResult>(factory, name);
  }
  return std::nullopt;
}

}  // namespace

std::string AdTesterTimeText() {
  return fmt::format("(t={:.2f}s)", SecondsSinceStartup());
}

void FollowExpanded(const TesterElementPtr& foldout, std::function<void(bool)> handler) {
  foldout->ExpandedChanged = [previous = std::move(foldout->ExpandedChanged),
                              handler = std::move(handler)](bool expanded) {
    if (previous) {
      previous(expanded);
    }
    handler(expanded);
  };
}

std::shared_ptr<AdUnitControllerLogFoldout> AdUnitControllerLogFoldout::Create(IElementFactory& parent) {
  auto log = std::shared_ptr<AdUnitControllerLogFoldout>(new AdUnitControllerLogFoldout());
  log->factory = parent.GetSubFactory(fmt::format(fmt::runtime(HeaderFormat), 0));
  log->root = log->factory->Content();
  log->root->SetOpacity(MinimumLogOpacity);
  const std::weak_ptr<AdUnitControllerLogFoldout> weak = log;
  log->root->AddToHeader(parent.GetButton("Clear", [weak] {
    if (const auto held = weak.lock()) {
      held->Clear();
    }
  }));
  return log;
}

void AdUnitControllerLogFoldout::AttachTo(const TesterElementPtr& foldout) {
  update = foldout->IsExpanded();
  FollowExpanded(foldout, [weak = weak_from_this()](bool expanded) {
    if (const auto log = weak.lock()) {
      log->update = expanded;
    }
  });
  update = true;
}

void AdUnitControllerLogFoldout::Log(const std::string& text) {
  if (!update) {
    return;
  }
  ++logCount;
  // One label a line: the time and the text side by side would squeeze the text into a narrow column.
  rows.push_back(AddLabel(*factory, fmt::format("{:.3f}s  {}", SecondsSinceStartup(), text)));
  root->SetText(fmt::format(fmt::runtime(HeaderFormat), logCount));
  fading.Reset();
  StartFade();
}

void AdUnitControllerLogFoldout::Clear() {
  for (const auto& row : rows) {
    row->Remove();
  }
  rows.clear();
}

void AdUnitControllerLogFoldout::StartFade() {
  if (!update) {
    return;
  }
  opacity = 1;
  root->SetOpacity(opacity);
  const auto host = Core::GetService<FrameHostService>();
  if (!host) {
    return;
  }
  fading = host->Update.Subscribe([weak = weak_from_this(), loop = &host->Loop()] {
    if (const auto log = weak.lock()) {
      log->Fade(loop->Time().UnscaledDeltaTime);
    }
  });
}

void AdUnitControllerLogFoldout::Fade(double seconds) {
  if (opacity <= MinimumLogOpacity) {
    fading.Reset();
    return;
  }
  opacity -= LogFadeSpeed * static_cast<float>(seconds);
  root->SetOpacity(opacity);
}

void AdvertisementsFoldout::FillContent(IElementFactory& given) {
  subElements.clear();
  std::vector<std::function<TesterElementPtr()>> elements;
  if (auto* service = AdvertisementsExtensions::Service()) {
    for (const AdResultKindInfo& kind : service->GetAdResultTypes()) {
      if (auto tester = TesterFor(kind, &given)) {
        subElements.push_back(tester->Held);
        elements.push_back(tester->Element);
      }
    }
  }
  AddLabel(given, "Available ad units:");
  for (const auto& element : elements) {
    if (auto made = element()) {
      given.Add(made);
    }
  }
}

}  // namespace Ombrel
