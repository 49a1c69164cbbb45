/*
 * Spawns models by key from an in-memory library, checking that sound ones get a ModelNode and
 * failed ones are reported.
 */
#include "engine/world/world_models.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(WorldModels, SpawnsModelsByKeyAndNamesTheOnesItCannotBuild) {
  Testing::ReportedErrors errors;
  ModelLibrary library;
  library.AddFile("yard.model", "model Shed\n  box #aa5533 4 3 4\nmodel Broken\n  box nosuchcolour 1 1 1\n");
  UndrawnStage stage;
  WorldModels models(library, stage);
  FrameLoop loop;

  SceneObject& shed = models.Spawn("Shed", loop.ActiveScene());
  EXPECT_NE(dynamic_cast<ModelNode*>(&shed.Node()), nullptr);
  SceneObject& child = models.Spawn("Shed", loop.ActiveScene(), &shed);
  EXPECT_EQ(child.Parent(), &shed);
  // Covers AddFile too: the unknown colour in Broken must go unreported until that model is
  // spawned.
  EXPECT_TRUE(errors.Take().empty());

  // A failed spawn still returns an object, only without a ModelNode.
  SceneObject& broken = models.Spawn("Broken", loop.ActiveScene());
  models.Spawn("Missing", loop.ActiveScene());
  EXPECT_EQ(dynamic_cast<ModelNode*>(&broken.Node()), nullptr);
  // Exactly two reports, in spawn order.
  EXPECT_THAT(errors.Take(), ElementsAre(AllOf(HasSubstr("Broken"), HasSubstr("yard.model")), HasSubstr("Missing")));
}

}  // namespace
}  // namespace Tavrin
