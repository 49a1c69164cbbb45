#include "kernel/log/stack_trace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <link.h>

#include "kernel/registry/demangle.h"

namespace Tavrin {
namespace {

// The reading of a name that the system's demangler gives up on: newer compilers write constraints and
// requires-clauses into names that it does not know. The scopes and names are read, and the arguments of templates
// and functions are shown as "..."; none when even that fails.
class NameReader {
 public:
  explicit NameReader(std::string_view mangled) : text(mangled) {}

  std::optional<std::string> Read() {
    if (!text.starts_with("_Z")) {
      return std::nullopt;
    }
    at = 2;
    std::string name;
    if (!Name(name)) {
      return std::nullopt;
    }
    return name;
  }

 private:
  bool More() const { return at < text.size(); }
  char Peek(std::size_t ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

  // A length and the identifier of that length.
  bool SourceName(std::string& out) {
    std::size_t length = 0;
    while (IsDigit(Peek())) {
      length = length * 10 + static_cast<std::size_t>(Peek() - '0');
      ++at;
    }
    if (length == 0 || at + length > text.size()) {
      return false;
    }
    out.append(text.substr(at, length));
    at += length;
    return true;
  }

  // Past a construct up to the "E" that closes what is open where it starts, counting what opens on the way. Stops
  // before that "E".
  bool SkipToClose() {
    int depth = 0;
    while (More()) {
      const char c = Peek();
      if (IsDigit(c)) {
        std::string ignored;
        if (!SourceName(ignored)) {
          return false;
        }
        continue;
      }
      if (c == 'E') {
        if (depth == 0) {
          return true;
        }
        --depth;
        ++at;
        continue;
      }
      if (c == 'S' || c == 'T') {
        // A substitution or a template parameter, up to its "_", or a letter of the standard's: St, Sa, Tk ...
        ++at;
        if (Peek() == '_' || IsDigit(Peek()) || (Peek() >= 'A' && Peek() <= 'Z' && Peek() != 'E') || Peek() == 'L') {
          while (More() && Peek() != '_') {
            ++at;
          }
          ++at;
        } else if (More()) {
          ++at;
        }
        continue;
      }
      if (c == 'L') {
        // A literal: a builtin type and its value up to an "E", or a name that the expression takes the address of.
        ++at;
        if (Peek() == '_' && Peek(1) == 'Z') {
          at += 2;
          ++depth;
        } else if (Peek() == 'Z') {
          ++at;
          ++depth;
        } else if (IsLower(Peek())) {
          while (More() && Peek() != 'E') {
            ++at;
          }
          ++at;
        } else {
          ++depth;
        }
        continue;
      }
      if (c == 'A' || (c == 'D' && Peek(1) == 'v')) {
        // An array or a vector, with its length up to a "_".
        at += c == 'A' ? 1 : 2;
        while (IsDigit(Peek())) {
          ++at;
        }
        if (Peek() == '_') {
          ++at;
        }
        continue;
      }
      if (c == 's' && Peek(1) == 'r' && IsDigit(Peek(2))) {
        // A scope named in an expression, closed by an "E".
        ++depth;
        at += 2;
        continue;
      }
      if (c == 'I' || c == 'N' || c == 'Z' || c == 'F' || c == 'J' || c == 'X') {
        ++depth;
        ++at;
        continue;
      }
      if (c == 'U' && Peek(1) == 'l') {
        ++depth;
        at += 2;
        continue;
      }
      if (c == 'D' && (Peek(1) == 'T' || Peek(1) == 't' || Peek(1) == 'C')) {
        ++depth;
        at += 2;
        continue;
      }
      ++at;
    }
    return false;
  }

  // A template's arguments, shown as one mark.
  bool TemplateArgs(std::string& out) {
    ++at;
    if (!SkipToClose()) {
      return false;
    }
    ++at;
    out += "<...>";
    return true;
  }

  // One part of a nested or unscoped name; `last` is the name before it, which a constructor repeats.
  bool Component(std::string& out, const std::string& last) {
    const char c = Peek();
    if (IsDigit(c)) {
      return SourceName(out);
    }
    if (c == 'C' && IsDigit(Peek(1))) {
      at += 2;
      out += last;
      return true;
    }
    if (c == 'D' && IsDigit(Peek(1))) {
      at += 2;
      out += "~" + last;
      return true;
    }
    if (c == 'U' && Peek(1) == 'l') {
      at += 2;
      if (!SkipToClose()) {
        return false;
      }
      ++at;
      while (More() && Peek() != '_') {
        ++at;
      }
      ++at;
      out += "'lambda'";
      return true;
    }
    if (c == 'U' && Peek(1) == 't') {
      at += 2;
      while (More() && Peek() != '_') {
        ++at;
      }
      ++at;
      out += "'unnamed'";
      return true;
    }
    if (c == 'S') {
      ++at;
      if (Peek() == 't') {
        ++at;
        out += "std";
        return true;
      }
      while (More() && Peek() != '_' && !(IsLower(Peek()) && Peek() != 't')) {
        ++at;
      }
      if (Peek() == '_') {
        ++at;
      } else if (More()) {
        ++at;
      }
      out += "...";
      return true;
    }
    if (c == 'T') {
      ++at;
      while (More() && Peek() != '_') {
        ++at;
      }
      ++at;
      out += "...";
      return true;
    }
    if (c == 'L') {
      // An internal name.
      ++at;
      return Component(out, last);
    }
    if (IsLower(c) && IsLower(Peek(1))) {
      const std::string_view code = text.substr(at, 2);
      at += 2;
      if (code == "cv") {
        // A conversion, whose type follows.
        out += "operator ...";
        return true;
      }
      out += code == "cl" ? "operator()" : code == "ix" ? "operator[]" : fmt::format("operator {}", code);
      return true;
    }
    return false;
  }

  bool Name(std::string& out) {
    const char c = Peek();
    if (c == 'N') {
      ++at;
      while (Peek() == 'K' || Peek() == 'V' || Peek() == 'r' || Peek() == 'R' || Peek() == 'O') {
        ++at;
      }
      std::string last;
      bool first = true;
      while (More() && Peek() != 'E') {
        if (Peek() == 'B') {
          // An ABI tag, which says nothing to a reader.
          ++at;
          std::string ignored;
          if (!SourceName(ignored)) {
            return false;
          }
          continue;
        }
        if (Peek() == 'M') {
          ++at;
          continue;
        }
        if (Peek() == 'I') {
          if (!TemplateArgs(out)) {
            return false;
          }
          continue;
        }
        if (!first) {
          out += "::";
        }
        const std::size_t start = out.size();
        if (!Component(out, last)) {
          return false;
        }
        last = out.substr(start);
        first = false;
      }
      ++at;
      return true;
    }
    if (c == 'Z') {
      // A name local to a function: the function, then the name within it.
      ++at;
      if (!Name(out) || !SkipToClose()) {
        return false;
      }
      ++at;
      out += "::";
      if (Peek() == 's') {
        ++at;
        out += "'string'";
      } else if (!Name(out)) {
        return false;
      }
      // A discriminator tells apart names of one function that are alike.
      if (Peek() == '_') {
        ++at;
        if (Peek() == '_') {
          while (More() && Peek() != '_') {
            ++at;
          }
          ++at;
        } else {
          while (IsDigit(Peek())) {
            ++at;
          }
        }
      }
      return true;
    }
    if (c == 'S' && Peek(1) == 't') {
      at += 2;
      out += "std::";
    }
    std::string last;
    if (!Component(out, last)) {
      return false;
    }
    if (Peek() == 'I') {
      return TemplateArgs(out);
    }
    return true;
  }

  std::string_view text;
  std::size_t at = 0;
};

}  // namespace

std::string Demangle(const char* symbol) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                             &std::free);
  if (status == 0 && readable) {
    return readable.get();
  }
  if (auto read = NameReader(symbol).Read()) {
    return std::move(*read);
  }
  return symbol;
}

namespace {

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

std::string LookUpFrame(void* address) {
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

// The frames of the warnings' traces come back again and again, the event loop's and the start-up's under each, and the
// system's lookup walks a library's every symbol for each: each address is told once. The game unloads no library
// while it runs, so what an address names stays.
std::string DescribeFrame(void* address) {
  constexpr std::size_t Kept = 4096;
  static std::mutex mutex;
  static std::unordered_map<void*, std::string> told;
  {
    const std::scoped_lock lock(mutex);
    if (const auto found = told.find(address); found != told.end()) {
      return found->second;
    }
  }
  std::string text = LookUpFrame(address);
  const std::scoped_lock lock(mutex);
  if (told.size() >= Kept) {
    told.clear();
  }
  told.emplace(address, text);
  return text;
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
