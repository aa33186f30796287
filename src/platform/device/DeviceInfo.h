#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class DeviceType { Unknown, Mobile, Console, Desktop };

// Values that win over what the device reports; a field left empty keeps the device's value.
struct DeviceInfoOverrides {
    std::optional<std::string> appVersion;
    std::optional<std::string> deviceModel;
    std::optional<std::string> operatingSystem;
    std::optional<std::string> systemLanguage;
    std::optional<DeviceType> deviceType;
};

// What the game can tell about itself and the machine it runs on, for support requests.
// The device's own values are read once, on first use, and kept.
class DeviceInfo {
public:
    // PELLMORA_VERSION when the build defines it, else the version in the source.
    static std::string AppVersion();
    // The DMI product name, or "Desktop" where the machine does not tell.
    static std::string DeviceModel();
    // The distribution's name from os-release and the kernel, such as
    // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
    static std::string OperatingSystem();
    // The English name of the language of the process locale (LC_ALL, then LC_MESSAGES, then
    // LANG), or "Unknown".
    static std::string SystemLanguage();
    static DeviceType Type();

    static void SetOverrides(DeviceInfoOverrides overrides);

    // "Desktop", "Mobile", ...
    static std::string_view DeviceTypeName(DeviceType type);
    // The English name of a locale's language: "pt_BR.UTF-8" is "Portuguese"; a language not
    // in the table, "C" and "POSIX" are "Unknown".
    static std::string LanguageName(std::string_view localeName);
    // The first line of a DMI file without its surrounding blanks, or "Desktop" when the file
    // is missing or blank.
    static std::string ModelFromFile(const std::filesystem::path& path);
    // The PRETTY_NAME (else NAME) of an os-release text, unquoted; empty when it has neither.
    static std::string OsReleaseName(std::string_view osReleaseText);

    static void ResetStatics();
};

}  // namespace platform
