// The window of the game, or the stand-in for one: it holds the interface's canvas, makes prefabs, runs the frame loop
// with the look's animations in step, takes the player's input and draws. Without a window the same happens on an
// offscreen surface, so tests and tools see the game as a player would. Game code never sees what lies beneath.
//
// The canvas is laid out at a height of 1080 units and scaled to the window; its width follows the window's shape.
// The world lies under it and fills the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "base/date_time.h"
#include "engine/assets/asset_catalog.h"
#include "engine/input/device_input.h"
#include "engine/input/input_blocker.h"
#include "engine/input/pointer_input.h"
#include "engine/mesh/model_picture.h"
#include "engine/qt/graphics_renderer.h"
#include "engine/scene/behaviour_types.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/fonts.h"
#include "engine/world/world_stage.h"

namespace Tavrin {

// Asked for a window where there is no display.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Display { Offscreen, Window };

// Sets what Qt reads from the process's environment as its application and windows are made; the first host sets it
// if nothing did before. Nothing guards the environment: a thread that reads it while another adds a variable may
// read the list that the write has freed, so a program that starts threads of its own before its host sets this
// first. A variable that already holds what it would be given is left alone, so that a later call writes nothing.
void SetQtEnvironment(Display shown);

// The size a window asked for at `wanted` opens at on a screen whose free area is `free`: as asked where it fits,
// and otherwise the largest of the same shape that does, so that the canvas keeps its width and nothing is cut off.
glm::ivec2 FitWindowToScreen(glm::ivec2 wanted, glm::ivec2 free);

// Where a window lies on the desktop and how large it is, in the desktop's own units.
struct WindowPlace {
  glm::ivec2 Position{0, 0};
  glm::ivec2 Size{0, 0};
  bool operator==(const WindowPlace&) const = default;
};

// Where the game's window opens on a screen whose free area is `free`: where it was last left when that still lies
// wholly on the free area, and otherwise centred in the free area's own shape, at most 1920 units across, so that a
// 4:3 or a wide screen gets a window of its shape.
WindowPlace OpeningPlace(const std::optional<WindowPlace>& last, WindowPlace free);

// What a prefab's Script that names no known behaviour does: stop the prefab, or, for a viewer that lacks the game's
// behaviours, leave the Script out with a warning.
enum class UnknownScripts { Refuse, Skip };

struct HostOptions {
  Display Shown = Display::Offscreen;
  glm::ivec2 WindowSize{1280, 720};
  // For the game itself: a shown window opens by OpeningPlace, from where it was last left, instead of at
  // WindowSize.
  bool FitToScreen = false;
  std::optional<WindowPlace> LastPlace;
  std::string Title = "Lumex";
  // The family that the interface's labels are set in, as the theme names it.
  std::string FontFamily = "Lato";
  // Where the module of interface controls lies; content/ui/ when empty.
  std::filesystem::path Controls;
  UnknownScripts Scripts = UnknownScripts::Refuse;
};

class QuickHost {
 public:
  static constexpr float CanvasHeight = 1080;

  // Throws NoDisplayError when a window is asked for and no display is there.
  QuickHost(FrameLoop& loop, const AssetCatalog& catalog, const BehaviourTypes& behaviours, HostOptions options = {});
  ~QuickHost();

  FrameLoop& Loop() const;
  // What the world is drawn on, under the interface: a 3D view in a window, and nothing without one.
  IWorldStage& World();
  PointerInput& Pointer();
  // The mouse and keyboard as they are held.
  DeviceInput& Devices();
  InputBlocker& Blocker();
  IFontLibrary& Fonts();
  glm::vec2 CanvasSize() const;
  // The shown window's size in device pixels; zero when nothing is shown.
  glm::ivec2 WindowPixels() const;
  // Where the shown window lies now, frame excluded; empty when nothing is shown.
  std::optional<WindowPlace> Place() const;
  // The physical density of the shown window's screen, across and down; zero when nothing is shown.
  glm::vec2 DotsPerInch() const;
  // What the graphics device that draws the shown window says of itself, read through the window's own context once
  // the window has one, which costs next to nothing; through a small context of its own before that or without a
  // window, which costs the making of one.
  GraphicsDevice Graphics() const;

  // One frame that lasted `elapsed`: the loop runs, the look's animations move on as much, and events are handled.
  void Step(TimeSpan elapsed);
  // Steps frames of 1/60 s until that much time has passed.
  void Advance(TimeSpan span);
  // Lets the window handle its events in real time for that long without running frames of the game, so that what it
  // draws meanwhile it draws of itself.
  void Idle(TimeSpan realTime);
  // Runs in real time at the loop's target frame rate until the game quits; minimising pauses, closing the window,
  // SIGINT and SIGTERM quit. Returns the exit code.
  int Run();
  // Runs the work on the main thread once it is free, between or within frames, and in the order given; callable from
  // any thread. Work that has come by the end of a step's events runs before that frame draws. Work still waiting
  // when the host goes is dropped.
  void RunSoon(std::function<void()> work);

  // Input as the player gives it, at canvas points (y up), through the same hit test as a real pointer.
  void Tap(glm::vec2 point);
  // A mouse moved there without a press, as a pointer leaves what it tapped.
  void MovePointer(glm::vec2 point);
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 8);
  void Wheel(float steps);
  void Back();
  // A press and release of the key of that name ("Escape", "F10", "F12", "Return", "Tab") through the window's events;
  // false for a name it does not know.
  bool Key(std::string_view name);
  // Types the text into the field that has the keyboard, as keys of the window would; false when none has it.
  bool Type(std::string_view text);
  // The object of the topmost item at the point; null over the bare canvas.
  SceneObject* HitTest(glm::vec2 point) const;
  // The object of the topmost item at the point that takes presses, which is where a press there goes; null when it
  // falls through to the world or input is blocked.
  SceneObject* PressTarget(glm::vec2 point) const;
  // As PressTarget, but a disabled item stops the search as an enabled one would: what the player sees on top there,
  // though a press would pass through it.
  SceneObject* ShownTarget(glm::vec2 point) const;

  // Draws the window now and hands the picture over; empty when that fails.
  Picture Grab();
  // Draws the window now and writes a PNG. False, with the reason reported, when that fails.
  bool SavePicture(const std::filesystem::path& file);
  // How many frames the window has drawn.
  std::uint64_t FramesDrawn() const;
  // The processor time that the main thread spent in the frame loop during the last step: the game's own code of a
  // frame, without the look's animations, the events and the drawing that the step also runs.
  TimeSpan LastGameTime() const;

 private:
  struct Private;
  std::unique_ptr<Private> self;
};

}  // namespace Tavrin
