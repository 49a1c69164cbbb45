// The store's purchases as the library's services see them: each purchase that changes state, and each subscription
// that renews. A store integration is a core service that raises these on the main thread; this build has none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/async/event.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

enum class PurchaseState : std::int32_t { Unspecified = 0, Succeeded = 1, Failed = 2, Pending = 3 };
enum class ProductType : std::int32_t { None = 0, Consumable = 1, NonConsumable = 2, Subscription = 3 };

// A purchase as the store reports it. A purchase without a product has no id and the type None; the price is the
// store's text without its currency.
struct SdkPurchase {
  PurchaseState State = PurchaseState::Unspecified;
  ProductType Type = ProductType::None;
  std::string ProductId;
  // An earlier purchase that the store handed back, not a new one.
  bool Restored = false;
  std::string BaseCost;
};

class IInAppPurchasesService : public virtual ICoreService {
 public:
  static constexpr std::string_view Identity = "Ombrel.IAP.IInAppPurchasesService";

  Tavrin::Event<const SdkPurchase&> PurchaseUpdated;
  Tavrin::Event<const SdkPurchase&> SubscriptionRenewed;
};

}  // namespace Ombrel
