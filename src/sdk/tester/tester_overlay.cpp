/*
 * Drives the overlay's panel: it follows the current tester service, shows and hides the panel,
 * builds the sections in Bind and draws the console rows and the FPS graph. Awake wires the
 * buttons, and Attach stores the inputs that FollowService later passes to the service. Update has
 * a fixed order: find the service, draw the graph, feed the pointer to the corner launcher, and
 * only then, while the panel shows, fade the status and redraw the console. The service is held
 * weakly, so callbacks lock it before each use.
 */
#include "sdk/tester/tester_overlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/metadata.h"
#include "sdk/tester/tester_fps.h"
#include "sdk/tester/tester_overlay_factory.h"

namespace Ombrel {

using Tavrin::SceneObject;

namespace {

constexpr float LineHeight = 26;
// At 26 units a line, 80 rows fill a list up to 2080 units high; a taller one shows no more rows.
constexpr std::size_t MostRows = 80;
constexpr float FadeSpeed = 2;
constexpr float TargetOpacity = 0.4F;
// The status line's colour; its green is above 1 and shows as full green.
constexpr TesterColor StatusColor{0, 9, 0.2F, 1};

Tavrin::Colour ToColour(TesterColor color) {
  const auto clamp = [](float value) { return std::clamp(value, 0.0F, 1.0F); };
  return {clamp(color.r), clamp(color.g), clamp(color.b), clamp(color.a)};
}

}  // namespace

// Hides the panel and connects its controls. The output panel is optional, and everything wired
// after the test for it belongs to the console.
void TesterOverlayView::Awake() {
  panel->Object().SetActive(false);
  closed = closeButton->Clicked.Subscribe([this] {
    if (const auto found = service.lock()) {
      found->Hide();
    }
  });
  if (!outputPanel) {
    return;
  }
  autoScrolled = autoScrollToggle->Changed.Subscribe([this](bool on) {
    if (const auto found = service.lock()) {
      found->Console().SetAutoScroll(on);
      scrolledBack = 0;
    }
  });
  more = moreButton->Clicked.Subscribe([this] {
    if (const auto found = service.lock(); found && found->Console().OpenConsoleSection) {
      found->Console().OpenConsoleSection();
    } else {
      Log::Error("[TesterGUI:GetConsoleTop] Console Foldout not enabled? Exception ");
    }
  });
  dragStarted = linesTouch->PointerDown.Subscribe([this](glm::vec2 at) {
    dragFrom = at;
    dragBack = scrolledBack;
  });
  dragged = linesTouch->PointerDragged.Subscribe([this](glm::vec2 at) {
    // Canvas y grows upwards: a finger moving down pulls older lines into view.
    const auto rows = static_cast<long>(std::lround((dragFrom.y - at.y) / LineHeight));
    // Counted from where the drag began, not from the last event: pressed at y 500 and now at 422
    // is 78 / 26 = 3 rows further back than at the press. Moving up gives negative rows, which
    // stop at 0, the newest line.
    scrolledBack = static_cast<std::size_t>(std::max(0L, static_cast<long>(dragBack) + rows));
    if (const auto found = service.lock(); found && scrolledBack > 0) {
      found->Console().SetAutoScroll(false);
      // Set without notice, because the toggle's own handler would put scrolledBack to 0 and undo
      // the drag.
      autoScrollToggle->SetIsOn(false, Tavrin::Notify::No);
    }
    DrawRows();
  });
  cleared = clearButton->Clicked.Subscribe([this] {
    if (const auto found = service.lock()) {
      found->Console().Clear();
    }
  });
}

void TesterOverlayView::Attach(Inputs given) {
  inputs = std::move(given);
  if (inputs.Pointer != nullptr) {
    keys = inputs.Pointer->KeyPressed.Subscribe([this](Tavrin::FunctionKey key) {
      const auto found = service.lock();
      if (key == Tavrin::FunctionKey::F12 && found && !found->Config()->generalConfiguration.disableTesterGUI) {
        found->Show();
      }
    });
    // The pointer may outlive the overlay, as the window does at the end.
    inputs.Pointer->TakeBack = [this, alive = std::weak_ptr<bool>(alive)] {
      // Expiry is tested first: showing belongs to the view, which may no longer exist once alive
      // has been reset.
      if (alive.expired() || !showing) {
        return false;
      }
      CloseByKey();
      return true;
    };
  }
}

// Takes the view back from the service, which would otherwise keep a pointer to it, and lets alive
// expire so that TakeBack stops answering.
void TesterOverlayView::OnDestroy() {
  if (const auto found = service.lock()) {
    found->SetDocument(nullptr);
  }
  alive.reset();
}

void TesterOverlayView::OnQuit() {
  if (const auto found = service.lock()) {
    found->Console().Finish();
  }
}

// Runs every frame, but acts only when the service has been replaced, has appeared or has gone.
// The old service loses its document before the new one receives this view.
void TesterOverlayView::FollowService() {
  const auto found = FindTesterGUIService();
  if (found == service.lock()) {
    return;
  }
  if (const auto previous = service.lock()) {
    previous->SetDocument(nullptr);
  }
  service = found;
  if (found) {
    // The clipboard pointer is copied at this moment, so Attach has to run before the first Update
    // that finds a service; inputs given later do not reach a service already followed.
    found->Console().SetClipboard([clipboard = inputs.Clipboard](const std::string& text) {
      if (clipboard != nullptr) {
        clipboard->SetText(text);
      }
    });
    found->SetApplication(inputs.Application);
    found->Clipboard = [clipboard = inputs.Clipboard](const std::string& text) {
      if (clipboard != nullptr) {
        clipboard->SetText(text);
      }
    };
    found->Quit = [this] { Loop().Quit(); };
    found->SetDocument(this);
  }
}

// Does its work until it succeeds once. After a failure wasChecked stays false, so the next
// attempt to show reads the settings again. Without an asset catalog, panelSettings keeps the
// values it has.
bool TesterOverlayView::CheckDocument() {
  if (wasChecked) {
    return true;
  }
  const auto found = service.lock();
  const auto config = found ? found->Config() : TesterConfig();
  if (inputs.Assets != nullptr) {
    const auto& name = config->displayConfiguration.panelSettingsFileName;
    const auto asset = inputs.Assets->Find(name, Tavrin::AssetKind::Data);
    try {
      if (!asset) {
        // Thrown so that a missing asset takes the same path as one that cannot be read or parsed:
        // it is logged and the overlay stays closed.
        throw std::runtime_error("no data asset " + name);
      }
      panelSettings =
          Tavrin::FromJson<TesterPanelSettings>(Tavrin::ReadFile(asset->Entry->File), Tavrin::UnknownMembers::Refuse);
    } catch (const std::exception& error) {
      Log::InfoFormat("[{}:{}] Failed to load panel settings.", "TesterGUIDocumentHandler", "CheckDocument");
      Log::Warning(std::string("[TesterGUI] ") + error.what());
      return false;
    }
  }
  // Drawn above the game's own layers in the configured order.
  Ui(Object()).SetProperty("z", static_cast<double>(config->displayConfiguration.sortingOrder));
  wasChecked = true;
  return true;
}

// A repeated call while the panel shows changes nothing and still returns true. False means that
// the settings could not be loaded and the panel stays hidden.
bool TesterOverlayView::ShowDocument() {
  if (!showing && !CheckDocument()) {
    return false;
  }
  if (!showing) {
    showing = true;
    MakeRows();
    panel->Object().SetActive(true);
    panel->SetBlocksInput(true);
  }
  return true;
}

void TesterOverlayView::HideDocument() {
  showing = false;
  panel->Object().SetActive(false);
  // Taking elements out first means that a second hide finds nothing and raises no Destroyed event
  // again. The cast has to match the ShownElements that Bind stores here.
  if (const auto shown = std::static_pointer_cast<ShownElements>(std::exchange(elements, {}))) {
    for (const auto& made : shown->factories) {
      if (const auto factory = made.lock()) {
        factory->Destroyed.Raise();
      }
    }
    for (const auto& factory : factories) {
      factory->Destroyed.Raise();
    }
  }
  factories.clear();
}

// Goes through the service when it counts the overlay as visible, so that both agree on the state.
// Otherwise the panel is hidden directly, as when the service is already gone.
void TesterOverlayView::CloseByKey() {
  if (const auto found = service.lock(); found && found->IsVisible()) {
    found->Hide();
  } else {
    HideDocument();
  }
}

// Ties a slider to a stored preference. It runs again at each Bind, so the previous subscription
// is dropped before the slider is set.
void TesterOverlayView::StoredSlider::Bind(std::unique_ptr<FloatParam> kept, Tavrin::Slider& slider, float lowest,
                                           float highest, std::function<void(float value, bool moved)> apply) {
  stored = std::move(kept);
  moved.Reset();
  // Only the slider's position is clamped. The stored value stays as it was and reaches apply
  // unclamped, so apply has to keep its own limits: a stored dpi of 500 puts the slider at 300,
  // and ApplyScale limits it again.
  slider.SetValue(std::clamp(stored->Value(), lowest, highest), Tavrin::Notify::No);
  moved = slider.Changed.Subscribe([this, apply](float value) {
    stored->SetValue(value);
    apply(value, true);
  });
  // Passing false for moved applies the value at once without a status message, as nobody has
  // touched the slider.
  apply(stored->Value(), false);
}

// Prepares the panel for one show: header, background, the two stored sliders, the console and
// then the sections. Sections are built under an inactive scratch object, and only those that
// filled without an exception and have content move to the toolbar.
void TesterOverlayView::Bind(TesterGUIService& bound) {
  auto& preferences = bound.Preferences();
  const auto config = bound.Config();
  auto& console = bound.Console();

  if (appHeader) {
    const auto metadata = Core::GetService<IApplicationMetadataService>();
    appHeader->SetText(inputs.Application.ProductName + " " + inputs.Application.Version + " \n" +
                       (metadata ? metadata->StoreApplicationIdentifier() : std::string()) + "  ");
  }
  const float luma = 0.14F;
  Ui(*background)
      .SetProperty("color", Tavrin::Colour(luma, luma, luma,
                                           std::clamp(config->displayConfiguration.backgroundOpacity, 0.0F, 1.0F)));

  layout.Bind(std::make_unique<FloatParam>(preferences, LayoutScaleKey, DefaultLayout), *consolePosSlider, 20, 80,
              [this](float value, bool moved) {
                ApplySplit(value);
                if (moved) {
                  DisplayStatus(fmt::format("Layout split {}", value));
                }
              });
  dpi.Bind(std::make_unique<FloatParam>(preferences, DPIKey, DefaultDPI), *screenScaleSlider, 60, 300,
           [this](float value, bool moved) {
             ApplyScale(value);
             if (moved) {
               DisplayStatus(fmt::format("Setting dpi: {}", value));
             }
           });

  if (outputPanel) {
    autoScrollToggle->Object().SetActive(config->displayConfiguration.showAutoScrollOnMain);
    autoScrollToggle->SetIsOn(console.AutoScroll(), Tavrin::Notify::No);
    console.SetVisible(config->console.showConsole);
    outputPanel->SetActive(console.IsVisible());
    console.Refresh();
  } else {
    Log::InfoFormat("[{0}] No output element found.", "TesterGUIService");
  }
  scrolledBack = 0;

  // Each show builds every section again, from the stored open section on.
  factories.clear();
  auto shown = std::make_shared<ShownElements>();
  elements = shown;
  // The children are copied to plain pointers first, so the walk does not depend on whether
  // Destroy changes the toolbar's own list.
  for (const auto& child : std::vector<SceneObject*>([&] {
         std::vector<SceneObject*> children;
         for (const auto& owned : toolbarContent->Children()) {
           children.push_back(owned.get());
         }
         return children;
       }())) {
    child->Destroy();
  }
  auto& scratch = Object().CreateChild("TesterScratch");
  scratch.SetActive(false);
  openSection = std::make_unique<StringParam>(preferences, "FoldoutPref", std::string());
  // Cleared because the last show's function points at that show's section element. If no console
  // section is built now, the button for more logs an error instead.
  console.OpenConsoleSection = nullptr;
  for (const auto& foldout : bound.Foldouts()) {
    if (!foldout) {
      continue;
    }
    const auto name = foldout->Name();
    const auto sectionElement = MakeSectionFoldout(scratch, name, inputs.Clipboard, shown);
    auto section = MakeSectionFactory(scratch, sectionElement, name, inputs.Clipboard, shown);
    // Expanded before the callback is assigned, so restoring the open section does not write the
    // preference again. Closing a section stores nothing; the one opened last is open at the next
    // show.
    sectionElement->SetExpanded(name == openSection->Value());
    sectionElement->ExpandedChanged = [this, name](bool open) {
      if (open) {
        openSection->SetValue(name);
      }
    };
    // The console section is recognised by its type, so its name can change freely.
    if (dynamic_cast<ConsoleFoldout*>(foldout.get()) != nullptr) {
      console.OpenConsoleSection = [raw = sectionElement.get()] { raw->SetExpanded(!raw->expanded); };
    }
    try {
      foldout->FillContent(*section);
    } catch (const std::exception& error) {
      // One failing section is logged and dropped, and the loop goes on with the rest.
      Log::ErrorFormat("[TesterGUI] Exception while getting foldout content for {}: {}", name, error.what());
      sectionElement->object->Destroy();
      continue;
    }
    // A foldout that adds nothing gets no section. BasicInspectorFoldout relies on this when there
    // is no frame loop.
    if (sectionElement->container->Children().empty()) {
      sectionElement->object->Destroy();
      continue;
    }
    sectionElement->object->SetParent(toolbarContent.Get(), Tavrin::Placement::KeepLocal);
    sectionElement->object->SetAsLastSibling();
    // Keeps the section's factory alive until the panel is hidden or the next Bind.
    factories.push_back(section);
  }
  // The previous show's scratch and what its sections never added.
  for (const auto& owned : Object().Children()) {
    if (owned.get() != &scratch && owned->Name() == "TesterScratch") {
      owned->Destroy();
    }
  }
}

// Turns the slider's percentage into a fraction: 35 gives a share of 0.35, and values outside 20
// to 80 are held at the nearer end.
void TesterOverlayView::ApplySplit(float sections) {
  const float share = std::clamp(sections, 20.0F, 80.0F) / 100;
  Ui(*toolbarPanel).SetProperty("share", static_cast<double>(share));
}

void TesterOverlayView::ApplyScale(float value) {
  const float clamped = std::clamp(value, 60.0F, 300.0F);
  // A higher dpi makes the panel smaller: if referenceDpi were 150, a value of 300 would give a
  // zoom of 0.5. The lower limit of 60 also rules out a division by zero.
  Ui(panel->Object()).SetProperty("zoom", static_cast<double>(panelSettings.referenceDpi / clamped));
}

void TesterOverlayView::DisplayStatus(const std::string& message) {
  if (!statusBar) {
    return;
  }
  statusBar->SetText(message);
  fadePhase = 0;
  // Zero seconds paints the starting colour now; FadeStatus lets that call through even at the end
  // of a fade.
  FadeStatus(0);
}

void TesterOverlayView::FadeStatus(float seconds) {
  if (fadePhase >= 1 && seconds > 0) {
    return;
  }
  // At a speed of 2 the fade lasts half a second. After 0.25 s the phase is 0.5, which gives a red
  // of 0.5 and an opacity of 0.7. The green starts so high that it stays clamped at full, so the
  // text turns from green to white.
  fadePhase = std::min(1.0F, fadePhase + seconds * FadeSpeed);
  const float p = std::clamp(fadePhase, 0.0F, 1.0F);
  const TesterColor mixed{StatusColor.r + (1 - StatusColor.r) * p, StatusColor.g + (1 - StatusColor.g) * p,
                          StatusColor.b + (1 - StatusColor.b) * p, StatusColor.a + (1 - StatusColor.a) * p};
  statusBar->SetTextColour(ToColour(mixed));
  statusBar->SetOpacity(1 + p * (TargetOpacity - 1));
}

// The console's rows are made at the overlay's first show: a player never opens it.
void TesterOverlayView::MakeRows() {
  if (!outputPanel || !rows.empty()) {
    return;
  }
  for (std::size_t index = 0; index < MostRows; ++index) {
    auto& row = Loop().Instantiate("TesterLine", lines.Get());
    rows.emplace_back(row.Get<Tavrin::Label>());
  }
  // No list has this height, so the next Update with a visible console draws the rows.
  drawnHeight = -1;
}

void TesterOverlayView::DrawRows() {
  const auto found = service.lock();
  if (!found || !outputPanel) {
    return;
  }
  auto& console = found->Console();
  const MessageList& shown = console.Shown();
  const float height = std::max(0.0F, Ui(*lines).Size().y);
  const auto fits = std::min(MostRows, static_cast<std::size_t>(std::floor(height / LineHeight)));
  // Stops at the oldest full page, 90 in that example. It also keeps the unsigned subtraction
  // below from wrapping after the console has been cleared or filtered to fewer lines.
  scrolledBack = std::min(scrolledBack, shown.Count() > fits ? shown.Count() - fits : 0);
  const std::size_t end = shown.Count() - scrolledBack;
  const std::size_t begin = end > fits ? end - fits : 0;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    auto& row = rows[index];
    const std::size_t line = begin + index;
    if (index >= fits || line >= end) {
      row->Object().SetActive(false);
      continue;
    }
    row->Object().SetActive(true);
    // A row is one line: the breaks of a message show as wide gaps.
    auto text = ConsoleLineText(shown[line], console.LineConfig());
    std::ranges::replace(text, '\n', ' ');
    row->SetText(std::move(text));
    row->SetTextColour(ToColour(ConsoleLineColor(shown[line], console.LineConfig())));
  }
  Ui(*outputPanel).SetProperty("framed", console.FrameVisible());
}

