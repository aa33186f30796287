#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The separators a culture writes numbers with.
struct NumberCulture {
    std::string decimalSeparator;
    std::string groupSeparator;

    bool operator==(const NumberCulture&) const = default;
};

// The device's number culture. It comes from the process locale environment (LC_ALL, then
// LC_NUMERIC, then LANG; the first one set and non-empty wins), read once and kept, unless a
// setting overrides it. Only the language part of the locale name matters: the installed
// locales are never consulted and the C library's locale is never changed.
//
// Languages that write a decimal comma group with "."; French and Russian group with a no-break
// space (U+00A0) instead of the narrow one (U+202F), which many fonts lack. Everything else,
// "C", "POSIX" and an unset environment included, writes "." and groups with ",".
class Culture {
public:
    static NumberCulture Current();
    // A culture that wins over the environment's; nullopt goes back to the environment.
    static void SetOverride(std::optional<NumberCulture> culture);
    // The culture of a locale name such as "de_DE.UTF-8", "pt-BR" or "C".
    static NumberCulture FromLocaleName(std::string_view name);
    // Clears the override and forgets the environment read so far.
    static void ResetStatics();
};

}  // namespace platform
