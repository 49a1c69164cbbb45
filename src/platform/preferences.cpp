/*
 * Holds the preferences as one JSON object that is read from the file at construction and written
 * back whole by Save. The setters go through Store, which raises `changed` only for a real
 * difference; Save lowers it again. `mutex` guards the values and both flags, while `saving` keeps
 * writers of the file apart. Where both are held, `saving` is taken first.
 */
#include "platform/preferences.h"

#include <charconv>
#include <limits>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/json/json.h"
#include "base/report.h"

namespace Tavrin {
namespace {

// A float is kept as the double with the same shortest text, so that the file reads 0.1 and not 0.10000000149.
double WidenForText(float value) {
  // The shortest text of 0.1f is "0.1", which read as a double gives 0.1; a plain cast would give
  // 0.10000000149.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
  double widened = 0;
  std::from_chars(text, end, widened);
  return widened;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, IFileSystem& files) : file(std::move(file)), files(&files) {
  Load();
}

Preferences::~Preferences() {
  // The check gives up `mutex` before Save takes it, as the mutex is not recursive.
  if (HasUnsavedChanges()) {
    Save();
  }
}

bool Preferences::HasUnsavedChanges() const {
  const std::scoped_lock lock(mutex);
  return changed;
}

void Preferences::Load() {
  std::optional<std::string> text;
  try {
    text = files->Read(file);
  } catch (const FileError& error) {
    ReportError(fmt::format("The preferences cannot be read, so they start empty: {}", error.what()));
    return;
  }
  if (!text) {
    // With no file, `fileHolds` stays false, so an explicit Save writes one even when nothing was
    // set.
    return;
  }

  try {
    const JsonValue parsed = ParseJson(*text);
    if (!parsed.is_object()) {
      // Caught just below, so valid JSON of another shape, such as [1], is treated like broken
      // text.
      throw JsonError("the file does not hold an object");
    }
    values = parsed.get_object();
    fileHolds = true;
  } catch (const JsonError& error) {
    auto damaged = file;
    damaged += ".damaged";
    ReportError(fmt::format("The preferences in {} are damaged ({}); they start empty and the file is kept as {}",
                            file.string(), error.what(), damaged.string()));
    try {
      files->Rename(file, damaged);
    } catch (const FileError& renameError) {
      ReportError(renameError.what());
    }
  }
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const std::scoped_lock lock(mutex);
  const auto* value = values.if_contains(key);
  // The text is copied while the lock is held, so no caller keeps a view into `values`.
  return value && value->is_string() ? std::string(value->get_string()) : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  const std::scoped_lock lock(mutex);
  const auto* value = values.if_contains(key);
  if (!value || !value->is_int64()) {
    return fallback;
  }
  const std::int64_t number = value->get_int64();
  // 3000000000 stored by SetLong gives the fallback here rather than a cut-off number.
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    return fallback;
  }
  return static_cast<int>(number);
}

std::int64_t Preferences::GetLong(std::string_view key, std::int64_t fallback) const {
  const std::scoped_lock lock(mutex);
  const auto* value = values.if_contains(key);
  return value && value->is_int64() ? value->get_int64() : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  const std::scoped_lock lock(mutex);
  const auto* value = values.if_contains(key);
  return value && value->is_double() ? static_cast<float>(value->get_double()) : fallback;
}

void Preferences::Store(std::string_view key, boost::json::value value) {
  const std::scoped_lock lock(mutex);
  // Setting an equal value leaves `changed` alone, which lets the next Save skip the disk.
  if (const auto* held = values.if_contains(key); held != nullptr && *held == value) {
    return;
  }
  values[key] = std::move(value);
  changed = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store(key, boost::json::string(value));
}

void Preferences::SetInt(std::string_view key, int value) {
  Store(key, static_cast<std::int64_t>(value));
}

void Preferences::SetLong(std::string_view key, std::int64_t value) {
  Store(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
  Store(key, WidenForText(value));
}

bool Preferences::HasKey(std::string_view key) const {
  const std::scoped_lock lock(mutex);
  return values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  const std::scoped_lock lock(mutex);
  // A key that is not there changes nothing to write.
  if (values.erase(key) > 0) {
    changed = true;
  }
}

void Preferences::DeleteAll() {
  const std::scoped_lock lock(mutex);
  values.clear();
  changed = true;
}

bool Preferences::Save() {
  if (!files) {
    const std::scoped_lock lock(mutex);
    // In memory only, there is nothing to write, so a save just counts the changes as kept.
    changed = false;
    return true;
  }
  const std::scoped_lock saveLock(saving);
  std::string text;
  {
    const std::scoped_lock lock(mutex);
    // The start sets many values to what they already were and saves after each: the file is replaced, and the disk
    // waited for, only when it would hold something new.
    if (!changed && fileHolds) {
      return true;
    }
    text = boost::json::serialize(values);
    // Lowered together with taking the text and before the write, which runs without `mutex`. A
    // value set during the write raises it again and is left for the next Save; lowering it
    // afterwards would lose that change.
    changed = false;
  }
  try {
    files->ReplaceAtomically(file, text);
    const std::scoped_lock lock(mutex);
    fileHolds = true;
    return true;
  } catch (const FileError& error) {
    ReportError(fmt::format("The preferences were not saved: {}", error.what()));
    const std::scoped_lock lock(mutex);
    // The text never reached the file, so its changes count as unsaved again.
    changed = true;
    return false;
  }
}

}  // namespace Tavrin
