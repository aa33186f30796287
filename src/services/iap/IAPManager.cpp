/*
 * Connects the game to the platform's purchase service through static pointers that the service's
 * callbacks fill in. The first frame builds the catalogue and starts the service; OnInitialized
 * then supplies the storefront and restorer that buying, price look-ups and restoring depend on,
 * while a failure sets a flag that ends waiting look-ups. A processed purchase goes straight to
 * the PurchaseSuccess listeners, or waits in a static list until a subscription triggers its
 * delivery.
 */
#include "services/iap/IAPManager.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"

namespace purchases = platform::purchases;

IAPManager* IAPManager::instance = nullptr;
IAPManager::PurchaseSuccessEvent IAPManager::PurchaseSuccess;
purchases::Storefront* IAPManager::_storeController = nullptr;
bool IAPManager::_initializationFailed = false;
purchases::Restorer* IAPManager::_extensionProvider = nullptr;
// Holds products by value, since they must outlast the ProcessPurchase call that brought them.
std::vector<IAPManager::Product> IAPManager::_heldBack;
purchases::PurchaseService* IAPManager::_service = nullptr;

static const bool kStatics = platform::Statics::Register(&IAPManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<IAPManager>("IAPManager");

void IAPManager::Describe(platform::Fields<IAPManager>& /*f*/) {}

void IAPManager::ResetStatics() {
    instance = nullptr;
    PurchaseSuccess.Clear();
    _storeController = nullptr;
    _extensionProvider = nullptr;
    _initializationFailed = false;
    _heldBack.clear();
    _service = nullptr;
}

int IAPManager::PurchaseSuccessEvent::Add(Listener listener, const platform::Object* owner) {
    // The base class is named explicitly because a plain Add here would call this function again.
    // Held-back purchases are delivered before the id is returned, so a new listener can run
    // before its caller has stored that id.
    const int id = platform::Event<const Product&>::Add(std::move(listener), owner);
    if (id != 0) DeliverHeldBack();
    return id;
}

void IAPManager::DeliverHeldBack() {
    if (_heldBack.empty() || PurchaseSuccess.ListenerCount() == 0) return;
    // The list is emptied before the loop starts. A listener that subscribes another one during
    // delivery re-enters this method through Add, finds nothing left and cannot deliver the same
    // purchase twice.
    for (const Product& product : std::exchange(_heldBack, {})) {
        PurchaseSuccess.Invoke(product);
        // Confirmed only after the listeners have run, so a purchase is not closed before the game
        // has acted on it.
        if (_storeController) _storeController->FinishPending(product);
    }
}

void IAPManager::OnCreate() {
    // A second copy takes its whole node with it and leaves `instance` on the first; the checks in
    // OnFirstFrame and OnDestroy keep that copy from touching the shared state.
    if (instance) {
        engine().Destroy(&node());
        return;
    }
    instance = this;
}

void IAPManager::OnFirstFrame() {
    if (instance != this) return;
    purchases::CatalogueBuilder builder;
    // A non-consumable is bought once and stays owned; a consumable can be bought again after each
    // purchase is completed.
    builder.AddProduct(GoldenEntrance, purchases::ProductType::NonConsumable);
    builder.AddProduct(DiamondPackOne, purchases::ProductType::Consumable);
    builder.AddProduct(DiamondPackTwo, purchases::ProductType::Consumable);
    builder.AddProduct(DiamondPackThree, purchases::ProductType::Consumable);
    builder.AddProduct(DiamondPackFour, purchases::ProductType::Consumable);
    builder.AddProduct(DiamondPackFive, purchases::ProductType::Consumable);
    builder.AddProduct(DiamondPackSix, purchases::ProductType::Consumable);
    builder.AddProduct(Janitor, purchases::ProductType::NonConsumable);
    _service = purchases::PurchaseService::Current();
    if (!_service) {
        // Takes the same path as a failure reported by the service, so price look-ups already
        // waiting come to an end.
        OnInitializeFailed(purchases::InitializeFailure::PurchasingUnavailable);
        return;
    }
    _service->Initialize(*this, builder);
}

// The service's controller belongs to the service, which outlives the scene; only the
// listener goes away with the component.
void IAPManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    if (_service) _service->Forget(*this);
}

