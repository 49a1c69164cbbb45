#include "kernel/log/exception_text.h"

#include <algorithm>
#include <regex>
#include <typeinfo>

#include "base/strings.h"
#include "base/types/type_table.h"
#include "kernel/collections/aho_corasick_searcher.h"
#include "kernel/collections/text_memo.h"
#include "kernel/log/stack_trace.h"
#include "kernel/registry/type_names.h"

namespace Tavrin {
namespace {

const std::vector<std::string>& DefaultFrames() {
  static const std::vector<std::string> frames = {
      "Tavrin::Detail::",
      "Tavrin::StackTrace::",
      "Tavrin::Log::",
      "Tavrin::CurrentStackTrace",
      "Tavrin::IncludeTrace",
      "std::coroutine_handle",
      "std::_Function_handler",
      "std::__invoke",
      "std::function<",
      "std::thread::_State",
      "std::__future_base",
      "std::execute_native_thread_routine",
      "libc.so",
      "start_thread",
      "__libc_start",
      "at _start",
  };
  return frames;
}

const std::vector<std::string>& DefaultSections() {
  static const std::vector<std::string> sections = {" [clone .cold]", "[abi:cxx11]"};
  return sections;
}

// Fragments marking frames to drop, or pieces to cut, all found in one pass over a line. Filled once, before the first
// search; any number of threads may search at once after that.
using FragmentSearcher = AhoCorasickSearcher<char, Void>;

void AddFragments(FragmentSearcher& searcher, const std::vector<std::string>& fragments) {
  for (const auto& fragment : fragments) {
    // An empty fragment would be found nowhere.
    if (fragment.empty()) {
      continue;
    }
    try {
      searcher.Add(fragment, Void());
    } catch (const std::logic_error&) {
      // A repeated fragment is there already.
    }
  }
}

// Made once for the run, and never freed: threads may still search while the program ends.
const FragmentSearcher* SearcherOf(const std::vector<std::string>& fragments) {
  auto* searcher = new FragmentSearcher;
  AddFragments(*searcher, fragments);
  return searcher;
}

const FragmentSearcher& ExcludedFrames() {
  static const FragmentSearcher* excludedFrames = SearcherOf(DefaultFrames());
  return *excludedFrames;
}

const FragmentSearcher& ExcludedSections() {
  static const FragmentSearcher* excludedSections = SearcherOf(DefaultSections());
  return *excludedSections;
}

struct Described {
  std::string Message;
  std::string KindName;
  std::string Trace;
  const ApplicationError* Error = nullptr;
};

// What a failure tells of itself, whatever its kind.
template <typename Visit>
void Inspect(const std::exception_ptr& failure, Visit visit) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApplicationError& error) {
    visit(error.what(), std::string(error.KindName()), &error);
  } catch (const std::exception& error) {
    visit(error.what(), ShortTypeName(typeid(error)), nullptr);
  } catch (...) {
    visit("Unknown exception", std::string("UnknownException"), nullptr);
  }
}

std::vector<std::exception_ptr> ChainOf(std::exception_ptr failure) {
  std::vector<std::exception_ptr> chain;
  // A chain that loops would not end; no real one is this long.
  while (failure && chain.size() < 64) {
    chain.push_back(failure);
    failure = InnerException(failure);
  }
  return chain;
}

std::string JoinItems(const std::vector<std::string>& items, bool html) {
  std::string text;
  const auto count = items.size();
  for (std::size_t rank = 1; rank <= count; ++rank) {
    if (rank > 1) {
      text += '\n';
    }
    if (count > 1) {
      text += "#" + std::to_string(rank) + " ";
    }
    text += items[count - rank];
  }
  return html ? ReplaceAll(text, "\n", "<br/>") : text;
}

const std::string* FindIgnoringCase(const OrderedMap<std::string, std::string>& data, std::string_view key,
                                    bool exact) {
  for (const auto& [name, value] : data) {
    if (exact ? name == key : EqualsIgnoringCase(name, key)) {
      return &value;
    }
  }
  return nullptr;
}

}  // namespace

std::exception_ptr InnerException(const std::exception_ptr& failure) {
  if (!failure) {
    return nullptr;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const ApplicationError& error) {
    return error.Inner();
  } catch (const std::nested_exception& nested) {
    return nested.nested_ptr();
  } catch (...) {
    return nullptr;
  }
}

std::string ExceptionHeader(const std::exception_ptr& failure) {
  if (!failure) {
    return {};
  }
  std::string header;
  Inspect(failure, [&](const std::string&, const std::string& kind, const ApplicationError* error) {
    const std::string_view function = error ? error->Where().function_name() : "";
    if (function.empty()) {
      header = "?.? [" + kind + "]";
      return;
    }
    const auto [method, owner] = ParseFunctionName(function);
    header = (owner.empty() ? std::string("Unknown") : owner) + "." + method + " [" + kind + "]";
  });
  return header;
}

