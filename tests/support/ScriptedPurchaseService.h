#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/purchases/PurchaseService.h"

namespace platform::purchases {

// A purchase service on which a test decides every answer. Like the real ones it answers in
// the next frame of the running engine, once per request.
class ScriptedPurchaseService final : public PurchaseService, public Storefront, public Restorer {
public:
    // Set before Initialize.
    std::optional<InitializeFailure> initializeFailure;  // fail instead of initializing
    std::string initializeFailureMessage;                // given: the two-argument failure
    std::map<std::string, std::string> prices;           // the ids the store lists, with their price texts
    std::vector<std::string> unfinished;                 // purchases an earlier run left unfinished
    // The answer to each purchase in turn: none for success; success once the queue is empty.
    std::deque<std::optional<PurchaseFailureReason>> answers;
    bool restoreSucceeds = true;
    std::vector<std::string> owned;  // what a restore delivers

    // What happened.
    std::vector<std::string> initiated;
    std::vector<std::string> confirmed;    // transactions finished: Complete or confirmed later
    std::vector<std::string> leftPending;  // transactions answered Pending
    int initializeCalls = 0;

    ~ScriptedPurchaseService() override = default;

    void Initialize(StoreListener& listener, const CatalogueBuilder& catalogue) override;
    void Forget(StoreListener& listener) override;
    const ProductCollection* Products() const override { return _initialized ? &_products : nullptr; }
    void Buy(const std::string& productId) override;
    void FinishPending(const Product& product) override;
    void RestoreTransactions(std::function<void(bool)> done) override;

private:
    void Later(std::function<void()> action);
    void Deliver(const std::string& productId);

    StoreListener* _listener = nullptr;
    ProductCollection _products;
    bool _initialized = false;
    int _transactions = 0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform::purchases
