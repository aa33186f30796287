#pragma once
#include "platform/content/JsonValue.h"
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Node.h"

namespace platform {

class ContentLibrary;
class ContentReader;

// Builds the detached object trees of one document (a scene or a template). Object references
// are collected while the nodes are read and resolved in Finish, once every node of the
// document exists, so a reference may point anywhere in its tree.
class TreeBuilder {
public:
    TreeBuilder(ContentLibrary& library, std::string file);

    // One node and its subtree. `parentPath` is the node path of its parent ("" for a root),
    // `index` its place among its siblings, for messages about nodes without a name.
    std::unique_ptr<Node> Build(const JsonValue& node, const std::string& parentPath, std::size_t index);
    // The roots that object paths start from; then every reference of the document is resolved.
    void Finish(std::vector<Node*> roots);

    void Defer(std::function<void()> resolve) { _pending.push_back(std::move(resolve)); }
    // "." is `self`, "./A/B" starts at `self`; otherwise the path starts at the root (in a
    // document with several roots, its first step names the root).
    Node* Find(Node& self, std::string_view path) const;

private:
    std::unique_ptr<Node> BuildInstance(const JsonValue& node, const std::string& parentPath, ContentReader& r);
    void ReadActive(const JsonValue& node, Node& go, ContentReader& r);
    void ReadTransform(const JsonValue& node, Node& go, ContentReader& r);
    void ReadComponents(const JsonValue& node, Node& go, const std::string& path, ContentReader& r);
    void ReadChildren(const JsonValue& node, Node& go, const std::string& path, ContentReader& r);

    ContentLibrary& _library;
    std::string _file;
    std::vector<Node*> _roots;
    std::vector<std::function<void()>> _pending;
};

}  // namespace platform
