#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>
#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline.h"
#include "engine/camera/projection.h"
#include "engine/mesh/model_picture.h"
#include "engine/qt/masked_images.h"
#include "engine/qt/quick_host.h"
#include "engine/qt/quick_node.h"
#include "engine/ui/drawn_changes.h"
#include "engine/ui/game_text.h"
#include "engine/ui/interface_survey.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widgets.h"
#include "support/alone.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {

// The behaviour of the test card, as a screen's widget would be.
class TestCard : public Behaviour {
 public:
  Ref<Label> title;
  Ref<Button> upgrade;
  Ref<Animator> animator;
  int stock = 0;
  std::vector<Ref<Image>> icons;
  Ref<SceneObject> badge;

  int Upgrades = 0;
  std::vector<std::string> Events;

 protected:
  void Start() override {
    title->SetText("<b>Coal</b> mine");
    icons[0]->SetImage("Icon_Coins");
    icons[1]->SetImage("Icon_Gem_Stroke");
    upgrade->Clicked.Subscribe(*this, [this] {
      ++Upgrades;
      animator->SetTrigger("Upgrade");
    });
    animator->EventReached.Subscribe(*this, [this](const std::string& name) { Events.push_back(name); });
  }
};
BOOST_DESCRIBE_STRUCT(TestCard, (), (title, upgrade, animator, stock, icons, badge))

void AddTestCard(BehaviourTypes& types) {
  types.Add<TestCard>("TestCard", {"badge"});
}

int UpgradesOf(const SceneObject& card) {
  return card.Require<TestCard>().Upgrades;
}

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct InterfaceTest : testing::Test {
  InterfaceTest() {
    catalog.AddFolder(ContentFolder());
    catalog.AddFolder(Testing::FixtureFolder() / "engine" / "fixtures");
    AddTestCard(behaviours);
  }

  SceneObject& Make(std::string_view key) { return loop.Instantiate(key); }

  FrameLoop loop;
  AssetCatalog catalog;
  BehaviourTypes behaviours;
  QuickHost host{loop, catalog, behaviours};
};

glm::vec2 Centre(const SceneObject& object) {
  return glm::vec2(object.WorldPosition());
}

TEST_F(InterfaceTest, ACardIsBuiltBoundTappedAndAnimated) {
  auto& card = Make("TestCard");
  auto& script = card.Require<TestCard>();
  EXPECT_EQ(script.stock, 3);
  ASSERT_EQ(script.icons.size(), 2u);
  EXPECT_FALSE(script.badge);
  EXPECT_EQ(&script.title->Object(), card.FindDescendant("title"));
  EXPECT_EQ(card.FindDescendant("Icons")->Children().size(), 2u);

  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_EQ(script.title->Item().Text("text"), "<b>Coal</b> mine");
  EXPECT_EQ(script.icons[0]->Key(), "Icon_Coins");
  EXPECT_THAT(script.icons[1]->Item().Property("variants"),
              testing::VariantWith<std::vector<std::string>>(ElementsAre("Stroke")));

  // The card stands where its prefab put it, in canvas units with y up.
  const auto canvas = host.CanvasSize();
  EXPECT_FLOAT_EQ(canvas.y, 1080);
  const auto centre = Centre(card);
  EXPECT_FLOAT_EQ(centre.x, 100 + 320);
  EXPECT_FLOAT_EQ(centre.y, 1080 - (80 + 210));

  const auto button = Centre(script.upgrade->Object());
  ASSERT_NE(host.HitTest(button), nullptr);
  EXPECT_TRUE(host.HitTest(button)->IsDescendantOf(script.upgrade->Object()) ||
              host.HitTest(button) == &script.upgrade->Object());
  host.Tap(button);
  EXPECT_EQ(script.Upgrades, 1);
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_TRUE(script.animator->CurrentState().IsTag("busy"));
  // The card's look follows the animator's state and progress.
  host.Advance(TimeSpan::FromSeconds(0.1));
  EXPECT_GT(card.LocalScale().x, 1.01f);

  host.Advance(TimeSpan::FromSeconds(0.5));
  EXPECT_TRUE(script.animator->CurrentState().IsName("Idle"));
  EXPECT_THAT(script.Events, ElementsAre("RedrawValues"));

  // Nothing moves now, so nothing is drawn.
  const auto drawn = host.FramesDrawn();
  host.Advance(TimeSpan::FromSeconds(0.5));
  EXPECT_EQ(host.FramesDrawn(), drawn);

  // A button that takes no input ignores the tap.
  std::vector<bool> changes;
  auto changed =
      script.upgrade->InteractableChanged.Subscribe([&](bool interactable) { changes.push_back(interactable); });
  script.upgrade->SetInteractable(false);
  script.upgrade->SetInteractable(false);
  EXPECT_THAT(changes, ElementsAre(false));
  host.Tap(button);
  EXPECT_EQ(script.Upgrades, 1);

  // Moving the object moves the item.
  card.SetWorldPosition({600, 500, 0});
  EXPECT_FLOAT_EQ(Centre(card).x, 600);
  EXPECT_FLOAT_EQ(Centre(card).y, 500);
  EXPECT_FLOAT_EQ(Centre(script.upgrade->Object()).x, 600);
}

TEST_F(InterfaceTest, TheLooksAnimationsMoveByTheWholeTimeOfTheFramesRun) {
  // Qt counts its animations' time in whole milliseconds, and a frame of a sixtieth of a second has a fraction.
  QVariantAnimation animation;
  animation.setDuration(10'000);
  animation.setStartValue(0.0);
  animation.setEndValue(1.0);
  animation.start();
  host.Advance(TimeSpan::FromSeconds(3));
  EXPECT_NEAR(animation.currentTime(), 3000, 17);
}

TEST_F(InterfaceTest, TheScreenIsSurveyedAsAPlayerSeesIt) {
  auto& card = Make("TestCard");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_THAT(ListTexts(loop), ElementsAre("Coal mine"));
  const auto targets = ListTargets(loop);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].Name, "upgrade");
  EXPECT_EQ(targets[0].Text, "Upgrade");
  EXPECT_TRUE(targets[0].Enabled);
  EXPECT_EQ(targets[0].Position, Centre(*card.FindDescendant("upgrade")));

  // A faded card shows neither its texts nor its controls.
  auto& look = dynamic_cast<InterfaceNode&>(card.Node());
  look.SetProperty("opacity", 0.0);
  EXPECT_TRUE(ListTexts(loop).empty());
  EXPECT_TRUE(ListTargets(loop).empty());
  look.SetProperty("opacity", 1.0);

  card.FindDescendant("upgrade")->SetActive(false);
  EXPECT_TRUE(ListTargets(loop).empty());
  card.Require<TestCard>().title->SetOpacity(0);
  EXPECT_TRUE(ListTexts(loop).empty());
}

