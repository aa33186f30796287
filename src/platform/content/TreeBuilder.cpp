#include "platform/content/TreeBuilder.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/Fields.h"

namespace platform {

using nlohmann::json;

namespace {
std::string Join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

void CheckKeys(const json& node, std::initializer_list<std::string_view> allowed, ContentReader& r) {
    for (auto& [key, value] : node.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            auto step = r.Enter(key);
            r.Fail("unknown field");
        }
}

std::string ReadName(const json& node, ContentReader& r) {
    auto step = r.Enter("name");
    std::string name;
    detail::Read(node["name"], name, r);
    if (name.empty()) r.Fail("a node needs a name");
    return name;
}
}  // namespace

TreeBuilder::TreeBuilder(ContentLibrary& library, std::string file) : _library(library), _file(std::move(file)) {}

std::unique_ptr<GameObject> TreeBuilder::Build(const json& node, const std::string& parentPath, std::size_t index) {
    ContentReader r(_library, _file, Join(parentPath, "[" + std::to_string(index) + "]"), this);
    if (!node.is_object()) r.Expected("a node object", node);
    if (node.contains("template")) return BuildInstance(node, parentPath, r);

    if (!node.contains("name")) r.Fail("a node needs a \"name\"");
    std::string name = ReadName(node, r);
    std::string path = Join(parentPath, name);
    r.SetNode(path);
    CheckKeys(node, {"name", "active", "transform", "components", "children"}, r);
    auto go = GameObject::Create(std::move(name));
    ReadActive(node, *go, r);
    ReadTransform(node, *go, r);
    ReadComponents(node, *go, path, r);
    ReadChildren(node, *go, path, r);
    return go;
}

// {"template": id} with optional name, active and transform overrides and extra children.
// The template's own references were resolved inside its tree; the extra children belong to
// this document and resolve here.
std::unique_ptr<GameObject> TreeBuilder::BuildInstance(const json& node, const std::string& parentPath, ContentReader& r) {
    std::string name = node.contains("name") ? ReadName(node, r) : std::string();
    if (!name.empty()) r.SetNode(Join(parentPath, name));
    CheckKeys(node, {"template", "name", "active", "transform", "children"}, r);
    std::string id;
    {
        auto step = r.Enter("template");
        detail::Read(node["template"], id, r);
        if (!_library.HasFile("templates/" + id + ".json")) r.Fail("unknown template \"" + id + "\"");
    }
    std::unique_ptr<GameObject> go;
    try {
        go = _library.Instantiate(id);
    } catch (const ContentError& e) {
        throw ContentError(std::string(e.what()) + " (in the instance at " + r.Location() + ")");
    }
    if (!name.empty()) go->SetName(name);
    std::string path = Join(parentPath, go->Name());
    r.SetNode(path);
    ReadActive(node, *go, r);
    ReadTransform(node, *go, r);
    ReadChildren(node, *go, path, r);
    return go;
}

void TreeBuilder::ReadActive(const json& node, GameObject& go, ContentReader& r) {
    auto it = node.find("active");
    if (it == node.end()) return;
    auto step = r.Enter("active");
    bool active = true;
    detail::Read(*it, active, r);
    go.SetActive(active);
}

// Only the keys given change, so an instance can move a template without resetting its scale.
void TreeBuilder::ReadTransform(const json& node, GameObject& go, ContentReader& r) {
    auto it = node.find("transform");
    if (it == node.end()) return;
    auto step = r.Enter("transform");
    if (!it->is_object()) r.Expected("an object", *it);
    for (auto& [key, value] : it->items()) {
        auto at = r.Enter(key);
        if (key != "position" && key != "rotation" && key != "scale") r.Fail("unknown field");
        glm::vec3 v(0.0f);
        detail::Read(value, v, r);
        if (key == "position") {
            go.transform().SetLocalPosition(v);
        } else if (key == "rotation") {
            go.transform().SetLocalEulerAngles(v);
        } else {
            go.transform().SetLocalScale(v);
        }
    }
}

void TreeBuilder::ReadComponents(const json& node, GameObject& go, const std::string& path, ContentReader& r) {
    auto it = node.find("components");
    if (it == node.end()) return;
    auto step = r.Enter("components");
    if (!it->is_array()) r.Expected("an array", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        auto at = r.Enter(i);
        if (!entry.is_object()) r.Expected("a component object", entry);
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) r.Fail("a component needs a \"type\" name");

        ContentReader fields(_library, _file, path, this, &go);
        fields.SetComponent(type->get<std::string>());
        const ComponentType* registered = ContentRegistry::FindComponent(type->get<std::string>());
        if (!registered) fields.Fail("unknown component type");
        Component* component = go.AddComponent(registered->create());
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            auto field = fields.Enter("enabled");
            bool on = true;
            detail::Read(*enabled, on, fields);
            component->SetEnabled(on);
        }
        registered->read(entry, *component, fields);
    }
}

void TreeBuilder::ReadChildren(const json& node, GameObject& go, const std::string& path, ContentReader& r) {
    auto it = node.find("children");
    if (it == node.end()) return;
    auto step = r.Enter("children");
    if (!it->is_array()) r.Expected("an array", *it);
    for (std::size_t i = 0; i < it->size(); ++i) go.AddChild(Build((*it)[i], path, i));
}

void TreeBuilder::Finish(std::vector<GameObject*> roots) {
    _roots = std::move(roots);
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& resolve : pending) resolve();
}

GameObject* TreeBuilder::Find(GameObject& self, std::string_view path) const {
    if (path == ".") return &self;
    if (path.starts_with("./")) return self.Find(path.substr(2));
    if (_roots.size() == 1)
        if (GameObject* found = _roots[0]->Find(path)) return found;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : _roots)
        if (root->Name() == first)
            if (GameObject* found = root->Find(rest)) return found;
    return nullptr;
}

}  // namespace platform
