/*
 * Registers value types under their stored names, creates values from those names, and passes on
 * each value's changes as an event of its entry.
 */
#include "sdk/data/data_property.h"

#include "sdk/core/reflection.h"

namespace Ombrel {

void RegisterDataValueTypes() {
  RegisterDataValueType<bool>();
  RegisterDataValueType<std::int32_t>();
  RegisterDataValueType<std::int64_t>();
  RegisterDataValueType<std::uint32_t>();
  RegisterDataValueType<float>();
  RegisterDataValueType<double>();
  RegisterDataValueType<std::string>();
}

std::shared_ptr<ISmartProperty> CreateSmartProperty(std::string_view typeName) {
  const Tavrin::RegisteredType* type = Tavrin::TypeRegistry::Global().Find(typeName);
  if (!type) {
    type = ReflectionUtility::GetTypeIncludingFormerNames(typeName);
  }
  if (!type || !type->IsA(typeid(ISmartProperty))) {
    return nullptr;
  }
  std::shared_ptr<void> created = type->Create();
  auto* part = static_cast<ISmartProperty*>(type->Cast(created.get(), typeid(ISmartProperty)));
  // The pointer shares ownership of the whole object but points at its ISmartProperty part, which
  // may lie at another address.
  return {created, part};
}

void PropertyData::SetProperty(std::shared_ptr<ISmartProperty> value) {
  property = std::move(value);
  // PropertyData cannot be copied, so the captured this stays the entry that holds the relay.
  relay = property ? property->ValueChanged.Subscribe([this](const ISmartProperty&) { PropertyUpdated.Raise(); })
                   : Tavrin::Subscription();
}

}  // namespace Ombrel
