/*
 * Drives the purchase store through its listener interface, with a real folder on disk for the
 * ledger and engine frames as the clock. A typical test makes a recorder and a store, initializes,
 * runs a frame so that the answer arrives, buys through the controller the recorder was handed,
 * and compares what the recorder wrote down with the ledger's entries. Expected deliveries are
 * built from the ledger's own transaction ids, so no test relies on a fixed id. Starting again on
 * the same folder stands for a restart: recorder and store are replaced and the files stay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "EngineTest.h"
#include "TempDir.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/services/purchases/LocalStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/Label.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::purchases;
using State = PurchaseLedger::State;

// Writes down everything the store says, and answers deliveries as told.
struct StoreRecorder : StoreListener {
    // Complete lets the store mark the entry Finished, Pending leaves it at Delivered. Start()
    // makes a new recorder, so a test that wants Pending must set it after Start(), and the next
    // Start() is back to Complete.
    DeliveryAnswer answer = DeliveryAnswer::Complete;
    // Null until OnInitialized runs, which is how the tests tell that no successful answer has
    // come.
    Storefront* controller = nullptr;
    Restorer* extensions = nullptr;
    std::optional<InitializeFailure> initFailure;
    std::vector<std::string> delivered;  // "<product> #<transaction>"
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed;

    // Both overloads record the same thing, so a test need not care which one the store calls.
    void OnInitializeFailed(InitializeFailure r, const std::string&) override { initFailure = r; }
    void OnInitializeFailed(InitializeFailure r) override { initFailure = r; }
    DeliveryAnswer ProcessPurchase(const Delivery& e) override {
        delivered.push_back(e.product.definition.id + " #" + e.product.transactionId);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        failed.emplace_back(p.definition.id, r);
    }
    void OnInitialized(Storefront& c, Restorer& x) override {
        controller = &c;
        extensions = &x;
    }
};

// Lists gems before gate, while Wanted() asks for gate first and also for a product that is not
// here. The differences let the first test see whose order wins and what becomes of the extra id.
LocalStoreCatalogue Catalogue() {
    LocalStoreCatalogue c;
    c.products = {{"gems", "Gems", "A few gems.", "$0.99"}, {"gate", "Gate", "A gate for good.", "$4.99"}};
    return c;
}

CatalogueBuilder Wanted() {
    CatalogueBuilder b;
    b.AddProduct("gate", ProductType::NonConsumable);
    b.AddProduct("gems", ProductType::Consumable);
    b.AddProduct("unlisted", ProductType::Consumable);
    return b;
}

class LocalStoreTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::InstallUi(*engine);
    }
    void TearDown() override {
        // The store goes before the base fixture's teardown, the reverse of the order in which
        // they were set up.
        store.reset();
        EngineTest::TearDown();
    }

    // A new process on the same folder: a fresh store and listener, initialized.
    void Start(Confirmation confirmation = Confirmation::Approve) {
        listener = std::make_unique<StoreRecorder>();
        // Without this reset the assignment below would build the new store while the old one
        // still existed, and two stores would share the folder for a moment. A restarted process
        // has the folder to itself.
        store.reset();
        store = std::make_unique<LocalStore>(folder, Catalogue(), confirmation);
        store->Initialize(*listener, Wanted());
        // The answer comes in a later frame. After this one the controller is set, which Buy()
        // needs, as it uses the pointer unchecked.
        Frames(1);
    }

    // Needs a successful Start() first. With Approve or Cancel the outcome has reached the
    // listener on return; with Player the sheet is open instead and waits for a decision.
    void Buy(const std::string& id) {
        listener->controller->Buy(id);
        Frames(1);
    }

    // "<product> #<transaction>" as the listener writes it, for the ledger's entry at `index`.
    std::string DeliveryRecord(const std::string& product, std::size_t index) const {
        // at() throws when the entry is missing, so a purchase that left no entry fails the test
        // instead of reading past the end.
        return product + " #" + std::to_string(store->Ledger().Entries().at(index).id);
    }

    // Comparing the whole list checks the number of entries along with their states.
    std::vector<State> States() const {
        std::vector<State> states;
        for (const auto& e : store->Ledger().Entries()) states.push_back(e.state);
        return states;
    }

    pellmora::test::TempDir dir{"store"};
    // Built from dir, so it must be declared after it. Being a subfolder, it can be wiped between
    // cases while the temporary folder stays.
    const fs::path folder = dir.path() / "data";
    std::unique_ptr<StoreRecorder> listener;
    // Declared after the listener and so destroyed before it, which keeps the listener alive for
    // as long as the store may refer to it.
    std::unique_ptr<LocalStore> store;
};

TEST_F(LocalStoreTest, ListsTheCatalogueProductsTheGameAsksForAndAnswersInALaterFrame) {
    listener = std::make_unique<StoreRecorder>();
    store = std::make_unique<LocalStore>(folder, Catalogue(), Confirmation::Approve);
    store->Initialize(*listener, Wanted());
    // A controller set already at this point would mean that the store answered from inside
    // Initialize().
    EXPECT_EQ(listener->controller, nullptr);
    Frames(1);
    ASSERT_NE(listener->controller, nullptr);
    const ProductCollection* products = listener->controller->Products();
    ASSERT_NE(products, nullptr);
    // Three products are asked for and two are in the catalogue. The missing one is left out
    // without failing the whole initialization.
    ASSERT_EQ(products->all.size(), 2u);
    EXPECT_EQ(products->all[0].definition.id, "gate");
    EXPECT_EQ(products->WithId("gems")->metadata.priceText, "$0.99");
    EXPECT_EQ(products->WithId("unlisted"), nullptr);
    EXPECT_TRUE(fs::exists(folder / PurchaseLedger::kFileName));
}

TEST_F(LocalStoreTest, ACatalogueWithNoneOfTheProductsFailsToInitialize) {
    listener = std::make_unique<StoreRecorder>();
    store = std::make_unique<LocalStore>(folder, LocalStoreCatalogue{}, Confirmation::Approve);
    store->Initialize(*listener, Wanted());
    Frames(2);
    EXPECT_EQ(listener->initFailure, InitializeFailure::NoProductsAvailable);
    EXPECT_EQ(listener->controller, nullptr);
}

TEST_F(LocalStoreTest, AnApprovedPurchaseIsDeliveredOnceAndFinishedWhenAnsweredComplete) {
    Start();
    // Calls the controller directly, as the Buy() helper would run a frame before the next line
    // could see that nothing has been delivered yet.
    listener->controller->Buy("gems");
    EXPECT_TRUE(listener->delivered.empty());
    Frames(1);
    EXPECT_EQ(listener->delivered, std::vector<std::string>{DeliveryRecord("gems", 0)});
    EXPECT_EQ(States(), std::vector<State>{State::Finished});
    Buy("gems");  // a consumable sells again
    EXPECT_EQ(listener->delivered.size(), 2u);
}

TEST_F(LocalStoreTest, FailedPurchasesTellTheReasonAndLeaveNoTransaction) {
    struct Case {
        const char* name;
        Confirmation confirmation;
        std::vector<std::string> buys;
        PurchaseFailureReason reason;
    };
    // In each row the last purchase is the one that must fail; those before it succeed and set the
    // scene.
    const Case cases[] = {
        {"cancelled", Confirmation::Cancel, {"gems"}, PurchaseFailureReason::UserCancelled},
        {"not listed", Confirmation::Approve, {"unlisted"}, PurchaseFailureReason::ProductUnavailable},
        {"already owned", Confirmation::Approve, {"gate", "gate"}, PurchaseFailureReason::DuplicateTransaction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        // Empties the ledger once the old store is gone, so that no row starts with what an
        // earlier row bought.
        fs::remove_all(folder);
        Start(c.confirmation);
        for (const std::string& id : c.buys) Buy(id);
        ASSERT_EQ(listener->failed.size(), 1u);
        EXPECT_EQ(listener->failed[0].first, c.buys.back());
        EXPECT_EQ(listener->failed[0].second, c.reason);
        // The failed purchase leaves no entry: one attempt gives 1 - 1 = 0 entries, and buying the
        // gate twice gives 2 - 1 = 1, the first purchase.
        EXPECT_EQ(store->Ledger().Entries().size(), c.buys.size() - 1);
    }
}

TEST_F(LocalStoreTest, ASecondPurchaseWhileTheSheetIsOpenIsRefused) {
    Start(Confirmation::Player);
    listener->controller->Buy("gems");
    // No frame runs between the two calls, so the first purchase is still undecided when the
    // second comes in.
    listener->controller->Buy("gate");
    Frames(1);
    ASSERT_EQ(listener->failed.size(), 1u);
    EXPECT_EQ(listener->failed[0].second, PurchaseFailureReason::ExistingPurchasePending);
    EXPECT_NE(store->Sheet(), nullptr);
}

TEST_F(LocalStoreTest, TheSheetShowsTheProductAndItsButtonsDecide) {
    Start(Confirmation::Player);
    Buy("gate");
    platform::Node* sheet = store->Sheet();
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> texts;
    for (auto* label : sheet->FindAllInTree<platform::Label>()) texts.push_back(label->Text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Gate"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$4.99"), texts.end());

    // Asks the store for the sheet at each press, because the sheet of the first purchase is gone
    // after Cancel. If no button has the name, nothing is pressed and the expectations that follow
    // fail.
    auto press = [&](const char* name) {
        for (auto* button : store->Sheet()->FindAllInTree<platform::Button>())
            if (button->node().Name() == name) button->onClick.Invoke();
    };
    press("Cancel");
    EXPECT_EQ(store->Sheet(), nullptr);
    ASSERT_EQ(listener->failed.size(), 1u);
    EXPECT_EQ(listener->failed[0].second, PurchaseFailureReason::UserCancelled);

    Buy("gate");
    press("Buy");
    // Looked at without running a frame, so the press itself must deliver. The index is 0 because
    // the cancelled purchase left no entry.
    EXPECT_EQ(listener->delivered, std::vector<std::string>{DeliveryRecord("gate", 0)});
    EXPECT_EQ(store->Sheet(), nullptr);
}

// The process ends between delivery and the game's grant: the next start delivers it again,
// and once finished it is never delivered a third time.
TEST_F(LocalStoreTest, AnUnfinishedPurchaseIsDeliveredAgainAtTheNextStartUntilFinished) {
    Start();
    listener->answer = DeliveryAnswer::Pending;
    Buy("gems");
    EXPECT_EQ(States(), std::vector<State>{State::Delivered});

    Start();  // killed and started again
    // The new recorder holds just this one delivery, with the id of the entry made before the
    // restart. A game that remembers granted ids can thus recognise it.
    EXPECT_EQ(listener->delivered, std::vector<std::string>{DeliveryRecord("gems", 0)});
    EXPECT_EQ(States(), std::vector<State>{State::Finished});

    Start();
    EXPECT_TRUE(listener->delivered.empty());
}

TEST_F(LocalStoreTest, AConfirmedPendingPurchaseIsNotDeliveredAgain) {
    Start();
    listener->answer = DeliveryAnswer::Pending;
    Buy("gems");
    // Works on a copy, as the transaction id must be filled in and the store's own collection is
    // to stay as it is.
    Product product = *listener->controller->Products()->WithId("gems");
    product.transactionId = std::to_string(store->Ledger().Entries().at(0).id);
    listener->controller->FinishPending(product);
    EXPECT_EQ(States(), std::vector<State>{State::Finished});
    Start();
    EXPECT_TRUE(listener->delivered.empty());
}

TEST_F(LocalStoreTest, RestoreDeliversOwnedNonConsumablesOnly) {
    Start();
    Buy("gems");
    Buy("gate");
    Start();
    // Empty until the callback runs, so a missing answer and a false one both differ from true.
    std::optional<bool> result;
    listener->extensions->RestoreTransactions([&](bool ok) { result = ok; });
    Frames(1);
    EXPECT_EQ(result, true);
    // The gate was bought second, hence index 1. The gems at index 0 are a finished consumable and
    // are not handed out again.
    EXPECT_EQ(listener->delivered, std::vector<std::string>{DeliveryRecord("gate", 1)});
}

// The game keeps the ids it has granted: a ledger put back from an older copy must not hand
// a new purchase an id that an earlier one, granted since, already had.
TEST_F(LocalStoreTest, TransactionIdsNeverComeBackAfterTheLedgerIsPutBackFromAnOlderCopy) {
    Start();
    Buy("gems");
    // Closes the store so that the ledger is copied with no store working on it; the same is done
    // before the copy is put back.
    store.reset();
    const fs::path ledger = folder / PurchaseLedger::kFileName;
    const fs::path older = folder / "older-copy.db";
    fs::copy_file(ledger, older);
    Start();
    Buy("gems");
    const std::string granted = listener->delivered.back();
    store.reset();
    fs::copy_file(older, ledger, fs::copy_options::overwrite_existing);

    Start();
    Buy("gems");
    // One entry from the older copy and one new. Say the ids were 1 and then 2: the older copy
    // knows just 1, so counting on from the ledger alone would give 2 again, the id already
    // granted.
    ASSERT_EQ(store->Ledger().Entries().size(), 2u);
    EXPECT_NE(listener->delivered.back(), granted);
    EXPECT_LT(store->Ledger().Entries()[0].id, store->Ledger().Entries()[1].id) << "ids still rise in the file";
}

TEST_F(LocalStoreTest, TheSheetOutlivesASceneLoadSoThePurchaseStillGetsItsAnswer) {
    engine->Scenes().SetScenes({"a", "b"}, [](int) { return std::vector<std::unique_ptr<platform::Node>>{}; });
    engine->Scenes().LoadImmediately(0);
    Start(Confirmation::Player);
    Buy("gems");
    engine->Scenes().LoadImmediately(1);
    Frames(1);
    ASSERT_NE(store->Sheet(), nullptr);
    // Decides without pressing a button; what matters is that the purchase begun in the first
    // scene is still there to be delivered.
    store->Approve();
    EXPECT_EQ(listener->delivered, std::vector<std::string>{DeliveryRecord("gems", 0)});
}

TEST_F(LocalStoreTest, AForgottenListenerHearsNothingMore) {
    Start();
    listener->controller->Buy("gems");
    // Comes between the request and the frame that would have carried it out, so the purchase must
    // leave neither a delivery nor a ledger entry.
    store->Forget(*listener);
    Frames(2);
    EXPECT_TRUE(listener->delivered.empty());
    EXPECT_TRUE(store->Ledger().Entries().empty());
}

}  // namespace
