#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/mesh/model.h"
#include "engine/mesh/statement.h"

namespace Tavrin {

using ColourTable = std::map<std::string, Rgb, std::less<>>;

// The models of all model files, by name (docs/models.md). A model is built when it is first asked for. Once the
// files are read, models may be asked for from several threads at once.
class ModelLibrary {
 public:
  // Reads every model file below a folder. A broken file is reported and the others are still read.
  void AddFolder(const std::filesystem::path& folder);

  // Throws DescriptionError. A model takes the place of one of the same name from another folder.
  void AddFile(const std::string& fileName, std::string_view text);

  bool Contains(std::string_view name) const { return sources.contains(name); }
  std::vector<std::string> Names() const;
  const std::string& FileOf(std::string_view name) const { return SourceOf(name).FileName; }

  // Throws DescriptionError when the model is unknown or broken.
  std::shared_ptr<const Model> Get(std::string_view name);

  // Builds a model anew with some of its named colours replaced. Throws as Get does.
  Model Build(std::string_view name, const ColourTable& replacedColours = {}) const;

 private:
  friend class ModelBuilder;

  struct Source {
    std::string FileName;
    int Folder = 0;
    std::vector<Statement> Statements;
  };

  const Source& SourceOf(std::string_view name) const;
  Source& BeginModel(Statement statement, const std::string& fileName);

  ColourTable palette;
  std::map<std::string, Source, std::less<>> sources;
  std::map<std::string, std::shared_ptr<const Model>, std::less<>> built;
  // Held by pointer, so that a library can still be moved.
  std::unique_ptr<std::mutex> builtGuard = std::make_unique<std::mutex>();
  int foldersRead = 0;
};

// Reads "#rrggbb" or a name from the table, either of them with an optional "*brightness".
Rgb ResolveColour(std::string_view text, const ColourTable& colours, const Statement& statement);

}  // namespace Tavrin