// What an item draws is measured through every place, scale and turn of the items inside it, as Qt draws them, and
// through a transform of an item's own; the game measures from the item's centre, y up.
TEST_F(InterfaceTest, WhatAnItemDrawsIsMeasuredThroughThePlaceScaleAndTurnOfEachPartInside) {
  auto& parts = Make("TurnedParts");
  const auto drawn = [&parts](std::string_view name) {
    const SceneObject& part = name.empty() ? parts : *parts.FindDescendant(name);
    return dynamic_cast<const InterfaceNode&>(part.Node()).DrawnBounds();
  };
  const auto near = [](const InterfaceRect& rect, glm::vec2 min, glm::vec2 max) {
    return glm::all(glm::lessThan(glm::abs(rect.Min - min), glm::vec2(0.01f))) &&
           glm::all(glm::lessThan(glm::abs(rect.Max - max), glm::vec2(0.01f)));
  };
  // Each in its own terms, where its own scale and turn do not count: 5 to 15 within the 50 x 50 item, and the whole
  // of the 20 x 40 one.
  EXPECT_TRUE(near(drawn("scaled"), {5 - 25, 25 - 15}, {15 - 25, 25 - 5}));
  EXPECT_TRUE(near(drawn("turned"), {-10, -20}, {10, 20}));
  // In the whole: 20 to 40 across and 30 to 50 down of the part twice as large from its top left; 190 to 230 and 10
  // to 30 of the one turned a quarter about its middle; the moved one from 9 across and 300 down.
  EXPECT_TRUE(near(drawn(""), {9 - 50, 50 - 310}, {230 - 50, 50 - 10}));

  // At rest the parts stand at their places, with their transforms, unscaled and unturned: 15 to 25 across and 25 to
  // 35 down, 200 to 220 and 0 to 40, and the moved one as before. A part scaled to nothing takes no room.
  const auto laidOut = [&parts] { return dynamic_cast<const InterfaceNode&>(parts.Node()).LaidOutBounds(); };
  EXPECT_TRUE(near(laidOut(), {9 - 50, 50 - 310}, {220 - 50, 50 - 0}));
  parts.FindDescendant("turned")->SetLocalScale(glm::vec3(0));
  EXPECT_TRUE(near(laidOut(), {9 - 50, 50 - 310}, {25 - 50, 50 - 25}));
}

// A measure of what an item draws is taken again only when its count of changes moved: it moves when a part below the
// item shows, grows or comes, those that come later too, and not for the item's own place and scale or a frame in
// which nothing changed.
TEST_F(InterfaceTest, WhatAnItemDrawsCountsAsChangedWhenAPartBelowItChanges) {
  const auto frame = TimeSpan::FromSeconds(1.0 / 60);
  auto& line = Make("StageLine");
  host.Step(frame);
  const auto& node = dynamic_cast<const InterfaceNode&>(line.Node());
  Label& stage = *line.FindDescendant("stage")->Get<Label>();
  const std::uint64_t still = DrawnChanges(node);
  host.Step(frame);
  line.SetLocalPosition({100, 50, 0});
  line.SetLocalScale(glm::vec3(2));
  EXPECT_EQ(DrawnChanges(node), still);

  stage.SetText("1/12");
  host.Step(frame);
  const std::uint64_t shown = DrawnChanges(node);
  EXPECT_NE(shown, still) << "the label showed once it said something";
  dynamic_cast<InterfaceNode&>(stage.Object().Node()).SetSize({600, 40});
  const std::uint64_t grown = DrawnChanges(node);
  EXPECT_NE(grown, shown);
  EXPECT_GT(node.DrawnBounds().Max.x, 200) << "the count moved with what the card draws";

  auto& inner = loop.Instantiate("StageLine", &line);
  const std::uint64_t came = DrawnChanges(node);
  EXPECT_NE(came, grown);
  inner.FindDescendant("stage")->Get<Label>()->SetText("2/12");
  host.Step(frame);
  EXPECT_NE(DrawnChanges(node), came) << "a part that came later is watched too";
}

TEST_F(InterfaceTest, ALabelThatItsPrefabHidUntilItSaysSomethingIsSurveyedOnceItShows) {
  Make("StageLine");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_TRUE(ListTexts(loop).empty());
  const auto labels = loop.FindAll<Label>(Inactive::Include);
  ASSERT_EQ(labels.size(), 1u);
  labels.front()->SetText("1/12");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_THAT(ListTexts(loop), ElementsAre("1/12"));
  labels.front()->SetText("");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_TRUE(ListTexts(loop).empty());
}

// A pooled card is often made under a parent that is hidden at the time; what its prefab hides must still be known as
// hidden, or showing it later changes nothing on screen.
TEST_F(InterfaceTest, APartThatItsPrefabHidesStaysHiddenUntilShownWhenMadeUnderAHiddenParent) {
  auto& holder = Make("HiddenBadge");
  holder.SetActive(false);
  auto& card = loop.Instantiate("HiddenBadge", &holder);
  auto& badge = *card.FindDescendant("badge");
  EXPECT_TRUE(card.ActiveSelf());
  EXPECT_TRUE(card.FindDescendant("face")->ActiveSelf());
  EXPECT_FALSE(badge.ActiveSelf());

  holder.SetActive(true);
  const auto visible = [](const SceneObject& object) {
    return std::get<bool>(dynamic_cast<const InterfaceNode&>(object.Node()).Property("visible"));
  };
  EXPECT_TRUE(visible(*card.FindDescendant("face")));
  EXPECT_FALSE(visible(badge));
  badge.SetActive(true);
  EXPECT_TRUE(visible(badge));
}

