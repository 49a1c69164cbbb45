#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

namespace {

CrossPromoPlatform& Shared() {
  static CrossPromoPlatform platform;
  return platform;
}

// Without a loop a wait passes at once and moves this clock on, so that a retry window still ends.
double unloopedTime = 0;

}  // namespace

void UseCrossPromoPlatform(CrossPromoPlatform platform) {
  Shared() = std::move(platform);
}

const CrossPromoPlatform& CurrentCrossPromoPlatform() {
  return Shared();
}

const Tavrin::IPackageManager& Packages() {
  static const Tavrin::DesktopPackageManager desktop;
  return Shared().Packages ? *Shared().Packages : desktop;
}

ScreenSize CurrentScreenSize() {
  return Shared().Screen ? Shared().Screen() : ScreenSize{};
}

double RealTimeNow() {
  return Shared().Loop ? Shared().Loop->Time().RealTime : unloopedTime;
}

Tavrin::Task<> WaitRealtime(double seconds) {
  if (!Shared().Loop) {
    unloopedTime += seconds;
    return Tavrin::CompletedTask();
  }
  return Shared().Loop->Delay(Tavrin::TimeSpan::FromSeconds(seconds), Tavrin::TimeKind::Real);
}

}  // namespace Ombrel::CrossPromo
