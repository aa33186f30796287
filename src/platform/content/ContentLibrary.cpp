#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <simdjson.h>

#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/Fields.h"
#include "platform/content/TreeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"

namespace platform {

using nlohmann::json;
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

std::string WithoutJson(const std::string& file) { return file.substr(0, file.size() - 5); }

std::string TooDeep(const std::string& file) {
    return file + ": nested deeper than " + std::to_string(ContentLibrary::kMaxDepth) + " levels";
}

// The fast parser's tree in the form the readers use. Positive integers are kept unsigned, as
// the readers have always seen them; two equal keys are refused, an author never means that.
void Convert(simdjson::dom::element e, json& out, const std::string& file, int depth) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
    case Type::ARRAY: {
        if (depth >= ContentLibrary::kMaxDepth) throw ContentError(TooDeep(file));
        out = json::array();
        auto& items = out.get_ref<json::array_t&>();
        simdjson::dom::array array = e.get_array().value_unsafe();
        items.reserve(array.size());
        for (simdjson::dom::element child : array) Convert(child, items.emplace_back(), file, depth + 1);
        break;
    }
    case Type::OBJECT: {
        if (depth >= ContentLibrary::kMaxDepth) throw ContentError(TooDeep(file));
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        simdjson::dom::object object = e.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair member : object) {
            auto [it, added] = members.try_emplace(std::string(member.key));
            if (!added) throw ContentError(file + ": duplicate key " + json(it->first).dump());
            Convert(member.value, it->second, file, depth + 1);
        }
        break;
    }
    case Type::INT64: {
        std::int64_t v = e.get_int64().value_unsafe();
        if (v >= 0) {
            out = static_cast<std::uint64_t>(v);
        } else {
            out = v;
        }
        break;
    }
    case Type::UINT64: out = e.get_uint64().value_unsafe(); break;
    case Type::DOUBLE: out = e.get_double().value_unsafe(); break;
    case Type::STRING: out = std::string(e.get_string().value_unsafe()); break;
    case Type::BOOL: out = e.get_bool().value_unsafe(); break;
    case Type::NULL_VALUE: out = nullptr; break;
    }
}

// The slower parser, for what the fast one refuses: it names the line and column of a fault,
// and it reads what the fast one leaves out (integers past 64 bits become numbers).
json ParseSlowly(const std::string& text, const std::string& file) {
    std::vector<std::set<std::string>> keys;
    json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth > ContentLibrary::kMaxDepth) throw ContentError(TooDeep(file));
        if (event == json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second) {
            throw ContentError(file + ": duplicate key " + parsed.dump());
        }
        return true;
    };
    try {
        return json::parse(text, check);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        throw ContentError(file + ": malformed JSON: " + what);
    }
}
}  // namespace

GameObject* CloneMap::Object(GameObject* from) const {
    if (!from) return nullptr;
    auto it = _objects.find(from);
    return it == _objects.end() ? from : it->second;
}

Transform* CloneMap::TransformOf(Transform* from) const {
    if (!from) return nullptr;
    return &Object(&from->gameObject())->transform();
}

Component* CloneMap::ComponentOf(Component* from) const {
    if (!from) return nullptr;
    auto it = _objects.find(&from->gameObject());
    if (it == _objects.end()) return from;
    const auto& source = from->gameObject().Components();
    for (std::size_t i = 0; i < source.size(); ++i)
        if (source[i].get() == from) return it->second->Components()[i].get();
    return nullptr;
}

ContentLibrary::ContentLibrary(fs::path root) : _root(std::move(root)) {}

ContentLibrary::~ContentLibrary() {
    if (s_current == this) s_current = nullptr;
}

ContentLibrary* ContentLibrary::Current() { return s_current; }
void ContentLibrary::SetCurrent(ContentLibrary* library) { s_current = library; }
void ContentLibrary::ResetStatics() { s_current = nullptr; }

bool ContentLibrary::HasFile(const std::string& file) const {
    if (!InsideRoot(file)) return false;
    if (_knownFiles.contains(file)) return true;
    std::error_code ec;
    fs::path path = _root / file;
    if (!fs::is_regular_file(path, ec)) return false;
    // A link may lead out of the root: the file counts only where it really is.
    if (_canonicalRoot.empty()) _canonicalRoot = fs::canonical(_root, ec);
    fs::path real = fs::canonical(path, ec);
    if (ec || _canonicalRoot.empty()) return false;
    auto [rootEnd, realAt] = std::mismatch(_canonicalRoot.begin(), _canonicalRoot.end(), real.begin(), real.end());
    if (rootEnd != _canonicalRoot.end() || realAt == real.end()) return false;
    _knownFiles.insert(file);
    return true;
}