// A screen that closes hides its boxes and shows them again as it opens: they keep their pictures meanwhile, so that
// the opening's first frame neither asks for them again nor uploads them anew.
TEST_F(InterfaceTest, BoxesKeepTheirPicturesWhileHidden) {
  auto& panel = Make("BoxesInAPanel");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const auto& node = dynamic_cast<const InterfaceNode&>(panel.Node());
  const std::string whole = node.Text("wholeSource");
  const std::string slices = node.Text("slicesSource");
  EXPECT_THAT(whole, HasSubstr("image://shape/"));
  EXPECT_THAT(whole, HasSubstr("/12/ff24384a/"));
  EXPECT_THAT(whole, HasSubstr("/whole/120x60"));
  EXPECT_THAT(slices, HasSubstr("/left/0x40"));
  EXPECT_THAT(slices, HasSubstr("/middle/0x40"));
  EXPECT_THAT(slices, HasSubstr("/right/0x40"));
  EXPECT_FALSE(std::get<bool>(node.Property("wholeHasSlices"))) << "a box that does not stretch has one picture";

  panel.SetActive(false);
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_EQ(node.Text("wholeSource"), whole);
  EXPECT_EQ(node.Text("slicesSource"), slices);
}

// The interface's pictures are made at the size they are shown in the window, not in the canvas's units, and are made
// again when the window's height changes the canvas's scale.
TEST_F(InterfaceTest, PicturesAreMadeInTheWindowsPixels) {
  auto& pictures = Make("PicturesInTheWindow");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  QQuickWindow* window = nullptr;
  for (auto* shown : QGuiApplication::topLevelWindows()) {
    if (auto* quick = qobject_cast<QQuickWindow*>(shown)) {
      window = quick;
    }
  }
  ASSERT_NE(window, nullptr);
  const auto& node = dynamic_cast<const InterfaceNode&>(pictures.Node());
  const struct {
    QSize Window;
    const char* Whole;
    const char* Slices;
    const char* Icon;
  } cases[] = {
      // Two thirds of a pixel a unit: the box of 120 by 60 in its margin, the pill's ends of 22 by 42 and its middle.
      {{1280, 720}, "82x42", "15x28 1x28 15x28", "64x100"},
      {{1920, 1080}, "122x62", "22x42 1x42 22x42", "96x150"},
      {{1024, 540}, "61x31", "11x21 1x21 11x21", "48x75"},
  };
  for (const auto& test : cases) {
    window->resize(test.Window);
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
    EXPECT_EQ(node.Text("wholePixels"), test.Whole) << test.Window.height();
    EXPECT_EQ(node.Text("slicesPixels"), test.Slices) << test.Window.height();
    EXPECT_EQ(node.Text("iconPixels"), test.Icon) << test.Window.height();
  }
}

// A prefab that fills its parent has no size until it stands there; a part that shows only once sized is not one that
// the prefab hides, or a pooled dialog would open without its card.
TEST_F(InterfaceTest, APartThatShowsOnceSizedIsShownInAPrefabThatFillsItsParent) {
  auto& holder = Make("HiddenBadge");
  for (const bool holderShown : {true, false}) {
    holder.SetActive(holderShown);
    auto& frame = loop.Instantiate("FillingBox", &holder);
    holder.SetActive(true);
    auto& box = *frame.FindDescendant("box");
    EXPECT_TRUE(box.ActiveSelf()) << holderShown;
    EXPECT_TRUE(std::get<bool>(dynamic_cast<const InterfaceNode&>(box.Node()).Property("visible"))) << holderShown;
    EXPECT_EQ(std::get<double>(dynamic_cast<const InterfaceNode&>(box.Node()).Property("width")), 180) << holderShown;
  }
}

TEST_F(InterfaceTest, APrefabThatCannotBeMadeNamesKeyFileAndField) {
  struct Case {
    std::string Key;
    std::vector<std::string> Named;
  };
  const Case cases[] = {
      {"NoSuchPrefab", {"\"NoSuchPrefab\""}},
      {"Broken", {"\"Broken\"", "Broken.qml"}},
      {"UnknownBehaviour", {"UnknownBehaviour.qml", "\"NoSuchBehaviour\""}},
      {"UnknownField", {"UnknownField.qml", "TestCard", "\"titel\""}},
      {"UnfilledField", {"UnfilledField.qml", "\"upgrade\""}},
      {"WrongKind", {"WrongKind.qml", "\"TestCard.title\"", "Label"}},
      {"BadAnimator", {"BadAnimator.qml", "\"Gone\""}},
  };
  for (const auto& [key, named] : cases) {
    try {
      Make(key);
      ADD_FAILURE() << key << " was made";
    } catch (const PrefabError& failure) {
      for (const auto& part : named) {
        EXPECT_THAT(failure.what(), HasSubstr(part)) << key;
      }
    }
  }
  // What was begun is gone by the end of the frame, and the game goes on.
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_TRUE(loop.ActiveScene().Roots().empty());
  EXPECT_NO_THROW(Make("TestCard"));
}

// A prefab compiled ahead is made as one compiled at its first use, whether its compiling has ended by then or not; a
// broken one still says what is wrong as it is made, and an unknown key is passed over.
TEST_F(InterfaceTest, APrefabCompiledAheadIsMadeAsOneCompiledAtItsFirstUse) {
  IPrefabSource& prefabs = *loop.PrefabSource();
  for (const char* key : {"NoSuchPrefab", "TestCard", "Broken", "HiddenBadge"}) {
    prefabs.CompileAhead(key);
  }
  // Made at once, before its compiling can have ended.
  auto& card = Make("TestCard");
  EXPECT_EQ(card.Require<TestCard>().stock, 3);
  EXPECT_EQ(card.FindDescendant("Icons")->Children().size(), 2u);
  try {
    Make("Broken");
    ADD_FAILURE() << "a broken prefab was made";
  } catch (const PrefabError& failure) {
    EXPECT_THAT(failure.what(), HasSubstr("Broken.qml"));
  }
  // Made once its compiling has had time to end.
  for (int frame = 0; frame < 30; ++frame) {
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
  }
  auto& badge = Make("HiddenBadge");
  ASSERT_NE(badge.FindDescendant("face"), nullptr);
  EXPECT_NE(badge.FindDescendant("badge"), nullptr);
}

