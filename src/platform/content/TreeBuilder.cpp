/*
 * Turns parsed JSON node objects into a tree of Nodes, depth first. Build makes one node and hands
 * any object with a "template" key to BuildInstance, which clones the template and applies the
 * overrides; both go back into Build through ReadChildren. Readers carry the current path so that
 * errors can name the place. Finish comes last: it stores the roots that Find searches, then runs
 * the work that had to wait for them.
 */
#include "platform/content/TreeBuilder.h"

#include <algorithm>
#include <initializer_list>
#include <simdjson.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/Fields.h"

namespace platform {

using json = simdjson::dom::element;

namespace {
// An empty parent adds no slash: "" and "shop" give "shop", while "shop" and "door" give
// "shop/door".
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The member `key` of an object node, if it has one.
bool Member(const json& node, std::string_view key, json& out) { return !node[key].get(out); }

// The node must already be known to be an object, as value_unsafe does not test it; Build does so
// first.
void CheckKeys(const json& node, std::initializer_list<std::string_view> allowed, ContentReader& r) {
    simdjson::dom::object members = node.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair member : members)
        if (std::find(allowed.begin(), allowed.end(), member.key) == allowed.end()) {
            auto step = r.Enter(member.key);
            r.Fail("unknown field");
        }
}

std::string ReadName(const json& node, ContentReader& r) {
    auto step = r.Enter("name");
    json value;
    // The result is ignored because both callers have already found the key.
    Member(node, "name", value);
    std::string name;
    detail::Read(value, name, r);
    if (name.empty()) r.Fail("a node needs a name");
    return name;
}
}  // namespace

TreeBuilder::TreeBuilder(ContentLibrary& library, std::string file) : _library(library), _file(std::move(file)) {}

std::unique_ptr<Node> TreeBuilder::Build(const json& node, const std::string& parentPath, std::size_t index) {
    // Until the name is read, the position stands in for it: the third child of "shop" is
    // "shop/[2]".
    ContentReader r(_library, _file, Join(parentPath, "[" + std::to_string(index) + "]"), this);
    json value;
    if (!node.is_object()) r.Expected("a node object", node);
    // Tested before the name, which an instance may leave out.
    if (Member(node, "template", value)) return BuildInstance(node, parentPath, r);

    if (!Member(node, "name", value)) r.Fail("a node needs a \"name\"");
    std::string name = ReadName(node, r);
    // The path is made here because the name is moved into the node below.
    std::string path = Join(parentPath, name);
    r.SetNode(path);
    CheckKeys(node, {"name", "shown", "transform", "components", "children"}, r);
    auto go = Node::Create(std::move(name));
    ReadActive(node, *go, r);
    ReadTransform(node, *go, r);
    ReadComponents(node, *go, path, r);
    ReadChildren(node, *go, path, r);
    return go;
}

// {"template": id} with optional name, active and transform overrides and extra children.
// The template's own references were resolved inside its tree; the extra children belong to
// this document and resolve here.
std::unique_ptr<Node> TreeBuilder::BuildInstance(const json& node, const std::string& parentPath, ContentReader& r) {
    json value;
    std::string name = Member(node, "name", value) ? ReadName(node, r) : std::string();
    if (!name.empty()) r.SetNode(Join(parentPath, name));
    // "components" is not accepted here, so an instance cannot add components to its template's
    // top node.
    CheckKeys(node, {"template", "name", "shown", "transform", "children"}, r);
    std::string id;
    {
        auto step = r.Enter("template");
        Member(node, "template", value);
        detail::Read(value, id, r);
        if (!_library.HasFile("templates/" + id + ".json")) r.Fail("unknown template \"" + id + "\"");
    }
    std::unique_ptr<Node> go;
    try {
        go = _library.Clone(id);
    } catch (const ContentError& e) {
        // The original message concerns the template; the added part tells which instance asked
        // for it.
        throw ContentError(std::string(e.what()) + " (in the instance at " + r.Location() + ")");
    }
    if (!name.empty()) go->SetName(name);
    // Built after the rename, so it uses the override if there is one and the template's own name
    // otherwise. The children's paths start from it.
    std::string path = Join(parentPath, go->Name());
    r.SetNode(path);
    ReadActive(node, *go, r);
    ReadTransform(node, *go, r);
    ReadChildren(node, *go, path, r);
    return go;
}

