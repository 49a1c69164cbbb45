/*
 * Checks the audio switches on a panel instantiated from the fixtures against a real audio
 * manager. The switches find the manager through the global locator, so a test that wants one
 * registers it before calling Show. Show returns the switches in hierarchy order and keeps the
 * image that marks the sound as muted. The tests then flip switches and read the manager's state,
 * or the reported problem when there is no manager.
 */
#include "widgets/controls/audio_toggle.h"

#include <gmock/gmock.h>

#include "framework/host/common_locator.h"
#include "framework/services/audio_manager.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

struct AudioToggleTest : testing::Test {
  AudioToggleTest() { ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures"); }
  // The locator is global; left filled, it would hand this test's manager, built on this test's
  // loop, to the next one.
  ~AudioToggleTest() override { CommonLocator::Global().Clear(); }

  // The switches for both, music and effects, in that order.
  std::vector<Toggle*> Show() {
    auto& panel = ui.loop.Instantiate("AudioTogglePanel", &ui.canvas);
    ui.Frames();
    std::vector<Toggle*> toggles;
    for (auto* toggle : panel.FindAllInChildren<AudioToggle>()) {
      toggles.push_back(toggle->toggle.Get());
    }
    // Inactive objects are included because the image is switched off whenever some sound is on,
    // and a plain search would miss it.
    muted = panel.FindInChildren<ToggleImageDeactivator>(Inactive::Include)->image.Get();
    return toggles;
  }

  Testing::Interface ui;
  Preferences preferences;
  std::shared_ptr<Audio::AudioManager> audio =
      std::make_shared<Audio::AudioManager>(ui.loop, preferences, [](int) { return 0; });
  Image* muted = nullptr;
};

TEST_F(AudioToggleTest, ShowsAndSetsThePlayersSwitches) {
  audio->Initialize();
  // Changed before Show so that the switches start from unequal states: music off, effects on.
  audio->Music().SetEnabled(false);
  CommonLocator::Global().Register(audio);
  const auto toggles = Show();
  ASSERT_EQ(toggles.size(), 3u);
  // Either player on is "on" for the switch of both.
  EXPECT_TRUE(toggles[0]->IsOn());
  EXPECT_FALSE(toggles[1]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_FALSE(muted->Object().ActiveSelf());

  toggles[0]->SetIsOn(false);
  // The switch of both writes to each player, and with both off the muted image appears.
  EXPECT_FALSE(audio->Music().GetSavedEnabled());
  EXPECT_FALSE(audio->Sfx().GetSavedEnabled());
  EXPECT_TRUE(muted->Object().ActiveSelf());
  toggles[1]->SetIsOn(true);
  EXPECT_TRUE(audio->Music().IsEnabled());
  EXPECT_FALSE(audio->Sfx().IsEnabled());
  // The effects' own switch still shows on, as nothing told it of the switch of both.
  toggles[2]->SetIsOn(false);
  // The switch already showed on, so setting it on directly would have been no change; going off
  // first makes this one.
  toggles[2]->SetIsOn(true);
  EXPECT_TRUE(audio->Sfx().IsEnabled());
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(AudioToggleTest, AChangeWithoutAnAudioManagerIsLogged) {
  const auto toggles = Show();
  // Inverting the present value makes sure there is a change. The fixture's manager exists but was
  // never registered, so the lookup fails.
  toggles[1]->SetIsOn(!toggles[1]->IsOn());
  EXPECT_THAT(ui.problems.Take(), ElementsAre("AudioManager did not find"));
}

}  // namespace
}  // namespace Tavrin::Lumex