TEST_F(InterfaceTest, ValuesSetByCodeNotifyUnlessAskedNot) {
  auto& controls = Make("Controls");
  auto& toggle = controls.FindDescendant("toggle")->Require<Toggle>();
  auto& slider = controls.FindDescendant("slider")->Require<Slider>();
  auto& dropdown = controls.FindDescendant("dropdown")->Require<Dropdown>();
  auto& field = controls.FindDescendant("field")->Require<TextField>();
  std::vector<std::string> heard;
  auto toggled = toggle.Changed.Subscribe([&](bool on) { heard.push_back(on ? "on" : "off"); });
  auto slid = slider.Changed.Subscribe([&](float value) { heard.push_back(std::to_string(static_cast<int>(value))); });
  auto picked = dropdown.Changed.Subscribe([&](int index) { heard.push_back("#" + std::to_string(index)); });
  auto typed = field.Changed.Subscribe([&](const std::string& text) { heard.push_back(text); });

  toggle.SetIsOn(true);
  toggle.SetIsOn(true);
  toggle.SetIsOn(false, Notify::No);
  slider.SetValue(4);
  slider.SetValue(40);
  slider.SetValue(2, Notify::No);
  dropdown.SetIndex(2);
  dropdown.SetIndex(1, Notify::No);
  field.SetText("Rosa");
  EXPECT_THAT(heard, ElementsAre("on", "4", "10", "#2", "Rosa"));
  EXPECT_FLOAT_EQ(slider.Value(), 2);
  EXPECT_EQ(dropdown.Index(), 1);
  EXPECT_THAT(dropdown.Options(), ElementsAre("Low", "Medium", "High"));

  // The player's own changes are heard as well.
  heard.clear();
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  host.Tap(Centre(toggle.Object()));
  EXPECT_THAT(heard, ElementsAre("on"));
}

TEST_F(InterfaceTest, LayoutCanBeForcedAndScrollViewsMoveByShare) {
  auto& controls = Make("Controls");
  auto& scroll = controls.FindDescendant("scroll")->Require<ScrollView>();
  scroll.ForceLayout();
  EXPECT_FLOAT_EQ(scroll.ContentSize().y, 1200);
  // At the top of the content, which is the end of the game's y axis.
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 1);
  scroll.SetNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll.Item().Number("contentY"), 1000);
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 0);
}

TEST_F(InterfaceTest, AScrollViewFollowsTheDragThatBeginsOnIt) {
  auto& controls = Make("Controls");
  auto& scroll = controls.FindDescendant("scroll")->Require<ScrollView>();
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const auto middle = Centre(scroll.Object());
  // Up the screen, which brings up the rows below.
  host.Drag(middle, middle + glm::vec2(0, 150));
  host.Advance(TimeSpan::FromSeconds(1));
  EXPECT_GT(scroll.Item().Number("contentY"), 100);
  const double dragged = scroll.Item().Number("contentY");
  host.Drag(middle, middle - glm::vec2(0, 150));
  host.Advance(TimeSpan::FromSeconds(1));
  EXPECT_LT(scroll.Item().Number("contentY"), dragged - 100);
}

