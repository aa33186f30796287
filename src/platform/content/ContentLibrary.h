#pragma once
#include "platform/content/JsonReader.h"
#include "platform/content/JsonValue.h"
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Node.h"

namespace platform {

class Engine;
struct AssetType;

// The authored data under one content root: assets (shared, loaded once, owned here), templates
// (a fresh detached tree per instantiation) and scenes (the detached roots of a scene index).
// Every file is parsed once; every fault is a ContentError naming the file, node and field.
//
//   asset      <id>.json           {"type": "GameConfig", ...fields}
//   template   templates/<id>.json one node
//   scenes     scenes/scenes.json  {"scenes": ["boot", "Main"]} in build order
//   scene      scenes/<name>.json  {"roots": [nodes]}
//   node       {"name": "...", "shown": true,
//               "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] (degrees), "scale": [x,y,z]},
//               "components": [{"type": "InitGame", "enabled": true, ...fields}], "children": [nodes]}
//   instance   {"template": "<id>", and optionally "name", "shown", "transform", "children"}
//   references {"asset": "<id>"}, {"template": "<id>"}, {"ref": "Canvas/Splash/Bar"}, or null
class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    // The asset "config/game" (content/config/game.json), loaded on first use.
    template <class T>
    T* Asset(const std::string& id) {
        return static_cast<T*>(LoadAsset(id, std::type_index(typeid(T))));
    }
    // Without a type, the asset is loaded as whatever type its file declares.
    void* LoadAsset(const std::string& id, std::optional<std::type_index> type = std::nullopt);
    // The registered type an asset's file declares.
    const AssetType& AssetTypeOf(const std::string& id);
    // Every asset of type T loaded so far, with its id, in id order; after CheckAll, every
    // asset of the content.
    template <class T>
    std::vector<std::pair<std::string, const T*>> LoadedAssets() const {
        std::vector<std::pair<std::string, const T*>> out;
        for (const auto& [id, object] : LoadedAssets(std::type_index(typeid(T))))
            out.emplace_back(id, static_cast<const T*>(object));
        return out;
    }
    std::vector<std::pair<std::string, const void*>> LoadedAssets(std::type_index type) const;

    // A fresh detached tree of templates/<id>.json: a copy of the template's tree, built from
    // its JSON once, on first use.
    std::unique_ptr<Node> Clone(const std::string& templateId);

    // Scene names in build order (scenes/scenes.json) and the detached roots of one scene.
    std::vector<std::string> SceneNames();
    std::vector<std::unique_ptr<Node>> BuildScene(int index);
    std::vector<std::unique_ptr<Node>> BuildScene(const std::string& name);
    void InstallScenes(Engine& engine);

    // Loads every asset and builds every template and scene once, so that a content fault
    // stops the start-up instead of surfacing in play, and runs the registered rules of play
    // on what was built. Throws the first ContentError. The scenes built here are handed out
    // by the first BuildScene of each, so a checked start builds nothing twice.
    void CheckAll();

    // Deepest nesting of arrays and objects a file may have.
    static constexpr int kMaxDepth = JsonReader::kMaxDepth;
    // Largest picture or sound file read from the content.
    static constexpr std::size_t kMaxMediaBytes = 64u * 1024u * 1024u;

    // The parsed JSON of a file given relative to the root, parsed on first use.
    const JsonValue& Document(const std::string& file);
    bool HasFile(const std::string& file) const;

    // $PELLMORA_CONTENT_DIR, else a "content" folder beside the executable or one of its
    // parent folders, else the source tree's content folder.
    static std::filesystem::path DefaultRoot();
    static ContentLibrary* Current();
    static void SetCurrent(ContentLibrary* library);
    static void ResetStatics();

private:
    struct LoadedAsset {
        const AssetType* type;
        std::shared_ptr<void> object;
        std::string error;  // the load failed: asking again repeats the error
    };

    const Node& Prototype(const std::string& templateId);
    std::vector<std::unique_ptr<Node>> BuildSceneTree(const std::string& name);
    void CheckTree(const std::string& file, const Node& node, const std::string& parentPath);

    std::filesystem::path _root;
    mutable std::filesystem::path _canonicalRoot;  // the root with its links resolved, found on first use
    struct ParsedFile;
    std::map<std::string, std::unique_ptr<ParsedFile>> _documents;
    std::map<std::string, LoadedAsset> _assets;
    std::map<std::string, std::unique_ptr<Node>> _prototypes;
    std::map<std::string, std::vector<std::unique_ptr<Node>>> _checkedScenes;
    mutable std::set<std::string> _knownFiles;  // files and folders known to lie inside the root
    std::vector<std::string> _instantiating;    // templates being built, to refuse self-inclusion
};

}  // namespace platform
