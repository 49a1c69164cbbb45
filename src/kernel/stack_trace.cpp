#include "kernel/stack_trace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <link.h>

namespace Tavrin {
namespace {

std::string Demangle(const char* symbol) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                             &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(symbol);
}

// The functions that the program itself exports, sorted by address and read once from its loaded symbol table. The
// system's lookup searches that table from the start for every frame, which in a program of this size costs most of a
// millisecond a frame: a warning's trace took tens of milliseconds of the start-up.
class ProgramSymbols {
 public:
  static const ProgramSymbols& Get() {
    static const ProgramSymbols symbols;
    return symbols;
  }

  // The frame's text when the address lies in the program; none when it lies elsewhere, in a library.
  std::optional<std::string> Describe(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    if (at < low || at >= high) {
      return std::nullopt;
    }
    const auto after = std::ranges::upper_bound(functions, at, {}, &Function::Start);
    if (after != functions.begin()) {
      const Function& function = *std::prev(after);
      if (at < function.Start + function.Size || (function.Size == 0 && at == function.Start)) {
        return Demangle(function.Name);
      }
    }
    return fmt::format("{}+0x{:x}", name, at - base);
  }

 private:
  struct Function {
    std::uintptr_t Start = 0;
    std::uintptr_t Size = 0;
    const char* Name = nullptr;
  };

  ProgramSymbols() {
    // The first object the loader lists is the program.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
          auto& self = *static_cast<ProgramSymbols*>(data);
          self.base = info->dlpi_addr;
          const ElfW(Dyn)* dynamic = nullptr;
          for (ElfW(Half) index = 0; index < info->dlpi_phnum; ++index) {
            const ElfW(Phdr)& header = info->dlpi_phdr[index];
            if (header.p_type == PT_LOAD) {
              const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
              self.low = self.low == 0 ? start : std::min(self.low, start);
              self.high = std::max(self.high, static_cast<std::uintptr_t>(start + header.p_memsz));
            } else if (header.p_type == PT_DYNAMIC) {
              dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
            }
          }
          if (dynamic == nullptr || !self.ReadSymbols(dynamic)) {
            // Every frame is then told by the system's lookup.
            self.low = self.high = 0;
          }
          return 1;
        },
        this);
    std::error_code failed;
    name = std::filesystem::read_symlink("/proc/self/exe", failed).filename().string();
    std::ranges::sort(functions, {}, &Function::Start);
  }

  // An address of the dynamic section, which the loader may or may not have moved by the program's base.
  std::uintptr_t Loaded(std::uintptr_t address) const { return address < low ? base + address : address; }

  // The table's length is not written down: the GNU hash table ends with its last chain, which gives it.
  bool ReadSymbols(const ElfW(Dyn) * dynamic) {
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    std::size_t namesSize = 0;
    const std::uint32_t* hash = nullptr;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
      switch (entry->d_tag) {
        case DT_SYMTAB:
          symbols = reinterpret_cast<const ElfW(Sym)*>(Loaded(entry->d_un.d_ptr));
          break;
        case DT_STRTAB:
          names = reinterpret_cast<const char*>(Loaded(entry->d_un.d_ptr));
          break;
        case DT_STRSZ:
          namesSize = entry->d_un.d_val;
          break;
        case DT_GNU_HASH:
          hash = reinterpret_cast<const std::uint32_t*>(Loaded(entry->d_un.d_ptr));
          break;
        default:
          break;
      }
    }
    if (symbols == nullptr || names == nullptr || hash == nullptr) {
      return false;
    }
    const std::uint32_t bucketCount = hash[0];
    const std::uint32_t firstHashed = hash[1];
    const std::uint32_t bloomWords = hash[2];
    const auto* buckets =
        reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const ElfW(Addr)*>(hash + 4) + bloomWords);
    const std::uint32_t* chains = buckets + bucketCount;
    std::uint32_t last = 0;
    for (std::uint32_t bucket = 0; bucket < bucketCount; ++bucket) {
      last = std::max(last, buckets[bucket]);
    }
    std::size_t count = firstHashed;
    if (last >= firstHashed) {
      while ((chains[last - firstHashed] & 1U) == 0) {
        ++last;
      }
      count = last + 1;
    }
    for (std::size_t index = 0; index < count; ++index) {
      const ElfW(Sym)& symbol = symbols[index];
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_value != 0 && symbol.st_shndx != SHN_UNDEF &&
          symbol.st_name < namesSize) {
        functions.push_back({base + symbol.st_value, symbol.st_size, names + symbol.st_name});
      }
    }
    return true;
  }

  std::vector<Function> functions;
  std::uintptr_t base = 0;
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
  std::string name;
};

std::string DescribeFrame(void* address) {
  if (auto described = ProgramSymbols::Get().Describe(address)) {
    return std::move(*described);
  }
  Dl_info info{};
  if (dladdr(address, &info) == 0) {
    return fmt::format("{}", address);
  }
  if (info.dli_sname) {
    return Demangle(info.dli_sname);
  }
  const auto offset = static_cast<char*>(address) - static_cast<char*>(info.dli_fbase);
  std::string module = info.dli_fname ? info.dli_fname : "?";
  if (const auto slash = module.rfind('/'); slash != std::string::npos) {
    module.erase(0, slash + 1);
  }
  return fmt::format("{}+0x{:x}", module, offset);
}

}  // namespace

StackTrace StackTrace::Capture(std::size_t skipFrames) {
  // One frame more for this function itself.
  const auto skipped = skipFrames + 1;
  std::array<void*, MaximumFrames + 8> caught{};
  const auto depth = static_cast<std::size_t>(backtrace(caught.data(), static_cast<int>(caught.size())));

  StackTrace trace;
  for (auto index = skipped; index < depth && trace.count < MaximumFrames; ++index) {
    trace.frames[trace.count++] = caught[index];
  }
  return trace;
}

std::string StackTrace::ToString() const {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) {
    text += "  at ";
    text += DescribeFrame(frames[index]);
    text += '\n';
  }
  return text;
}

}  // namespace Tavrin
