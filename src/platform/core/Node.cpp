/*
 * Keeps a tree of owned nodes and drives the component hooks from it. A parent owns its children
 * through unique_ptr while they point back with a raw pointer, so a move takes the node out of one
 * owner before another receives it. A subtree entering the world is registered with the engine
 * first; RefreshShown then walks down, joining each node's own flag with its parent's state and
 * activating or deactivating components where the result changed. Hooks may alter the tree during
 * that walk, so the loops go by index or snapshot and check state again.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

Node::Node(std::string name) : _name(std::move(name)), _transform(*this) {}
Node::~Node() = default;

std::unique_ptr<Node> Node::Create(std::string name) { return std::make_unique<Node>(std::move(name)); }

Node* Node::Root() {
    Node* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

int Node::Scene() const {
    const Node* o = this;
    while (o->_parent) o = o->_parent;
    return o->_scene;
}

void Node::SurviveSceneLoads() { Root()->_scene = kSurvivingScene; }

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    for (int i = 0; i < _parent->ChildCount(); ++i)
        if (_parent->_children[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    // With A, B, C, D and A sent to index 2, the erase leaves B, C, D and the insert gives B, C,
    // A, D: the index counts places in the finished list.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void Node::MoveLast() {
    if (_parent) SetSiblingIndex(_parent->ChildCount() - 1);
}

// A node counts as a child of itself here, which lets SetParent refuse the node itself as well as
// its descendants.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "A//B" finds the same node as "A/B"; an empty path yields
        // this node.
        if (step.empty()) continue;
        const Node* next = nullptr;
        for (auto& child : node->_children)
            if (child->_name == step) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Node*>(node);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    if (raw->_parent || raw->_engine) throw std::logic_error("AddChild takes a detached object");
    raw->_parent = this;
    _children.push_back(std::move(child));
    raw->_transform.MarkChanged();
    if (_engine) {
        raw->EnterWorld(_engine);
        raw->RefreshShown(_shownInTree);
    }
    return raw;
}

Node* Node::CreateChild(std::string name) { return AddChild(Create(std::move(name))); }

std::unique_ptr<Node> Node::Release(Node* child) {
    for (auto it = _children.begin(); it != _children.end(); ++it)
        if (it->get() == child) {
            auto out = std::move(*it);
            _children.erase(it);
            out->_parent = nullptr;
            return out;
        }
    return nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) throw std::logic_error("SetParent would make a cycle");
    glm::vec3 position = _transform.Position();
    glm::quat rotation = _transform.Rotation();
    glm::vec3 scale = _transform.LossyScale();
    Engine* engine = _engine ? _engine : (parent ? parent->_engine : nullptr);

    std::unique_ptr<Node> self;
    // Read before the release: only a root's _scene counts, and once the parent link is cut this
    // node would answer with its own.
    int scene = Scene();
    if (_parent) {
        self = _parent->Release(this);
    } else if (_engine) {
        self = _engine->ReleaseRoot(this);
    } else {
        throw std::logic_error("SetParent of a detached root: use AddChild or Engine::Adopt");
    }

    if (parent) {
        self->_parent = parent;
        parent->_children.push_back(std::move(self));
    } else {
        engine->AdoptRoot(std::move(self), scene == kSurvivingScene ? kSurvivingScene : scene);
    }
    if (worldPositionStays) {
        Transform* p = _transform.Parent();
        glm::vec3 parentScale = p ? p->LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; the floor keeps a zero
        // parent scale from dividing by zero. The field is written directly because the setters
        // below mark the change.
        _transform._localScale = scale / glm::max(parentScale, glm::vec3(1e-6f));
        _transform.SetRotation(rotation);
        _transform.SetPosition(position);
    }
    _transform.MarkChanged();
    if (engine) {
        if (!_engine) EnterWorld(engine);
        RefreshShown(_parent ? _parent->_shownInTree : true);
    }
}

Component* Node::Add(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_node = this;
    _components.push_back(std::move(component));
    if (_engine) {
        _engine->Register(raw);
        if (_shownInTree) ActivateComponent(raw);
    }
    return raw;
}

void Node::EnterWorld(Engine* engine) {
    _engine = engine;
    for (auto& c : _components) engine->Register(c.get());
    for (auto& child : _children) child->EnterWorld(engine);
}

void Node::SetShown(bool shown) {
    _shown = shown;
    if (_engine) RefreshShown(_parent ? _parent->_shownInTree : true);
}

void Node::RefreshShown(bool parentShown) {
    bool now = parentShown && _shown && _engine && !_destroyRequested;
    if (now == _shownInTree) {
        // Children may still differ when this object was just adopted under an active parent.
        return;
    }
    // Stored before the hooks run, so a component that a hook adds to this node is activated, or
    // left alone, according to the new state.
    _shownInTree = now;
    if (now) {
        Activate();
    } else {
        Deactivate();
    }
    // The hooks above may have changed the tree: walk a snapshot of the children.
    std::vector<Node*> children;
    children.reserve(_children.size());
    for (auto& c : _children) children.push_back(c.get());
    for (Node* child : children)
        if (child->_parent == this) child->RefreshShown(_shownInTree);
}

void Node::Activate() {
    // By index and with the size read again each round, since a hook may add components and move
    // the vector's storage. A hook that hides the node ends the loop.
    for (std::size_t i = 0; i < _components.size() && _shownInTree; ++i) ActivateComponent(_components[i].get());
}

void Node::Deactivate() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        DeactivateComponent(c);
        // Done for disabled components too, although DeactivateComponent has nothing to undo for
        // them.
        _engine->Routines().StopOwnedBy(c);
    }
}

// Safe to repeat: each flag is set before its hook or queueing, so a nested or later call skips
// what has begun. OnCreate runs even for a disabled component, while OnEnable and the start wait
// until it is enabled. _shownInTree is tested again because OnCreate may have hidden the node.
void Node::ActivateComponent(Component* c) {
    if (c->_destroyRequested) return;
    if (!c->_created) {
        c->_created = true;
        c->OnCreate();
    }
    if (c->_enabled && !c->_enabledHooked && _shownInTree) {
        c->_enabledHooked = true;
        c->OnEnable();
        // Unless the hook switched it off again.
        if (c->_enabledHooked) _engine->JoinFrameLists(c);
    }
    if (!c->_startQueued && c->_enabled) {
        c->_startQueued = true;
        _engine->QueueStart(c);
    }
}

void Node::DeactivateComponent(Component* c) {
    if (c->_enabledHooked) {
        c->_enabledHooked = false;
        _engine->LeaveFrameLists(c);
        c->OnDisable();
    }
}

}  // namespace platform
