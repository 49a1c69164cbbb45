#include "kernel/log/stack_trace.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/collections/text_memo.h"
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

// The program's own functions, sorted by address and read from the symbol table of its file. The program keeps no
// dynamic symbol table of its functions, which would stay loaded all the while it runs for the sake of the few traces
// that are told: the file's table is read when a frame of the program is told, and a name is read from the file when
// a frame needs it. A program whose table was stripped tells its frames by module and offset.
class ProgramSymbols {
 public:
  ProgramSymbols(const ProgramSymbols&) = delete;
  ProgramSymbols& operator=(const ProgramSymbols&) = delete;
  ~ProgramSymbols() {
    if (program >= 0) {
      ::close(program);
    }
  }

  // The table, read at the first frame told since it was let go; under the lock, for traces are told on any thread.
  template <typename Use>
  static auto With(Use use) {
    const std::scoped_lock lock(Mutex());
    std::unique_ptr<ProgramSymbols>& read = Read();
    if (!read) {
      read.reset(new ProgramSymbols);
    }
    LastUse() = std::chrono::steady_clock::now();
    return use(*read);
  }

  static void Release(std::chrono::milliseconds unlessUsedWithin) {
    const std::scoped_lock lock(Mutex());
    if (std::chrono::steady_clock::now() - LastUse() >= unlessUsedWithin) {
      Read().reset();
    }
  }

  // The frame's text when the address lies in the program; none when it lies elsewhere, in a library.
  std::optional<std::string> Describe(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    if (at < low || at >= high) {
      return std::nullopt;
    }
    const std::uintptr_t offset = at - base;
    const auto after = std::ranges::upper_bound(functions, offset, {}, &Function::Start);
    if (after != functions.begin()) {
      const Function& function = *std::prev(after);
      if (offset < std::uintptr_t{function.Start} + function.Size || (function.Size == 0 && offset == function.Start)) {
        return Demangle(NameAt(function.Name).c_str());
      }
    }
    return fmt::format("{}+0x{:x}", name, at - base);
  }

 private:
  using FileHeader = ElfW(Ehdr);
  using Section = ElfW(Shdr);
  using Symbol = ElfW(Sym);
  static constexpr unsigned char NativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

  // Some tens of thousands of them stay loaded once a trace is told: each is kept in 12 bytes, which a program and
  // its file of less than 4 GB allow.
  struct Function {
    // From the program's base.
    std::uint32_t Start = 0;
    std::uint32_t Size = 0;
    // Where its name starts in the file; it ends with a zero.
    std::uint32_t Name = 0;
  };

