#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentRegistry.h"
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
}  // namespace

ContentLibrary::ContentLibrary(fs::path root) : _root(std::move(root)) {}

ContentLibrary::~ContentLibrary() {
    if (s_current == this) s_current = nullptr;
}

ContentLibrary* ContentLibrary::Current() { return s_current; }
void ContentLibrary::SetCurrent(ContentLibrary* library) { s_current = library; }
void ContentLibrary::ResetStatics() { s_current = nullptr; }

bool ContentLibrary::HasFile(const std::string& file) const {
    std::error_code ec;
    return InsideRoot(file) && fs::is_regular_file(_root / file, ec);
}

const json& ContentLibrary::Document(const std::string& file) {
    if (auto it = _documents.find(file); it != _documents.end()) return it->second;
    if (!HasFile(file)) throw ContentError(file + ": no such file under " + _root.string());
    std::ifstream in(_root / file, std::ios::binary);
    if (!in) throw ContentError(file + ": cannot be read");

    // The parser would keep the last of two equal keys; an author never means that.
    std::vector<std::set<std::string>> keys;
    json::parser_callback_t duplicates = [&](int, json::parse_event_t event, json& parsed) {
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
        return _documents.emplace(file, json::parse(in, duplicates)).first->second;
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        throw ContentError(file + ": malformed JSON: " + what);
    }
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

std::unique_ptr<GameObject> ContentLibrary::Instantiate(const std::string& templateId) {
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
    return root;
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
    return names;
}

std::vector<std::unique_ptr<GameObject>> ContentLibrary::BuildScene(int index) {
    auto names = SceneNames();
    if (index < 0 || index >= static_cast<int>(names.size()))
        throw ContentError(std::string(kSceneList) + ": no scene with index " + std::to_string(index));
    return BuildScene(names[index]);
}

std::vector<std::unique_ptr<GameObject>> ContentLibrary::BuildScene(const std::string& name) {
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
            Instantiate(WithoutJson(file.substr(10)));
        } else if (file.starts_with("scenes/")) {
            BuildScene(WithoutJson(file.substr(7)));
        } else {
            LoadAsset(WithoutJson(file));
        }
    }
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
