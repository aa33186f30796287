/*
 * Acts as a store whose answers the test sets up beforehand. Initialize, Buy and
 * RestoreTransactions each put their answer off by one frame through Later, and successful
 * purchases, restored ones and unfinished ones all go through Deliver. There the listener's reply
 * sorts the transaction into confirmed or leftPending, and FinishPending moves it from the second
 * list to the first.
 */
#include "ScriptedPurchaseService.h"

#include <algorithm>

#include "platform/routine/RoutineScheduler.h"

namespace platform::purchases {

void ScriptedPurchaseService::Later(std::function<void()> action) {
    // The callback can outlive this object, so it holds a weak token that expires with the service
    // and then skips the action.
    std::weak_ptr<int> alive = _alive;
    RoutineService::RunAfterFrames(1, [alive, action = std::move(action)] {
        if (!alive.expired()) action();
    });
}

void ScriptedPurchaseService::Initialize(StoreListener& listener, const CatalogueBuilder& catalogue) {
    ++initializeCalls;
    _listener = &listener;
    const std::vector<ProductDefinition>& wanted = catalogue.Products();
    // The capture copies the product list, so the catalogue need not live until the next frame.
    Later([this, wanted] {
        // The listener may have been forgotten during the frame in between.
        if (!_listener) return;
        if (initializeFailure) {
            if (initializeFailureMessage.empty()) {
                _listener->OnInitializeFailed(*initializeFailure);
            } else {
                _listener->OnInitializeFailed(*initializeFailure, initializeFailureMessage);
            }
            return;
        }
        for (const ProductDefinition& d : wanted) {
            auto it = prices.find(d.id);
            // Products without a price entry are left out, so buying one later delivers nothing.
            if (it != prices.end()) _products.all.push_back({d, {it->second, d.id, {}}, true, {}});
        }
        _initialized = true;
        _listener->OnInitialized(*this, *this);
        // Delivered only after OnInitialized. The list is emptied first, so another initialization
        // does not deliver them again.
        for (const std::string& id : std::exchange(unfinished, {})) Deliver(id);
    });
}

void ScriptedPurchaseService::Forget(StoreListener& listener) {
    if (_listener == &listener) _listener = nullptr;
}

void ScriptedPurchaseService::Deliver(const std::string& productId) {
    const Product* listed = _products.WithId(productId);
    if (!listed || !_listener) return;
    // Works on a copy, so the listed product keeps no transaction id; ids run t1, t2 and so on.
    Product product = *listed;
    product.transactionId = "t" + std::to_string(++_transactions);
    if (_listener->ProcessPurchase({product}) == DeliveryAnswer::Complete) {
        confirmed.push_back(product.transactionId);
    } else {
        leftPending.push_back(product.transactionId);
    }
}

void ScriptedPurchaseService::Buy(const std::string& productId) {
    initiated.push_back(productId);
    std::optional<PurchaseFailureReason> answer;
    // The answer is taken at the call, not a frame later, so answers pair with purchases in call
    // order.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    Later([this, productId, answer] {
        if (!_listener) return;
        if (!answer) return Deliver(productId);
        const Product* listed = _products.WithId(productId);
        _listener->OnPurchaseFailed(listed ? *listed : Product{{productId, ProductType::Consumable}, {}, false, {}},
                                    *answer);
    });
}

void ScriptedPurchaseService::FinishPending(const Product& product) {
    auto it = std::find(leftPending.begin(), leftPending.end(), product.transactionId);
    // An unknown or already finished transaction is ignored, so confirming twice records it once.
    if (it == leftPending.end()) return;
    leftPending.erase(it);
    confirmed.push_back(product.transactionId);
}

void ScriptedPurchaseService::RestoreTransactions(std::function<void(bool)> done) {
    Later([this, done = std::move(done)] {
        if (restoreSucceeds)
            for (const std::string& id : owned) Deliver(id);
        if (done) done(restoreSucceeds);
    });
}

}  // namespace platform::purchases
