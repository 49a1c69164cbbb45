// The package that content tools upload to a content server: every table file of a folder, packed into one request.
// The game itself never sends one.
#pragma once

#include <filesystem>
#include <string>

#include <boost/describe.hpp>

#include "base/file_system.h"

namespace Tavrin {

struct SendVersionRequest {
  std::string ClientVersion;
  // Base64 of the gzip of the JSON object that GatherAllData gives.
  std::string Data;
};
BOOST_DESCRIBE_STRUCT(SendVersionRequest, (), (ClientVersion, Data))

class LocalDataGatherer {
 public:
  LocalDataGatherer(IFileSystem& files, std::filesystem::path folder) : files(files), folder(std::move(folder)) {}

  // One JSON object that maps the name of each "*.json" file of the folder, without its extension, to the file's
  // text, in the order of the names.
  std::string GatherAllData() const;
  SendVersionRequest PrepareRequest(std::string clientVersion) const;

 private:
  IFileSystem& files;
  std::filesystem::path folder;
};

}  // namespace Tavrin
