/*
 * Drives two things that react to the quality level: a switcher that turns listed scene objects on
 * or off, and a pin whose shadow depends on the level. The level is changed through
 * SetQualitySettings and ActiveSelf is read straight after, with no frame in between, so the
 * reaction has to happen within that call. The switcher gets its settings through a field, while
 * the pin test lends them to the global locator before it builds its layer. That locator is shared
 * state, so both tests clear it around their own use.
 */
#include "world/pins/quality_switchers.h"

#include <gmock/gmock.h>

#include "framework/host/common_locator.h"
#include "pins_fixture.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {
namespace {

struct Quality {
  // Has to stay above settings, which is built from it: members are initialised in declaration
  // order.
  Preferences preferences;
  DynamicQualitySettings settings{preferences, ShippedQualityRules(), QualityDevice{}, [](DynamicQualityLevel) {}};
};

// The first entry of a level sets its objects; a level without an entry leaves them as they are, and a switcher
// without quality settings does nothing.
TEST(QualitySwitchers, TheFirstEntryOfTheLevelInForceSetsItsObjects) {
  Quality quality;
  quality.settings.SetQualitySettings(DynamicQualityLevel::Low, DynamicQualityTrigger::Manual);
  FrameLoop loop;
  SceneObject& host = loop.ActiveScene().CreateObject("Water");
  SceneObject& glint = host.CreateChild("Glint");
  SceneObject& foam = host.CreateChild("Foam");
  // The host is switched off so that the switcher does not start until its settings and entries
  // are filled in; SetActive(true) then starts it at Low.
  host.SetActive(false);
  auto& switcher = host.AddBehaviour<QualityBasedObjectSwitcher>();
  switcher.qualitySettings = &quality.settings;
  switcher.switcherData = {
      {.QualityLevel = DynamicQualityLevel::Low, .Objects = {glint, foam}, .AreEnabled = false},
      {.QualityLevel = DynamicQualityLevel::High, .Objects = {glint}, .AreEnabled = true},
      {.QualityLevel = DynamicQualityLevel::High, .Objects = {foam}, .AreEnabled = true},
  };
  host.SetActive(true);
  EXPECT_FALSE(glint.ActiveSelf()) << "the level in force when it starts";
  EXPECT_FALSE(foam.ActiveSelf());
  // High has two entries. The first names only glint, so foam keeps the false it got from Low.
  quality.settings.SetQualitySettings(DynamicQualityLevel::High, DynamicQualityTrigger::Manual);
  EXPECT_TRUE(glint.ActiveSelf());
  EXPECT_FALSE(foam.ActiveSelf()) << "only the first entry of the level counts";
  quality.settings.SetQualitySettings(DynamicQualityLevel::Medium, DynamicQualityTrigger::Manual);
  EXPECT_TRUE(glint.ActiveSelf()) << "a level without an entry changes nothing";
  // Nothing is expected after this last level change; the call just has to return with the
  // switcher's host gone.
  host.Destroy();
  loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  quality.settings.SetQualitySettings(DynamicQualityLevel::Low, DynamicQualityTrigger::Manual);

  CommonLocator::Global().Clear();
  SceneObject& lone = loop.ActiveScene().CreateObject("Lone");
  SceneObject& part = lone.CreateChild("Part");
  lone.SetActive(false);
  lone.AddBehaviour<QualityBasedObjectSwitcher>().switcherData = {
      {.QualityLevel = DynamicQualityLevel::Low, .Objects = {part}, .AreEnabled = false}};
  lone.SetActive(true);
  EXPECT_TRUE(part.ActiveSelf()) << "no quality settings: nothing happens";
}

// A pin's shadow shows from the medium quality up, and never while the pin is hidden.
TEST(QualitySwitchers, APinsShadowFollowsTheQualityAndThePinsVisibility) {
  Quality quality;
  quality.settings.SetQualitySettings(DynamicQualityLevel::Low, DynamicQualityTrigger::Manual);
  // Lent before the layer and controller exist, so the settings are in place while the pin is
  // built. quality is declared first and outlives both.
  CommonLocator::Global().Clear();
  CommonLocator::Global().Lend(quality.settings);
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  Detach(controller.Show({.AssetKey = "Pin_Simple_Mine", .ParentTransform = layer.manager->GetContentParent()}));
  layer.Frames();
  ASSERT_NE(controller.View(), nullptr) << testing::PrintToString(layer.problems.Take());
  PinView& view = *controller.View();
  SceneObject* shadow = view.Object().Child("PinShadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->ActiveSelf()) << "the lowest quality draws no shadow";
  quality.settings.SetQualitySettings(DynamicQualityLevel::Medium, DynamicQualityTrigger::Manual);
  EXPECT_TRUE(shadow->ActiveSelf());
  AnimationWidget* widget = view.Object().FindInChildren<AnimationWidget>();
  ASSERT_NE(widget, nullptr);
  widget->Hide();
  layer.Frames(30);
  ASSERT_FALSE(widget->IsVisible());
  EXPECT_FALSE(shadow->ActiveSelf()) << "a hidden pin has no shadow";
  // Raising the level must not bring the shadow back while the widget is hidden. The later Show
  // changes no level, so there the shadow returns through visibility alone.
  quality.settings.SetQualitySettings(DynamicQualityLevel::High, DynamicQualityTrigger::Manual);
  EXPECT_FALSE(shadow->ActiveSelf());
  widget->Show();
  layer.Frames(30);
  EXPECT_TRUE(shadow->ActiveSelf());
  CommonLocator::Global().Clear();
}

}  // namespace
}  // namespace Tavrin::Lumex
