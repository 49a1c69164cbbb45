// The small components beside the scene root: a timer button's fill, the onboarding picture that follows the map, the
// camera that draws into its own picture and the free camera that the mouse steers.
#include "screens/start/start_components.h"

#include <gmock/gmock.h>

#include "client/map/continent_api.h"
#include "model/map/continent.h"
#include "screen_game.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/controls/button_progress_widget.h"

namespace Tavrin::Lumex {
namespace {

using testing::HasSubstr;

MaskPadding PaddingOf(SceneObject& mask) {
  const auto& item = dynamic_cast<InterfaceNode&>(mask.Node());
  return {item.Number("paddingLeft"), item.Number("paddingBottom"), item.Number("paddingRight"),
          item.Number("paddingTop")};
}

TEST(ButtonProgress, HidesTheShareOfTheButtonFromItsSide) {
  Testing::Interface ui;
  ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "screens" / "content");
  auto& button = ui.loop.Instantiate("ProgressButtonFixture", &ui.canvas).Require<ButtonProgressWidget>();
  ui.Frames();
  // As the prefab set it: a quarter hidden from the right of 400 x 100.
  EXPECT_EQ(PaddingOf(*button.rectMask2D), MaskPadding(0, 0, 100, 0));

  using Type = ButtonProgressWidget::Type;
  struct Case {
    Type Direction;
    float Progress;
    bool Inverted;
    MaskPadding Expected;
  };
  const Case cases[] = {
      {Type::LeftToRight, 0.25f, false, {100, 0, 0, 0}}, {Type::RightToLeft, 0.5f, false, {0, 0, 200, 0}},
      {Type::BottomToTop, 0.5f, false, {0, 50, 0, 0}},   {Type::TopToBottom, 0.25f, true, {0, 0, 0, 75}},
      {Type::LeftToRight, 0, false, {0, 0, 0, 0}},  // the whole button
      {Type::TopToBottom, 1, true, {0, 0, 0, 0}},   // the whole button too
      {Type::BottomToTop, 1, false, {0, 100, 0, 0}},
  };
  for (const Case& each : cases) {
    button.type = each.Direction;
    button.inverted = each.Inverted;
    button.SetProgression(each.Progress);
    EXPECT_EQ(PaddingOf(*button.rectMask2D), each.Expected)
        << static_cast<int>(each.Direction) << " at " << each.Progress << (each.Inverted ? " inverted" : "");
  }

  // A direction outside the four leaves the padding as it was.
  button.type = static_cast<Type>(7);
  button.SetProgression(0.5f);
  EXPECT_EQ(PaddingOf(*button.rectMask2D), MaskPadding(0, 100, 0, 0));
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST(ConfirmationDialogHelper, AsksWithTheButtonsWhoseTextsAreGivenAndNeedsADialogManager) {
  Testing::Interface ui;
  int retried = 0;
  auto shown = ConfirmationDialogHelper::ShowConfirmationDialog(&ui.dialogs, "Error", "Try again?", "Retry",
                                                                [&retried] { ++retried; });
  ui.Frames();
  ConfirmationDialog* dialog = shown.Result();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->headerText->Text(), "Error");
  EXPECT_TRUE(dialog->positiveButton->Object().ActiveSelf());
  EXPECT_FALSE(dialog->neutralButton->Object().ActiveSelf());
  EXPECT_FALSE(dialog->negativeButton->Object().ActiveSelf());
  dialog->positiveButton->Click();
  EXPECT_EQ(retried, 1);

  try {
    ConfirmationDialogHelper::ShowConfirmationDialog(nullptr, "Error", "", "Retry", [] {}).Result();
    ADD_FAILURE() << "a dialog without a manager";
  } catch (const std::invalid_argument& refused) {
    EXPECT_STREQ(refused.what(), "IDialogManager cannot be null.");
  }
}

TEST(HotfixImageLoader, ShowsTheCharacterOfTheActiveMapEachTimeItIsEnabled) {
  Testing::ScreenGame game;
  game.ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "screens" / "content");
  SceneObject& widget = game.ui.loop.Instantiate("OnboardingPictureFixture", &game.ui.canvas);
  auto& loader = widget.Require<HotfixImageLoader>();
  game.Settle(2);
  // Before the continent is there, the picture stays as it was and the failure is logged.
  EXPECT_EQ(loader.image->AssignedKey(), "");
  EXPECT_THAT(game.TakeProblems(), testing::Contains(HasSubstr("The continent is not loaded yet")));

  auto continent = std::make_shared<ContinentApi>(*game.services, game.definitions.get());
  ASSERT_FALSE(continent->Load().Result().HasError());
  CommonLocator::Global().Register(continent);
  widget.SetActive(false);
  widget.SetActive(true);
  game.Settle(2);
  EXPECT_EQ(loader.image->AssignedKey(), HotfixImageLoader::OtherImage) << "the first map is Colorado";

