/*
 * Draws builders from the registry's pool, edits their text and gives them back, with a plain heap
 * builder serving while the registry is not ready.
 */
#include "kernel/text/text_builder.h"

#include "base/strings.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin {

std::shared_ptr<TextBuilder> TextBuilder::Take() {
  if (InstanceProvider::IsReady()) {
    if (auto pooled = InstanceProvider::TryGet<TextBuilder>()) {
      return pooled;
    }
  }
  return std::make_shared<TextBuilder>();
}

TextBuilder& TextBuilder::Append(std::string_view value, std::size_t startIndex, std::ptrdiff_t count) {
  // A startIndex equal to the size appends nothing; one past it makes substr throw
  // std::out_of_range.
  const auto part = value.substr(startIndex, count < 0 ? std::string_view::npos : static_cast<std::size_t>(count));
  text += part;
  return *this;
}

TextBuilder& TextBuilder::Replace(std::string_view from, std::string_view to) {
  if (!from.empty()) {
    text = ReplaceAll(text, from, to);
  }
  return *this;
}

void TextBuilder::Dispose() {
  if (!InstanceProvider::IsReady() || Mode() == PoolableMode::None) {
    Free();
    return;
  }
  // Needs a shared_ptr owner, as Take provides; this reference keeps the builder alive until the
  // call returns.
  const auto self = shared_from_this();
  if (text.size() > MaxReusableCapacity) {
    InstanceProvider::Remove(self);
    return;
  }
  InstanceProvider::Release(self);
}

}  // namespace Tavrin
