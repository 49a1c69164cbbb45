// Preloaded into a program, this tells on the program's standard error of each write to its environment, with the
// number of threads that the program ran at that moment, so that a test can hold the program to writing its
// environment only while no other thread can read it. The writes themselves go on to the C library unchanged.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <dlfcn.h>

namespace {

int Threads() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) {
    return -1;
  }
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    count += entry->d_name[0] != '.' ? 1 : 0;
  }
  closedir(tasks);
  return count;
}

void Tell(const char* call, const char* name, std::size_t length) {
  std::fprintf(stderr, "The environment's %.*s is written by %s while %d threads run\n", static_cast<int>(length), name,
               call, Threads());
}

// The C library's own function of that name.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int setenv(const char* name, const char* value, int replace) noexcept {
  Tell("setenv", name, std::strlen(name));
  static const auto next = Next<decltype(&setenv)>("setenv");
  return next(name, value, replace);
}

int unsetenv(const char* name) noexcept {
  Tell("unsetenv", name, std::strlen(name));
  static const auto next = Next<decltype(&unsetenv)>("unsetenv");
  return next(name);
}

int putenv(char* text) noexcept {
  Tell("putenv", text, std::strcspn(text, "="));
  static const auto next = Next<decltype(&putenv)>("putenv");
  return next(text);
}

int clearenv() noexcept {
  Tell("clearenv", "whole", 5);
  static const auto next = Next<decltype(&clearenv)>("clearenv");
  return next();
}

}  // extern "C"
