/*
 * Sorts the text of model files into statements for each model, and has a ModelBuilder carry them
 * out when a model is wanted. AddFolder passes its files to AddFile, which fills the sources and
 * the shared palette without making geometry. Get builds under a lock and keeps the result until
 * the next AddFile, while Build works anew each time and leaves the kept models alone.
 */
#include "engine/mesh/model_library.h"

#include <set>

#include <fmt/format.h>

#include "base/report.h"
#include "engine/mesh/model_builder.h"

namespace Tavrin {
namespace {

// The set sorts the paths, so the reading order does not hang on how the system lists a folder. A
// missing folder gives an empty set, as the error code keeps the iterator's constructor from
// throwing.
std::set<std::filesystem::path> ModelFilesBelow(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> files;
  std::error_code missingFolder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missingFolder)) {
    if (entry.path().extension() == ".model") {
      files.insert(entry.path());
    }
  }
  return files;
}

}  // namespace

void ModelLibrary::AddFolder(const std::filesystem::path& folder) {
  ++foldersRead;
  for (const std::filesystem::path& file : ModelFilesBelow(folder)) {
    try {
      AddFile(file.lexically_relative(folder).string(), ReadDescriptionFile(file));
    } catch (const DescriptionError& error) {
      ReportError(error.what());
    }
  }
}

void ModelLibrary::AddFile(const std::string& fileName, std::string_view text) {
  // A kept model may contain a model or palette colour that this text replaces, so all are
  // dropped. Callers still holding a shared pointer keep theirs.
  built.clear();

  Source* model = nullptr;
  for (Statement& statement : Statement::ReadAll(fileName, text)) {
    if (statement.Keyword() == "model") {
      model = &BeginModel(statement, fileName);
    } else if (model) {
      model->Statements.push_back(std::move(statement));
    } else if (statement.Keyword() == "colour") {
      const std::string name = statement.Word();
      // The right side is evaluated first, so a colour may build on earlier ones, even on its own
      // former value.
      palette[name] = ResolveColour(statement.Word(), palette, statement);
    } else {
      statement.Fail("only colours may come before the first model");
    }
  }
}

std::vector<std::string> ModelLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, source] : sources) {
    names.push_back(name);
  }
  return names;
}

std::shared_ptr<const Model> ModelLibrary::Get(std::string_view name) {
  // Held during the build too, so two threads never build the same model twice. The builder sees a
  // const library and so cannot call Get, which would lock again.
  const std::scoped_lock guard(*builtGuard);
  if (const auto found = built.find(name); found != built.end()) {
    return found->second;
  }
  Model model = Build(name);
  model.Geometry.ShrinkToFit();
  return built.emplace(name, std::make_shared<const Model>(std::move(model))).first->second;
}

Model ModelLibrary::Build(std::string_view name, const ColourTable& replacedColours) const {
  return ModelBuilder(*this, palette, replacedColours).Build(name);
}

const ModelLibrary::Source& ModelLibrary::SourceOf(std::string_view name) const {
  const auto found = sources.find(name);
  if (found == sources.end()) {
    throw DescriptionError(fmt::format("No model file has a model '{}'", name));
  }
  return found->second;
}

ModelLibrary::Source& ModelLibrary::BeginModel(Statement statement, const std::string& fileName) {
  const std::string name = statement.Word();
  statement.ExpectEnd();

  // With foldersRead at 2, a model from folder 1 is replaced together with its statements, but a
  // second one from folder 2 fails.
  if (const auto earlier = sources.find(name); earlier != sources.end() && earlier->second.Folder == foldersRead) {
    statement.Fail(fmt::format("{} already has a model '{}'", earlier->second.FileName, name));
  }
  return sources[name] = {.FileName = fileName, .Folder = foldersRead};
}

Rgb ResolveColour(std::string_view text, const ColourTable& colours, const Statement& statement) {
  // Splitting at the last star resolves "red*0.5*0.8" as "red*0.5" first, then times 0.8. Each
  // step is clamped, so "#ffffff*3*0.5" ends at 0.5, not at 1.
  if (const std::size_t star = text.rfind('*'); star != std::string_view::npos) {
    const float brightness = statement.NumberIn(text.substr(star + 1));
    return glm::clamp(ResolveColour(text.substr(0, star), colours, statement) * brightness, 0.0f, 1.0f);
  }
  if (const auto written = ParseRgb(text)) {
    return *written;
  }

  const auto found = colours.find(text);
  if (found == colours.end()) {
    statement.Fail(fmt::format("unknown colour '{}'", text));
  }
  return found->second;
}

}  // namespace Tavrin
