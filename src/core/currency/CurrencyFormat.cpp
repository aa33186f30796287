/*
 * Keeps one shared number format and sends every formatting request through it. Format() builds a
 * StandardFormat when none exists, so the order of first calls does not matter. Replacing the
 * format raises OnFormatChanged, and ResetStatics drops both the format and the listeners.
 */
#include "core/currency/CurrencyFormat.h"

#include "core/currency/StandardFormat.h"
#include "platform/core/Statics.h"

std::unique_ptr<IFormat> CurrencyFormat::_currentCurrencyFormat;
platform::Event<> CurrencyFormat::OnFormatChanged;

static const bool kStatics = platform::Statics::Register(&CurrencyFormat::ResetStatics);

// The reference lasts only until ToggleCurrencyUnits or ResetStatics drops the object, so use it
// at once and do not keep it.
const IFormat& CurrencyFormat::Format() {
    if (!_currentCurrencyFormat) _currentCurrencyFormat = std::make_unique<StandardFormat>();
    return *_currentCurrencyFormat;
}

std::string CurrencyFormat::GetShortNotation(double unformatted) { return Format().GetShortNotation(unformatted); }

std::string CurrencyFormat::GetShortNotationWithEmoji(CurrencyType currencyId, double unformatted, bool isDisabled,
                                                      bool isAppended) {
    return Format().GetShortNotationWithEmoji(currencyId, unformatted, isDisabled, isAppended);
}

int CurrencyFormat::GetEmojiId(CurrencyType currencyId) {
    switch (currencyId) {
        case CurrencyType::Money: return MoneyEmojiId;
        case CurrencyType::Diamond: return DiamondEmojiId;
        case CurrencyType::Time: return TimeEmojiId;
    }
    return -1;
}

int CurrencyFormat::GetDisabledEmojiId(CurrencyType currencyId) {
    switch (currencyId) {
        case CurrencyType::Money: return DisabledMoneyEmojiId;
        case CurrencyType::Diamond: return DisabledDiamondEmojiId;
        default: return -1;
    }
}

void CurrencyFormat::ToggleCurrencyUnits() {
    _currentCurrencyFormat = std::make_unique<StandardFormat>();
    // Raised after the new format is installed, so a listener that formats again already gets it.
    OnFormatChanged.Invoke();
}

void CurrencyFormat::ResetStatics() {
    _currentCurrencyFormat.reset();
    OnFormatChanged.Clear();
}
