#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform::purchases {

enum class ProductType { Consumable, NonConsumable };

enum class InitializeFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// The game's answer to a delivered purchase: Complete lets the store finish the transaction;
// Pending keeps it open until FinishPending (or until it is delivered again at the
// next initialization).
enum class DeliveryAnswer { Complete, Pending };

const char* NameOf(InitializeFailure reason);
const char* NameOf(PurchaseFailureReason reason);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// The products the game asks the store to list, in the order they were added.
class CatalogueBuilder {
public:
    void AddProduct(std::string id, ProductType type) { _products.push_back({std::move(id), type}); }
    const std::vector<ProductDefinition>& Products() const { return _products; }

private:
    std::vector<ProductDefinition> _products;
};

// What a shop shows for a product, in the player's own currency and language.
struct ProductMetadata {
    std::string priceText;
    std::string title;
    std::string description;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool available = true;
    std::string transactionId;  // set on a delivered purchase
};

// The products the store knows, in catalogue order.
class ProductCollection {
public:
    std::vector<Product> all;

    // Null when the store does not list the id.
    const Product* WithId(const std::string& id) const;
};

class Storefront {
public:
    virtual ~Storefront() = default;
    virtual const ProductCollection* Products() const = 0;
    // Answers later with exactly one of ProcessPurchase or OnPurchaseFailed.
    virtual void Buy(const std::string& productId) = 0;
    // Finishes a transaction that was answered Pending.
    virtual void FinishPending(const Product& product) = 0;
};

class Restorer {
public:
    virtual ~Restorer() = default;
    // Delivers every owned non-consumable again through ProcessPurchase, then calls done.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

struct Delivery {
    const Product& product;
};

// The game's side. Every call comes on the main thread, in a frame after the request.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(InitializeFailure reason, const std::string& message) = 0;
    virtual DeliveryAnswer ProcessPurchase(const Delivery& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(Storefront& store, Restorer& restorer) = 0;
    virtual void OnInitializeFailed(InitializeFailure reason) = 0;
};

// The platform's purchase service: one back-end in use at a time (the local store in the game,
// a scripted one in tests).
class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Answers later with exactly one of OnInitialized or OnInitializeFailed.
    virtual void Initialize(StoreListener& listener, const CatalogueBuilder& catalogue) = 0;
    // The listener is going away: nothing more is said to it.
    virtual void Forget(StoreListener& listener) = 0;

    // Null when no back-end is in use.
    static PurchaseService* Current();
    static void Use(PurchaseService* service);
};

}  // namespace platform::purchases
