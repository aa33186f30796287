#pragma once
#include "core/currency/CurrencyType.h"
#include "platform/events/Event.h"

// The wallet: the only code that changes the two balances. The balances live in the preference
// store (GameConfig::Money / GameConfig::Diamond); every query reads it and every change writes
// it at once, then announces the new balance on OnUpdateBalance.
class CurrencyManager {
public:
    using Currency = ::Currency;
    using BalanceEvent = platform::Event<CurrencyType, double>;

    // (currency, balance after the change) after every credit and every debit.
    static BalanceEvent OnUpdateBalance;

    static void AddToBalance(CurrencyType currencyId, double amount);
    static void RemoveFromBalance(CurrencyType currencyId, double amount);
    static bool CanBuy(CurrencyType currencyId, double amount);
    static double GetBalance(CurrencyType id);
    // Money back to 0 when the player moves to a new location; announces nothing.
    static void ResetBalance();

    static void ResetStatics();

private:
    static BalanceEvent OnBalanceCredited;
    static BalanceEvent OnBalanceDeducted;
};
