#include "platform/services/purchases/PurchaseService.h"

namespace platform::purchases {

namespace {
PurchaseService* gCurrent = nullptr;
}

const char* NameOf(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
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

const Product* ProductCollection::WithID(const std::string& id) const {
    for (const Product& p : all)
        if (p.definition.id == id) return &p;
    return nullptr;
}

PurchaseService* PurchaseService::Current() { return gCurrent; }
void PurchaseService::Use(PurchaseService* service) { gCurrent = service; }

}  // namespace platform::purchases
