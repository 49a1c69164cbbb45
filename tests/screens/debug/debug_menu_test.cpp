// The debug menu without a window: the gesture's square and the access code decide who gets in, three wrong codes
// lock it, each opening asks again, one section shows at a time, and the miscellaneous actions reach their targets.
#include "screens/debug/debug_menu.h"

#include <cmath>
#include <fstream>
#include <limits>

#include <gmock/gmock.h>

#include "base/crypto.h"
#include "engine/scene/frame_loop.h"
#include "framework/content/version_content_api.h"
#include "framework/host/common_locator.h"
#include "platform/preferences.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string HashOf(std::string_view code) {
  static constexpr std::string_view Digits = "0123456789abcdef";
  std::string hex;
  for (const char byte : Sha256(code)) {
    hex.push_back(Digits[static_cast<unsigned char>(byte) >> 4]);
    hex.push_back(Digits[static_cast<unsigned char>(byte) & 0x0f]);
  }
  return hex;
}

TEST(DebugGesture, OpensOnlyWithEnoughTouchesAndTheSecondInTheSquare) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int Count;
    glm::vec2 First;
    glm::vec2 Second;
    bool Opens;
  };
  for (const Case& c :
       {Case{6, {900, 900}, {150, 150}, true}, Case{6, {900, 900}, {0, 0}, true}, Case{6, {5, 5}, {150.5f, 10}, false},
        Case{6, {5, 5}, {10, 151}, false}, Case{6, {5, 5}, {-0.5f, 10}, false}, Case{6, {5, 5}, {nan, 10}, false},
        Case{5, {5, 5}, {10, 10}, false}, Case{7, {1000, 600}, {10, 10}, true},
        Case{12, {1000, 600}, {149, 1}, true}}) {
    std::vector<glm::vec2> touches(static_cast<std::size_t>(c.Count), glm::vec2(700, 400));
    touches[0] = c.First;
    touches[1] = c.Second;
    EXPECT_EQ(IsDebugGesture(touches, 6, 150.0f), c.Opens)
        << c.Count << " touches, the second at " << c.Second.x << ", " << c.Second.y;
  }
}

TEST(DebugAccessCode, OnlyTheWholeCodeInItsCaseAndWithoutBlanksIsRight) {
  const std::string hash = HashOf("GateWQR7361");
  for (const auto& [typed, right] : std::vector<std::pair<std::string, bool>>{{"GateWQR7361", true},
                                                                              {"gatewqr7361", false},
                                                                              {"GATEWQR7361", false},
                                                                              {" GateWQR7361", false},
                                                                              {"GateWQR7361 ", false},
                                                                              {"GateWQR736", false},
                                                                              {"", false}}) {
    EXPECT_EQ(IsAccessCode(typed, hash), right) << "'" << typed << "'";
  }
  // The hash may be written in capitals; no hash lets nobody in.
  std::string upper = hash;
  for (char& letter : upper) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  EXPECT_TRUE(IsAccessCode("GateWQR7361", upper));
  EXPECT_FALSE(IsAccessCode("", ""));
}

TEST(DebugAccessCode, TheShippedSettingsHoldTheBuildsCodeAndContentReplacesThem) {
  EXPECT_TRUE(IsAccessCode("GateWQR7361", ReadDebugMenuSettings(std::nullopt).accessCodeSha256));
  Tavrin::Testing::TemporaryFolder content;
  std::filesystem::create_directories(content.Path() / "config");
  std::ofstream(content.Path() / "config" / "debug_menu.json")
      << R"({"accessCodeSha256": ")" << HashOf("OtherCode42") << R"("})";
  const DebugMenuSettings replaced = ReadDebugMenuSettings(content.Path());
  EXPECT_TRUE(IsAccessCode("OtherCode42", replaced.accessCodeSha256));
  EXPECT_FALSE(IsAccessCode("GateWQR7361", replaced.accessCodeSha256));
}

