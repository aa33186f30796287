#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>
#include <optional>
#include <string>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Object.h"
#include "platform/services/purchases/PurchaseLedger.h"
#include "platform/services/purchases/PurchaseService.h"

namespace platform {
class Node;
}

namespace platform::purchases {

// How a purchase is confirmed: by the player on the store's sheet, or at once by a setting
// (a headless run has nobody to tap).
enum class Confirmation { Player, Approve, Cancel };

// One product the local store lists, with the texts its shop shows.
struct LocalStoreProduct {
    std::string id;
    std::string title;
    std::string description;
    std::string price;  // as the shop shows it: "$4.99"

    static void Describe(Fields<LocalStoreProduct>& f);
};

// What the local store sells (an authored asset), and the answer of a headless run. An id the
// game asks for that is not here is not listed.
struct LocalStoreCatalogue {
    std::vector<LocalStoreProduct> products;
    Confirmation headless = Confirmation::Approve;

    const LocalStoreProduct* Find(const std::string& id) const;
    static void Describe(Fields<LocalStoreCatalogue>& f);
};

// The store the game runs against on a desktop: products from an authored catalogue, a
// confirmation sheet of its own over the game, and a ledger file beside the preferences. Like a
// real store it answers in a later frame, delivers again at start-up whatever the game did not
// finish, refuses a second purchase of an owned non-consumable and restores those it owns.
class LocalStore final : public PurchaseService, public Storefront, public Restorer {
public:
    LocalStore(const std::filesystem::path& folder, LocalStoreCatalogue catalogue,
               Confirmation confirmation = Confirmation::Player);
    ~LocalStore() override;

    void SetConfirmation(Confirmation confirmation) { _confirmation = confirmation; }
    const PurchaseLedger& Ledger() const { return _ledger; }
    // The open sheet, while a purchase waits for the player.
    Node* Sheet() const;

    void Initialize(StoreListener& listener, const CatalogueBuilder& catalogue) override;
    void Forget(StoreListener& listener) override;

    const ProductCollection* Products() const override { return _initialized ? &_products : nullptr; }
    void Buy(const std::string& productId) override;
    void FinishPending(const Product& product) override;

    void RestoreTransactions(std::function<void(bool)> done) override;

    // The sheet's buttons; also what the headless setting does.
    void Approve();
    void Cancel();

private:
    void Later(std::function<void()> action);
    void Deliver(const Product& product, std::int64_t transaction);
    void ShowSheet(const Product& product);
    void CloseSheet();
    void Fail(const std::string& productId, PurchaseFailureReason reason);

    PurchaseLedger _ledger;
    LocalStoreCatalogue _catalogue;
    Confirmation _confirmation;
    StoreListener* _listener = nullptr;
    ProductCollection _products;
    bool _initialized = false;
    std::optional<std::string> _inFlight;  // the product whose purchase is being confirmed
    Ref<Node> _sheet;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform::purchases
