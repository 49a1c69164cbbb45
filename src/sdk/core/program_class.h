// A class of the program that is a kind of `T`, as a search for the implementations of a contract finds it: its name,
// and how to make one.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Ombrel {

template <typename T>
struct ProgramClass {
  std::string Name;
  std::function<std::shared_ptr<T>()> Create;
};

}  // namespace Ombrel
