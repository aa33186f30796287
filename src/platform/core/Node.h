#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Engine;

// A node of the scene: a name, a shown flag, a transform, ordered children and components.
// Objects made with Create() are detached: no hooks run until the engine adopts them into the
// world, so a loader can fill every field first.
class Node final : public Object {
public:
    static constexpr int kSurvivingScene = -1;

    explicit Node(std::string name);
    ~Node() override;
    static std::unique_ptr<Node> Create(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Engine* GetEngine() const { return _engine; }
    bool InWorld() const { return _engine != nullptr; }

    bool IsShown() const { return _shown; }
    bool IsShownInTree() const { return _shownInTree; }
    void SetShown(bool shown);

    Node* Parent() const { return _parent; }
    Node* Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node* Child(int index) const { return _children[index].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveFirst() { SetSiblingIndex(0); }
    void MoveLast();

    // Takes ownership of a detached object as the last child.
    Node* AddChild(std::unique_ptr<Node> child);
    Node* CreateChild(std::string name);
    // Moves this object under another parent (null: to the root of its scene).
    void SetParent(Node* parent, bool worldPositionStays = true);
    bool IsChildOf(const Node* ancestor) const;

    // A child path such as "GeneratorCore/UIAnchor"; null when any step is missing.
    Node* Find(std::string_view path) const;

    template <class T, class... Args>
    T* Add(Args&&... args) {
        return static_cast<T*>(Add(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* Add(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* Get() const {
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants, depth first; hidden ones only when asked.
    template <class T>
    T* FindInTree(bool includeHidden = false) const {
        if (!includeHidden && !_shown) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->FindInTree<T>(includeHidden)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllInTree(bool includeHidden = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeHidden);
        return out;
    }
    template <class T>
    T* FindInParents() const {
        for (const Node* o = this; o; o = o->_parent)
            if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }

    // Keeps this root object (and its tree) alive when another scene is loaded.
    void SurviveSceneLoads();
    int Scene() const;
    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class Engine;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
        if (!includeHidden && !_shown) return;
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren(out, includeHidden);
    }

    void EnterWorld(Engine* engine);
    void RefreshShown(bool parentShown);
    void Activate();
    void Deactivate();
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    std::unique_ptr<Node> Release(Node* child);

    std::string _name;
    Transform _transform;
    Engine* _engine = nullptr;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _shown = true;
    bool _shownInTree = false;
    bool _destroyRequested = false;
    int _scene = 0;
};

}  // namespace platform