struct DebugMenu : testing::Test {
  DebugMenu() {
    controller = ui.loop.Instantiate(DebugMenuViewController::AssetKey, &ui.canvas).Require<DebugMenuViewController>();
    controller->Attach({.Pointer = &ui.host.Pointer(), .AccessCodeSha256 = HashOf("GateWQR7361")});
    ui.Frames();
  }

  DebugMenuPasswordPopup& Popup() { return *controller->popup; }
  DebugMenuViewModel& Model() { return *controller->viewModel; }
  bool Asks() { return Popup().Object().ActiveInHierarchy(); }
  bool MenuShows() { return controller->menu->ActiveInHierarchy(); }
  void F10() {
    ui.host.Pointer().PressKey(FunctionKey::F10);
    ui.Frames();
  }
  void Answer(const std::string& code) {
    Popup().inputField->SetText(code);
    Popup().confirmBtn->Click();
    ui.Frames();
  }
  template <typename T>
  T& Section() {
    for (const auto& section : Model().sections) {
      if (auto* found = dynamic_cast<T*>(section.Get())) {
        return *found;
      }
    }
    throw std::logic_error("no such section");
  }
  void OpenMenu() {
    F10();
    Answer("GateWQR7361");
    ASSERT_TRUE(MenuShows());
  }

  Testing::Interface ui;
  Ref<DebugMenuViewController> controller;
};

