/*
 * Gives failure codes their printable names, finds a listed product by its id, and holds the
 * process-wide pointer to the purchase service in use.
 */
#include "platform/services/purchases/PurchaseService.h"

namespace platform::purchases {

namespace {
// Not owned: whoever calls Use keeps the service alive for as long as it is set here.
PurchaseService* gCurrent = nullptr;
}

const char* NameOf(InitializeFailure reason) {
    switch (reason) {
        case InitializeFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializeFailure::NoProductsAvailable: return "NoProductsAvailable";
        case InitializeFailure::AppNotKnown: return "AppNotKnown";
    }
    // Reached only by a value that is none of the enumerators.
    return "Unknown";
}

const char* NameOf(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

// The pointer leads into `all`, so adding to or clearing the collection invalidates it; keep the
// id instead to find the product later.
const Product* ProductCollection::WithId(const std::string& id) const {
    for (const Product& p : all)
        if (p.definition.id == id) return &p;
    return nullptr;
}

PurchaseService* PurchaseService::Current() { return gCurrent; }
void PurchaseService::Use(PurchaseService* service) { gCurrent = service; }

}  // namespace platform::purchases
