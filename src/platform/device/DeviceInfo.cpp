/*
 * Reports the game's version and the machine's model, operating system, language and type as text
 * or an enum. Each getter prefers its field in gOverrides. The model, system and language
 * otherwise come from System(), which gathers all three on first need and caches them in gSystem.
 * The parsing steps take a text, a name or a path as their argument, so they work without that
 * cache. ResetStatics clears both the overrides and the cache.
 */
#include "platform/device/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/core/Statics.h"

#ifndef PELLMORA_VERSION
// Takes effect only when the build has not defined the macro; AppVersion falls back on it when no
// override is set.
#define PELLMORA_VERSION "0.1.0"
#endif

namespace platform {

namespace {

struct SystemValues {
    std::string deviceModel;
    std::string operatingSystem;
    std::string systemLanguage;
};

DeviceInfoOverrides gOverrides;
// Empty until System() first runs; an override set later still wins, since the getters look at
// gOverrides first.
std::optional<SystemValues> gSystem;

// Searched from front to back, so the order is free. The size must match the number of entries: a
// larger one would leave blank codes at the end, and an empty language would match them instead of
// giving "Unknown".
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kLanguages{{
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"bg", "Bulgarian"}, {"bn", "Bengali"},   {"ca", "Catalan"},
    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},    {"el", "Greek"},     {"en", "English"},
    {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},    {"fa", "Persian"},   {"fi", "Finnish"},
    {"fil", "Filipino"}, {"fr", "French"},     {"he", "Hebrew"},    {"hi", "Hindi"},     {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"}, {"it", "Italian"},   {"ja", "Japanese"},
    {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},   {"ms", "Malay"},     {"nb", "Norwegian"},
    {"nl", "Dutch"},     {"nn", "Norwegian"},  {"no", "Norwegian"}, {"pl", "Polish"},    {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},    {"sl", "Slovenian"}, {"sr", "Serbian"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"zh", "Chinese"},
}};

std::string Trim(std::string_view text) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    // base() of the reverse iterator points just past the last non-blank character. In an
    // all-blank text, first is the end and last the beginning, so the test below gives an empty
    // string.
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string ReadOperatingSystem() {
    std::string distribution;
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        if (!file) continue;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        distribution = DeviceInfo::OsReleaseName(text);
        // The first file that opens settles it, even if it holds no name; the second path is tried
        // only when the first cannot be opened.
        break;
    }
    utsname name{};
    const std::string kernel = uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "";
    // Either half may be missing: the kernel stands alone without a distribution, the distribution
    // alone if uname fails, and "Unknown" is left when both are empty.
    if (distribution.empty()) return kernel.empty() ? "Unknown" : kernel;
    return kernel.empty() ? distribution : distribution + ", " + kernel;
}

const char* FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return nullptr;
}

const SystemValues& System() {
    // One call fills all three values, so asking for the language also reads the model and the
    // os-release file. The returned reference holds until ResetStatics empties the cache.
    if (!gSystem) {
        const char* locale = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
        gSystem = SystemValues{DeviceInfo::ModelFromFile("/sys/devices/virtual/dmi/id/product_name"),
                               ReadOperatingSystem(), DeviceInfo::LanguageName(locale ? locale : "C")};
    }
    return *gSystem;
}

}  // namespace

static const bool kStatics = Statics::Register(&DeviceInfo::ResetStatics);

std::string DeviceInfo::OsReleaseName(std::string_view text) {
    std::string name, prettyName;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the rest then becomes empty and the loop ends after
        // this line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        // Strips one pair of matching quotes, so "Debian" in quotes becomes Debian. The length
        // test keeps a lone quote, which is both front and back, from being taken for a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "PRETTY_NAME") prettyName = value;
        else if (key == "NAME") name = value;
    }
    // Chosen after the whole text is read, so the order of the two keys does not matter. If a key
    // is repeated, its last line counts.
    return prettyName.empty() ? name : prettyName;
}

std::string DeviceInfo::AppVersion() { return gOverrides.appVersion.value_or(PELLMORA_VERSION); }

std::string DeviceInfo::DeviceModel() {
    // A conditional rather than value_or, which would evaluate System() and read the machine even
    // when an override is set.
    return gOverrides.deviceModel ? *gOverrides.deviceModel : System().deviceModel;
}

std::string DeviceInfo::OperatingSystem() {
    return gOverrides.operatingSystem ? *gOverrides.operatingSystem : System().operatingSystem;
}

std::string DeviceInfo::SystemLanguage() {
    return gOverrides.systemLanguage ? *gOverrides.systemLanguage : System().systemLanguage;
}

// Phones and consoles would say otherwise; every machine this build runs on is a desktop.
DeviceType DeviceInfo::Type() { return gOverrides.deviceType.value_or(DeviceType::Desktop); }

void DeviceInfo::SetOverrides(DeviceInfoOverrides overrides) { gOverrides = std::move(overrides); }

std::string_view DeviceInfo::DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Mobile: return "Mobile";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
        // Leaves the switch for the return below, which also covers a value outside the
        // enumerators.
        case DeviceType::Unknown: break;
    }
    return "Unknown";
}

std::string DeviceInfo::LanguageName(std::string_view localeName) {
    // "pt_BR.UTF-8@euro": the language is everything before the territory, codeset or modifier.
    std::string language(localeName.substr(0, localeName.find_first_of("_-.@")));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [code, name] : kLanguages)
        if (code == language) return std::string(name);
    return "Unknown";
}

std::string DeviceInfo::ModelFromFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    // On a missing file getline leaves the line empty, so that case and a blank first line both
    // end in the fallback.
    std::getline(in, line);
    std::string model = Trim(line);
    return model.empty() ? "Desktop" : model;
}

void DeviceInfo::ResetStatics() {
    gOverrides = {};
    gSystem.reset();
}

}  // namespace platform