TEST_F(DebugMenu, TwoWrongCodesAndThenTheRightOneOpenTheMenuAndTheThirdLocksIt) {
  EXPECT_FALSE(controller->content->ActiveSelf());
  F10();
  EXPECT_TRUE(Asks());
  F10();
  Answer("gatewqr7361");
  EXPECT_FALSE(Asks());
  EXPECT_FALSE(controller->content->ActiveSelf()) << "a wrong code closes the popup without a word";
  EXPECT_EQ(controller->WrongPassCount(), 1);

  // Cancelling does not count.
  F10();
  Popup().cancelBtn->Click();
  ui.Frames();
  EXPECT_FALSE(controller->IsMenuActive());
  EXPECT_EQ(controller->WrongPassCount(), 1);

  F10();
  Answer("GateWQR 7361");
  F10();
  Answer("GateWQR7361");
  EXPECT_TRUE(MenuShows());
  EXPECT_EQ(Model().CurrentSection(), nullptr) << "no section shows before its button is pressed";
  for (const auto& section : Model().sections) {
    EXPECT_FALSE(section->Object().ActiveSelf());
  }

  // The right code is not remembered, and the field is empty at every opening.
  controller->closeBtn->Click();
  ui.Frames();
  EXPECT_FALSE(MenuShows());
  EXPECT_FALSE(controller->IsMenuActive());
  F10();
  EXPECT_TRUE(Asks());
  EXPECT_EQ(Popup().inputField->Text(), "");
  Answer("wrong");
  EXPECT_TRUE(controller->IsLocked());
  F10();
  EXPECT_FALSE(Asks()) << "locked until the process ends";
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

// The menu is made at the first F10 or gesture, which asks for the code at once, and the one made serves every later
// opening: a wrong code counts towards the lock however the menu came.
TEST(DebugMenuOpening, TheFirstAskMakesTheMenuAndItServesEveryOpeningAfter) {
  for (const bool byGesture : {false, true}) {
    Testing::Interface ui;
    int made = 0;
    auto& opener = ui.canvas.AddBehaviour<DebugMenuOpener>([&]() -> DebugMenuViewController& {
      ++made;
      return ui.loop.Instantiate(DebugMenuViewController::AssetKey, &ui.canvas).Require<DebugMenuViewController>();
    });
    opener.Attach({.Pointer = &ui.host.Pointer(), .AccessCodeSha256 = HashOf("GateWQR7361")});
    ui.Frames();
    EXPECT_EQ(opener.Menu(), nullptr) << "nothing is made before a tester asks";

    PointerInput& pointer = ui.host.Pointer();
    if (byGesture) {
      for (int finger = 1; finger <= 6; ++finger) {
        pointer.Press(finger, finger == 2 ? glm::vec2(140, 140) : glm::vec2(500.0f + 60.0f * finger, 500));
      }
    } else {
      pointer.PressKey(FunctionKey::F10);
    }
    ui.Frames();
    if (byGesture) {
      for (int finger = 1; finger <= 6; ++finger) {
        pointer.Release(finger, {0, 0});
      }
    }
    DebugMenuViewController* menu = opener.Menu();
    ASSERT_NE(menu, nullptr) << byGesture;
    EXPECT_TRUE(menu->popup->Object().ActiveInHierarchy()) << "the first ask shows the popup";
    menu->popup->inputField->SetText("wrong");
    menu->popup->confirmBtn->Click();
    ui.Frames();

    pointer.PressKey(FunctionKey::F10);
    ui.Frames();
    EXPECT_EQ(opener.Menu(), menu);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(menu->popup->Object().ActiveInHierarchy());
    menu->popup->inputField->SetText("GateWQR7361");
    menu->popup->confirmBtn->Click();
    ui.Frames();
    EXPECT_TRUE(menu->menu->ActiveInHierarchy());
    EXPECT_EQ(menu->WrongPassCount(), 1);
    EXPECT_THAT(ui.problems.Take(), IsEmpty());
  }
}

TEST_F(DebugMenu, TheBuildsSettingDecidesTheCode) {
  controller->Attach({.Pointer = &ui.host.Pointer(), .AccessCodeSha256 = HashOf("OtherCode42")});
  F10();
  Answer("GateWQR7361");
  EXPECT_FALSE(MenuShows());
  F10();
  Answer("OtherCode42");
  EXPECT_TRUE(MenuShows());
}

TEST_F(DebugMenu, SixTouchesWithTheSecondInTheCornerAskForTheCode) {
  PointerInput& pointer = ui.host.Pointer();
  pointer.Press(1, {900, 500});
  pointer.Press(2, {140, 140});
  for (int finger = 3; finger <= 5; ++finger) {
    pointer.Press(finger, {600.0f + 50.0f * static_cast<float>(finger), 500});
  }
  ui.Frames();
  EXPECT_FALSE(Asks()) << "five touches";
  pointer.Press(6, {1200, 500});
  ui.Frames();
  EXPECT_TRUE(Asks());
  for (int finger = 1; finger <= 6; ++finger) {
    pointer.Release(finger, {0, 0});
  }
}

TEST_F(DebugMenu, ASectionShowsAtATimeAndComesFreshAtEachPress) {
  OpenMenu();
  Model().consoleBtn->Click();
  Model().consoleBtn->Click();
  auto& console = Section<DebugSectionConsoleView>();
  EXPECT_EQ(Model().CurrentSection(), &console);
  EXPECT_EQ(console.consoleLabel->Text(), "Coming soon\n");
  console.refreshBtn->Click();
  EXPECT_EQ(console.consoleLabel->Text(), "Coming soon\n");

  auto& report = Section<DebugSectionSystemInfoView>();
  report.Facts = [] {
    SystemFacts facts;
    facts.Set("UserID: {0}", "42");
    return facts;
  };
  Model().systemBtn->Click();
  EXPECT_FALSE(console.Object().ActiveSelf());
  EXPECT_EQ(console.consoleLabel->Text(), "") << "a hidden section is cleared";
  EXPECT_TRUE(report.Object().ActiveSelf());
  EXPECT_THAT(report.sysLabel->Text(), testing::HasSubstr("UserID: 42\n"));

  controller->HideAll();
  EXPECT_EQ(report.sysLabel->Text(), "");
  EXPECT_EQ(Model().CurrentSection(), nullptr);
  // The section buttons lose their handlers with the menu.
  Model().consoleBtn->Click();
  EXPECT_EQ(Model().CurrentSection(), nullptr);
}

TEST_F(DebugMenu, TheMiscellaneousSectionMakesItsButtonsOnceAnOpening) {
  auto& misc = Section<DebugSectionMiscView>();
  misc.Targets = std::make_shared<DebugMenuTargets>();
  for (int opening = 0; opening < 2; ++opening) {
    OpenMenu();
    Model().miscBtn->Click();
    ui.Frames();
    Model().miscBtn->Click();
    ui.Frames();
    std::vector<std::string> labels;
    for (const auto& child : misc.debugButtonsParent->Children()) {
      if (auto* button = child->Get<Button>(); button && !child->IsDestroying()) {
        labels.push_back(button->Text());
      }
    }
    ASSERT_EQ(labels.size(), 28U) << "opening " << opening;
    EXPECT_EQ(labels.front(), "Send Test Event");
    EXPECT_EQ(labels[18], "FortuneWheel Set 44 Premium Spins & 99 Free Spins");
    EXPECT_EQ(labels.back(), "Delete Account");
    controller->HideAll();
    ui.Frames();
  }
}

TEST_F(DebugMenu, TheDebugAndOnboardingButtonsActAndCloseTheMenuInTheSameTap) {
  int opened = 0;
  int skipped = 0;
  Section<DebugSectionDebugView>().OpenDebugScreen = [&] { ++opened; };
  Section<DebugSectionOnboardingView>().SkipOnboardingStep = [&] {
    ++skipped;
    throw std::runtime_error("no step");
  };
  OpenMenu();
  Model().debugBtn->Click();
  Section<DebugSectionDebugView>().debugBtn->Click();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(controller->IsMenuActive());

  OpenMenu();
  Model().onboardingBtn->Click();
  Section<DebugSectionOnboardingView>().skipOnboardingBtn->Click();
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(controller->IsMenuActive()) << "the menu closes though the skip failed";
  EXPECT_THAT(ui.problems.Take(), ElementsAre(testing::HasSubstr("no step")));
}

// Every target of the miscellaneous actions, recording what it was asked.
struct RecordingTargets {
  std::vector<std::string> calls;
  std::shared_ptr<DebugMenuTargets> targets = std::make_shared<DebugMenuTargets>();
  TaskSource<Result> deleted;

  RecordingTargets() {
    auto& t = *targets;
    const auto note = [this](std::string call) { return [this, call] { calls.push_back(call); }; };
    t.SendTestEvent = note("TestEvent");
    t.SendServerSideTestEvent = [this](bool value) { calls.push_back(fmt::format("ServerTestEvent {}", value)); };
    t.ThrowServerSideException = [this](std::string text) { calls.push_back("ServerException " + text); };
    t.LoadCyclicOffers = note("LoadCyclicOffers");
    t.DeleteCyclicOffers = note("DeleteCyclicOffers");
    t.ShowTesterGUI = note("TesterGUI");
    t.LoadGeneralConfig = note("GeneralConfig");
    t.LoadUiConfig = note("UiConfig");
    t.OpenDeepLink = [this](std::string url) { calls.push_back("Link " + url); };
    t.FirebaseAppInstanceId = [] { return std::string("instance-7"); };
    t.SetTrainSpeedUpMultiplier = [this](float speed) { calls.push_back(fmt::format("TrainSpeed {}", speed)); };
    t.SetWarehouseCapacityBonus = [this](std::int32_t bonus) { calls.push_back(fmt::format("Warehouse {}", bonus)); };
    t.QualityLevel = [] { return 2; };
    t.ResetQualityLevel = note("ResetQuality");
    t.NextStepId = [] { return std::int64_t{-1}; };
    t.FortuneWheel44And99Spins = note("Wheel44And99");
    t.FortuneWheel10Tokens = note("Wheel10Tokens");
    t.FortuneWheelIterateReward = note("WheelIterate");
    t.SaveBool = [this](std::string key, bool value) { calls.push_back(fmt::format("SaveBool {} {}", key, value)); };
    t.SwitchAlternateIcon = note("AlternateIcon");
    t.SetForcedVersionSuffix = [this](std::string suffix) { calls.push_back("ForcedSuffix '" + suffix + "'"); };
    t.ClearForcedVersionSuffix = note("ClearForcedSuffix");
    t.HideAll = note("HideAll");
    t.HideTopDialog = note("HideTopDialog");
    t.Logout = note("Logout");
    t.DeleteUser = [this] {
      calls.push_back("DeleteUser");
      return deleted.GetTask();
    };
    t.ResetLoginSource = note("ResetLoginSource");
    t.Reload = note("Reload");
    t.Log = [this](std::string line) { calls.push_back("Log " + line); };
  }
};

TEST(DebugActions, EachActionReachesItsTarget) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
      {"Send Test Event", {"TestEvent"}},
      {"Send Server-Side Test Event", {"ServerTestEvent true"}},
      {"Throw Server-Side Exception", {"ServerException Server-Side Test Exception"}},
      {"Get Cyclic Offers", {"LoadCyclicOffers"}},
      {"Delete Cyclic Offers", {"DeleteCyclicOffers"}},
      {"TesterGUI", {"TesterGUI"}},
      {"Get General Config", {"GeneralConfig"}},
      {"Get Ui Config", {"UiConfig"}},
      {"Rate Us (Deeplink)", {"Link RateUsPopupState"}},
      {"Get Firebase AppInstanceId", {"Log [DebugSectionMiscView] Firebase AppInstanceId = instance-7"}},
      {"Train Speed 1x", {"TrainSpeed 1"}},
      {"Train Speed 30x", {"TrainSpeed 30"}},
      {"Warehouse +100M", {"Warehouse 100000000"}},
      {"Warehouse +0", {"Warehouse 0"}},
      {"Get Quality Level", {"Log [DebugSectionMiscView] Quality Level = 2"}},
      {"Reset Quality Level", {"ResetQuality"}},
      {"Get Next Step Id", {"Log [DebugSectionMiscView] Get Next Step Id = -1"}},
      {"FortuneWheel Set 44 Premium Spins & 99 Free Spins",
       {"Wheel44And99", "Log [DebugSectionMiscView] FortuneWheel Set 44 Premium Spins & 99 Free Spins"}},
      {"FortuneWheel add 10 tokens", {"Wheel10Tokens", "Log [DebugSectionMiscView] FortuneWheel added 10 tokens"}},
      {"FortuneWheel Force Set Reward - iterate by one",
       {"WheelIterate", "Log [DebugSectionMiscView] FortuneWheel Force Set Reward"}},
      {"ResetLiveOpsTutorialShow", {"SaveBool LiveOpsTutorialScreen false"}},
      {"Switch to Alternate Icon", {"AlternateIcon"}},
      {"Force _control Version Variant", {"ForcedSuffix '_control'"}},
      {"Force _A Version Variant", {"ForcedSuffix '_A'"}},
      {"Force Empty Version Variant", {"ForcedSuffix ''"}},
      {"Clear Forced Version Variant", {"ClearForcedSuffix"}},
  };
  RecordingTargets recording;
  const DebugActionTable table = MakeDebugActions(recording.targets);
  ASSERT_EQ(table.size(), 28U);
  std::map<std::string, std::function<void()>> byLabel(table.begin(), table.end());
  for (const auto& [label, calls] : expected) {
    recording.calls.clear();
    ASSERT_TRUE(byLabel.contains(label)) << label;
    byLabel[label]();
    EXPECT_EQ(recording.calls, calls) << label;
  }
  EXPECT_THROW(byLabel["Throw Exception"](), std::runtime_error);
  EXPECT_EQ(table[1].first, "Throw Exception");
  EXPECT_EQ(table[27].first, "Delete Account");

  // A missing target does nothing.
  const DebugActionTable empty = MakeDebugActions(std::make_shared<DebugMenuTargets>());
  for (const auto& [label, action] : empty) {
    if (label != "Throw Exception") {
      EXPECT_NO_THROW(action()) << label;
    }
  }
}

