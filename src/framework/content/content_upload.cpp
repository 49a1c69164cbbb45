/*
 * Packs a folder's JSON tables into one upload request: the texts are gathered in one object,
 * compressed, then encoded so that the binary result fits a text field.
 */
#include "framework/content/content_upload.h"

#include <boost/json/serialize.hpp>

#include "base/codecs.h"
#include "base/json/json.h"

namespace Tavrin {

std::string LocalDataGatherer::GatherAllData() const {
  JsonObject tables;
  for (const auto& name : files.List(folder)) {
    const std::filesystem::path file(name);
    if (file.extension() != ".json") {
      continue;
    }
    // A file that yields no text is skipped without an error.
    if (const auto text = files.Read(folder / file)) {
      tables[file.stem().string()] = *text;
    }
  }
  return boost::json::serialize(tables);
}

SendVersionRequest LocalDataGatherer::PrepareRequest(std::string clientVersion) const {
  return {.ClientVersion = std::move(clientVersion), .Data = ToBase64(GzipCompress(GatherAllData()))};
}

}  // namespace Tavrin