TEST_F(InterfaceTest, GroupsAndBlockersKeepInputAway) {
  auto& controls = Make("Controls");
  auto& group = controls.FindDescendant("group")->Require<Group>();
  auto& inner = controls.FindDescendant("inner")->Require<Button>();
  int clicks = 0;
  auto clicked = inner.Clicked.Subscribe([&] { ++clicks; });
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  host.Tap(Centre(inner.Object()));
  EXPECT_EQ(clicks, 1);

  group.SetInteractable(false);
  host.Tap(Centre(inner.Object()));
  EXPECT_EQ(clicks, 1);
  group.SetInteractable(true);

  int worldTaps = 0;
  auto tapped = host.Pointer().Tapped.Subscribe([&](glm::vec2) { ++worldTaps; });
  {
    auto block = host.Blocker().Block();
    host.Tap(Centre(inner.Object()));
    host.Tap({1800, 100});
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(worldTaps, 0);
  host.Tap({1800, 100});
  EXPECT_EQ(worldTaps, 1);
}

TEST_F(InterfaceTest, ACoverSwitchedOffOrMadeOfTextLetsPressesThroughToTheButtonUnder) {
  auto& prefab = Make("CoveredButton");
  auto& under = *prefab.FindDescendant("under");
  int clicks = 0;
  auto clicked = under.Require<Button>().Clicked.Subscribe([&] { ++clicks; });
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const glm::vec2 centre = Centre(under);
  const SceneObject* target = host.PressTarget(centre);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target == &under || target->IsDescendantOf(under)) << target->Name();
  host.Tap(centre);
  EXPECT_EQ(clicks, 1);

  // Switched on, the cover's label still lets the press on to the button: a text without links takes none, as the
  // window hands them on, so a message shown over a button neither hides it nor stops it.
  dynamic_cast<InterfaceNode&>(prefab.FindDescendant("cover")->Node()).SetProperty("enabled", true);
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  target = host.PressTarget(centre);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target == &under || target->IsDescendantOf(under)) << target->Name();
  host.Tap(centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(InterfaceTest, TheWorldGetsTheDragsWheelsAndBackKeyThatNoControlTakes) {
  auto& pointer = host.Pointer();
  std::vector<std::string> heard;
  auto dragged = pointer.DragEnded.Subscribe([&](const DragGesture& drag) {
    heard.push_back("drag " + std::to_string(static_cast<int>(drag.Distance.x)) + "," +
                    std::to_string(static_cast<int>(drag.Distance.y)));
  });
  auto wheeled = pointer.Wheeled.Subscribe([&](float steps) { heard.push_back("wheel " + std::to_string(steps)); });
  auto back = pointer.BackPressed.Subscribe([&] { heard.push_back("back"); });
  host.Drag({1000, 500}, {1200, 400});
  host.Wheel(-1);
  host.Back();
  EXPECT_THAT(heard, ElementsAre("drag 200,-100", "wheel -1.000000", "back"));
  heard.clear();

  // A touch area hears the drag that begins on it, at canvas points.
  auto& controls = Make("Controls");
  auto& turntable = controls.FindDescendant("turntable")->Require<TouchArea>();
  std::vector<glm::vec2> points;
  auto down = turntable.PointerDown.Subscribe([&](glm::vec2 at) { points.push_back(at); });
  auto moved = turntable.PointerDragged.Subscribe([&](glm::vec2 at) { points.push_back(at); });
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const auto middle = Centre(turntable.Object());
  host.Drag(middle, middle + glm::vec2(150, 0), 3);
  ASSERT_GE(points.size(), 2u);
  EXPECT_NEAR(points.front().x, middle.x, 2);
  EXPECT_NEAR(points.front().y, middle.y, 2);
  EXPECT_NEAR(points.back().x, middle.x + 150, 2);
  EXPECT_THAT(heard, ElementsAre());
  controls.Destroy();

  // A drag that begins on a control is the control's.
  heard.clear();
  auto& card = Make("TestCard");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const auto button = Centre(*card.FindDescendant("upgrade"));
  host.Drag(button, button + glm::vec2(300, 0));
  EXPECT_THAT(heard, ElementsAre());
}

TEST_F(InterfaceTest, ImagesParticlesAndCaptionsTakeWhatCodeSets) {
  auto& controls = Make("Controls");
  auto& icon = controls.FindDescendant("icon")->Require<Image>();
  icon.SetFill(1.5f);
  EXPECT_FLOAT_EQ(icon.Fill(), 1);
  icon.SetFill(0.25f);
  EXPECT_FLOAT_EQ(icon.Fill(), 0.25f);
  icon.SetTint({1, 0, 0, 1});
  EXPECT_EQ(icon.Tint(), Colour(1, 0, 0, 1));
  icon.SetGrey(true);
  EXPECT_TRUE(icon.Item().Flag("grey"));

  auto& particles = controls.FindDescendant("particles")->Require<Particles>();
  particles.Play();
  EXPECT_TRUE(particles.IsPlaying());
  particles.Emit(12);
  particles.Stop();
  EXPECT_FALSE(particles.IsPlaying());

  auto& button = controls.FindDescendant("inner")->Require<Button>();
  button.SetText("<b>Claim</b> <i>now</i>");
  EXPECT_EQ(button.Text(), "Claim <i>now</i>");
  EXPECT_THROW(button.Item().SetProperty("noSuchProperty", true), std::logic_error);
  EXPECT_THROW(button.Item().Invoke("noSuchFunction"), std::logic_error);
  EXPECT_THROW(button.Item().Signal("noSuchSignal"), std::logic_error);
}

// The mean colour of a square of the picture round a point of the canvas.
Colour MeanColour(const Picture& picture, glm::vec2 centre, float halfSide) {
  const float scale = static_cast<float>(picture.Size.y) / QuickHost::CanvasHeight;
  const auto low = glm::ivec2((centre - halfSide) * scale);
  const auto high = glm::ivec2((centre + halfSide) * scale);
  glm::vec4 sum(0);
  int count = 0;
  for (int y = low.y; y < high.y; ++y) {
    for (int x = low.x; x < high.x; ++x) {
      const auto* pixel = &picture.Bytes[(static_cast<std::size_t>(picture.Size.y - 1 - y) * picture.Size.x + x) * 4];
      sum += glm::vec4(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f;
      ++count;
    }
  }
  return sum / static_cast<float>(std::max(count, 1));
}

// Without a window the software renderer draws, which has no shader effects: the pictures come recoloured instead.
TEST_F(InterfaceTest, IconsAreGreyedAndTintedWithoutAWindow) {
  auto& icons = Make("Recoloured");
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const auto picture = host.Grab();
  ASSERT_GT(picture.Size.y, 0);
  const auto at = [&](const char* name) { return MeanColour(picture, Centre(*icons.FindDescendant(name)), 80); };

  const auto plain = at("plain");
  EXPECT_GT(plain.r, plain.b + 0.2f) << "a gold coin";
  const auto grey = at("grey");
  EXPECT_GT(grey.r, 0.1f);
  EXPECT_NEAR(grey.r, grey.g, 0.02f);
  EXPECT_NEAR(grey.g, grey.b, 0.02f);
  const auto tinted = at("tinted");
  EXPECT_GT(tinted.b, 0.1f);
  EXPECT_LT(tinted.r, 0.02f);
  EXPECT_LT(tinted.g, 0.02f);

  // A tint that goes back to white shows the file itself again.
  auto& image = icons.FindDescendant("tinted")->Require<Image>();
  image.SetTint({1, 1, 1, 1});
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const auto restored = MeanColour(host.Grab(), Centre(image.Object()), 80);
  EXPECT_NEAR(restored.r, plain.r, 0.02f);
  EXPECT_NEAR(restored.b, plain.b, 0.02f);
}

// Masks one of two map pictures on black and looks at both: without a window the masked picture is made on the
// processor, in one the shader draws it.
void ExpectTheMaskToCut(FrameLoop& loop, QuickHost& host) {
  Testing::ReportedErrors errors;
  auto& pictures = loop.Instantiate("Masked");
  auto& masked = pictures.FindDescendant("masked")->Require<Image>();
  ASSERT_TRUE(masked.SetImage("Icon_Map_Colorado"));
  ASSERT_TRUE(masked.SetMask("Mask_Portrait"));
  const auto at = [&](const char* name, glm::vec2 from) {
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
    const SceneObject& icon = *pictures.FindDescendant(name);
    const glm::vec2 size = icon.Require<Image>().Size();
    return MeanColour(host.Grab(), Centre(icon) + from * (size * 0.5f - 10.0f), 6);
  };
  const glm::vec2 topLeft{-1, 1};
  const glm::vec2 middle{0, 0};
  const auto sky = at("plain", topLeft);
  EXPECT_GT(sky.b, 0.8f) << "the map's sky fills its corner";
  EXPECT_LT(at("masked", topLeft).b, 0.05f) << "the round mask leaves the corner to the black behind";
  const auto kept = at("masked", middle);
  const auto whole = at("plain", middle);
  EXPECT_NEAR(kept.r, whole.r, 0.03f);
  EXPECT_NEAR(kept.g, whole.g, 0.03f);
  EXPECT_NEAR(kept.b, whole.b, 0.03f);

  // A material's vector is four numbers, not a colour.
  masked.SetMaterialVector("_MaskSpriteData", {0, 0, 0.5f, 0.5f});
  EXPECT_EQ(masked.MaterialVector("_MaskSpriteData"), glm::vec4(0, 0, 0.5f, 0.5f));
  masked.SetMaterialVector("_MaskSpriteData", glm::vec4(0));

  EXPECT_FALSE(masked.SetMask("Mask_Nowhere"));
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("there is no mask \"Mask_Nowhere\"")));
  EXPECT_GT(at("masked", topLeft).b, 0.8f) << "an unknown mask leaves the picture whole";
  EXPECT_TRUE(masked.SetMask("Mask_Portrait"));
  EXPECT_TRUE(masked.SetMask(""));
  EXPECT_GT(at("masked", topLeft).b, 0.8f) << "no mask draws the picture whole again";
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
}