// Runs whether or not the overlay is open, so the graph can stay on screen alone. Its place is set
// every frame, its picture only after a new paint.
void TesterOverlayView::DrawGraph() {
  const auto counter = Core::GetService<FpsCounterService>();
  const bool shown = counter && counter->IsVisible();
  fpsGraph->SetActive(shown);
  if (!shown) {
    return;
  }
  const auto screen = inputs.CanvasSize ? inputs.CanvasSize() : glm::vec2(1920, 1080);
  auto& displayer = counter->Displayer();
  const auto rect = displayer.CurrentRect(screen.x, screen.y);
  auto& graph = Ui(*fpsGraph);
  graph.SetProperty("x", static_cast<double>(rect.x));
  graph.SetProperty("y", static_cast<double>(rect.y));
  graph.SetProperty("width", static_cast<double>(rect.width));
  graph.SetProperty("height", static_cast<double>(rect.height));
  // The flag is taken only while the graph is visible, so a paint that came while it was hidden is
  // published when it shows again.
  if (std::exchange(graphPainted, false)) {
    Ui(*fpsPicture)
        .SetProperty("source",
                     Tavrin::PixelPictures::Publish("fps", displayer.Width(), displayer.Height(), displayer.Pixels()));
    fpsStats1->SetText(displayer.Stats(0));
    fpsStats2->SetText(displayer.Stats(1));
    // The text is stronger than the graph: an opacity of 0.5 gives 0.75, and anything from two
    // thirds up gives full white.
    const Tavrin::Colour white(1, 1, 1, std::clamp(displayer.Opacity() * 1.5F, 0.0F, 1.0F));
    fpsStats1->SetTextColour(white);
    fpsStats2->SetTextColour(white);
  }
}

