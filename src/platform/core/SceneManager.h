#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;
class Node;

// One asynchronous scene load. A held load (allowActivation false) reports at most 0.9
// until activation is allowed; the new scene then replaces the old at the end of a frame.
struct SceneLoad {
    int index = -1;
    float progress = 0.0f;
    bool isDone = false;
    bool allowActivation = true;
};

// The scenes of the game in build order, and their loading. Scene trees come from a builder
// (the content loader), which returns the detached root objects of a scene.
class SceneManager {
public:
    using Builder = std::function<std::vector<std::unique_ptr<Node>>(int index)>;

    explicit SceneManager(Engine& engine) : _engine(engine) {}

    void SetScenes(std::vector<std::string> names, Builder builder);
    int SceneCount() const { return static_cast<int>(_names.size()); }
    int IndexOf(const std::string& name) const;  // -1 when unknown
    int ActiveSceneIndex() const { return _active; }
    std::string ActiveSceneName() const;

    // Replaces the current scene at the end of this frame.
    void LoadScene(int index);
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Replaces the current scene right now (start-up, outside a frame).
    void LoadImmediately(int index);

    // End of frame: a pending load makes progress or takes effect.
    void Process();

private:
    bool Valid(int index) const;
    void Activate(int index, std::vector<std::unique_ptr<Node>> roots);

    Engine& _engine;
    std::vector<std::string> _names;
    Builder _builder;
    int _active = -1;
    std::shared_ptr<SceneLoad> _pending;
    std::vector<std::unique_ptr<Node>> _prepared;
    bool _preparedReady = false;
    bool _sync = false;
};

}  // namespace platform
