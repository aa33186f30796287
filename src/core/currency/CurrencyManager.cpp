/*
 * Checks each credit or debit, writes the new balance through GameConfig and then raises an event
 * with the stored result. Credits and debits have separate private events, and both are forwarded
 * to the public OnUpdateBalance. A refused change returns before the event, so listeners hear
 * nothing of it. When the configuration sets playModdedVersion, purchases always pass and debits
 * leave the balance alone.
 */
#include "core/currency/CurrencyManager.h"

#include <cmath>
#include <fmt/format.h>

#include "core/config/GameConfig.h"
#include "core/currency/StandardFormat.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"

CurrencyManager::BalanceEvent CurrencyManager::OnUpdateBalance;
CurrencyManager::BalanceEvent CurrencyManager::OnBalanceCredited;
CurrencyManager::BalanceEvent CurrencyManager::OnBalanceDeducted;

// Wired here rather than on first reset, so the forwarders exist before any credit.
static const bool kStatics =
    (CurrencyManager::ResetStatics(), platform::Statics::Register(&CurrencyManager::ResetStatics));
namespace {

void LogUnknownCurrency(CurrencyType id) {
    platform::Log::Error(fmt::format("Enter a valid currency ID. Currency ID {0} not found", CurrencyTypeName(id)));
}

bool FreeSpending() {
    const GameConfig* config = GameConfig::Instance();
    // Without a configuration instance, spending is normal.
    return config && config->playModdedVersion;
}

// Diamonds are whole; fractions of an amount are dropped toward zero.
int WholeDiamonds(double amount) { return static_cast<int>(std::trunc(amount)); }

// An infinite or NaN balance could never be earned back down to a number, so the change is
// refused and the balance keeps what it had.
bool StoreMoney(double balance) {
    if (!std::isfinite(balance)) {
        platform::Log::Error("Cannot store a balance of " + StandardFormat::InvariantText(balance) +
                             " Money; the balance stays " + StandardFormat::InvariantText(GameConfig::Money()));
        // SetMoney has not run yet, so the stored balance is untouched; false tells the caller not
        // to announce a change.
        return false;
    }
    GameConfig::SetMoney(balance);
    return true;
}

}  // namespace

void CurrencyManager::ResetStatics() {
    // Fresh events come first: adding the forwarders to the old ones would announce each change
    // twice after a second reset. Outside listeners are dropped as well and must subscribe again.
    OnUpdateBalance = BalanceEvent();
    OnBalanceCredited = BalanceEvent();
    OnBalanceDeducted = BalanceEvent();
    OnBalanceCredited.Add([](CurrencyType id, double balance) { OnUpdateBalance.Invoke(id, balance); });
    OnBalanceDeducted.Add([](CurrencyType id, double balance) { OnUpdateBalance.Invoke(id, balance); });
}

void CurrencyManager::AddToBalance(CurrencyType currencyId, double amount) {
    // Zero is refused too, so a caller with nothing to pay out should not call.
    if (amount <= 0) {
        platform::Log::Error("Cannot add negative balance. You are deducting " + StandardFormat::InvariantText(amount) +
                             ". Are you trying to deduct money? Use: RemoveFromBalance");
        return;
    }
    switch (currencyId) {
        case CurrencyType::Diamond:
            // A credit of 2.9 adds 2. One of 0.5 passes the check above, adds 0 and is still
            // announced.
            GameConfig::SetDiamond(GameConfig::Diamond() + WholeDiamonds(amount));
            OnBalanceCredited.Invoke(CurrencyType::Diamond, GameConfig::Diamond());
            return;
        case CurrencyType::Money:
            if (!StoreMoney(GameConfig::Money() + amount)) return;
            OnBalanceCredited.Invoke(CurrencyType::Money, GameConfig::Money());
            return;
        default: LogUnknownCurrency(currencyId); return;
    }
}

// The amount is not compared with the balance here; CanBuy is the separate test, to be made before
// the debit.
void CurrencyManager::RemoveFromBalance(CurrencyType currencyId, double amount) {
    if (amount <= 0) {
        platform::Log::Error("Cannot deduct negative balance. You are deducting " +
                             StandardFormat::InvariantText(amount) +
                             ". Are you trying to add money? Use: AddToBalance");
        return;
    }
    switch (currencyId) {
        case CurrencyType::Diamond:
            // With free spending the balance stays, but the event still goes out with the
            // unchanged value.
            if (!FreeSpending()) GameConfig::SetDiamond(GameConfig::Diamond() - WholeDiamonds(amount));
            OnBalanceDeducted.Invoke(CurrencyType::Diamond, GameConfig::Diamond());
            return;
        case CurrencyType::Money:
            // The order matters: free spending skips StoreMoney altogether and goes on to the
            // event, while a refused store returns without one.
            if (!FreeSpending() && !StoreMoney(GameConfig::Money() - amount)) return;
            OnBalanceDeducted.Invoke(CurrencyType::Money, GameConfig::Money());
            return;
        default: LogUnknownCurrency(currencyId); return;
    }
}

bool CurrencyManager::CanBuy(CurrencyType currencyId, double amount) {
    // Comes before the currency is looked at, so with free spending even a currency without a
    // balance answers true.
    if (FreeSpending()) return true;
    switch (currencyId) {
        // Compared as doubles, so the price keeps its fraction: 2 diamonds do not cover 2.5.
        case CurrencyType::Diamond: return static_cast<double>(GameConfig::Diamond()) >= amount;
        case CurrencyType::Money: return GameConfig::Money() >= amount;
        default: LogUnknownCurrency(currencyId); return false;
    }
}

double CurrencyManager::GetBalance(CurrencyType id) {
    switch (id) {
        case CurrencyType::Diamond: return GameConfig::Diamond();
        case CurrencyType::Money: return GameConfig::Money();
        // Time and unknown values read as 0 without a log line, unlike in the changing methods.
        default: return 0.0;
    }
}

// Diamonds are kept.
void CurrencyManager::ResetBalance() { GameConfig::SetMoney(0.0); }
