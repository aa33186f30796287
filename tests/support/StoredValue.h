#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace pellmora::test {

// The value a preference file holds under `key`, read through a read-only connection of its own
// (waiting up to 5 s for a writer's lock), so a running game or store is not disturbed; none
// when the file or the key is missing.
std::optional<std::string> StoredValue(const std::filesystem::path& file, const std::string& key);

}  // namespace pellmora::test
