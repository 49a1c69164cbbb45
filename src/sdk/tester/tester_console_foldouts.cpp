/*
 * Builds the controls of the two console sections and ties them to the one `OutputPanel` owned by
 * the overlay's service. A control's callback stores the new value where it is to be remembered,
 * writes it into the panel's line configuration or calls the panel, and asks for a redraw. The
 * text filter is gathered anew from its section on each change and handed over whole. Callbacks
 * hold bare pointers to the panel and to the section's `Build`, so both have to outlive the
 * controls. Switches that start off at a build have their panel state reset with them, so that the
 * two agree.
 */
#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "sdk/core/log.h"
#include "sdk/tester/tester_console.h"

namespace Ombrel {

namespace {

// The section's panel, or none when the overlay's service has not started.
OutputPanel* Panel() {
  // Returns a bare pointer, which does not keep the service alive.
  const auto service = FindTesterGUIService();
  return service ? &service->Console() : nullptr;
}

void Status(const std::string& message) {
  if (const auto service = FindTesterGUIService()) {
    service->DisplayStatus(message);
  }
}

// A sub-foldout of switches, one stored toggle an option under the option's text and the section's name. Its
// selection counts only while its "Enabled" switch is on, which starts off at every build.
struct FilterSection {
  // `options`, `toggles` and `on` run in parallel: one index means the same option in all three.
  std::string name;
  std::vector<std::string> options;
  std::vector<TesterElementPtr> toggles;
  std::vector<bool> on;
  // Controls that follow the "Enabled" switch besides the options'.
  std::vector<TesterElementPtr> extras;
  bool enabled = false;
  // A text of the tester's own, which counts while "Use Custom Filter" is on.
  std::string custom;
  bool useCustom = false;
  std::function<void()> changed;
  std::shared_ptr<IElementFactory> factory;

