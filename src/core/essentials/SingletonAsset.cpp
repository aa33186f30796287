#include "core/essentials/SingletonAsset.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentRegistry.h"

namespace singleton_asset {

namespace fs = std::filesystem;

// The library has no query for the assets of a type, so its files are scanned: every JSON
// file outside templates/ and scenes/ is an asset, and its "type" names its class.
void* FindFirstBuiltIn(std::type_index type) {
    platform::ContentLibrary* library = platform::ContentLibrary::Current();
    const std::string name = platform::ContentRegistry::NameOf(type);
    if (!library || name.empty()) return nullptr;

    std::vector<std::string> ids;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(library->Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string file = it->path().lexically_relative(library->Root()).generic_string();
        if (file.starts_with("templates/") || file.starts_with("scenes/")) continue;
        ids.push_back(file.substr(0, file.size() - 5));
    }
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        library->Document(id + ".json");  // a malformed file is still an error
        const platform::AssetType* declared = nullptr;
        try {
            declared = &library->AssetTypeOf(id);
        } catch (const platform::ContentError&) {
            continue;  // not an asset of a known type
        }
        if (declared->name == name) return library->LoadAsset(id, type);
    }
    return nullptr;
}

std::string TypeName(std::type_index type) {
    std::string name = platform::ContentRegistry::NameOf(type);
    return name.empty() ? type.name() : name;
}

}  // namespace singleton_asset
