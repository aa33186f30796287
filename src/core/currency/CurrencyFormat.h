#pragma once
#include <memory>
#include <string>

#include "core/currency/CurrencyType.h"
#include "core/currency/IFormat.h"
#include "platform/events/Event.h"

// The one way amounts are shown: every text goes through the number format in use.
class CurrencyFormat {
public:
    // Indices of the currency icons in the labels' sprite sheet. Time has no greyed icon.
    static constexpr int MoneyEmojiId = 0;
    static constexpr int DisabledMoneyEmojiId = 3;
    static constexpr int DiamondEmojiId = 1;
    static constexpr int DisabledDiamondEmojiId = 4;
    static constexpr int TimeEmojiId = 2;
    static constexpr int DisabledTimeEmojiId = 2;

    static platform::Event<> OnFormatChanged;

    static std::string GetShortNotation(double unformatted);
    // isDisabled greys the icon (an unaffordable price); isAppended puts it in front.
    static std::string GetShortNotationWithEmoji(CurrencyType currencyId, double unformatted, bool isDisabled = false,
                                                 bool isAppended = true);
    // Sprite numbers, −1 for a currency without an icon.
    static int GetEmojiId(CurrencyType currencyId);
    // The game does not call it yet.
    static int GetDisabledEmojiId(CurrencyType currencyId);
    // Installs a fresh standard format and tells the listeners. The game does not call it yet.
    static void ToggleCurrencyUnits();

    static void ResetStatics();

private:
    static const IFormat& Format();

    // Created on first use.
    static std::unique_ptr<IFormat> _currentCurrencyFormat;
};
