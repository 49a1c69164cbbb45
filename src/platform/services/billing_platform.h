// The store's billing: products for real money, bought and then finished once granted, and the store's check of the
// receipts that the server grants them on. The desktop has no store, so it offers no products, every purchase fails
// with the reason, and it validates no receipt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace Tavrin {

struct StoreProduct {
  std::string Id;
  // Formatted for the player, such as "€1.99".
  std::string Price;
  std::int64_t PriceMicros = 0;
  std::string CurrencyCode;
};

enum class PurchaseStatus { Purchased, Canceled, Failed };

struct PurchaseOutcome {
  PurchaseStatus Status = PurchaseStatus::Failed;
  std::string ProductId;
  std::string TransactionId;
  // What the store signed, for the server to verify.
  std::string Receipt;
  std::string Error;
};

inline constexpr std::string_view NoStoreRefusal = "Purchases are not available on this computer";

class IBillingPlatform {
 public:
  virtual ~IBillingPlatform() = default;

  // False where there is no store, so that screens can leave out what only money buys.
  virtual bool IsAvailable() const = 0;

  // The products the store knows among those asked for.
  virtual Task<std::vector<StoreProduct>> Initialize(std::vector<std::string> productIds) = 0;
  virtual Task<PurchaseOutcome> Purchase(std::string productId) = 0;

  // Tells the store the purchase was granted, so that it is not offered again.
  virtual void Finish(std::string transactionId) = 0;
};

// What a purchase for real money hands the server to grant it on.
struct PurchaseReceipt {
  std::string ProductId;
  std::string TransactionId;
  std::string Receipt;
};

// The store's own check that it signed a receipt, for that product and transaction. Nothing that only money buys is
// granted on a receipt that it has not validated: anyone can send the server a receipt.
class IReceiptValidator {
 public:
  virtual ~IReceiptValidator() = default;

  // The store's refusal, or nothing when the receipt is the store's own.
  virtual std::optional<std::string> Validate(const PurchaseReceipt& receipt) const = 0;
};

class DesktopReceiptValidator final : public IReceiptValidator {
 public:
  std::optional<std::string> Validate(const PurchaseReceipt&) const override { return std::string(NoStoreRefusal); }
};

class DesktopBillingPlatform final : public IBillingPlatform {
 public:
  bool IsAvailable() const override { return false; }
  Task<std::vector<StoreProduct>> Initialize(std::vector<std::string>) override {
    return CompletedTask(std::vector<StoreProduct>());
  }
  Task<PurchaseOutcome> Purchase(std::string productId) override {
    return CompletedTask(PurchaseOutcome{
        .Status = PurchaseStatus::Failed, .ProductId = std::move(productId), .Error = std::string(NoStoreRefusal)});
  }
  void Finish(std::string) override {}
};

// Knows the products it is given and answers every purchase with `Outcome`, under a fresh transaction id; it validates
// the receipts of the purchases it answered, as the store that sold them would.
class RecordingBillingPlatform final : public IBillingPlatform, public IReceiptValidator {
 public:
  bool IsAvailable() const override { return true; }
  Task<std::vector<StoreProduct>> Initialize(std::vector<std::string> productIds) override {
    std::vector<StoreProduct> known;
    for (const StoreProduct& product : Products) {
      if (std::ranges::find(productIds, product.Id) != productIds.end()) {
        known.push_back(product);
      }
    }
    return CompletedTask(std::move(known));
  }
  Task<PurchaseOutcome> Purchase(std::string productId) override {
    Purchases.push_back(productId);
    PurchaseOutcome outcome = Outcome;
    outcome.ProductId = std::move(productId);
    outcome.TransactionId = "transaction-" + std::to_string(Purchases.size());
    if (outcome.Status == PurchaseStatus::Purchased) {
      Sold.push_back(
          {.ProductId = outcome.ProductId, .TransactionId = outcome.TransactionId, .Receipt = outcome.Receipt});
    }
    return CompletedTask(std::move(outcome));
  }
  void Finish(std::string transactionId) override { Finished.push_back(std::move(transactionId)); }
  std::optional<std::string> Validate(const PurchaseReceipt& receipt) const override {
    const bool sold = std::ranges::any_of(Sold, [&receipt](const PurchaseReceipt& each) {
      return each.ProductId == receipt.ProductId && each.TransactionId == receipt.TransactionId &&
             each.Receipt == receipt.Receipt;
    });
    if (sold) {
      return std::nullopt;
    }
    return std::string(InvalidReceiptRefusal);
  }

  static constexpr std::string_view InvalidReceiptRefusal = "The store did not sign this receipt";

  std::vector<StoreProduct> Products;
  PurchaseOutcome Outcome = {.Status = PurchaseStatus::Purchased, .Receipt = "recorded-receipt"};
  std::vector<std::string> Purchases;
  std::vector<std::string> Finished;
  std::vector<PurchaseReceipt> Sold;
};

}  // namespace Tavrin