TEST(DebugActions, TheGamesTargetsReachItsServicesThroughTheLocatorAndDoNothingWithoutThem) {
  CommonLocator::Global().Clear();
  FrameLoop loop;
  const DebugMenuTargets targets = DebugMenuTargets::FromLocator(loop);
  EXPECT_NO_THROW(targets.SetForcedVersionSuffix("_A"));
  EXPECT_NO_THROW(targets.ClearForcedVersionSuffix());
  EXPECT_NO_THROW(targets.LoadCyclicOffers());
  EXPECT_NO_THROW(targets.SetTrainSpeedUpMultiplier(30));
  EXPECT_NO_THROW(targets.ResetQualityLevel());
  EXPECT_NO_THROW(targets.Reload());

  Preferences preferences;
  const auto versions = std::make_shared<ClientVersionHelper>(preferences, "1.0.0");
  CommonLocator::Global().Register(versions);
  targets.SetForcedVersionSuffix("_A");
  EXPECT_EQ(preferences.GetString(ClientVersionHelper::ForcedVersionSuffixKeyName), "_A");
  targets.ClearForcedVersionSuffix();
  EXPECT_FALSE(versions->IsForcedVersionSuffixSet());
  CommonLocator::Global().Clear();
}

TEST(DebugActions, DeleteAccountSignsOutDeletesTheUserAndReloadsInThatOrder) {
  RecordingTargets recording;
  auto deleting = DeleteAccount(recording.targets);
  EXPECT_THAT(recording.calls, ElementsAre("HideAll", "HideTopDialog", "Logout", "DeleteUser"));
  recording.deleted.SetResult(Result());
  deleting.Wait();
  EXPECT_THAT(recording.calls,
              ElementsAre("HideAll", "HideTopDialog", "Logout", "DeleteUser", "ResetLoginSource", "Reload"));

  // A step that throws ends the sequence there.
  RecordingTargets failing;
  failing.targets->Logout = [] { throw std::runtime_error("signed out already"); };
  Testing::ReportedProblems problems;
  DeleteAccount(failing.targets).Wait();
  EXPECT_THAT(failing.calls, ElementsAre("HideAll", "HideTopDialog"));
  EXPECT_THAT(problems.Take(), ElementsAre(testing::HasSubstr("signed out already")));
}