void IAPManager::StartPurchase(const std::string& pID) {
    // The storefront pointer doubles as the "initialized" flag: it stays null until OnInitialized.
    if (!_storeController) {
        platform::Log::Info("IAPManager is not initialized. Make sure to call InitializePurchasing() first.");
        return;
    }
    const purchases::ProductCollection* products = _storeController->Products();
    // A product list that is still null, an unknown id and an unavailable product all end in the
    // same log line. A started purchase reports its outcome later, through ProcessPurchase or
    // OnPurchaseFailed.
    const Product* product = products ? products->WithId(pID) : nullptr;
    if (product && product->available) {
        _storeController->Buy(pID);
    } else {
        platform::Log::Info("Product is not available for purchase.");
    }
}

void IAPManager::GetItem(const std::string& pID, std::function<void(const Product&)> res) {
    StartRoutine(GetItemPrice(pID, std::move(res)));
}

// Both parameters are taken by value because the routine outlives the call; a reference to the
// caller's string could dangle after the first wait.
platform::Routine IAPManager::GetItemPrice(std::string pID, std::function<void(const Product&)> res) {
    // The store repaints its prices on every balance change, so a look-up that can never be
    // answered (the service failed to start, or does not sell the id) ends instead of waiting on
    // for ever beside the ones asked after it.
    auto settled = [] { return _storeController != nullptr || _initializationFailed; };
    co_await platform::Wait::Until(settled);
    if (!_storeController) co_return;
    auto listed = [] { return _storeController && _storeController->Products() != nullptr; };
    co_await platform::Wait::Until(listed);
    // The wait above guarantees a product list, so only the id can still be missing; in that case
    // the routine ends without calling res.
    const purchases::Product* product = _storeController ? _storeController->Products()->WithId(pID) : nullptr;
    if (!product) co_return;
    if (res) res(*product);
}

void IAPManager::RestorePurchases() {
    if (!_extensionProvider) {
        platform::Log::Info("Purchase restoration is not supported on this platform.");
        return;
    }
    // The callback captures nothing, so it does not depend on this component still being there
    // when the answer comes.
    _extensionProvider->RestoreTransactions([](bool success) {
        platform::Log::Info(success ? "Purchase restoration successful." : "Purchase restoration failed.");
    });
}

void IAPManager::OnInitializeFailed(purchases::InitializeFailure reason, const std::string& message) {
    _initializationFailed = true;
    platform::Log::Info(std::string("IAP initialization failed: ") + purchases::NameOf(reason) + ", " + message);
}

purchases::DeliveryAnswer IAPManager::ProcessPurchase(const purchases::Delivery& e) {
    // Tested before invoking, because answering Complete with nobody listening would close a
    // purchase that no code had acted on.
    if (PurchaseSuccess.ListenerCount() == 0) {
        _heldBack.push_back(e.product);
        return purchases::DeliveryAnswer::Pending;
    }
    PurchaseSuccess.Invoke(e.product);
    return purchases::DeliveryAnswer::Complete;
}

void IAPManager::OnPurchaseFailed(const Product& product, purchases::PurchaseFailureReason reason) {
    platform::Log::Info("Purchase failed: " + product.definition.id + ", Reason: " + purchases::NameOf(reason));
}

void IAPManager::OnInitialized(purchases::Storefront& controller, purchases::Restorer& extensions) {
    // Only addresses are kept, so both objects must outlive their use here. Setting this pointer
    // also releases the look-ups waiting in GetItemPrice.
    _storeController = &controller;
    _extensionProvider = &extensions;
    platform::Log::Info("IAP initialization successful");
}

void IAPManager::OnInitializeFailed(purchases::InitializeFailure reason) {
    _initializationFailed = true;
    platform::Log::Info(std::string("IAP initialization failed: ") + purchases::NameOf(reason));
}