const json& ContentLibrary::Document(const std::string& file) {
    if (auto it = _documents.find(file); it != _documents.end()) return *it->second;
    if (!HasFile(file)) {
        std::error_code ec;
        if (InsideRoot(file) && fs::is_symlink(_root / file, ec))
            throw ContentError(file + ": a link that leads outside " + _root.string());
        throw ContentError(file + ": no such file under " + _root.string());
    }
    // One buffer serves every file, so reading a file costs no fresh memory.
    static std::string buffer;
    std::string_view text;
    {
        std::ifstream in(_root / file, std::ios::binary | std::ios::ate);
        if (!in) throw ContentError(file + ": cannot be read");
        const std::streamoff size = in.tellg();
        buffer.resize(static_cast<std::size_t>(size) + simdjson::SIMDJSON_PADDING);
        in.seekg(0);
        if (!in.read(buffer.data(), size)) throw ContentError(file + ": cannot be read");
        text = std::string_view(buffer.data(), static_cast<std::size_t>(size));
    }

    static simdjson::dom::parser parser;
    auto doc = std::make_unique<json>();
    simdjson::dom::element root;
    simdjson::error_code error = parser.parse(simdjson::padded_string_view(text, buffer.size())).get(root);
    if (error == simdjson::DEPTH_ERROR) throw ContentError(TooDeep(file));
    if (error) {
        *doc = ParseSlowly(std::string(text), file);
    } else {
        Convert(root, *doc, file, 0);
    }
    return *_documents.emplace(file, std::move(doc)).first->second;
}

const AssetType& ContentLibrary::AssetTypeOf(const std::string& id) {
    const json& doc = Document(id + ".json");
    ContentReader r(*this, id + ".json");
    if (!doc.is_object()) r.Expected("an object", doc);
    auto type = doc.find("type");
    if (type == doc.end()) r.Fail("an asset needs a \"type\"");
    auto step = r.Enter("type");
    if (!type->is_string()) r.Expected("a type name", *type);
    const AssetType* registered = ContentRegistry::FindAsset(type->get<std::string>());
    if (!registered) r.Fail("unknown asset type " + type->dump());
    return *registered;
}

// The object is registered before its fields are read, so assets may refer to each other in
// a cycle; one that failed stays, so that objects which already point at it never dangle.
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
std::unique_ptr<GameObject> CopyNodes(const GameObject& from, CloneMap& map,
                                      std::vector<std::pair<const Component*, Component*>>& components) {
    auto to = GameObject::Create(from.Name());
    map.Add(from, *to);
    if (!from.ActiveSelf()) to->SetActive(false);
    to->transform().SetLocalPosition(from.transform().LocalPosition());
    to->transform().SetLocalRotation(from.transform().LocalRotation());
    to->transform().SetLocalScale(from.transform().LocalScale());
    for (const auto& component : from.Components()) {
        const ComponentType* type = ContentRegistry::FindComponent(std::type_index(typeid(*component)));
        if (!type) throw std::logic_error("a prepared tree holds an unregistered component " + component->TypeName());
        components.emplace_back(component.get(), to->AddComponent(type->create()));
    }
    for (int i = 0; i < from.ChildCount(); ++i) to->AddChild(CopyNodes(*from.Child(i), map, components));
    return to;
}
}  // namespace

