// Where a program finds the files that ship with it: beside the bin/ folder it runs from.
#pragma once

#include <filesystem>

namespace Tavrin {

// The folder that holds bin/.
std::filesystem::path InstallFolder();

// The authored files of content/.
std::filesystem::path ContentFolder();

// What the build makes of them, such as the asset catalog and the assembled texts.
std::filesystem::path GeneratedFolder();

}  // namespace Tavrin