TEST_F(InterfaceTest, AMaskKeepsAPictureOnlyWhereTheMaskIsOpaque) {
  ExpectTheMaskToCut(loop, host);
}

TEST(MaskedImages, AreCutByTheShaderInAWindow) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "no display";
  }
  if (!Testing::RunsAlone()) {
    return;
  }
  FrameLoop loop;
  AssetCatalog catalog;
  catalog.AddFolder(ContentFolder());
  catalog.AddFolder(Testing::FixtureFolder() / "engine" / "fixtures");
  const BehaviourTypes behaviours;
  QuickHost host{loop, catalog, behaviours, HostOptions{.Shown = Display::Window}};
  // A busy display server shows the window some frames late; until then a grab draws it apart from the window, as
  // one without a display would. The mask is looked at in the window once it has drawn a frame of its own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (host.FramesDrawn() == 0 && std::chrono::steady_clock::now() < deadline) {
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
  }
  ASSERT_GT(host.FramesDrawn(), 0U) << "the window never drew a frame";
  ExpectTheMaskToCut(loop, host);
}

// Whatever changes on the window asks the window system for a frame as well, which the steps draw themselves: the
// window draws once a step while the world moves, every drawing shown, and not at all while nothing changes. Real
// time passes between the steps, as in the game, so that the window system's answer comes back meanwhile.
TEST(WindowFrames, AreDrawnOnceAStepAndOnlyWhenSomethingChangedInAWindow) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "no display";
  }
  if (!Testing::RunsAlone()) {
    return;
  }
  FrameLoop loop;
  AssetCatalog catalog;
  const BehaviourTypes behaviours;
  QuickHost host{loop, catalog, behaviours, HostOptions{.Shown = Display::Window}};
  const auto step = [&host] {
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (host.FramesDrawn() == 0 && std::chrono::steady_clock::now() < deadline) {
    step();
  }
  ASSERT_GT(host.FramesDrawn(), 0U) << "the window never drew a frame";
  // The display server may still show and lay out the window, and each time it asks for a drawing of its own.
  for (int frame = 0; frame < 30; ++frame) {
    step();
  }
  QQuickWindow* window = nullptr;
  for (auto* shown : QGuiApplication::topLevelWindows()) {
    if (auto* quick = qobject_cast<QQuickWindow*>(shown); quick && quick->isVisible()) {
      window = quick;
    }
  }
  ASSERT_NE(window, nullptr);
  // Another window of the same display that comes and goes over this one has it drawn again, as it should.
  struct Drawings : QObject {
    int Drawn = 0;
    int Exposed = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      Exposed += event->type() == QEvent::Expose ? 1 : 0;
      return QObject::eventFilter(watched, event);
    }
  } drawings;
  window->installEventFilter(&drawings);
  QObject::connect(
      window, &QQuickWindow::afterRendering, &drawings, [&drawings] { ++drawings.Drawn; }, Qt::DirectConnection);

  constexpr int Moving = 40;
  const auto shownBefore = host.FramesDrawn();
  for (int frame = 0; frame < Moving; ++frame) {
    CameraView view;
    view.Placement = Pose::Facing({0, 100 + static_cast<float>(frame % 2), -100}, {0, -1, 1});
    host.World().SetCamera(view);
    step();
  }
  // A loaded display server may still expose the window late, and each exposure is drawn too.
  EXPECT_EQ(host.FramesDrawn() - shownBefore - drawings.Exposed, static_cast<std::uint64_t>(Moving));
  EXPECT_EQ(drawings.Drawn - drawings.Exposed, Moving) << "each frame is drawn once";

  // What the last drawing itself asked for is drawn by the next step; then nothing changes.
  step();
  drawings.Drawn = 0;
  drawings.Exposed = 0;
  for (int frame = 0; frame < 20; ++frame) {
    step();
  }
  EXPECT_EQ(drawings.Drawn - drawings.Exposed, 0) << "a window with nothing changed draws nothing";
  window->removeEventFilter(&drawings);
}

