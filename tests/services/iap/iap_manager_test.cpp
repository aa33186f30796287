/*
 * Runs IAPManager against a scripted store and checks its log lines, the purchases it announces
 * and those it confirms. The manager asks the service to initialize in its first frame, and until
 * the answer arrives purchases are refused and look-ups wait. A processed purchase goes to the
 * PurchaseSuccess listeners and is confirmed with the store only afterwards; with no listener it
 * stays open. What the store should list, own or refuse must be scripted before the step that
 * reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "ScriptedPurchaseService.h"
#include "services/iap/IAPManager.h"

namespace {

using namespace platform::purchases;

class IAPManagerTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sink captures this fixture, so TearDown must remove it before the fixture is gone,
        // or later log lines would be written to a dead object.
        sink = platform::Log::AddSink([this](const platform::LogLine& line) { log.push_back(line.text); });
        // Only these two products are listed by the store. Other ids the manager knows, such as
        // DiamondPackTwo and DiamondPackSix, therefore serve as the unlisted ones.
        service.prices = {{IAPManager::DiamondPackOne, "$0.99"}, {IAPManager::Janitor, "$2.99"}};
        PurchaseService::Use(&service);
    }
    void TearDown() override {
        platform::Log::RemoveSink(sink);
        // The service is a member of the fixture, so the global pointer to it is cleared before it
        // is destroyed.
        PurchaseService::Use(nullptr);
        EngineTest::TearDown();
    }

    // The manager's first frame asks the service; its answer comes one frame later.
    void CreateManager(int frames = 2) {
        engine->CreateObject("IAP")->Add<IAPManager>();
        Frames(frames);
    }

    void Listen() {
        IAPManager::PurchaseSuccess.Add([this](const IAPManager::Product& p) { granted.push_back(p.definition.id); });
    }

    // Matches a whole log line, not a part of one, so a changed word or full stop in a message
    // fails the test.
    bool Logged(const std::string& text) const { return std::find(log.begin(), log.end(), text) != log.end(); }

    ScriptedPurchaseService service;
    std::vector<std::string> log;
    std::vector<std::string> granted;
    int sink = 0;
};

TEST_F(IAPManagerTest, RegistersTheEightProductsAndReportsTheInitialization) {
    CreateManager();
    EXPECT_TRUE(Logged("IAP initialization successful"));
    ASSERT_NE(IAPManager::_storeController, nullptr);
    const ProductCollection* products = IAPManager::_storeController->Products();
    // Fatal, because the look-ups below go through this pointer.
    ASSERT_NE(products, nullptr);
    EXPECT_NE(products->WithId("com.tolvern.gempack1"), nullptr);
    EXPECT_EQ(products->WithId("com.tolvern.gempack2"), nullptr);  // not listed by this store
}

// The service's two failure answers, with and without a message.
struct InitFailure {
    const char* message;
    const char* expected;
};

class IAPInitFailureTest : public IAPManagerTest, public ::testing::WithParamInterface<InitFailure> {};

TEST_P(IAPInitFailureTest, IsLoggedWithItsReasonAndLeavesPurchasesOff) {
    service.initializeFailure = InitializeFailure::PurchasingUnavailable;
    service.initializeFailureMessage = GetParam().message;
    CreateManager();
    EXPECT_TRUE(Logged(GetParam().expected));
    // After a failed start a purchase is refused with the same message as before any answer, and
    // the store is never asked.
    IAPManager::StartPurchase(IAPManager::DiamondPackOne);
    EXPECT_TRUE(Logged("IAPManager is not initialized. Make sure to call InitializePurchasing() first."));
    EXPECT_TRUE(service.initiated.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, IAPInitFailureTest,
    ::testing::Values(InitFailure{"", "IAP initialization failed: PurchasingUnavailable"},
                      InitFailure{"no network", "IAP initialization failed: PurchasingUnavailable, no network"}));

TEST_F(IAPManagerTest, StartPurchaseBeforeTheServiceAnswersStartsNothing) {
    // One frame is enough to send the request but not to receive its answer, so the purchase falls
    // in between.
    CreateManager(1);
    IAPManager::StartPurchase(IAPManager::DiamondPackOne);
    EXPECT_TRUE(Logged("IAPManager is not initialized. Make sure to call InitializePurchasing() first."));
    EXPECT_TRUE(service.initiated.empty());
}

TEST_F(IAPManagerTest, AnIdTheStoreDoesNotListIsNotAvailable) {
    CreateManager();
    // One id is unknown to the manager and the other is its own but has no price in this store;
    // both must end the same way.
    for (const char* id : {"com.tolvern.unknown", IAPManager::DiamondPackTwo}) {
        // Without clearing, the line logged for the first id would also satisfy the check for the
        // second.
        log.clear();
        IAPManager::StartPurchase(id);
        EXPECT_TRUE(Logged("Product is not available for purchase.")) << id;
    }
    EXPECT_TRUE(service.initiated.empty());
}

TEST_F(IAPManagerTest, GetItemAnswersEveryCallOnceTheProductIsListedAndNeverForAnUnlistedOne) {
    engine->CreateObject("IAP")->Add<IAPManager>();
    std::vector<std::string> prices;
    auto record = [&](const IAPManager::Product& p) { prices.push_back(p.metadata.priceText); };
    // The look-ups are made before the first frame, so they have to wait. Asking twice for the
    // same id must give two answers, not one shared answer.
    IAPManager::instance->GetItem(IAPManager::Janitor, record);
    IAPManager::instance->GetItem(IAPManager::Janitor, record);
    IAPManager::instance->GetItem(IAPManager::DiamondPackSix, record);
    Frames(1);
    EXPECT_TRUE(prices.empty());
    Frames(60);
    // Exactly two prices also proves that the unlisted DiamondPackSix was never answered in those
    // frames.
    EXPECT_EQ(prices, (std::vector<std::string>{"$2.99", "$2.99"}));
}

// The store asks again on every balance change: look-ups that can never be answered (the
// service failed to start, or the id is not sold) must end, or they pile up and slow every frame.
class IAPUnanswerableLookUpTest : public IAPManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IAPUnanswerableLookUpTest, Ends) {
    // True tests a service that failed to start, asked for a product that is otherwise sold; false
    // tests a working service asked for an id it does not list.
    const bool failedStart = GetParam();
    if (failedStart) service.initializeFailure = InitializeFailure::PurchasingUnavailable;
    CreateManager();
    // Taken after the manager has started, so routines already running are not mistaken for
    // look-ups left behind.
    const std::size_t before = engine->Routines().RunningCount();
    int answers = 0;
    for (int i = 0; i < 50; ++i)
        IAPManager::instance->GetItem(failedStart ? IAPManager::Janitor : IAPManager::DiamondPackSix,
                                      [&](const IAPManager::Product&) { ++answers; });
    Frames(5);
    EXPECT_EQ(answers, 0);
    // At most, rather than equal, because a routine counted earlier may itself have ended
    // meanwhile.
    EXPECT_LE(engine->Routines().RunningCount(), before);
}

INSTANTIATE_TEST_SUITE_P(FailedStartOrUnlistedId, IAPUnanswerableLookUpTest, ::testing::Bool());

TEST_F(IAPManagerTest, AProcessedPurchaseIsAnnouncedThenConfirmed) {
    CreateManager();
    Listen();
    IAPManager::StartPurchase(IAPManager::DiamondPackOne);
    Frames(1);
    EXPECT_EQ(granted, std::vector<std::string>{IAPManager::DiamondPackOne});
    EXPECT_EQ(service.confirmed.size(), 1u);
    EXPECT_TRUE(service.leftPending.empty());
}

TEST_F(IAPManagerTest, AFailedPurchaseIsOnlyLogged) {
    CreateManager();
    Listen();
    // The answers are used in the order of the purchases: the diamond pack is cancelled and the
    // janitor declined.
    service.answers = {PurchaseFailureReason::UserCancelled, PurchaseFailureReason::PaymentDeclined};
    IAPManager::StartPurchase(IAPManager::DiamondPackOne);
    IAPManager::StartPurchase(IAPManager::Janitor);
    Frames(1);
    EXPECT_TRUE(Logged("Purchase failed: com.tolvern.gempack1, Reason: UserCancelled"));
    EXPECT_TRUE(Logged("Purchase failed: com.tolvern.janitor, Reason: PaymentDeclined"));
    EXPECT_TRUE(granted.empty());
}

// Nobody listens yet: the purchase is held back and left open with the store, then handed to
// the first listener and confirmed only after it.
TEST_F(IAPManagerTest, APurchaseWithNoListenerWaitsForTheFirstListenerBeforeItIsConfirmed) {
    // The open purchase must be in place before the manager starts, since the store hands it over
    // during these first frames.
    service.unfinished = {IAPManager::DiamondPackOne};
    CreateManager();
    EXPECT_TRUE(service.confirmed.empty());
    EXPECT_EQ(service.leftPending.size(), 1u);

    Listen();
    // No frame runs after Listen, so the held purchase is delivered and confirmed while the
    // listener is being added.
    EXPECT_EQ(granted, std::vector<std::string>{IAPManager::DiamondPackOne});
    EXPECT_EQ(service.confirmed.size(), 1u);
    EXPECT_TRUE(service.leftPending.empty());

    IAPManager::PurchaseSuccess.Add([](const IAPManager::Product&) {});  // a second listener gets no replay
    EXPECT_EQ(granted.size(), 1u);
}

TEST_F(IAPManagerTest, APurchaseLeftUnfinishedByAnEarlierRunIsAnnouncedLikeANewOne) {
    service.unfinished = {IAPManager::Janitor};
    // Listening before the manager exists means the old purchase finds a listener on arrival and
    // is not held back.
    Listen();
    CreateManager();
    EXPECT_EQ(granted, std::vector<std::string>{IAPManager::Janitor});
    EXPECT_EQ(service.confirmed.size(), 1u);
}

TEST_F(IAPManagerTest, RestoreIsReportedOnlyWhereTheServiceSupportsIt) {
    engine->CreateObject("IAP")->Add<IAPManager>();
    // Before the first frame the service has not been initialized, and the call only logs that
    // restoring is unsupported; the same call succeeds two frames later.
    IAPManager::instance->RestorePurchases();
    EXPECT_TRUE(Logged("Purchase restoration is not supported on this platform."));
    Frames(2);
    Listen();
    service.owned = {IAPManager::Janitor};
    IAPManager::instance->RestorePurchases();
    Frames(1);
    EXPECT_TRUE(Logged("Purchase restoration successful."));
    // A restored product comes through the same PurchaseSuccess event as a new purchase, so
    // listeners need no separate path.
    EXPECT_EQ(granted, std::vector<std::string>{IAPManager::Janitor});
}

TEST_F(IAPManagerTest, ASecondManagerRemovesItself) {
    CreateManager();
    IAPManager* first = IAPManager::instance;
    engine->CreateObject("IAP2")->Add<IAPManager>();
    Frames(2);
    EXPECT_EQ(IAPManager::instance, first);
    // The second manager had two frames to ask the service; a count of one shows that it gave way
    // without doing so.
    EXPECT_EQ(service.initializeCalls, 1);
}

}  // namespace
