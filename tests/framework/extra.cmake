# Each <name>_fuzzer.cpp here becomes the program <name>_fuzzer. Under the fuzz preset it is a libFuzzer target; in
# every other build it replays its small corpus in corpus/<name>/ as a test.
file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_fuzzer.cpp)
set(replayMain ${LUMEX_GENERATED_DIR}/fuzz_replay_main.cpp)
file(WRITE ${replayMain} [=[
// Feeds each file named on the command line, or found in a folder named there, to the fuzz target once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file) {
  std::ifstream input(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int count, char** arguments) {
  int replayed = 0;
  for (int index = 1; index < count; ++index) {
    const std::filesystem::path path = arguments[index];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        Replay(entry.path());
        ++replayed;
      }
    } else {
      Replay(path);
      ++replayed;
    }
  }
  std::printf("Replayed %d inputs\n", replayed);
  return replayed > 0 ? 0 : 1;
}
]=])

foreach(fuzzer IN LISTS fuzzers)
  get_filename_component(name ${fuzzer} NAME_WE)
  string(REGEX REPLACE "_fuzzer$" "" corpus ${name})
  if(LUMEX_SANITIZERS MATCHES "fuzzer")
    add_executable(${name} ${fuzzer})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${fuzzer} ${replayMain})
    add_test(NAME ${name}.ReplaysItsCorpus COMMAND ${name} ${CMAKE_CURRENT_LIST_DIR}/corpus/${corpus})
    set_tests_properties(${name}.ReplaysItsCorpus PROPERTIES LABELS framework)
  endif()
  target_link_libraries(${name} PRIVATE lumex_framework)
endforeach()

# The remote transport is tested against a peer of its own on the loopback interface.
target_link_libraries(framework_tests PRIVATE Qt6::Network Qt6::WebSockets)
