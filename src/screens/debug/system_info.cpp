/*
 * Builds a plain-text report about the running game and the machine in two steps that share only
 * the label strings. GatherSystemFacts fills a map from label to value function, and
 * BuildSystemInfo walks the fixed list of labels, looks each one up and appends the result. The
 * list alone sets the order and the wording, so a fact under a label that is not listed never
 * shows, and a listed label without a fact shows the unknown value. Some facts are worked out
 * while gathering and others when the report is built, so one set of facts can give different
 * reports over time.
 */
#include "screens/debug/system_info.h"

#include <array>
#include <exception>

#include "framework/content/version_content_api.h"
#include "framework/host/common_locator.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log.h"
#include "sdk/core/files.h"

namespace Tavrin::Lumex {

namespace {

// The report's lines in order; an empty one is a blank line, a label that ends in "{0}" or ": " takes a value.
constexpr auto Lines = std::to_array<std::string_view>({
    "User info:",
    "UserID: {0}",
    "VendorID: ",
    "Product info",
    "Company name: ",
    "Product name: ",
    "",
    "Engine version: ",
    "Version: ",
    "Bild GUID: ",
    "Identifier: ",
    "Installer name: ",
    "Installer mode: {0}",
    "",
    "Platform info",
    "Platform: {0}",
    "Is console platform: {0}",
    "Is mobile platform: {0}",
    "",
    "Internet reachability: {0}",
    "Is batch mode: {0}",
    "",
    "Is editor: {0}",
    "Is focused: {0}",
    "Is playing: {0}",
    "",
    "Paths",
    "Data: ",
    "Persisted data: ",
    "Streaming assets: ",
    "Temporary cache: ",
    "",
    "Run in background: {0}",
    "Sandbox type: {0}",
    "",
    "System language: {0}",
    "Target frame rate: {0}",
    "",
    "Scene count in build settings: {0}",
    "Scene count: {0}",
    "Loaded scene: {0}",
    "",
    "System info",
    "Battery",
    "Level: {0}",
    "Status: {0}",
    "",
    "Device",
    "Model: ",
    "Name: ",
    "Type: {0}",
    "Screen size (height): {0}",
    "Screen size (width): {0}",
    "Unique Identifier: ",
    "OS: ",
    "OS family: {0}",
    "Processor count: {0}",
    "Processor frequecy: {0}",
    "Processor type: ",
    "System memory size: {0}",
    "",
    "Graphics",
    "Device ID: {0}",
    "Device name: ",
    "Device type: {0}",
    "Device vendor: ",
    "Device vendor ID: {0}",
    "Device version: ",
    "Memory size: {0}",
    "Multi threaded: {0}",
    "Shader level: {0}",
    "UV starts at top: {0}",
    "",
    "Compute sub group size: {0}",
    "Constant buffer offest alignment: {0}",
    "Copy texture support: {0}",
    "",
    "Has dynamic uniform array indexing in fragmet shaders: {0}",
    "Has hidden surface romoval on GPU: {0}",
    "Has mip max level: {0}",
    "HDR display support flags: {0}",
    "Foveated rendering caps: {0}",
    "",
    "Max compute buffer inputs",
    "Compute: {0}",
    "Domain: {0}",
    "Fragment: {0}",
    "Geometry: {0}",
    "Hull: {0}",
    "Vertex: {0}",
    "",
    "Max compute work group ",
    "Size: {0}",
    "Size X: {0}",
    "Size Y: {0}",
    "Size Z: {0}",
    "",
    "Max constant buffer size: {0}",
    "Max cubemap size: {0}",
    "Max graohics buffer size: {0}",
    "Max texture3D size: {0}",
    "Max texture array slices: {0}",
    "Max texture size: {0}",
    "Rendering threading mode: {0}",
    "Supported random write target count: {0}",
    "Supported render target count: {0}",
    "",
    "Supports:",
    "2DArray textures: {0}",
    "32bits index buffer: {0}",
    "3DRender textures: {0}",
    "3D textures: {0}",
    "Accelerometer: {0}",
    "Async compute: {0}",
    "Async GPU readback: {0}",
    "Audio: {0}",
    "Compressed 3DTextures: {0}",
    "Compute shaders: {0}",
    "Conservative raster: {0}",
    "Cubemap array textures: {0}",
    "Ceometry shaders: {0}",
    "GPU recorder: {0}",
    "Graphics fence: {0}",
    "Gyroscope: {0}",
    "Hardware quad topology: {0}",
    "Indirect arguments buffer: {0}",
    "Instancing: {0}",
    "Location service: {0}",
    "Mip streaming: {0}",
    "Motion vectors: {0}",
    "Multisample auto resolve: {0}",
    "Multisampled 2DArray Textures: {0}",
    "Multisampled Textures: {0}",
    "Multisample Resolve Depth: {0}",
    "Multisample Resolve Stencil: {0}",
    "Multiview: {0}",
    "Npot: {0}",
    "Raw Shadow Depth Sampling: {0}",
    "Ray tracing: {0}",
    "Render Target Array Index From Vertex Shader: {0}",
    "Separated Render Targets Blend: {0}",
    "Set Constant Buffer: {0}",
    "Shadows: {0}",
    "Sparse textures: {0}",
    "Store and resolve action: {0}",
    "Tessellation shaders: {0}",
    "Texture wrap mirror once: {0}",
    "Vibreation: {0}",
    "",
    "Uses load store actions: {0}",
    "Uses reversed ZBuffer: {0}",
    "QualitySettings",
    "Active Color Space: {0}",
    "Anisotropic Filtering: {0}",
    "Anti Aliasing: {0}",
    "Async Upload Buffer Size: {0}",
    "Async Upload Persistent Buffer: {0}",
    "Async Upload Time Slice: {0}",
    "Billboards Face Camera Position: {0}",
    "Count: {0}",
    "Qualilty level: {0}",
    "Desired Color Space: {0}",
    "Enable LOD Cross Fade: {0}",
    "Global Texture Mipmap Limit: {0}",
    "Lod bias: {0}",
    "Maximum LOD Level: {0}",
    "Max Queued Frames: {0}",
    "Render Pipeline: {0}",
    "Resolution Scaling Fixed DPI Factor: {0}",
    "Shadow Cascade 2 Split: {0}",
    "Shadow Cascade 4 Split: {0}",
    "Shadow Cascades: {0}",
    "Shadow Distance: {0}",
    "Shadow Mask Mode: {0}",
    "Shadow Near Planer Offset: {0}",
    "Shadow Projection: {0}",
    "Shadow Resolution: {0}",
    "Shadows: {0}",
    "Skin Weights: {0}",
    "Soft Particles: {0}",
    "Soft Vegetation: {0}",
    "Streaming Mipmaps Active: {0}",
    "Streaming Mipmaps Add All Cameras: {0}",
    "Streaming Mipmaps Max FileIO Requests: {0}",
    "Streaming Mipmaps Max Level Reduction: {0}",
    "Streaming Mipmaps Memory Budget: {0}",
    "Streaming Mipmaps Renderers PerFrame: {0}",
    "Terrain Basemap Distance: {0}",
    "Terrain Billboard Start: {0}",
    "Terrain Detail Density Scale: {0}",
    "Terrain Detail Distance: {0}",
    "Terrain Fade Length: {0}",
    "Terrain Max Trees: {0}",
    "Terrain Pixel Error: {0}",
    "Terrain Quality Overrides: {0}",
    "Terrain Tree Distance: {0}",
    "Use Legacy Detail Distribution: {0}",
    "vSync Count: {0}",
    "",
    "Game Info:",
    ClientVersionLabel,
});

}  // namespace

// Each key must match its entry in the list byte for byte, including the "{0}" or the trailing
// space and the spelling: "Processor frequecy: {0}" and "Qualilty level: {0}" are found only
// because both places spell them alike. Correcting a label in one place alone turns its line into
// the unknown value, with no error.
SystemFacts GatherSystemFacts(const SystemSources& sources) {
  SystemFacts facts;
  const DeviceInfo& device = sources.Device;
  // Without a player neither key is set, so both lines show the unknown value. A player without a
  // vendor ID gives an empty string instead, and that line then ends right after its label.
  if (sources.Player) {
    facts.Set("UserID: {0}", std::to_string(sources.Player->UserID()));
    facts.Set("VendorID: ", sources.Player->VendorID().value_or(""));
  }
  facts.Set("Company name: ", sources.CompanyName);
  facts.Set("Product name: ", sources.ProductName);
  facts.Set("Version: ", sources.Version);
  facts.Set("Platform: {0}", sources.Platform);
  // This answer, like the editor, playing, device type and OS family ones below, is a literal and
  // not a query, so a build for another kind of platform has to change it by hand.
  facts.Set("Is console platform: {0}", "False");
  facts.Set("Is mobile platform: {0}", "False");
  // This is settled once, while gathering: a missing size callback or a height of 0 counts as
  // batch mode, and a height of 1080 does not. The screen size lines below ask again for each
  // report, so they can later disagree with this one.
  facts.Set("Is batch mode: {0}", sources.WindowPixels && sources.WindowPixels().y > 0 ? "False" : "True");
  facts.Set("Is editor: {0}", "False");
  facts.Set("Is playing: {0}", "True");
  const auto& paths = Ombrel::FileUtility::Paths();
  facts.Set("Data: ", paths.DataPath.string());
  facts.Set("Persisted data: ", paths.PersistentDataPath.string());
  facts.Set("Streaming assets: ", paths.StreamingAssetsPath.string());
  facts.Set("Temporary cache: ", paths.TemporaryCachePath.string());
  facts.Set("System language: {0}", device.Language.empty() ? std::string(UnknownValue) : device.Language);
  // The lambda holds its own copy of the callback, so it does not depend on the sources object
  // staying alive, though whatever the callback itself refers to must outlive the facts. It runs
  // inside BuildSystemInfo, on that caller's thread, and so reports the rate of that moment. With
  // no callback the key stays absent, because calling an empty one would throw and cut the report
  // short.
  if (sources.TargetFrameRate) {
    facts.Values["Target frame rate: {0}"] = [rate = sources.TargetFrameRate] { return std::to_string(rate()); };
  }
  facts.Set("Model: ", device.Model);
  facts.Set("Name: ", device.Name);
  facts.Set("Type: {0}", "Desktop");
  // Height and width are two separate calls, so a resize between them can mix an old and a new
  // size in one report.
  if (sources.WindowPixels) {
    facts.Values["Screen size (height): {0}"] = [pixels = sources.WindowPixels] { return std::to_string(pixels().y); };
    facts.Values["Screen size (width): {0}"] = [pixels = sources.WindowPixels] { return std::to_string(pixels().x); };
  }
  facts.Set("Unique Identifier: ", device.UniqueIdentifier);
  facts.Set("OS: ", device.OperatingSystem);
  facts.Set("OS family: {0}", "Linux");
  facts.Set("Processor count: {0}", std::to_string(device.ProcessorCount));
  facts.Set("Processor frequecy: {0}", std::to_string(device.ProcessorFrequencyMhz));
  facts.Set("Processor type: ", device.ProcessorType);
  facts.Set("System memory size: {0}", std::to_string(device.MemoryMegabytes));
  // This label stands in the graphics section and takes the renderer's name; the machine's own
  // name goes under "Name: " above.
  facts.Set("Device name: ", sources.Renderer.empty() ? std::string(UnknownValue) : sources.Renderer);
  facts.Set("Count: {0}", "3");
  if (sources.QualityLevel) {
    facts.Values["Qualilty level: {0}"] = [level = sources.QualityLevel] { return std::to_string(level()); };
  }
  // The version helper is looked up when the report is built, not here, so a helper registered
  // later or a suffix forced after gathering still shows. With no helper registered the line falls
  // back to the unknown value.
  facts.Values[std::string(ClientVersionLabel)] = [] {
    const auto versions = CommonLocator::Global().TryGet<ClientVersionHelper>();
    return versions ? ClientVersionLine(versions->GetClientVersion(), versions->IsForcedVersionSuffixSet())
                    : std::string(UnknownValue);
  };
  return facts;
}

// Returns either the whole report or the part finished before the first value that threw. Callers
// have to check Complete, since a cut-off Text looks like a normal one that ends early.
SystemReport BuildSystemInfo(const SystemFacts& facts) {
  SystemReport report;
  // "Shadows: {0}" is listed twice, once under "Supports:" and once under "QualitySettings", and a
  // map holds one value per key. This flag turns true at the second heading and stays so, which
  // tells the two apart; renaming that heading in the list alone would make both lines read the
  // same fact.
  bool pastSupports = false;
  for (const std::string_view line : Lines) {
    const bool formatted = line.ends_with("{0}");
    const bool followed = line.ends_with(": ");
    // Headings and blank lines are copied as they are. The test needs the space after the colon,
    // so "Supports:" is a heading while "Model: " takes a value; dropping a label's last space
    // would silently turn it into a heading.
    if (!formatted && !followed) {
      report.Text.append(line).append("\n");
      pastSupports = pastSupports || line == "QualitySettings";
      continue;
    }
    // Only the lookup key changes here. The printed label is still taken from the list entry, so
    // both lines read "Shadows: ".
    const std::string_view key = pastSupports && line == "Shadows: {0}" ? QualityShadowsKey : line;
    // Starts afresh for each line and stays in place when the label has no fact or its function is
    // empty.
    std::string value(UnknownValue);
    // Value functions run code from outside this function, which may throw anything, so the catch
    // takes every type. The label is appended only after its value is known, so a failure never
    // leaves half a line in the text.
    try {
      if (const auto found = facts.Values.find(key); found != facts.Values.end() && found->second) {
        value = found->second();
      }
    } catch (...) {
      report.Complete = false;
      // The exception has to be fetched inside the handler; after it ends, std::current_exception
      // returns null.
      report.Failure = ExceptionMessage(std::current_exception());
      Log::Error(report.Failure);
      return report;
    }
    // Cuts the three characters of "{0}" and puts the value there: "UserID: {0}" has 11
    // characters, the first 8 are kept, and 42 gives "UserID: 42". The value is appended and not
    // formatted, so braces inside it come out unchanged.
    if (formatted) {
      report.Text.append(line.substr(0, line.size() - 3)).append(value).append("\n");
    } else {
      report.Text.append(line).append(value).append("\n");
    }
  }
  return report;
}

// The space is added in both cases: "1.2.0" gives "1.2.0 (FORCED BY DEBUG MENU)" when forced and
// "1.2.0 " with a trailing space when not, which matters to code that compares the result.
std::string ClientVersionLine(const std::string& clientVersion, bool forcedSuffix) {
  return clientVersion + " " + (forcedSuffix ? "(FORCED BY DEBUG MENU)" : "");
}

}  // namespace Tavrin::Lumex
