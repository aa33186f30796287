/*
 * Turns the JSON files under one root into assets, template copies and scene trees. Each file is
 * parsed once by Document; on top of that, LoadAsset caches one shared object per id and Prototype
 * one prepared tree per template, which Clone copies. Scenes are built afresh, except that
 * CheckAll keeps the trees it built and BuildScene hands each of them out once. Authored faults
 * surface as ContentError with the place in the data, so CheckAll can visit the whole content
 * before play and stop at the first fault.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <simdjson.h>

#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/JsonReader.h"
#include "platform/content/Fields.h"
#include "platform/content/TreeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/device/RegularFile.h"

namespace platform {

using json = simdjson::dom::element;
namespace fs = std::filesystem;

namespace {
ContentLibrary* s_current = nullptr;
const bool kStatics = Statics::Register(&ContentLibrary::ResetStatics);

const char* const kSceneList = "scenes/scenes.json";

// Files are named by paths inside the root; anything that could leave it is refused.
bool InsideRoot(const std::string& file) {
    if (file.empty() || file.front() == '/') return false;
    std::string_view rest = file;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..") return false;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return true;
}

// Cuts the five characters of ".json", so the name passed in must end in it: "audio/mixer.json"
// becomes "audio/mixer".
std::string WithoutJson(const std::string& file) { return file.substr(0, file.size() - 5); }

}  // namespace

// A node outside the copied tree has no entry and is returned as it is, so a reference that leads
// out of the template keeps its target.
Node* CloneMap::Object(Node* from) const {
    if (!from) return nullptr;
    auto it = _objects.find(from);
    return it == _objects.end() ? from : it->second;
}

Transform* CloneMap::TransformOf(Transform* from) const {
    if (!from) return nullptr;
    return &Object(&from->node())->transform();
}

// Finds the copy by position in the node's component list. This holds because CopyNodes adds the
// components in the order of the original; changing that order would link references to the wrong
// component.
Component* CloneMap::ComponentOf(Component* from) const {
    if (!from) return nullptr;
    auto it = _objects.find(&from->node());
    if (it == _objects.end()) return from;
    const auto& source = from->node().Components();
    for (std::size_t i = 0; i < source.size(); ++i)
        if (source[i].get() == from) return it->second->Components()[i].get();
    return nullptr;
}

ContentLibrary::ContentLibrary(fs::path root) : _root(std::move(root)) {}

ContentLibrary::~ContentLibrary() {
    // Keeps Current from returning a destroyed library, and leaves it alone when another library
    // has been made current.
    if (s_current == this) s_current = nullptr;
}

ContentLibrary* ContentLibrary::Current() { return s_current; }
void ContentLibrary::SetCurrent(ContentLibrary* library) { s_current = library; }
void ContentLibrary::ResetStatics() { s_current = nullptr; }

// True for a regular file that lies under the root, also when links on the way are followed. Only
// positive findings are remembered, so a file that was missing is looked up again the next time.
bool ContentLibrary::HasFile(const std::string& file) const {
    if (!InsideRoot(file)) return false;
    if (_knownFiles.contains(file)) return true;
    std::error_code ec;
    if (!fs::is_regular_file(_root / file, ec)) return false;
    // Only a link on the way down from the root can lead out of it; the steps already seen
    // are remembered, so each folder is looked at once.
    bool linked = false;
    for (std::size_t slash = 0; !linked && slash != std::string::npos;) {
        slash = file.find('/', slash + 1);
        std::string step = file.substr(0, slash);
        if (_knownFiles.contains(step)) continue;
        if (fs::is_symlink(_root / step, ec)) {
            linked = true;
        } else if (slash != std::string::npos) {
            _knownFiles.insert(step);
        }
    }
    if (linked) {
        if (_canonicalRoot.empty()) _canonicalRoot = fs::canonical(_root, ec);
        fs::path real = fs::canonical(_root / file, ec);
        if (ec || _canonicalRoot.empty()) return false;
        // Compares whole path steps, not characters, so "/game/content2/a.json" does not count as
        // being under "/game/content". The resolved path must also go on past the root.
        auto [rootEnd, realAt] = std::mismatch(_canonicalRoot.begin(), _canonicalRoot.end(), real.begin(), real.end());
        if (rootEnd != _canonicalRoot.end() || realAt == real.end()) return false;
    }
    _knownFiles.insert(file);
    return true;
}

// A parsed file: the parser's tape, which every value read from the file points into.
struct ContentLibrary::ParsedFile {
    simdjson::dom::document document;
    json root;
};

const json& ContentLibrary::Document(const std::string& file) {
    if (auto it = _documents.find(file); it != _documents.end()) return it->second->root;
    // The ways to fail are told apart only after HasFile has said no, to give the author the
    // precise cause.
    if (!HasFile(file)) {
        std::error_code ec;
        // Something that is there but no regular file (a FIFO, a folder) is named for what it is.
        if (InsideRoot(file) && fs::exists(_root / file, ec) && !fs::is_regular_file(_root / file, ec))
            throw ContentError(file + ": " + RegularFile::Read(_root / file, 0, RegularFile::Links::Follow).reason);
        if (InsideRoot(file) && fs::is_symlink(_root / file, ec))
            throw ContentError(file + ": a link that leads outside " + _root.string());
        throw ContentError(file + ": no such file under " + _root.string());
    }
    // Only a regular file is read: a FIFO or a device under the content would hang the start.
    RegularFile::Contents read = RegularFile::Read(_root / file, JsonReader::kMaxBytes, RegularFile::Links::Follow);
    if (!read.Ok()) throw ContentError(file + ": " + (read.reason.empty() ? "cannot be read" : read.reason));
    const std::size_t size = read.bytes.size();
    // simdjson may read past the end of its input, so the buffer gets its padding. The view is
    // made after the resize, which can move the bytes, and covers only the real text.
    read.bytes.resize(size + simdjson::SIMDJSON_PADDING);
    const std::string_view text(read.bytes.data(), size);

    auto parsed = std::make_unique<ParsedFile>();
    if (std::string fault = JsonReader::ParseInto(text, parsed->document, parsed->root, true); !fault.empty())
        throw ContentError(file + ": " + fault);
    // Stored only after a successful parse, so a broken file is never cached. The parsed file sits
    // behind a pointer of its own, which keeps the returned reference valid as more files are
    // added.
    return _documents.emplace(file, std::move(parsed)).first->second->root;
}

const AssetType& ContentLibrary::AssetTypeOf(const std::string& id) {
    const json& doc = Document(id + ".json");
    ContentReader r(*this, id + ".json");
    if (!doc.is_object()) r.Expected("an object", doc);
    json type;
    // The look-up yields an error code, so a true result means that the key is missing.
    if (doc["type"].get(type)) r.Fail("an asset needs a \"type\"");
    auto step = r.Enter("type");
    std::string_view name;
    if (type.get_string().get(name)) r.Expected("a type name", type);
    const AssetType* registered = ContentRegistry::FindAsset(name);
    if (!registered) r.Fail("unknown asset type " + ContentReader::Shown(type));
    return *registered;
}

// The object is registered before its fields are read, so assets may refer to each other in
// a cycle; one that failed stays, so that objects which already point at it never dangle.
std::vector<std::pair<std::string, const void*>> ContentLibrary::LoadedAssets(std::type_index type) const {
    std::vector<std::pair<std::string, const void*>> out;
    for (const auto& [id, asset] : _assets)
        if (asset.error.empty() && asset.type->type == type) out.emplace_back(id, asset.object.get());
    return out;
}

// Returns the one shared object for an id, reading it on first use. When A refers to B and B back
// to A, the inner request for A finds the entry and gets its address while its fields are still
// unfinished, so code that reads fields may keep such a pointer but not rely on its contents. The
// type must match exactly when one is given; without one, any registered type will do.
void* ContentLibrary::LoadAsset(const std::string& id, std::optional<std::type_index> type) {
    std::string file = id + ".json";
    auto it = _assets.find(id);
    const AssetType& declared = it == _assets.end() ? AssetTypeOf(id) : *it->second.type;
    if (type && declared.type != *type)
        throw ContentError(file + ": a " + declared.name + " asset, asked for as a " + ContentReader::TypeName(*type));
    if (it == _assets.end()) {
        it = _assets.emplace(id, LoadedAsset{&declared, declared.create(), {}}).first;
        try {
            ContentReader r(*this, file);
            declared.read(Document(file), it->second.object.get(), r);
        } catch (const ContentError& e) {
            // The text is kept so that each later request fails with the same message instead of
            // receiving a half-read object.
            it->second.error = e.what();
            throw;
        }
    }
    if (!it->second.error.empty()) throw ContentError(it->second.error);
    return it->second.object.get();
}

namespace {
// The objects and components of a prepared tree, made fresh; the fields are copied once every
// object exists, since a reference may point anywhere in the tree.
std::unique_ptr<Node> CopyNodes(const Node& from, CloneMap& map,
                                std::vector<std::pair<const Component*, Component*>>& components) {
    auto to = Node::Create(from.Name());
    map.Add(from, *to);
    if (!from.IsShown()) to->SetShown(false);
    to->transform().SetLocalPosition(from.transform().LocalPosition());
    to->transform().SetLocalRotation(from.transform().LocalRotation());
    to->transform().SetLocalScale(from.transform().LocalScale());
    for (const auto& component : from.Components()) {
        const Component& original = *component;
        const ComponentType* type = ContentRegistry::FindComponent(std::type_index(typeid(original)));
        // A logic_error and not a ContentError: the type is missing from the program's registry,
        // which no change to the data can mend.
        if (!type) throw std::logic_error("a prepared tree holds an unregistered component " + component->TypeName());
        components.emplace_back(component.get(), to->Add(type->create()));
    }
    for (int i = 0; i < from.ChildCount(); ++i) to->AddChild(CopyNodes(*from.Child(i), map, components));
    return to;
}
}  // namespace

// Builds a template's tree once and keeps it as the pattern for Clone. The stack of names holds
// the templates under construction: with a containing b and b containing a, it holds a and b when
// a is asked for again, and the request fails instead of recursing without end.
const Node& ContentLibrary::Prototype(const std::string& templateId) {
    if (auto it = _prototypes.find(templateId); it != _prototypes.end()) return *it->second;
    std::string file = "templates/" + templateId + ".json";
    if (std::find(_instantiating.begin(), _instantiating.end(), templateId) != _instantiating.end())
        throw ContentError(file + ": the template contains an instance of itself");
    const json& doc = Document(file);
    _instantiating.push_back(templateId);
    // Takes the name off the stack on every way out, exceptions included; a name left behind would
    // make the next attempt look like a template inside itself.
    struct Pop {
        std::vector<std::string>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{_instantiating};
    TreeBuilder builder(*this, file);
    auto root = builder.Build(doc, "", 0);
    builder.Finish({root.get()});
    return *_prototypes.emplace(templateId, std::move(root)).first->second;
}

std::unique_ptr<Node> ContentLibrary::Clone(const std::string& templateId) {
    const Node& prototype = Prototype(templateId);
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> components;
    auto copy = CopyNodes(prototype, map, components);
    // Runs after the whole tree exists, so the map can already translate a reference to any node
    // in it, including one that comes later in the order.
    for (auto& [from, to] : components)
        ContentRegistry::FindComponent(std::type_index(typeid(*from)))->copy(*from, *to, map);
    return copy;
}

// The order of the list matters, since a scene's index is its position here. Empty and repeated
// names are refused, and so is an empty list.
std::vector<std::string> ContentLibrary::SceneNames() {
    const json& doc = Document(kSceneList);
    ContentReader r(*this, kSceneList);
    if (!doc.is_object()) r.Expected("an object", doc);
    std::vector<std::string> names;
    r.Members(doc, {}, [&](std::string_view key, const json& value) {
        if (key != "scenes") return false;
        if (!value.is_array()) r.Expected("an array of scene names", value);
        r.Elements(value, [&](std::size_t, const json& scene) {
            std::string_view name;
            if (scene.get_string().get(name) || name.empty()) r.Expected("a scene name", scene);
            if (std::find(names.begin(), names.end(), name) != names.end())
                r.Fail("scene " + ContentReader::Shown(scene) + " is listed twice");
            names.emplace_back(name);
        });
        return true;
    });
    if (names.empty()) {
        auto step = r.Enter("scenes");
        r.Fail("the game needs at least one scene");
    }
    return names;
}

std::vector<std::unique_ptr<Node>> ContentLibrary::BuildScene(int index) {
    auto names = SceneNames();
    if (index < 0 || index >= static_cast<int>(names.size()))
        throw ContentError(std::string(kSceneList) + ": no scene with index " + std::to_string(index));
    return BuildScene(names[index]);
}

std::vector<std::unique_ptr<Node>> ContentLibrary::BuildScene(const std::string& name) {
    // A tree built by CheckAll can be given away only once, because its nodes change owner; the
    // entry goes with it and the next request builds a new tree.
    if (auto it = _checkedScenes.find(name); it != _checkedScenes.end()) {
        auto roots = std::move(it->second);
        _checkedScenes.erase(it);
        return roots;
    }
    return BuildSceneTree(name);
}

std::vector<std::unique_ptr<Node>> ContentLibrary::BuildSceneTree(const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    const json& doc = Document(file);
    ContentReader r(*this, file);
    if (!doc.is_object()) r.Expected("an object", doc);
    json roots;
    r.Members(doc, {}, [&](std::string_view key, const json& value) {
        roots = value;
        return key == "roots";
    });
    // Fetched again after the walk over the members, as only this look-up notices that the key is
    // missing.
    if (doc["roots"].get(roots)) r.Fail("a scene needs \"roots\"");
    auto step = r.Enter("roots");
    if (!roots.is_array()) r.Expected("an array of nodes", roots);

    TreeBuilder builder(*this, file);
    std::vector<std::unique_ptr<Node>> out;
    std::vector<Node*> raw;
    // The unchecked access relies on the array test above.
    simdjson::dom::array nodes = roots.get_array().value_unsafe();
    for (json node : nodes) {
        out.push_back(builder.Build(node, "", out.size()));
        raw.push_back(out.back().get());
    }
    // Receives all roots together once the last one is built.
    builder.Finish(std::move(raw));
    return out;
}

void ContentLibrary::InstallScenes(Engine& engine) {
    // The callback keeps a pointer to this library, so the library must live as long as the engine
    // may build scenes through it.
    engine.Scenes().SetScenes(SceneNames(), [this](int index) { return BuildScene(index); });
}

// Loads every JSON file below the root by its place: templates/ as templates, scenes/ as scenes,
// the rest as assets. Scene files that the list does not name are built and checked too. The
// checks over the content as a whole come last, when every file has loaded.
void ContentLibrary::CheckAll() {
    for (const std::string& name : SceneNames())
        if (!HasFile("scenes/" + name + ".json"))
            throw ContentError(std::string(kSceneList) + ": scene \"" + name + "\" has no file scenes/" + name +
                               ".json");

    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(_root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(_root).generic_string());
    // A listing error also ends the loop above, so without this test a partly read folder would
    // pass for a complete one.
    if (ec) throw ContentError(_root.string() + ": cannot be listed: " + ec.message());
    // Directory order is unspecified; sorting makes the same fault come up first on each run.
    std::sort(files.begin(), files.end());

    for (const std::string& file : files) {
        if (file == kSceneList) continue;
        if (file.starts_with("templates/")) {
            // Ten characters are "templates/", so "templates/ui/popup.json" gives the id
            // "ui/popup"; the seven cut below are "scenes/".
            std::string id = WithoutJson(file.substr(10));
            Prototype(id);
            CheckTree(file, Prototype(id), "");
        } else if (file.starts_with("scenes/")) {
            std::string name = WithoutJson(file.substr(7));
            auto roots = BuildSceneTree(name);
            for (auto& root : roots) CheckTree(file, *root, "");
            _checkedScenes[name] = std::move(roots);
        } else {
            std::string id = WithoutJson(file);
            void* asset = LoadAsset(id);
            ContentReader r(*this, file);
            ContentRegistry::Check(AssetTypeOf(id).type, asset, r);
        }
    }
    ContentRegistry::CheckContent(*this);
}

// Walks the tree depth first and extends the path as it goes, so a fault in a child is reported as
// "Boot/Splash".
void ContentLibrary::CheckTree(const std::string& file, const Node& node, const std::string& parentPath) {
    std::string path = parentPath.empty() ? node.Name() : parentPath + "/" + node.Name();
    for (const auto& component : node.Components()) {
        const Component& checked = *component;
        // Taken through a reference to the object, typeid gives the component's actual class,
        // under which the checks are registered.
        const std::type_info& kind = typeid(checked);
        if (!ContentRegistry::HasChecks(std::type_index(kind))) continue;
        ContentReader r(*this, file, path);
        r.SetComponent(ContentReader::TypeName(kind));
        ContentRegistry::Check(std::type_index(kind), component.get(), r);
    }
    for (int i = 0; i < node.ChildCount(); ++i) CheckTree(file, *node.Child(i), path);
}

// An environment variable that is set and not empty wins, without a test that the folder exists.
// Next come the program's own folder and up to three above it: for /a/b/c/d/game these are
// /a/b/c/d, /a/b/c, /a/b and /a. A folder counts only when its content holds the scene list. The
// path fixed at build time is the last resort, also where /proc/self/exe cannot be read.
fs::path ContentLibrary::DefaultRoot() {
    if (const char* env = std::getenv("PELLMORA_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        for (int level = 0; level < 4 && !dir.empty(); ++level) {
            if (fs::is_regular_file(dir / "content" / kSceneList, ec)) return dir / "content";
            // The file system's root is its own parent, so the climb ends there.
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return PELLMORA_SOURCE_CONTENT_DIR;
}

}  // namespace platform
