/*
 * Drives the wallet through its static calls and judges each by what it leaves behind: the stored
 * balance, the updates sent to listeners and the lines written to the log. The fixture installs a
 * config, subscribes one recording listener and captures the log before a test body starts. A
 * credit or debit that goes through changes the store and then announces the new balance, while a
 * refused one logs an error and leaves store and listeners untouched. Balances written straight
 * through GameConfig are not announced, so tests use that route to prepare a starting state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/log/Log.h"

namespace {

using Update = std::pair<CurrencyType, double>;

// Records what one listener hears, next to the log. GoogleTest builds a new fixture object for
// each test, so the vectors start empty every time.
class WalletTest : public pellmora::test::EngineTest {
protected:
    // The base set-up goes first and the wallet's own pieces are laid on top of it. The listener
    // captures this, so it must not be called once the fixture is gone.
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::SetInstance(&config);
        CurrencyManager::OnUpdateBalance.Add([this](CurrencyType id, double balance) {
            updates.emplace_back(id, balance);
            // Listeners run inside the call and already see the new balance.
            seenInside.push_back(CurrencyManager::GetBalance(id));
        });
        capture = std::make_unique<platform::LogCapture>();
        // The refusals below are read from the capture; stderr need not repeat them.
        platform::Log::SetStderr(false);
    }
    // The stderr switch is static and would stay off for later tests in the same process, so it is
    // turned back on here.
    void TearDown() override {
        platform::Log::SetStderr(true);
        EngineTest::TearDown();
    }

    // Installed by address, so a flag that a test sets on this object takes effect in the wallet's
    // next call.
    GameConfig config;
    std::vector<Update> updates;
    // Balances read back from inside the listener; they match the announced ones only if the store
    // is written before the event is raised.
    std::vector<double> seenInside;
    std::unique_ptr<platform::LogCapture> capture;
};

TEST_F(WalletTest, CreditsAndDebitsAnnounceTheBalanceAfterTheChange) {
    CurrencyManager::AddToBalance(CurrencyType::Money, 100.5);
    CurrencyManager::RemoveFromBalance(CurrencyType::Money, 30);
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 5);
    CurrencyManager::RemoveFromBalance(CurrencyType::Diamond, 2);

    // Running balances, not amounts: 100.5 - 30 gives 70.5 and 5 - 2 gives 3. The halves are exact
    // in binary, so plain equality works.
    const std::vector<Update> expected{{CurrencyType::Money, 100.5},
                                       {CurrencyType::Money, 70.5},
                                       {CurrencyType::Diamond, 5},
                                       {CurrencyType::Diamond, 3}};
    EXPECT_EQ(updates, expected);
    EXPECT_EQ(seenInside, (std::vector<double>{100.5, 70.5, 5, 3}));
    EXPECT_EQ(GameConfig::Money(), 70.5) << "kept in the store";
    EXPECT_EQ(GameConfig::Diamond(), 3);
    EXPECT_TRUE(capture->lines.empty());
}

// The fraction is dropped, not rounded: a credit of 2.9 adds 2.
TEST_F(WalletTest, DiamondAmountsAreCutToWholeNumbers) {
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 2.9);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 2);
    // The price itself is not cut. If 2.5 became 2, a balance of 2 would be enough and this would
    // be true.
    EXPECT_FALSE(CurrencyManager::CanBuy(CurrencyType::Diamond, 2.5));
    EXPECT_TRUE(CurrencyManager::CanBuy(CurrencyType::Diamond, 2));

    CurrencyManager::AddToBalance(CurrencyType::Diamond, 3);
    // The amount is cut before the subtraction: 2 + 3 = 5, then 5 - 2 = 3. Cutting the result
    // instead would turn 2.1 into 2.
    CurrencyManager::RemoveFromBalance(CurrencyType::Diamond, 2.9);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 3);
    EXPECT_EQ(updates.back(), Update(CurrencyType::Diamond, 3));
}

TEST_F(WalletTest, MoneyIsPlainDoubleArithmeticWithoutBounds) {
    CurrencyManager::AddToBalance(CurrencyType::Money, 6e9);
    // 6e9 - 5000000000.75 leaves 999999999.25. The amounts lie beyond the 32-bit integer range and
    // every step is exact in a double, so an integer or float on the way would show.
    CurrencyManager::RemoveFromBalance(CurrencyType::Money, 5e9 + 0.75);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 1e9 - 0.75);
    EXPECT_TRUE(CurrencyManager::CanBuy(CurrencyType::Money, 1e9 - 0.75));
    EXPECT_FALSE(CurrencyManager::CanBuy(CurrencyType::Money, 1e9));

    // Callers test CanBuy first; the wallet itself lets a balance go negative.
    CurrencyManager::RemoveFromBalance(CurrencyType::Money, 2e9);
    EXPECT_LT(CurrencyManager::GetBalance(CurrencyType::Money), 0);
}

// Zero counts as non-positive and is refused like a negative amount, for credits and debits alike.
TEST_F(WalletTest, NonPositiveAmountsAreRefusedWithTheirLine) {
    struct Case {
        bool credit;
        CurrencyType id;
        double amount;
        std::string line;
    };
    const std::vector<Case> cases{
        {true, CurrencyType::Money, 0,
         "Cannot add negative balance. You are deducting 0. Are you trying to deduct money? Use: RemoveFromBalance"},
        {true, CurrencyType::Diamond, -5,
         "Cannot add negative balance. You are deducting -5. Are you trying to deduct money? Use: RemoveFromBalance"},
        {false, CurrencyType::Money, -2.5,
         "Cannot deduct negative balance. You are deducting -2.5. Are you trying to add money? Use: AddToBalance"},
        {false, CurrencyType::Diamond, 0,
         "Cannot deduct negative balance. You are deducting 0. Are you trying to add money? Use: AddToBalance"},
        // The amount is written in the 15-digit general form, not as round-trip text.
        {true, CurrencyType::Money, 0.1 - 0.4,
         "Cannot add negative balance. You are deducting -0.3. Are you trying to deduct money? Use: RemoveFromBalance"},
        {false, CurrencyType::Money, -1e20,
         "Cannot deduct negative balance. You are deducting -1E+20. Are you trying to add money? Use: AddToBalance"},
    };
    // Starting from 10 makes a wrongly applied amount visible: a credit of -5 would leave 5
    // diamonds.
    GameConfig::SetMoney(10);
    GameConfig::SetDiamond(10);
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below belongs to this call alone.
        capture->Clear();
        if (c.credit) {
            CurrencyManager::AddToBalance(c.id, c.amount);
        } else {
            CurrencyManager::RemoveFromBalance(c.id, c.amount);
        }
        ASSERT_EQ(capture->lines.size(), 1u) << c.line;
        EXPECT_EQ(capture->lines[0].level, platform::LogLevel::Error);
        EXPECT_EQ(capture->lines[0].text, c.line);
    }
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(GameConfig::Money(), 10);
    EXPECT_EQ(GameConfig::Diamond(), 10);
}

// The check has to look at the resulting balance and not just the amount: 1e308 is a valid credit,
// yet 1e308 + 1e308 exceeds the largest double, about 1.8e308, and becomes infinity. NaN compares
// false with everything, so a test for amount <= 0 does not catch it either.
TEST_F(WalletTest, ABalanceThatWouldNotBeFiniteIsRefusedAndKept) {
    GameConfig::SetMoney(1e308);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        bool credit;
        double amount;
    };
    for (const Case& c : {Case{true, 1e308}, Case{true, inf}, Case{true, nan}, Case{false, nan}, Case{false, inf}}) {
        SCOPED_TRACE(c.amount);
        capture->Clear();
        if (c.credit) {
            CurrencyManager::AddToBalance(CurrencyType::Money, c.amount);
        } else {
            CurrencyManager::RemoveFromBalance(CurrencyType::Money, c.amount);
        }
        EXPECT_EQ(GameConfig::Money(), 1e308);
        ASSERT_EQ(capture->lines.size(), 1u);
        EXPECT_EQ(capture->lines[0].level, platform::LogLevel::Error);
    }
    EXPECT_TRUE(updates.empty());
    // A finite change still goes through afterwards.
    CurrencyManager::RemoveFromBalance(CurrencyType::Money, 1e307);
    // The expected value is the same double subtraction, so both sides round alike.
    EXPECT_EQ(GameConfig::Money(), 1e308 - 1e307);
}

TEST_F(WalletTest, AStoredBalanceThatIsNotFiniteReadsAsZeroAndIsSetAside) {
    for (const char* text : {"NaN", "Infinity", "-Infinity"}) {
        SCOPED_TRACE(text);
        capture->Clear();
        // Written as text under the wallet's own key, past the finite check that guards credits
        // and debits.
        PrefsUtility::SetString("Money", text);
        // This read must come before the key check, because reading is what removes the bad entry
        // and logs the warning.
        EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 0.0);
        EXPECT_FALSE(PrefsUtility::HasKey("Money"));
        EXPECT_EQ(capture->CountContaining("\"Money\"", platform::LogLevel::Warning), 1);
        // With the entry gone the credit starts from 0 and gives 2; added to a kept NaN or
        // infinity it could never become finite.
        CurrencyManager::AddToBalance(CurrencyType::Money, 2);
        EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 2.0);
    }
}

// Time is a valid enumerator but has no balance. A value outside the enum has no name, so its
// number appears in the message instead.
TEST_F(WalletTest, CurrenciesWithoutBalanceAreRefusedWithTheirName) {
    const auto outOfRange = static_cast<CurrencyType>(7);
    CurrencyManager::AddToBalance(CurrencyType::Time, 5);
    CurrencyManager::RemoveFromBalance(CurrencyType::Time, 5);
    EXPECT_FALSE(CurrencyManager::CanBuy(CurrencyType::Time, 1));
    CurrencyManager::AddToBalance(outOfRange, 5);

    ASSERT_EQ(capture->lines.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(capture->lines[i].text, "Enter a valid currency ID. Currency ID Time not found");
    EXPECT_EQ(capture->lines[3].text, "Enter a valid currency ID. Currency ID 7 not found");
    EXPECT_TRUE(updates.empty());

    capture->Clear();
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Time), 0);
    EXPECT_TRUE(capture->lines.empty()) << "a balance query logs nothing";
}

// With the flag set a debit succeeds without taking anything: 50 stays 50 rather than falling to
// -50, and listeners hear the unchanged balance. CanBuy even accepts Time, which it otherwise
// refuses with an error.
TEST_F(WalletTest, FreeSpendingLeavesBalancesButStillAnnounces) {
    config.playModdedVersion = true;
    GameConfig::SetMoney(50);
    GameConfig::SetDiamond(3);

    EXPECT_TRUE(CurrencyManager::CanBuy(CurrencyType::Money, 1e12));
    EXPECT_TRUE(CurrencyManager::CanBuy(CurrencyType::Diamond, 1000));
    EXPECT_TRUE(CurrencyManager::CanBuy(CurrencyType::Time, 1));
    CurrencyManager::RemoveFromBalance(CurrencyType::Money, 100);
    CurrencyManager::RemoveFromBalance(CurrencyType::Diamond, 2);
    EXPECT_EQ(updates, (std::vector<Update>{{CurrencyType::Money, 50}, {CurrencyType::Diamond, 3}}));

    // Rewards still count.
    CurrencyManager::AddToBalance(CurrencyType::Money, 25);
    EXPECT_EQ(GameConfig::Money(), 75);
    EXPECT_TRUE(capture->lines.empty());
}

// Code that shows the balance hears nothing of this reset and has to read the balance again.
TEST_F(WalletTest, ResetBalanceClearsMoneyOnlyAndAnnouncesNothing) {
    GameConfig::SetMoney(500);
    GameConfig::SetDiamond(7);
    CurrencyManager::ResetBalance();
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 0);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 7);
    EXPECT_TRUE(updates.empty());
}

TEST_F(WalletTest, ResetOfStaticsKeepsTheWalletAnnouncing) {
    platform::Statics::ResetAll();
    std::vector<Update> after;
    CurrencyManager::OnUpdateBalance.Add([&](CurrencyType id, double balance) { after.emplace_back(id, balance); });
    // The config is installed again after the reset and before the first credit, as in SetUp.
    GameConfig::SetInstance(&config);
    CurrencyManager::AddToBalance(CurrencyType::Money, 1);
    EXPECT_TRUE(updates.empty()) << "listeners of the old world are gone";
    EXPECT_EQ(after, (std::vector<Update>{{CurrencyType::Money, 1}}));
}

}  // namespace