TEST(DebugSystemReport, ReadsEachLineInOrderAndStopsAtOneThatFails) {
  SystemFacts facts;
  facts.Set("UserID: {0}", "7");
  facts.Set("Model: ", "Bench");
  facts.Set("Shadows: {0}", "True");
  facts.Set(std::string(QualityShadowsKey), "High");
  facts.Set(std::string(ClientVersionLabel), ClientVersionLine("1.0.0_A", true));
  const SystemReport report = BuildSystemInfo(facts);
  EXPECT_TRUE(report.Complete);
  EXPECT_THAT(report.Text, testing::StartsWith("User info:\nUserID: 7\nVendorID: unknown\nProduct info\n"));
  EXPECT_THAT(report.Text, testing::HasSubstr("\nModel: Bench\n"));
  EXPECT_THAT(report.Text, testing::HasSubstr("\nShadows: True\nSparse textures: unknown\n"));
  EXPECT_THAT(report.Text, testing::HasSubstr("\nShadows: High\nSkin Weights: unknown\n"));
  EXPECT_THAT(report.Text,
              testing::EndsWith("\nGame Info:\nCurrent Client Version (+Variant): 1.0.0_A (FORCED BY DEBUG MENU)\n"));
  EXPECT_EQ(ClientVersionLine("1.0.0", false), "1.0.0 ");

  facts.Values["Model: "] = []() -> std::string { throw std::runtime_error("no model"); };
  Testing::ReportedProblems problems;
  const SystemReport stopped = BuildSystemInfo(facts);
  EXPECT_FALSE(stopped.Complete);
  EXPECT_THAT(stopped.Text, testing::EndsWith("\nDevice\n"));
  EXPECT_EQ(stopped.Failure, "no model");
}

}  // namespace
}  // namespace Tavrin::Lumex