  ProgramSymbols() {
    // The first object the loader lists is the program.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
          auto& self = *static_cast<ProgramSymbols*>(data);
          self.base = info->dlpi_addr;
          for (ElfW(Half) index = 0; index < info->dlpi_phnum; ++index) {
            const ElfW(Phdr)& header = info->dlpi_phdr[index];
            if (header.p_type == PT_LOAD) {
              const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
              self.low = self.low == 0 ? start : std::min(self.low, start);
              self.high = std::max(self.high, static_cast<std::uintptr_t>(start + header.p_memsz));
            }
          }
          return 1;
        },
        this);
    std::error_code failed;
    name = std::filesystem::read_symlink("/proc/self/exe", failed).filename().string();
    if (!ReadSymbols()) {
      // Every frame is then told by the system's lookup.
      low = high = 0;
    }
    std::ranges::sort(functions, {}, &Function::Start);
  }

  // Every function of the file's symbol table, those local to a source file as well: the linker lists as local all
  // that the program does not export.
  bool ReadSymbols() {
    const int descriptor = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      return false;
    }
    struct stat status{};
    const bool sized = ::fstat(descriptor, &status) == 0 && status.st_size > 0;
    const auto length = sized ? static_cast<std::size_t>(status.st_size) : 0;
    void* mapped = sized ? ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
    if (mapped == MAP_FAILED) {
      ::close(descriptor);
      return false;
    }
    const bool read = ReadSymbols(std::span(static_cast<const std::byte*>(mapped), length));
    ::munmap(mapped, length);
    if (read) {
      // Kept open for the names, which are read as frames are told.
      program = descriptor;
    } else {
      ::close(descriptor);
    }
    return read;
  }

  // The zero-ended name at that offset of the file.
  std::string NameAt(std::size_t offset) const {
    std::string name;
    std::array<char, 256> block{};
    while (true) {
      const auto count = ::pread(program, block.data(), block.size(), static_cast<off_t>(offset + name.size()));
      if (count < 0 && errno == EINTR) {
        continue;
      }
      if (count <= 0) {
        return name;
      }
      const std::string_view part(block.data(), static_cast<std::size_t>(count));
      const auto end = part.find('\0');
      name.append(part.substr(0, end));
      if (end != std::string_view::npos) {
        return name;
      }
    }
  }

  // Every offset is checked against the file's length, so that a damaged file names nothing rather than crashing.
  bool ReadSymbols(std::span<const std::byte> file) {
    const auto* header = At<FileHeader>(file, 0);
    if (header == nullptr || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != NativeClass || header->e_shentsize != sizeof(Section)) {
      return false;
    }
    const auto sections = Array<Section>(file, header->e_shoff, header->e_shnum);
    for (const Section& section : sections) {
      if (section.sh_type != SHT_SYMTAB || section.sh_link >= sections.size() || section.sh_entsize != sizeof(Symbol)) {
        continue;
      }
      const Section& strings = sections[section.sh_link];
      if (strings.sh_offset > file.size() || strings.sh_size > file.size() - strings.sh_offset) {
        return false;
      }
      const std::string_view table(reinterpret_cast<const char*>(file.data() + strings.sh_offset), strings.sh_size);
      // A name runs to its zero, which the table's last byte must be.
      if (table.empty() || table.back() != '\0') {
        return false;
      }
      for (const Symbol& symbol : Array<Symbol>(file, section.sh_offset, section.sh_size / sizeof(Symbol))) {
        constexpr std::uint64_t Most = UINT32_MAX;
        const std::uint64_t nameAt = strings.sh_offset + symbol.st_name;
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 || symbol.st_shndx == SHN_UNDEF ||
            symbol.st_name >= table.size() || symbol.st_value > Most || symbol.st_size > Most || nameAt > Most) {
          continue;
        }
        functions.push_back({static_cast<std::uint32_t>(symbol.st_value), static_cast<std::uint32_t>(symbol.st_size),
                             static_cast<std::uint32_t>(nameAt)});
      }
      functions.shrink_to_fit();
      return true;
    }
    return false;
  }

  template <typename T>
  static const T* At(std::span<const std::byte> file, std::size_t offset) {
    return offset <= file.size() && sizeof(T) <= file.size() - offset ? reinterpret_cast<const T*>(file.data() + offset)
                                                                      : nullptr;
  }

  template <typename T>
  static std::span<const T> Array(std::span<const std::byte> file, std::size_t offset, std::size_t count) {
    if (offset > file.size() || count > (file.size() - offset) / sizeof(T)) {
      return {};
    }
    return {reinterpret_cast<const T*>(file.data() + offset), count};
  }

  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }

  static std::chrono::steady_clock::time_point& LastUse() {
    static std::chrono::steady_clock::time_point last;
    return last;
  }

  static std::unique_ptr<ProgramSymbols>& Read() {
    static std::unique_ptr<ProgramSymbols> read;
    return read;
  }

  std::vector<Function> functions;
  // The program's file, open for the names of its functions.
  int program = -1;
  std::uintptr_t base = 0;
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
  std::string name;
};

std::string LookUpFrame(void* address) {
  if (auto described =
          ProgramSymbols::With([address](const ProgramSymbols& symbols) { return symbols.Describe(address); })) {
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
  static TextMemo<void*> told(4096);
  return told.Get(address, [](void* frame) { return LookUpFrame(frame); });
}

}  // namespace

StackTrace StackTrace::Capture(std::size_t skipFrames) {
  std::array<void*, MaximumFrames + 8> caught{};
  const auto depth = static_cast<std::size_t>(backtrace(caught.data(), static_cast<int>(caught.size())));
  // The caller's frame is the one that returns where this function was called from; above it lie this function and
  // whatever stands between it and the system's walk (a sanitizer's wrapper of it, for one). One frame for this
  // function alone where the caller's cannot be found.
  std::size_t caller = 1;
  for (std::size_t index = 0; index < depth; ++index) {
    if (caught[index] == __builtin_return_address(0)) {
      caller = index;
      break;
    }
  }
  const auto skipped = caller + skipFrames;

  StackTrace trace;
  for (auto index = skipped; index < depth && trace.count < MaximumFrames; ++index) {
    trace.frames[trace.count++] = caught[index];
  }
  return trace;
}

void StackTrace::ReadProgramNames() {
  ProgramSymbols::With([](const ProgramSymbols& /*symbols*/) { return 0; });
}

void StackTrace::ReleaseSymbols(std::chrono::milliseconds unlessUsedWithin) {
  ProgramSymbols::Release(unlessUsedWithin);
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