void TreeBuilder::ReadActive(const json& node, Node& go, ContentReader& r) {
    json value;
    // Without the key the flag is left alone, so an instance keeps what its template set.
    if (!Member(node, "shown", value)) return;
    auto step = r.Enter("shown");
    bool active = true;
    detail::Read(value, active, r);
    go.SetShown(active);
}

// Only the keys given change, so an instance can move a template without resetting its scale.
void TreeBuilder::ReadTransform(const json& node, Node& go, ContentReader& r) {
    json transform;
    if (!Member(node, "transform", transform)) return;
    auto step = r.Enter("transform");
    r.Members(transform, {}, [&](std::string_view key, const json& value) {
        // Returning false reports the key as not taken, as Fields::Read does for a name it does
        // not know.
        if (key != "position" && key != "rotation" && key != "scale") return false;
        glm::vec3 v(0.0f);
        detail::Read(value, v, r);
        if (key == "position") {
            go.transform().SetLocalPosition(v);
        } else if (key == "rotation") {
            go.transform().SetLocalEulerAngles(v);
        } else {
            go.transform().SetLocalScale(v);
        }
        return true;
    });
}

void TreeBuilder::ReadComponents(const json& node, Node& go, const std::string& path, ContentReader& r) {
    json components;
    if (!Member(node, "components", components)) return;
    auto step = r.Enter("components");
    r.Elements(components, [&](std::size_t, const json& entry) {
        if (!entry.is_object()) r.Expected("a component object", entry);
        json type;
        std::string_view typeName;
        if (!Member(entry, "type", type) || type.get_string().get(typeName))
            r.Fail("a component needs a \"type\" name");

        // Each component gets its own reader, labelled with its type, while r goes on describing
        // the node.
        ContentReader fields(_library, _file, path, this, &go);
        fields.SetComponent(std::string(typeName));
        const ComponentType* registered = ContentRegistry::FindComponent(typeName);
        // The pointer is used below without another test, so this relies on Fail not returning.
        if (!registered) fields.Fail("unknown component type");
        Component* component = go.Add(registered->create());
        // Read here because the registered read function reserves "type" and "enabled" and leaves
        // both to its caller. Without the key the component keeps its own default.
        if (json enabled; Member(entry, "enabled", enabled)) {
            auto field = fields.Enter("enabled");
            bool on = true;
            detail::Read(enabled, on, fields);
            component->SetEnabled(on);
        }
        registered->read(entry, *component, fields);
    });
}

void TreeBuilder::ReadChildren(const json& node, Node& go, const std::string& path, ContentReader& r) {
    json children;
    if (!Member(node, "children", children)) return;
    auto step = r.Enter("children");
    // This test must come before value_unsafe, which does not check the type.
    if (!children.is_array()) r.Expected("an array", children);
    simdjson::dom::array list = children.get_array().value_unsafe();
    std::size_t i = 0;
    for (json child : list) go.AddChild(Build(child, path, i++));
}

void TreeBuilder::Finish(std::vector<Node*> roots) {
    _roots = std::move(roots);
    // The list is moved out before it is run, so work added meanwhile goes into the emptied
    // _pending and not into the vector being walked; this call does not run it.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& resolve : pending) resolve();
}

// "." is the node itself and "./a/b" is looked up from it. Other paths are tried below a single
// root first, then with the first part as a root's name: "shop/door" looks for "door" in a root
// called "shop". Null means that nothing matched.
Node* TreeBuilder::Find(Node& self, std::string_view path) const {
    if (path == ".") return &self;
    if (path.starts_with("./")) return self.Find(path.substr(2));
    if (_roots.size() == 1)
        if (Node* found = _roots[0]->Find(path)) return found;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // A root with the right name but no match does not end the search, so a later root of the same
    // name is tried too.
    for (Node* root : _roots)
        if (root->Name() == first)
            if (Node* found = root->Find(rest)) return found;
    return nullptr;
}

}  // namespace platform