const GameObject& ContentLibrary::Prototype(const std::string& templateId) {
    if (auto it = _prototypes.find(templateId); it != _prototypes.end()) return *it->second;
    std::string file = "templates/" + templateId + ".json";
    if (std::find(_instantiating.begin(), _instantiating.end(), templateId) != _instantiating.end())
        throw ContentError(file + ": the template contains an instance of itself");
    const json& doc = Document(file);
    _instantiating.push_back(templateId);
    struct Pop {
        std::vector<std::string>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{_instantiating};
    TreeBuilder builder(*this, file);
    auto root = builder.Build(doc, "", 0);
    builder.Finish({root.get()});
    return *_prototypes.emplace(templateId, std::move(root)).first->second;
}

std::unique_ptr<GameObject> ContentLibrary::Instantiate(const std::string& templateId) {
    const GameObject& prototype = Prototype(templateId);
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> components;
    auto copy = CopyNodes(prototype, map, components);
    for (auto& [from, to] : components)
        ContentRegistry::FindComponent(std::type_index(typeid(*from)))->copy(*from, *to, map);
    return copy;
}

std::vector<std::string> ContentLibrary::SceneNames() {
    const json& doc = Document(kSceneList);
    ContentReader r(*this, kSceneList);
    if (!doc.is_object()) r.Expected("an object", doc);
    std::vector<std::string> names;
    for (auto& [key, value] : doc.items()) {
        auto step = r.Enter(key);
        if (key != "scenes") r.Fail("unknown field");
        if (!value.is_array()) r.Expected("an array of scene names", value);
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto at = r.Enter(i);
            if (!value[i].is_string() || value[i].get<std::string>().empty()) r.Expected("a scene name", value[i]);
            if (std::find(names.begin(), names.end(), value[i].get<std::string>()) != names.end())
                r.Fail("scene " + value[i].dump() + " is listed twice");
            names.push_back(value[i].get<std::string>());
        }
    }
    if (names.empty()) {
        auto step = r.Enter("scenes");
        r.Fail("the game needs at least one scene");
    }
    return names;
}

std::vector<std::unique_ptr<GameObject>> ContentLibrary::BuildScene(int index) {
    auto names = SceneNames();
    if (index < 0 || index >= static_cast<int>(names.size()))
        throw ContentError(std::string(kSceneList) + ": no scene with index " + std::to_string(index));
    return BuildScene(names[index]);
}

std::vector<std::unique_ptr<GameObject>> ContentLibrary::BuildScene(const std::string& name) {
    if (auto it = _checkedScenes.find(name); it != _checkedScenes.end()) {
        auto roots = std::move(it->second);
        _checkedScenes.erase(it);
        return roots;
    }
    return BuildSceneTree(name);
}

std::vector<std::unique_ptr<GameObject>> ContentLibrary::BuildSceneTree(const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    const json& doc = Document(file);
    ContentReader r(*this, file);
    if (!doc.is_object()) r.Expected("an object", doc);
    for (auto& [key, value] : doc.items())
        if (key != "roots") {
            auto step = r.Enter(key);
            r.Fail("unknown field");
        }
    auto roots = doc.find("roots");
    if (roots == doc.end()) r.Fail("a scene needs \"roots\"");
    auto step = r.Enter("roots");
    if (!roots->is_array()) r.Expected("an array of nodes", *roots);

    TreeBuilder builder(*this, file);
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<GameObject*> raw;
    for (std::size_t i = 0; i < roots->size(); ++i) {
        out.push_back(builder.Build((*roots)[i], "", i));
        raw.push_back(out.back().get());
    }
    builder.Finish(std::move(raw));
    return out;
}

void ContentLibrary::InstallScenes(Engine& engine) {
    engine.Scenes().SetScenes(SceneNames(), [this](int index) { return BuildScene(index); });
}

void ContentLibrary::CheckAll() {
    for (const std::string& name : SceneNames())
        if (!HasFile("scenes/" + name + ".json"))
            throw ContentError(std::string(kSceneList) + ": scene \"" + name + "\" has no file scenes/" + name + ".json");

    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(_root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(_root).generic_string());
    if (ec) throw ContentError(_root.string() + ": cannot be listed: " + ec.message());
    std::sort(files.begin(), files.end());

    for (const std::string& file : files) {
        if (file == kSceneList) continue;
        if (file.starts_with("templates/")) {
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
}

void ContentLibrary::CheckTree(const std::string& file, const GameObject& node, const std::string& parentPath) {
    std::string path = parentPath.empty() ? node.Name() : parentPath + "/" + node.Name();
    for (const auto& component : node.Components()) {
        ContentReader r(*this, file, path);
        r.SetComponent(ContentReader::TypeName(typeid(*component)));
        ContentRegistry::Check(std::type_index(typeid(*component)), component.get(), r);
    }
    for (int i = 0; i < node.ChildCount(); ++i) CheckTree(file, *node.Child(i), path);
}

fs::path ContentLibrary::DefaultRoot() {
    if (const char* env = std::getenv("PELLMORA_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        for (int level = 0; level < 4 && !dir.empty(); ++level) {
            if (fs::is_regular_file(dir / "content" / kSceneList, ec)) return dir / "content";
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return PELLMORA_SOURCE_CONTENT_DIR;
}

}  // namespace platform
