/*
 * Sells the products of an authored catalogue and keeps the transactions in a ledger on disk.
 * Initialize builds the product list; until it has succeeded, Buy and RestoreTransactions answer
 * with a failure. Buy puts one purchase at a time in _inFlight, and Approve or Cancel takes it out
 * again, from the sheet's buttons or from the confirmation setting. New, unfinished and restored
 * purchases all reach the game through Deliver, which marks the ledger row finished when the game
 * answers Complete.
 */
#include "platform/services/purchases/LocalStore.h"

#include <map>
#include <stdexcept>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/KillSwitch.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/UIRect.h"

namespace platform::purchases {

// The constant exists for its initializer, which registers the names during static initialization.
// The numbers follow the order of the enumerators, so reordering Confirmation means changing them
// too.
static const bool kConfirmation =
    ContentRegistry::RegisterEnum<Confirmation>({{"Player", 0}, {"Approve", 1}, {"Cancel", 2}});
static const bool kCatalogue = ContentRegistry::RegisterAsset<LocalStoreCatalogue>("PurchaseCatalogue");

void LocalStoreProduct::Describe(Fields<LocalStoreProduct>& f) {
    f.Field("id", &LocalStoreProduct::id);
    f.Field("title", &LocalStoreProduct::title);
    f.Field("description", &LocalStoreProduct::description);
    f.Field("price", &LocalStoreProduct::price);
}

void LocalStoreCatalogue::Describe(Fields<LocalStoreCatalogue>& f) {
    f.Field("products", &LocalStoreCatalogue::products);
    f.Field("headless", &LocalStoreCatalogue::headless);
}

// The first match wins when an id is listed twice. The pointer leads into `products` and holds
// only while that vector is unchanged.
const LocalStoreProduct* LocalStoreCatalogue::Find(const std::string& id) const {
    for (const LocalStoreProduct& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

LocalStore::LocalStore(const std::filesystem::path& folder, LocalStoreCatalogue catalogue, Confirmation confirmation)
    : _ledger(folder), _catalogue(std::move(catalogue)), _confirmation(confirmation) {}

// The sheet outlives scene loads, so the store has to take it down itself.
LocalStore::~LocalStore() { CloseSheet(); }

Node* LocalStore::Sheet() const { return _sheet.Get(); }

// Answers wait for the next frame of the running engine, and are dropped with the store.
void LocalStore::Later(std::function<void()> action) {
    // The store holds the only shared_ptr to this token, so the token expires with the store and
    // an action that captured `this` is skipped.
    std::weak_ptr<int> alive = _alive;
    RoutineService::RunAfterFrames(1, [alive, action = std::move(action)] {
        if (!alive.expired()) action();
    });
}

void LocalStore::Initialize(StoreListener& listener, const CatalogueBuilder& catalogue) {
    _listener = &listener;
    const std::vector<ProductDefinition>& wanted = catalogue.Products();
    // `wanted` is a reference, but the capture copies the vector, so the caller's builder need not
    // live until the next frame.
    Later([this, wanted] {
        if (!_listener) return;
        _products.all.clear();
        // The list follows the order of the game's request, not of the catalogue: asking for a, b,
        // c from a catalogue of c, a gives a, c.
        for (const ProductDefinition& d : wanted) {
            if (const LocalStoreProduct* p = _catalogue.Find(d.id))
                _products.all.push_back({d, {p->price, p->title, p->description}, true, {}});
        }
        if (_products.all.empty()) {
            _listener->OnInitializeFailed(InitializeFailure::NoProductsAvailable,
                                          "the store lists none of the game's products");
            return;
        }
        // Set before the listener is called, so that it can already use Products and Buy from
        // inside OnInitialized.
        _initialized = true;
        _listener->OnInitialized(*this, *this);
        // What an earlier run received but never finished comes again, as a real store does.
        for (const PurchaseLedger::Entry& e : _ledger.Unfinished()) {
            // A transaction whose product is no longer listed is passed over and stays unfinished
            // in the ledger. The listener is tested on every round because the game may call
            // Forget while it handles a delivery.
            const Product* product = _products.WithId(e.product);
            if (product && _listener) Deliver(*product, e.id);
        }
    });
}

// A listener other than the current one changes nothing. The purchase in progress is dropped
// without a failure report, and an Approve or Cancel still queued then finds _inFlight empty and
// returns.
void LocalStore::Forget(StoreListener& listener) {
    if (_listener != &listener) return;
    _listener = nullptr;
    _inFlight.reset();
    CloseSheet();
}

// The product is looked up when the answer is given. An id the store does not list is reported as
// an unavailable consumable that carries only the id.
void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    Later([this, productId, reason] {
        if (!_listener) return;
        const Product* known = _products.WithId(productId);
        Product product = known ? *known : Product{{productId, ProductType::Consumable}, {}, false, {}};
        _listener->OnPurchaseFailed(product, reason);
    });
}

void LocalStore::Buy(const std::string& productId) {
    if (!_initialized) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    if (_inFlight) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    const Product* product = _products.WithId(productId);
    if (!product) return Fail(productId, PurchaseFailureReason::ProductUnavailable);
    // Owns counts rows in either state, so a non-consumable that was delivered but not yet
    // finished is refused as well. Consumables skip this test and can be bought again.
    if (product->definition.type == ProductType::NonConsumable && _ledger.Owns(productId))
        return Fail(productId, PurchaseFailureReason::DuplicateTransaction);

    // Approve and Cancel do nothing without this, so it is set before either can be reached.
    _inFlight = productId;
    if (_confirmation == Confirmation::Player) {
        ShowSheet(*product);
        return;
    }
    // The setting is read now; a SetConfirmation before the next frame does not change this
    // purchase.
    const bool approve = _confirmation == Confirmation::Approve;
    Later([this, approve] { approve ? Approve() : Cancel(); });
}

void LocalStore::Approve() {
    if (!_inFlight) return;
    // Emptied before anything else happens, so a second tap finds nothing to approve, and the game
    // may start another Buy while it handles this delivery.
    const std::string id = *std::exchange(_inFlight, std::nullopt);
    CloseSheet();
    const Product* product = _products.WithId(id);
    if (!product || !_listener) return;
    KillSwitch::At("purchase-approved");
    // On record before the game hears of it: from here on the purchase cannot be lost.
    const std::int64_t transaction = _ledger.Deliver(id);
    KillSwitch::At("purchase-recorded");
    Deliver(*product, transaction);
}

// Nothing was written to the ledger for this purchase, so a cancelled one leaves no row behind.
void LocalStore::Cancel() {
    if (!_inFlight) return;
    const std::string id = *std::exchange(_inFlight, std::nullopt);
    CloseSheet();
    if (!_listener) return;
    const Product* product = _products.WithId(id);
    if (product) _listener->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
}

void LocalStore::Deliver(const Product& listed, std::int64_t transaction) {
    // The id goes on a copy, which keeps the listed product free of any transaction.
    Product product = listed;
    product.transactionId = std::to_string(transaction);
    // After Pending the row stays delivered, until FinishPending closes it or a later Initialize
    // delivers it again.
    if (_listener->ProcessPurchase({product}) != DeliveryAnswer::Complete) return;
    // The game has granted it and said so, but the ledger does not know yet: a redelivery
    // from here on must find the grant already on the game's record.
    KillSwitch::At("purchase-answered");
    _ledger.Finish(transaction);
    KillSwitch::At("purchase-finished");
}

void LocalStore::FinishPending(const Product& product) {
    if (product.transactionId.empty()) return;
    try {
        // Both exceptions of stoll, for text that is no number and for one too large, are logic
        // errors. A ledger failure is a runtime_error and passes through to the caller.
        _ledger.Finish(std::stoll(product.transactionId));
    } catch (const std::logic_error&) {
        // Not one of ours: nothing to finish.
    }
}

void LocalStore::RestoreTransactions(std::function<void(bool)> done) {
    Later([this, done = std::move(done)] {
        if (!_listener || !_initialized) {
            if (done) done(false);
            return;
        }
        std::map<std::string, std::int64_t> owned;  // the latest transaction of each
        // Entries come in rising id order and later ones overwrite earlier ones: rows 5 and 9 for
        // one product leave 9.
        for (const PurchaseLedger::Entry& e : _ledger.Entries()) owned[e.product] = e.id;
        for (const Product& p : _products.all) {
            auto it = owned.find(p.definition.id);
            // Finished rows are delivered again too, under their old id and without a new row. If
            // the game calls Forget during a delivery, the rest are skipped and `done` still gets
            // true.
            if (p.definition.type == ProductType::NonConsumable && it != owned.end() && _listener)
                Deliver(p, it->second);
        }
        if (done) done(true);
    });
}

namespace {

using ScreenParts::Element;
using ScreenParts::Text;

// `name` serves both as the node's name and as the text on the button.
Button* SheetButton(Engine& engine, const char* name, Node* parent, glm::vec2 at, glm::vec4 colour) {
    Node* o = Element(engine, name, parent, at, {300.0f, 110.0f});
    o->Add<Image>()->colour = colour;
    Text(engine, "Label", o, {0.0f, 0.0f}, name, 44.0f)->colour = {1.0f, 1.0f, 1.0f, 1.0f};
    return o->Add<Button>();
}

}  // namespace

// The store's own sheet, above everything the game draws: the product, its price, Buy, Cancel.
void LocalStore::ShowSheet(const Product& product) {
    CloseSheet();
    Engine& engine = Engine::Current();
    // The cover survives scene loads: a load must not take the sheet, and with it the purchase's
    // only answer, away.
    Node* root = ScreenParts::Cover(engine, "PurchaseSheet", 1000);
    Node* panel = Element(engine, "Panel", root, {0.0f, -560.0f}, {900.0f, 640.0f});
    panel->Add<Image>()->colour = {0.97f, 0.97f, 0.97f, 1.0f};
    Text(engine, "Title", panel, {0.0f, 220.0f}, product.metadata.title, 52.0f);
    Text(engine, "Description", panel, {0.0f, 120.0f}, product.metadata.description, 36.0f);
    Text(engine, "Price", panel, {0.0f, 10.0f}, product.metadata.priceText, 56.0f);
    Button* buy = SheetButton(engine, "Buy", panel, {170.0f, -200.0f}, {0.15f, 0.55f, 0.95f, 1.0f});
    Button* cancel = SheetButton(engine, "Cancel", panel, {-170.0f, -200.0f}, {0.55f, 0.55f, 0.55f, 1.0f});
    // The handlers capture a plain `this`, so they check the same token as Later.
    std::weak_ptr<int> alive = _alive;
    buy->onClick.Add([this, alive] {
        if (!alive.expired()) Approve();
    });
    cancel->onClick.Add([this, alive] {
        if (!alive.expired()) Cancel();
    });
    _sheet = root;
}

// Does nothing when no sheet is open, so callers need not check first.
void LocalStore::CloseSheet() {
    if (_sheet) _sheet->GetEngine()->Destroy(_sheet.Get());
    _sheet = nullptr;
}

}  // namespace platform::purchases
