// The tester overlay in an interface: a screen's button that opens it, and a layout without the console's output
// panel, whose sections are built all the same.
#include "sdk/tester/tester_overlay.h"

#include <gmock/gmock.h>

#include "sdk/core/core.h"
#include "sdk/core/threads.h"
#include "sdk/sdk_fixture.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

// Starts the SDK core with the tester service as its one registered service, and shows that
// service's overlay inside a test interface. The tests share the service, the interface's canvas
// and the inherited preferences.
class TesterOverlayTest : public Ombrel::Testing::SdkTest {
 protected:
  TesterOverlayTest() {
    // The order matters: the main thread is named before the core starts, the catalog is handed
    // over before `Initialize`, and the service is looked up only after it.
    Ombrel::ThreadUtility::SetMainThreadId();
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
    Ship("{}");
    Ombrel::ServiceCatalog catalog;
    // The factory captures the fixture to pass on its preferences, so a test can store values
    // before the overlay reads them and look up what it wrote.
    catalog.Services.push_back({.ClassName = std::string(Ombrel::TesterGUIService::ClassName),
                                .Identity = std::string(Ombrel::TesterGUIService::Identity),
                                .Create = [this] { return std::make_shared<Ombrel::TesterGUIService>(preferences); },
                                .RequiredServices = std::vector<std::string>{}});
    Ombrel::Core::Setup(std::move(catalog));
    Ombrel::Core::Initialize();
    service = Ombrel::FindTesterGUIService();
  }
  // The body runs before the members are destroyed, so the service lets go of the view while the
  // interface that owns it still exists. The service is null if the lookup found none, which the
  // tests assert on for themselves.
  ~TesterOverlayTest() override {
    if (service) {
      service->SetDocument(nullptr);
    }
  }

  // Makes an overlay from the named layout and binds it to the service. The view is attached
  // before the service receives it as its document. Taking the layout by name lets a test use one
  // that lacks an element.
  Ombrel::TesterOverlayView& Overlay(const std::string& layout) {
    auto& view = ui.loop.Instantiate(layout, &ui.canvas).Require<Ombrel::TesterOverlayView>();
    view.Attach({});
    service->SetDocument(&view);
    return view;
  }

  Testing::Interface ui;
  // After the interface, whose own sink keeps only warnings and errors.
  Ombrel::Testing::LoggedLines lines;
  std::shared_ptr<Ombrel::TesterGUIService> service;
};

TEST_F(TesterOverlayTest, AScreensButtonReadsItsDefaultCaptionAndOpensTheOverlayAsItStartsAndWhenPressed) {
  ASSERT_NE(service, nullptr);
  auto& overlay = Overlay(Ombrel::TesterOverlayView::AssetKey);
  auto& button = ui.loop.Instantiate("OpenTesterButton", &ui.canvas).Require<Button>();
  // Nothing has called `Show` so far, so if the overlay is visible after these frames, the button
  // opened it.
  ui.Frames();
  EXPECT_EQ(button.Text(), "Open Tester GUI");
  EXPECT_TRUE(overlay.IsShowing()) << "it pressed itself as it started";
  // Hidden again first, or the click below would prove nothing: the overlay would already be
  // showing.
  service->Hide();
  ui.Frames();
  ASSERT_FALSE(overlay.IsShowing());
  button.Click();
  ui.Frames();
  EXPECT_TRUE(overlay.IsShowing());
}

TEST_F(TesterOverlayTest, TheConsolesRowsAreMadeAtTheFirstShow) {
  ASSERT_NE(service, nullptr);
  auto& overlay = Overlay(Ombrel::TesterOverlayView::AssetKey);
  ui.Frames();
  EXPECT_TRUE(overlay.lines->Children().empty()) << "no rows before a tester opens it";
  service->Show();
  ui.Frames();
  // The number of rows is not fixed here; it is only kept for comparison after a second show,
  // which must neither add rows nor remove them.
  const auto made = overlay.lines->Children().size();
  EXPECT_GT(made, 0u);
  service->Hide();
  service->Show();
  ui.Frames();
  EXPECT_EQ(overlay.lines->Children().size(), made) << "made once";
}

TEST_F(TesterOverlayTest, ALayoutWithoutTheOutputPanelSaysSoAndStillBuildsItsSections) {
  ASSERT_NE(service, nullptr);
  auto& overlay = Overlay("TesterLayoutWithoutOutput");
  service->Show();
  ui.Frames();
  EXPECT_TRUE(overlay.IsShowing());
  // A missing output panel is reported by a log line and does not stop the setup, as the checks
  // below show.
  EXPECT_TRUE(lines.Contains("[TesterGUIService] No output element found."));
  EXPECT_FALSE(overlay.toolbarContent->Children().empty()) << "the sections are built";
  EXPECT_TRUE(service->IsVisible()) << "the binding went through";
}

TEST_F(TesterOverlayTest, TheSplitAndScaleSlidersStartFromTheirStoredValuesWithinRangeAndStoreEachMove) {
  ASSERT_NE(service, nullptr);
  using Ombrel::TesterOverlayView;
  // The keys go through `FloatParam::GetKey`, so the test reads and writes the same entries as the
  // overlay.
  const std::string splitKey = Ombrel::FloatParam::GetKey(TesterOverlayView::LayoutScaleKey);
  const std::string scaleKey = Ombrel::FloatParam::GetKey(TesterOverlayView::DPIKey);
  // Stored as text and before the overlay is made, so that the slider starts from it. The value is
  // far out of range on purpose: 1000 is brought down to 300.
  preferences.SetString(scaleKey, "1000");
  auto& overlay = Overlay(TesterOverlayView::AssetKey);
  service->Show();
  ui.Frames();
  EXPECT_EQ(overlay.screenScaleSlider->Value(), 300) << "the stored scale, within the slider's range";
  // Nothing was stored under the split's key, so this slider starts from its default.
  EXPECT_EQ(overlay.consolePosSlider->Value(), TesterOverlayView::DefaultLayout);

  // No frame runs between these moves and the checks, so each value must be stored as the slider
  // changes, and as plain text: 50 becomes "50".
  overlay.consolePosSlider->SetValue(50);
  overlay.screenScaleSlider->SetValue(120);
  EXPECT_EQ(preferences.GetString(splitKey), "50");
  EXPECT_EQ(preferences.GetString(scaleKey), "120");
}

}  // namespace
}  // namespace Tavrin::Lumex
