// What the `trains` command answers: every train model on the map's rails, where it is and what holds it, so that a
// long drive can tell a train that waits from one that is stuck, and two trains that run into one another.
#pragma once

#include <glm/glm.hpp>

#include "base/date_time.h"
#include "base/json/json.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {

// Reads only; no train is touched. `trip_left` counts the seconds from now to the end of the train's trip, and
// `point` is where the locomotive shows on the canvas of that size, for a tap on it; none while it is behind the map's
// camera or off the canvas. The train that the map camera tracks is `tracked`, and `close_up` tells whether the
// close-up camera rides with it.
JsonObject ReportTrains(const FrameLoop& loop, DateTime now, glm::vec2 canvasSize);

}  // namespace Tavrin
