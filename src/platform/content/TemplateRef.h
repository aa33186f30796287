#pragma once
#include <memory>
#include <string>

namespace platform {

class ContentLibrary;
class Node;

// A template the game keeps to instantiate later (a customer, a box): written in content as
// {"template": "characters/customer"}. The library it came from must outlive it.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(ContentLibrary& library, std::string id) : _library(&library), _id(std::move(id)) {}

    bool Valid() const { return _library && !_id.empty(); }
    const std::string& Id() const { return _id; }
    // A fresh detached tree on every call; null when no template is set.
    std::unique_ptr<Node> Clone() const;

    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;

private:
    ContentLibrary* _library = nullptr;
    std::string _id;
};

}  // namespace platform