// Each sprite's vector says where it lies in its texture; zero is the whole texture.
TEST(Masks, CutThePicturesSpriteByTheMasksSprite) {
  QImage picture(4, 2, QImage::Format_ARGB32);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) {
      picture.setPixel(x, y, x < 2 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 255));
    }
  }
  QImage mask(2, 1, QImage::Format_ARGB32);
  mask.setPixel(0, 0, qRgba(255, 255, 255, 255));
  mask.setPixel(1, 0, qRgba(255, 255, 255, 0));

  const QImage whole = Mask(picture, mask, glm::vec4(0), glm::vec4(0));
  ASSERT_EQ(whole.size(), QSize(4, 2));
  EXPECT_EQ(whole.pixel(0, 1), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(whole.pixel(3, 0)), 0) << "the mask's clear half";

  // The right half of the picture under the left half of the mask: all of it shows.
  const QImage part = Mask(picture, mask, {0.5f, 0, 0.5f, 1}, {0, 0, 0.5f, 1});
  ASSERT_EQ(part.size(), QSize(2, 2));
  for (const QPoint at : {QPoint(0, 0), QPoint(1, 1)}) {
    EXPECT_EQ(part.pixel(at), qRgba(0, 0, 255, 255));
  }
}

TEST(Sprites, AreZeroWhenTheyFillTheirTextureOneWayAndAShareOfItOtherwise) {
  struct Case {
    glm::vec4 Rect;
    glm::vec4 Data;
  };
  const glm::vec2 texture{512, 256};
  for (const Case& each : {Case{{0, 0, 512, 256}, glm::vec4(0)}, Case{{0, 64, 512, 128}, glm::vec4(0)},
                           Case{{128, 0, 64, 256}, glm::vec4(0)}, Case{{0, 0, 512.0004f, 100}, glm::vec4(0)},
                           Case{{128, 64, 256, 64}, {0.25f, 0.25f, 0.5f, 0.25f}}}) {
    EXPECT_EQ(SpriteData({.Key = "Sheet", .Rect = each.Rect, .TextureSize = texture}), each.Data)
        << each.Rect.x << ", " << each.Rect.y << ", " << each.Rect.z << ", " << each.Rect.w;
  }
  EXPECT_EQ(SpriteData(Sprite{.Key = "Icon_Coins"}), glm::vec4(0)) << "a picture of its own is its whole texture";
}

// Asks the game to stop as a terminal's Ctrl+C would, once it runs.
class Interrupter : public Behaviour {
 protected:
  void Update() override {
    if (++frames == 3) {
      std::raise(SIGINT);
    }
  }

 private:
  int frames = 0;
};

TEST_F(InterfaceTest, AnInterruptIsACleanQuit) {
  loop.ActiveScene().CreateObject("Interrupter").AddBehaviour<Interrupter>();
  std::vector<std::string> heard;
  auto quitting = loop.Quitting.Subscribe([&] { heard.push_back("quitting"); });
  EXPECT_EQ(host.Run(), 0);
  EXPECT_TRUE(loop.IsQuitting());
  EXPECT_THAT(heard, ElementsAre("quitting"));
}

// Takes longer than the window's frame interval in a few frames, then leaves.
class SlowFrames : public Behaviour {
 protected:
  void Update() override {
    if (++frames <= 3) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    } else if (frames == 6) {
      Loop().Quit();
    }
  }

 private:
  int frames = 0;
};

TEST_F(InterfaceTest, TheGamesClockKeepsToTheRealTimeThroughFramesLongerThanTheInterval) {
  loop.ActiveScene().CreateObject("Slow").AddBehaviour<SlowFrames>();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(host.Run(), 0);
  const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The frame timer fires again while a long frame handles its events: that frame's time is not counted twice.
  EXPECT_LE(loop.Time().RealTime, passed + 0.005);
  EXPECT_GE(loop.Time().RealTime, 0.12);
}

// Waits a paced pause a few times over, noting how long after each pause's end the frame that ended it began.
class PacedPauses : public Behaviour {
 public:
  static constexpr int Count = 12;
  std::vector<double> late;

 protected:
  void Update() override {
    if (waiting) {
      return;
    }
    if (std::ssize(late) == Count) {
      Loop().Quit();
      return;
    }
    // Not a whole number of frames at sixty a second, nor of milliseconds.
    constexpr double Pause = 0.0205;
    const double due = Loop().Time().Time + Pause;
    waiting = true;
    Loop().PacedDelay(TimeSpan::FromSeconds(Pause)).WhenDone([this, due] {
      late.push_back(Loop().Time().Time - due);
      waiting = false;
    });
  }

 private:
  bool waiting = false;
};

TEST_F(InterfaceTest, APacedPauseEndsInAFrameThatBeginsAsItEndsNotAtTheNextFrameDue) {
  auto& pauses = loop.ActiveScene().CreateObject("Pauses").AddBehaviour<PacedPauses>();
  EXPECT_EQ(host.Run(), 0);
  ASSERT_EQ(pauses.late.size(), static_cast<std::size_t>(PacedPauses::Count));
  // Were every frame to come 1/60 s after the last, each pause would end some 12 ms late; a loaded machine may hold up
  // any one frame, but not every one. Unloaded, the best comes within the millisecond that the timer counts; a machine
  // busy with other work may wake the loop a few milliseconds after it asked.
  EXPECT_LT(*std::ranges::min_element(pauses.late), 0.005);
}

TEST_F(InterfaceTest, TurnsAndScalesInTheGamesAxesAreWhereTheInterfaceDrawsThem) {
  auto& pivot = Make("Pivot");
  auto& arm = *pivot.FindDescendant("arm");
  EXPECT_EQ(pivot.WorldPosition(), glm::vec3(900, 1080 - 500, 0));
  EXPECT_EQ(arm.LocalPosition(), glm::vec3(150, 0, 0));

  // A quarter turn the game's way (counter-clockwise, y up) puts the arm above the centre, at half the size.
  pivot.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  pivot.SetLocalScale(glm::vec3(0.5f));
  const auto armAt = glm::vec2(arm.WorldPosition());
  EXPECT_NEAR(armAt.x, 900, 0.01);
  EXPECT_NEAR(armAt.y, 580 + 75, 0.01);
  EXPECT_EQ(host.HitTest(armAt), &arm);
  EXPECT_EQ(host.HitTest({900 + 75, 580}), &pivot);

  // Moving it under another object keeps it where it is drawn.
  auto& card = Make("TestCard");
  arm.SetParent(&card);
  EXPECT_NEAR(glm::distance(glm::vec2(arm.WorldPosition()), armAt), 0, 0.01);
  EXPECT_EQ(host.HitTest(armAt), &arm);
}

