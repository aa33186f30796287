#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform::purchases {

enum class ProductType { Consumable, NonConsumable };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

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
// Pending keeps it open until ConfirmPendingPurchase (or until it is delivered again at the
// next initialisation).
enum class PurchaseProcessingResult { Complete, Pending };

const char* NameOf(InitializationFailureReason reason);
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
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    std::string transactionID;  // set on a delivered purchase
};

// The products the store knows, in catalogue order.
class ProductCollection {
public:
    std::vector<Product> all;

    // Null when the store does not list the id.
    const Product* WithID(const std::string& id) const;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    virtual const ProductCollection* Products() const = 0;
    // Answers later with exactly one of ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a transaction that was answered Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class AppStoreExtensions {
public:
    virtual ~AppStoreExtensions() = default;
    // Delivers every owned non-consumable again through ProcessPurchase, then calls done.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
    virtual AppStoreExtensions& AppStore() = 0;
};

struct PurchaseEventArgs {
    const Product& purchasedProduct;
};

// The game's side. Every call comes on the main thread, in a frame after the request.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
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
