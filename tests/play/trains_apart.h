// What the play tests that watch trains through lumex-drive's `trains` answer hold of every moment: no two trains
// touch.
#pragma once

#include "base/json/json.h"

namespace Tavrin::Testing {

// Cars are about this wide: closer than this, two cars touch on one track or overlap on rails side by side.
inline constexpr double CarWidth = 2.5;

// Fails the test, naming both trains, when a car or engine of one of the `trains` answer's trains comes nearer one
// of another than a car's width. Reports only the first such pair, since one crash shows in frame after frame.
void ExpectTrainsApart(const JsonArray& trains);

}  // namespace Tavrin::Testing
