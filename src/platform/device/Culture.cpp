/*
 * Picks the decimal and group separators for numbers from the language part of a locale name.
 * Current tries the override first, then the cached environment culture, which it works out
 * through FromLocaleName on the first call that needs it. ResetStatics drops both, so the next
 * call reads the environment again.
 */
#include "platform/device/Culture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <initializer_list>

#include "platform/core/Statics.h"

namespace platform {

namespace {

std::optional<NumberCulture> _override;
std::optional<NumberCulture> _fromEnvironment;

constexpr std::array<std::string_view, 11> kCommaLanguages{"de", "es", "it", "nl", "pt", "pl",
                                                           "tr", "sv", "da", "fi", "nb"};
constexpr std::array<std::string_view, 2> kCommaSpaceLanguages{"fr", "ru"};

// A variable that is set but empty is passed over, so LC_ALL="" still lets LANG decide.
const char* FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return nullptr;
}

}  // namespace

static const bool kStatics = Statics::Register(&Culture::ResetStatics);

NumberCulture Culture::FromLocaleName(std::string_view name) {
    // "de_DE.UTF-8@euro": the language is everything before the territory, codeset or modifier.
    std::string language(name.substr(0, name.find_first_of("_-.@")));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&language](const auto& list) { return std::find(list.begin(), list.end(), language) != list.end(); };
    // "fr_CA.UTF-8" has been cut and lowered to "fr", which matches here. "C" becomes "c", matches
    // neither list and falls through to the last return.
    if (has(kCommaSpaceLanguages)) return {",", "\u00A0"};
    if (has(kCommaLanguages)) return {",", "."};
    return {".", ","};
}

NumberCulture Culture::Current() {
    if (_override) return *_override;
    // Later changes to the environment go unnoticed until ResetStatics empties this cache.
    if (!_fromEnvironment) {
        const char* locale = FirstSet({"LC_ALL", "LC_NUMERIC", "LANG"});
        _fromEnvironment = FromLocaleName(locale ? locale : "C");
    }
    return *_fromEnvironment;
}

void Culture::SetOverride(std::optional<NumberCulture> culture) { _override = std::move(culture); }

void Culture::ResetStatics() {
    _override.reset();
    _fromEnvironment.reset();
}

}  // namespace platform