// An object moved under another after both were made goes with it: its item is not among the other's own, yet it is
// not left behind in the interface once both are gone.
TEST_F(InterfaceTest, AnObjectMovedUnderAnotherGoesWithIt) {
  auto& card = Make("TestCard");
  auto& pivot = Make("Pivot");
  const QPointer<QQuickItem> moved = dynamic_cast<QuickNode&>(pivot.Node()).Item();
  ASSERT_FALSE(moved.isNull());
  pivot.SetParent(&card);
  card.Destroy();
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(moved.isNull());
}

TEST_F(InterfaceTest, SiblingOrderIsLayoutOrder) {
  auto& card = Make("TestCard");
  auto& row = *card.FindDescendant("Icons");
  auto& coin = *row.FindDescendant("coin");
  auto& gem = *row.FindDescendant("gem");
  dynamic_cast<InterfaceNode&>(row.Node()).ForceLayout();
  EXPECT_LT(coin.WorldPosition().x, gem.WorldPosition().x);

  gem.SetAsFirstSibling();
  dynamic_cast<InterfaceNode&>(row.Node()).ForceLayout();
  EXPECT_EQ(row.Children()[0].get(), &gem);
  EXPECT_LT(gem.WorldPosition().x, coin.WorldPosition().x);
}

TEST_F(InterfaceTest, APartIsNamedByItsIdElseByTheRootsPropertyThatHoldsItElseByItsKind) {
  auto& parts = Make("NamedParts");
  std::vector<std::string> names;
  for (const auto& child : parts.Children()) {
    names.push_back(child->Name());
  }
  EXPECT_THAT(names, ElementsAre("body", "caption", "", "Button"));
  // Inside a part made of another file, that file's ids name its items.
  const auto& button = *parts.Children()[3];
  EXPECT_NE(button.FindDescendant("face"), nullptr);
  EXPECT_NE(button.FindDescendant("touch"), nullptr);
}

TEST_F(InterfaceTest, KeysOfOneFileShowTheirVariant) {
  auto& epic = Make("RarityBadgeEpic");
  EXPECT_EQ(epic.PrefabKey(), "RarityBadgeEpic");
  EXPECT_EQ(epic.FindDescendant("rarity")->Require<Label>().Item().Text("text"), "Epic");
  EXPECT_EQ(Make("RarityBadge").FindDescendant("rarity")->Require<Label>().Item().Text("text"), "");
}

TEST_F(InterfaceTest, ATimelineDeclaredInAPrefabDrivesItsLook) {
  auto& reveal = Make("Reveal");
  auto& timeline = reveal.Require<Timeline>();
  std::vector<std::string> heard;
  timeline.MarkerReached.Subscribe(timeline, [&](const TimelineMarker& marker) { heard.push_back(marker.Name); });
  auto& platform = *reveal.FindDescendant("platform");
  const auto low = platform.LocalPosition().y;
  timeline.Play();
  host.Advance(TimeSpan::FromSeconds(1.1));
  EXPECT_FALSE(timeline.IsPlaying());
  EXPECT_THAT(heard, ElementsAre("Switch"));
  EXPECT_NEAR(platform.LocalPosition().y - low, 200, 1);
}

TEST_F(InterfaceTest, AMissingImageIsReportedByKey) {
  Testing::ReportedErrors errors;
  auto& icon = Make("Controls").FindDescendant("icon")->Require<Image>();
  EXPECT_FALSE(icon.SetImage("Icon_Nowhere"));
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("\"Icon_Nowhere\"")));
  EXPECT_EQ(icon.Item().Text("source"), "");

  // A file that is there but cannot be read is one error too, with key and file.
  EXPECT_TRUE(icon.SetImage("Icon_Broken"));
  host.Step(TimeSpan::FromSeconds(1.0 / 60));
  const auto reported = errors.Take();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_THAT(reported[0], HasSubstr("\"Icon_Broken\""));
  EXPECT_THAT(reported[0], HasSubstr("Icon_Broken.svg"));
}

TEST_F(InterfaceTest, AFallbackFontJoinsTheListFromItsFileAndLeavesItByName) {
  IFontLibrary& fonts = host.Fonts();
  fonts.AppendFallbackFont("Lato", "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
  EXPECT_THAT(fonts.FallbackFonts(), ElementsAre("Lato"));
  EXPECT_THROW(fonts.AppendFallbackFont("Controls", ContentFolder() / "ui" / "Lumex" / "qmldir"), std::runtime_error);
  fonts.RemoveFallbackFont("Lato");
  EXPECT_THAT(fonts.FallbackFonts(), testing::IsEmpty());
}

TEST_F(InterfaceTest, TheDefaultFaceMeasuresTheLabelsFamilyGlyphByGlyph) {
  const auto face = host.Fonts().DefaultFace();
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->IsDynamic());
  EXPECT_TRUE(face->HasCharacter(U'A'));
  EXPECT_GT(face->LineHeight(), 0);
  const int small = face->Advance(U'W', 10, 0);
  EXPECT_GT(small, 0);
  EXPECT_GT(face->Advance(U'W', 40, 0), small * 3) << "advances grow with the size";
  EXPECT_GT(face->Advance(U'W', 30, 0), face->Advance(U'i', 30, 0));
  EXPECT_GT(face->GlyphHeight(U'H', 30, 0), 0);
}

// A window opens as asked where the screen's free area holds it, and otherwise as the largest of its shape that fits,
// so that a small screen cuts nothing off.
TEST(WindowSize, OpensWithinTheScreensFreeAreaInItsOwnShape) {
  const struct {
    glm::ivec2 Free;
    glm::ivec2 Opened;
  } cases[] = {
      {{2560, 1080}, {1280, 720}}, {{1280, 720}, {1280, 720}}, {{1024, 738}, {1024, 576}},
      {{1280, 600}, {1066, 600}},  {{0, 0}, {1280, 720}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(FitWindowToScreen({1280, 720}, test.Free), test.Opened) << test.Free.x << "x" << test.Free.y;
  }
}

}  // namespace
}  // namespace Tavrin