void TesterOverlayView::Update() {
  FollowService();
  if (const auto counter = Core::GetService<FpsCounterService>(); counter.get() != followedCounter) {
    followedCounter = counter.get();
    // Assigning drops the subscription to the previous counter; without a counter an empty one
    // takes its place.
    painted = counter ? counter->Painted.Subscribe([this] { graphPainted = true; }) : Tavrin::Subscription();
  }
  DrawGraph();
  const auto found = service.lock();
  if (!found) {
    return;
  }
  const auto screen = inputs.CanvasSize ? inputs.CanvasSize() : glm::vec2(1920, 1080);
  if (inputs.Devices != nullptr) {
    const bool held = inputs.Devices->IsHeld(Tavrin::MouseButton::Left);
    if (const auto launcher = Core::GetService<TesterGUILauncherService>()) {
      // Fed before the test for showing, as this is what opens a closed overlay. A press is a
      // frame that is held when the one before was not, so mouseWasHeld is updated after this.
      launcher->Feed(held && !mouseWasHeld, held, inputs.Devices->MousePosition(), screen);
    }
    mouseWasHeld = held;
  }
  if (!showing) {
    return;
  }
  FadeStatus(Loop().Time().DeltaTime);
  if (!outputPanel) {
    return;
  }
  auto& console = found->Console();
  outputPanel->SetActive(console.IsVisible());
  if (!console.IsVisible()) {
    return;
  }
  const bool scroll = console.TakeScroll();
  if (scroll && console.AutoScroll()) {
    scrolledBack = 0;
  }
  const float height = Ui(*lines).Size().y;
  // TakeRefresh stands first so that the short circuit never skips it and leaves its request for a
  // later frame. The height is compared because moving the layout split can change how many rows
  // fit.
  if (console.TakeRefresh() || scroll || height != drawnHeight) {
    drawnHeight = height;
    DrawRows();
  }
}

void OpenTesterGUIButton::Awake() {
  auto& button = Object().Require<Tavrin::Button>();
  if (button.Text().empty()) {
    button.SetText(std::string(DefaultCaption));
  }
}

void OpenTesterGUIButton::Start() {
  auto& button = Object().Require<Tavrin::Button>();
  clicked = button.Clicked.Subscribe([] { TesterGUILauncherService::ShowTesterGUI(); });
  if (openOnStart) {
    // The click comes after the subscription, so opening at the start takes the same path as a
    // tester's press.
    button.Click();
  }
}

// Registers both behaviours under the names layouts use. The view's code tests appHeader and
// outputPanel before using them, and the other listed console fields are used only behind the
// outputPanel test; new uses must keep to that.
void AddTesterBehaviours(Tavrin::BehaviourTypes& types) {
  // A layout may leave the console out: its output panel brings the lines and their buttons along.
  types.Add<TesterOverlayView>("TesterOverlayView", {"appHeader", "outputPanel", "lines", "autoScrollToggle",
                                                     "moreButton", "clearButton", "linesTouch"});
  types.Add<OpenTesterGUIButton>("OpenTesterGUIButton", {"openOnStart"});
}

}  // namespace Ombrel
