// A test that opens a real window runs alone in its process: Qt's application is made once a process, so one that
// has drawn without a display can open no window, and one that has opened a window would draw the later tests' scenes
// through the display as well. Such a test begins, after its own check for a display, with
//   if (!Testing::RunsAlone()) {
//     return;
//   }
#pragma once

namespace Tavrin::Testing {

// Whether a display is there to open windows on.
bool HasDisplay();

// True when the current test may go on here: it is the only test of this run, or there is no display, so that it
// skips wherever it runs. Otherwise it runs the test again, alone, in a process of its own, takes that process's
// result as the test's and answers false.
bool RunsAlone();

}  // namespace Tavrin::Testing