  std::vector<std::string> CurrentFilter() const {
    std::vector<std::string> selected;
    if (enabled) {
      for (std::size_t index = 0; index < options.size(); ++index) {
        if (on[index]) {
          selected.push_back(options[index]);
        }
      }
      // The custom text joins last and only if it is not selected already. With "net" on and "ui"
      // off, a custom "io" gives "net" and "io", while a custom "net" gives just "net".
      if (useCustom && !custom.empty() && std::ranges::find(selected, custom) == selected.end()) {
        selected.push_back(custom);
      }
    }
    return selected;
  }
};

// The section's controls call back into it; it lives with the foldout's build, which outlives them.
std::unique_ptr<FilterSection> BuildFilterSection(IElementFactory& parent, Tavrin::Preferences& preferences,
                                                  std::string name, std::string title,
                                                  std::vector<std::string> options) {
  // The section sits on the heap so that the address its callbacks capture stays the same when the
  // owning pointer is moved into the build.
  auto owned = std::make_unique<FilterSection>();
  FilterSection* section = owned.get();
  section->name = std::move(name);
  // Empty options go before any toggle is made, as they would give a switch without a text.
  std::erase(options, std::string());
  section->options = std::move(options);
  auto factory = parent.GetFactory(AddSubFoldout(parent, title));
  // Turning the section off only disables its controls; the values in `on` stay, so turning it
  // back on restores the same selection.
  AddToggle(*factory, "Enabled", false, [section](bool value) {
    section->enabled = value;
    for (const auto& toggle : section->toggles) {
      toggle->SetEnabled(value);
    }
    for (const auto& control : section->extras) {
      control->SetEnabled(value);
    }
    // `changed` is set by the caller after this function returns, hence the test before each call.
    if (section->changed) {
      section->changed();
    }
  });
  AddLabel(*factory, "Filters:");
  for (std::size_t index = 0; index < section->options.size(); ++index) {
    const auto& option = section->options[index];
    // The key is the option's text followed by the section's name, such as "net" and
    // "Preconfigured Filters" giving "netPreconfigured Filters". A change to either one loses the
    // link to the stored choice; the title can change freely.
    auto stored = std::make_shared<BoolParam>(preferences, option + section->name, true);
    section->on.push_back(stored->Value());
    auto toggle = AddToggle(*factory, option, stored->Value(), [section, stored, index](bool value) {
      section->on[index] = value;
      stored->SetValue(value);
      if (section->changed) {
        section->changed();
      }
    });
    // Matches the "Enabled" switch, which has just been made in its off state.
    toggle->SetEnabled(false);
    section->toggles.push_back(toggle);
  }
  // Kept so that `AddCustomFilter` can add its controls to the same sub-foldout.
  section->factory = factory;
  return owned;
}

// The text section's own text: its switch and its field start off, and the stored text joins the filter only once
// either changes.
void AddCustomFilter(FilterSection& section, Tavrin::Preferences& preferences) {
  auto& factory = *section.factory;
  auto stored = std::make_shared<StringParam>(preferences, "Custom Filter", std::string());
  // Loaded ahead of any edit, so turning on "Use Custom Filter" alone already filters by the text
  // stored last time.
  section.custom = stored->Value();
  FilterSection* raw = &section;
  auto use = AddToggle(factory, "Use Custom Filter", false, [raw](bool value) {
    raw->useCustom = value;
    if (raw->changed) {
      raw->changed();
    }
  });
  // The field's callback refers to the switch weakly, so it does not keep that element alive.
  std::weak_ptr<TesterElement> weakUse = use;
  auto field = AddTextField(factory, "Custom:", stored->Value(),
                            [raw, stored, weakUse](const std::string& now, const std::string&) {
                              // Typing a text turns the custom filter on and emptying the field
                              // turns it off, with the switch moved to match.
                              raw->useCustom = !now.empty();
                              if (const auto shown = weakUse.lock()) {
                                shown->SetValue(raw->useCustom ? 1 : 0);
                              }
                              raw->custom = now;
                              if (raw->changed) {
                                raw->changed();
                              }
                              stored->SetValue(now);
                            });
  use->SetEnabled(false);
  field->SetEnabled(false);
  // As extras, both controls are enabled and disabled together with the section's options.
  section.extras = {use, field};
}

// "Substring zoom": shows a window of each line, from its start slider on for its length slider's characters.
void AddZoom(IElementFactory& parent, Tavrin::Preferences& preferences, OutputPanel* panel) {
  auto zoom = AddSubFactory(parent, "Substring zoom");
  auto& lines = panel->LineConfig();
  // The line configuration's present values are passed along with the keys, then replaced by what
  // the parameters hold. Despite its key, "zoomTo" holds a length and not an end position.
  auto from = std::make_shared<FloatParam>(preferences, "zoomFrom", static_cast<float>(lines.zoomStart));
  auto length = std::make_shared<FloatParam>(preferences, "zoomTo", static_cast<float>(lines.zoomLength));
  lines.zoomStart = static_cast<std::int32_t>(from->Value());
  lines.zoomLength = static_cast<std::int32_t>(length->Value());
  // Its switch starts off at every build, and the rows follow it.
  lines.useMessageZoom = false;
  // Shared by both sliders: the start slider writes it and the length slider reads it for its
  // lower bound.
  auto start = std::make_shared<float>(from->Value());
  AddToggle(*zoom, "Enabled", false, [panel](bool value) {
    panel->LineConfig().useMessageZoom = value;
    panel->Refresh();
  });
  AddSlider(*zoom, "〖    Start", 0, 160, from->Value(), [panel, from, start](float value) {
    *start = value;
    panel->LineConfig().zoomStart = static_cast<std::int32_t>(value);
    from->SetValue(value);
    panel->Refresh();
  });
  // The length never falls below ten past the start: the slider springs back there.
  auto lengthSlider = std::make_shared<std::weak_ptr<TesterElement>>();
  // The function reaches itself through a weak pointer for the same reason: a strong one would
  // keep it alive for good.
  auto moved = std::make_shared<std::function<void(float)>>();
  *moved = [panel, length, start, lengthSlider,
            weakMoved = std::weak_ptr<std::function<void(float)>>(moved)](float value) {
    // With the start at 40 the least length is 50. A drag to 45 sets the slider to 50 and runs the
    // function again with 50, which is not below the bound, so that value is stored and the
    // repetition ends.
    const float least = *start + 10;
    if (value < least) {
      if (const auto slider = lengthSlider->lock()) {
        slider->SetValue(least);
      }
      if (const auto again = weakMoved.lock()) {
        (*again)(least);
      }
      return;
    }
    panel->LineConfig().zoomLength = static_cast<std::int32_t>(value);
    length->SetValue(value);
    panel->Refresh();
  };
  auto slider =
      AddSlider(*zoom, "       Len    〗", 20, 300, length->Value(), [moved](float value) { (*moved)(value); });
  *lengthSlider = slider;
  slider->Kept.push_back(moved);
}

// Month first, then day and year; `tm_mon` counts from 0 and `tm_year` from 1900.
std::string LocalGeneralTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                     local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

// Owns the filter sections whose addresses the controls' callbacks hold.
struct ConsoleFoldout::Build {
  std::unique_ptr<FilterSection> colours;
  std::unique_ptr<FilterSection> text;
};

// Kept so that starting, stopping or opening a file can enable and disable the other buttons.
struct ConsoleLogReplayFoldout::Build {
  TesterElementPtr recordAll, recordNow, stop, marker, live;
};

void ConsoleFoldout::FillContent(IElementFactory& factory) {
  const auto service = FindTesterGUIService();
  if (!service) {
    return;
  }
  OutputPanel* panel = &service->Console();
  auto& preferences = service->Preferences();
  auto& lines = panel->LineConfig();

  AddToggle(factory, "Show console", panel->IsVisible(), [panel](bool value) { panel->SetVisible(value); });
  AddButton(factory, "Clear", [panel] {
    panel->Clear();
    Status("Cleared console");
  });
  AddButton(factory, "Clear half of messages",
            [panel] { Status(panel->ClearHalf() ? "Cleared half of messages" : "Not enough messages"); });
  AddButton(factory, "Copy to clipboard", [panel] {
    panel->CopyToClipboard();
    Status("Copied Console to Clipboard");
  });
  // Set on the panel as well, because the toggle below is always built in its on position.
  panel->SetAutoScroll(true);
  AddToggle(factory, "Auto scroll", true, [panel](bool value) { panel->SetAutoScroll(value); });

  // Both keys of the line numbers are written, as earlier builds read either.
  auto numbersOld = std::make_shared<BoolParam>(preferences, "Line numbers", false);
  auto numbers = std::make_shared<BoolParam>(preferences, "lineNumbers", numbersOld->Value());
  auto caseless = std::make_shared<BoolParam>(preferences, "filterCase", false);
  lines.lineNumbers = numbersOld->Value();
  lines.caseInsensitive = caseless->Value();
  // Matches "Exclude (invert)", which starts off at each build.
  lines.invertFilter = false;

  // Replacing the build destroys the sections of the one before, so controls from that earlier
  // build must not fire after this point.
  build = std::make_shared<Build>();
  Build* built = build.get();
  // Captures the build as a bare pointer: this function is later stored inside the build, and a
  // shared pointer there would make the build keep itself alive. `built->text` is tested because
  // the section is made further down.
  auto updateFilters = [panel, built] {
    std::vector<std::string> collected;
    if (built->text && built->text->enabled) {
      collected = built->text->CurrentFilter();
    }
    panel->SetFrameVisible(!collected.empty());
    panel->SetFilters(collected, panel->LineConfig().invertFilter);
    panel->Refresh();
  };

  AddToggle(factory, "Line numbers", numbers->Value(), [panel, numbers, numbersOld, updateFilters](bool value) {
    numbers->SetValue(value);
    panel->LineConfig().lineNumbers = value;
    numbersOld->SetValue(value);
    updateFilters();
  });
  AddToggle(factory, "Case insensitive", caseless->Value(), [panel, caseless, updateFilters](bool value) {
    caseless->SetValue(value);
    // Has to come before `updateFilters`: the panel reads this switch when it decides whether to
    // lower the filter strings and the lines compared with them.
    panel->LineConfig().caseInsensitive = value;
    updateFilters();
  });
  AddToggle(factory, "Exclude (invert)", false, [panel, updateFilters](bool value) {
    panel->LineConfig().invertFilter = value;
    updateFilters();
  });

  std::vector<std::string> colours;
  for (const auto& colour : lines.settings.colorFilters) {
    colours.push_back(colour.filterString);
  }
  lines.enableColorFiltering = false;
  if (colours.empty()) {
    auto empty = factory.GetFactory(AddSubFoldout(factory, "Custom colors"));
    AddLabel(*empty, "No color filtering presets found.");
    AddLabel(*empty, "Please add color filters in config node");
  } else {
    built->colours = BuildFilterSection(factory, preferences, "Custom colors", "Custom colors", colours);
    // Copies the section's switches onto the configured colours. Colouring goes on only with at
    // least one colour selected; with "Enabled" on and no option chosen, the rows would otherwise
    // all turn grey instead of keeping the colours of their kinds.
    const auto follow = [panel, section = built->colours.get()] {
      auto& config = panel->LineConfig();
      for (std::size_t index = 0; index < section->options.size() && index < config.settings.colorFilters.size();
           ++index) {
        config.settings.colorFilters[index].enabled = section->on[index];
      }
      config.enableColorFiltering = section->enabled && !section->CurrentFilter().empty();
      panel->Refresh();
    };
    built->colours->changed = follow;
    // Run once by hand, so the stored choices reach the configuration without waiting for a click.
    follow();
  }

  built->text =
      BuildFilterSection(factory, preferences, "Preconfigured Filters", "Text match", lines.settings.predefinedFilters);
  built->text->changed = updateFilters;
  AddCustomFilter(*built->text, preferences);

  AddZoom(factory, preferences, panel);

  // The text section starts disabled, so this clears a filter and its frame left on the panel by
  // an earlier build.
  updateFilters();
}

void ConsoleLogReplayFoldout::FillContent(IElementFactory& factory) {
  OutputPanel* panel = Panel();
  if (panel == nullptr) {
    return;
  }
  AddLabel(factory, "Record control");
  build = std::make_shared<Build>();
  Build* buttons = build.get();
  // Swaps the two start buttons against stop and marker. It uses all four, so it may be called
  // only once they have been made.
  const auto recording = [buttons](bool on) {
    buttons->recordAll->SetEnabled(!on);
    buttons->recordNow->SetEnabled(!on);
    buttons->stop->SetEnabled(on);
    buttons->marker->SetEnabled(on);
  };
  const auto record = [panel, recording](bool previous) {
    recording(true);
    panel->StartRecordingLog(previous);
    Log::Info("Started writing log");
  };
  buttons->recordAll = AddButton(factory, "Save current and record", [record] { record(true); });
  buttons->recordNow = AddButton(factory, "Record from now on", [record] { record(false); });
  buttons->stop = AddButton(factory, "Stop and back to live", [panel, recording] {
    panel->StopRecordingLog();
    panel->StartLiveFeed();
    // Reads the panel's real state instead of assuming that the recording has ended.
    recording(panel->IsRecording());
  });
  // Sent through the log collector and not straight to the panel, so the marker takes the same
  // path as any logged line: into the console and, through it, into the running recording.
  buttons->marker = AddButton(factory, "Log a marker", [] {
    Tavrin::EngineLogCollector::OnEngineLog("[Manual log marker placed] " + LocalGeneralTime(), {}, EngineLogType::Log);
  });
  buttons->live = AddButton(factory, "Switch to live console", [panel] { panel->StartLiveFeed(); });
  // There is nothing to switch back from until a file has been opened from the list below.
  buttons->live->SetEnabled(false);
  // A section built again while a recording runs offers to stop it.
  recording(panel->IsRecording());

  const auto folder = OutputPanel::LogFolder();
  // Added to the section only at the end, after the number of files found has decided whether it
  // starts expanded.
  auto listElement = factory.GetSubFoldout("Log files");
  auto list = factory.GetFactory(listElement);
  std::size_t found = 0;
  std::error_code error;
  // Errors end the walk instead of throwing, so a missing folder simply yields "Found 0".
  // Subfolders are searched too.
  for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!entry->is_regular_file(error) || entry->path().extension() != ".log") {
      continue;
    }
    ++found;
    // The path is copied into the callback, as `entry` moves on with the loop.
    AddButton(*list, entry->path().filename().string(), [panel, buttons, path = entry->path()] {
      Status("Loading " + path.string());
      panel->OpenFile(path);
      buttons->live->SetEnabled(true);
    });
  }
  AddLabel(*list, fmt::format("Found {} *.log files in {}", found, folder.string()));
  // Nine files still show at once; from ten on the list starts folded.
  listElement->SetExpanded(found < 10);
  factory.Add(listElement);
}

}  // namespace Ombrel