  // The same map under California's name shows the mayor the next time.
  MapDefinition renamed = *game.definitions->Find(continent->ActiveMap()->Definition);
  renamed.Name = "California";
  game.definitions->Put(renamed);
  widget.SetActive(false);
  widget.SetActive(true);
  game.Settle(2);
  EXPECT_EQ(loader.image->AssignedKey(), HotfixImageLoader::CaliforniaImage);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST(RenderTextureCamera, GivesTheCameraAPictureOfItsOwnOnlyWhileEnabled) {
  Testing::Interface ui;
  SceneObject& filming = ui.loop.ActiveScene().CreateObject("Camera");
  auto& brain = filming.AddBehaviour<CameraBrain>();
  brain.Stage = &ui.host.World();
  auto& camera = filming.AddBehaviour<RenderTextureCamera>();
  ASSERT_NE(camera.GetRenderTexture(), nullptr);
  const RenderTexture& texture = *camera.GetRenderTexture();
  EXPECT_EQ(texture.Size(), glm::ivec2(512, 512));
  EXPECT_EQ(texture.DepthBits(), 24);
  EXPECT_EQ(texture.Filter(), TextureFilter::Bilinear);
  EXPECT_EQ(dynamic_cast<InterfaceNode&>(texture.Surface().Node()).Size(), glm::vec2(512, 512));
  EXPECT_EQ(brain.Stage, &texture.Stage());
  EXPECT_EQ(camera.cam(), &brain);

  camera.SetEnabled(false);
  EXPECT_EQ(camera.GetRenderTexture(), nullptr);
  EXPECT_EQ(brain.Stage, &ui.host.World()) << "the camera draws where it drew before";
  ui.Frames();
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());

  // On an object without a camera nothing is made, and disabling it then does nothing.
  auto& lone = ui.loop.ActiveScene().CreateObject("NoCamera").AddBehaviour<RenderTextureCamera>();
  EXPECT_EQ(lone.GetRenderTexture(), nullptr);
  EXPECT_THAT(ui.problems.Take(), testing::ElementsAre(HasSubstr("RenderTextureCamera needs a camera")));
  lone.SetEnabled(false);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST(CameraMovement, TurnsSlidesAndMovesOnlyWhileLeftAltIsHeld) {
  FrameLoop loop;
  DeviceInput input;
  SceneObject& object = loop.ActiveScene().CreateObject("FreeCamera");
  object.SetWorldRotation(RotationOf(30, 90));
  auto& movement = object.AddBehaviour<CameraMovement>();
  movement.Input = &input;
  const auto frame = [&loop] { loop.RunFrame(TimeSpan::FromSeconds(0.25)); };
  frame();
  EXPECT_NEAR(movement.yaw, 90, 1e-3);
  EXPECT_NEAR(movement.pitch, 30, 1e-3);

  // Without the key, the mouse and wheel move nothing.
  input.SetHeld(MouseButton::Left, true);
  input.MoveMouse({100, 50});
  input.TurnWheel(3);
  frame();
  EXPECT_NEAR(movement.yaw, 90, 1e-3);
  EXPECT_EQ(object.WorldPosition(), glm::vec3(0));

  // The left button turns it: 10 units right and 5 up make the axes 1 and 0.5.
  input.SetHeld(HeldKey::LeftAlt, true);
  input.MoveMouse({110, 55});
  frame();
  EXPECT_NEAR(movement.yaw, 92, 1e-3);
  EXPECT_NEAR(movement.pitch, 29, 1e-3);
  EXPECT_NEAR(YawPitchOf(object.WorldRotation()).x, 92, 1e-3);
  input.SetHeld(MouseButton::Left, false);

  // The wheel moves it forward: two steps are 0.2 on the axis, times the zoom speed of 2.
  object.SetWorldRotation(RotationOf(0, 0));
  input.TurnWheel(2);
  frame();
  EXPECT_LT(glm::distance(object.WorldPosition(), glm::vec3(0, 0, 0.4f)), 1e-4f);

  // The middle button slides it against the mouse, by the frame's time and the drag speed.
  object.SetWorldPosition(glm::vec3(0));
  input.SetHeld(MouseButton::Middle, true);
  input.MoveMouse({120, 55});
  frame();
  EXPECT_LT(glm::distance(object.WorldPosition(), glm::vec3(-1 * 0.25f * 3, 0, 0)), 1e-4f);
  input.SetHeld(MouseButton::Middle, false);

  // The right button moves it forward by the mouse's sideways axis.
  object.SetWorldPosition(glm::vec3(0));
  input.SetHeld(MouseButton::Right, true);
  input.MoveMouse({130, 55});
  frame();
  EXPECT_LT(glm::distance(object.WorldPosition(), glm::vec3(0, 0, 1 * 2 * 0.07f)), 1e-4f);
}

}  // namespace
}  // namespace Tavrin::Lumex