std::string ExceptionMessage(const std::exception_ptr& failure, bool html) {
  if (!failure) {
    return {};
  }
  std::vector<std::string> items;
  for (const auto& link : ChainOf(failure)) {
    Inspect(link, [&](const std::string& message, const std::string&, const ApplicationError* error) {
      std::string item = message;
      if (error) {
        for (const auto& [name, value] : error->Data()) {
          if (!EqualsIgnoringCase(name, "TRACE")) {
            item += "\n" + name + ": " + value;
          }
        }
      }
      items.push_back(std::move(item));
    });
  }
  return JoinItems(items, html);
}

namespace {

// A failure's stack begins in the constructors of its kind and of the kinds that kind derives from, however deep the
// kind is; they say nothing of where it was raised, and short copies of a trace would hold nothing else.
std::string WithoutOwnConstruction(const std::string& trace) {
  static const std::regex constructor(R"(^  at (?:\w+::)*(\w+)::\1\()");
  std::size_t start = 0;
  while (start < trace.size()) {
    const std::size_t end = std::min(trace.find('\n', start), trace.size());
    if (!std::regex_search(trace.begin() + static_cast<std::ptrdiff_t>(start),
                           trace.begin() + static_cast<std::ptrdiff_t>(end), constructor)) {
      break;
    }
    start = end + 1;
  }
  return start >= trace.size() ? std::string() : trace.substr(start);
}

}  // namespace

std::string ExceptionTrace(const std::exception_ptr& failure, bool html) {
  if (!failure) {
    return {};
  }
  std::vector<std::string> items;
  for (const auto& link : ChainOf(failure)) {
    Inspect(link, [&](const std::string&, const std::string& kind, const ApplicationError* error) {
      std::string trace;
      if (error) {
        const auto* given = FindIgnoringCase(error->Data(), "trace", true);
        given = given ? given : FindIgnoringCase(error->Data(), "TRACE", true);
        trace = given ? *given : WithoutOwnConstruction(error->Stack().ToString());
      }
      items.push_back(FilterStackTrace(kind + "\n" + trace + "\n"));
    });
  }
  return JoinItems(items, html);
}

std::string FilterStackTrace(std::string_view trace, const std::vector<std::string>* skipFrames,
                             const std::vector<std::string>* skipSections) {
  if (trace.empty()) {
    return std::string(trace);
  }
  FragmentSearcher givenFrames;
  FragmentSearcher givenSections;
  if (skipFrames) {
    AddFragments(givenFrames, *skipFrames);
  }
  if (skipSections) {
    AddFragments(givenSections, *skipSections);
  }
  const auto& frames = skipFrames ? givenFrames : ExcludedFrames();
  const auto& sections = skipSections ? givenSections : ExcludedSections();

  std::string filtered;
  for (const auto& line : Split(trace, '\n')) {
    if (line.empty() || frames.FindFirst(line).IsValid()) {
      continue;
    }

    // The cuts in the order they stand; one that starts at or before the copy position is left in place.
    std::vector<std::pair<std::size_t, std::size_t>> hits;
    for (const auto& match : sections.Find(line)) {
      hits.emplace_back(static_cast<std::size_t>(match.Index), static_cast<std::size_t>(match.WordLength));
    }
    std::sort(hits.begin(), hits.end());
    std::size_t copied = 0;
    for (const auto& [at, length] : hits) {
      if (at > copied) {
        filtered.append(line, copied, at - copied);
        copied = at + length;
      }
    }
    filtered.append(line, copied);
    filtered += '\n';
  }
  return filtered;
}

// Logs that carry the caller's stack write the same few from the same places again and again, a warning for each
// event of a batch: the filtered text of a stack is made once.
std::string CurrentStackTrace(std::size_t skipFrames) {
  static TextMemo<std::string> told(256);
  return told.Get(StackTrace::Capture(skipFrames + 1).ToString(),
                  [](const std::string& stack) { return FilterStackTrace(stack); });
}

ApplicationError& IncludeTrace(ApplicationError& failure) {
  if (!failure.Data().contains("TRACE") && !failure.Stack().IsEmpty()) {
    failure.Data()["TRACE"] =
        FilterStackTrace(WithoutOwnConstruction(failure.Stack().ToString()) + "\n" + StackTrace::Capture(1).ToString());
  }
  return failure;
}

ApplicationError& Include(ApplicationError& failure, std::span<const Item> items) {
  for (const auto& item : items) {
    if (item.Name && item.Value) {
      failure.Data()[*item.Name] = *item.Value;
    }
  }
  return failure;
}

}  // namespace Tavrin
