// lumex-models FOLDER SHEET.png [NAME-PREFIX or FILE.model ...]
// Draws the models below a folder, or those asked for, on one sheet, and names every mistake in them.
#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "engine/mesh/model_library.h"
#include "engine/qt/contact_sheet.h"

namespace Tavrin {
namespace {

constexpr int SheetWidth = 1600;

// Without wishes every model stays. Otherwise one matching wish is enough to keep a name, and the
// names keep the library's order, not that of the wishes.
std::vector<std::string> ChooseModels(const ModelLibrary& library, std::span<const std::string> wishes) {
  std::vector<std::string> names = library.Names();
  std::erase_if(names, [&](const std::string& name) {
    return !wishes.empty() && std::ranges::none_of(wishes, [&](const std::string& wish) {
      // The wish "oak" keeps both "oak" and "oak_old". A file wish is compared from its end, so it
      // may carry leading folders that FileOf leaves out.
      return name.starts_with(wish) || wish.ends_with(library.FileOf(name));
    });
  });
  return names;
}

// Pictures are 4:3 in whole pixels: a width of 533 gives a height of 399.
CaptionedPicture Portray(const std::string& name, const Mesh& mesh, int width) {
  const glm::vec3 size = mesh.GetBounds().Size();
  return {
      DrawModelPicture(mesh, {width, width * 3 / 4}, FlatteringAngle(mesh)),
      fmt::format("{}\n{:.1f} x {:.1f} x {:.1f}, {} triangles", name, size.x, size.y, size.z, mesh.TriangleCount())};
}

int DrawSheet(std::span<const std::string> arguments) {
  if (arguments.size() < 2) {
    fmt::print(stderr, "Usage: lumex-models FOLDER SHEET.png [NAME-PREFIX or FILE.model ...]\n");
    return 2;
  }

  ModelLibrary library;
  library.AddFolder(arguments[0]);
  // The size check above guarantees two arguments, so subspan(2) is valid and merely empty when no
  // wishes follow.
  const std::vector<std::string> names = ChooseModels(library, arguments.subspan(2));
  // Makes the grid roughly square: 7 names give 3 columns of 533 pixels. The minimum of 2 keeps
  // the division below from dividing by zero when no name is left, and keeps a lone model to half
  // of SheetWidth.
  const int columns = std::max(2, static_cast<int>(std::ceil(std::sqrt(names.size()))));

  std::vector<CaptionedPicture> pictures;
  for (const std::string& name : names) {
    // Catching inside the loop lets the remaining models be drawn after one with a faulty
    // description.
    try {
      pictures.push_back(Portray(name, library.Get(name)->Geometry, SheetWidth / columns));
    } catch (const DescriptionError& error) {
      fmt::print(stderr, "{}: {}\n", name, error.what());
    }
  }

  if (!SaveContactSheet(pictures, arguments[1])) {
    fmt::print(stderr, "No sheet was written to {}\n", arguments[1]);
    return 1;
  }
  // A model that failed leaves pictures shorter than names, so the result is 1 even though the
  // sheet was written.
  return pictures.size() == names.size() ? 0 : 1;
}

}  // namespace
}  // namespace Tavrin

int main(int count, char** arguments) {
  // Skips the program name. The temporary vector outlives the call, so the spans into it stay
  // valid throughout DrawSheet.
  return Tavrin::DrawSheet(std::vector<std::string>(arguments + 1, arguments + count));
}
