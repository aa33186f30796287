/*
 * Holds at most one pending scene load and carries it out in Process. A request only records the
 * index; Process then builds the detached roots, keeps them in _prepared until activation is
 * allowed, and swaps them in for the old scene. A synchronous load passes through both stages in
 * one call, an asynchronous one needs at least two.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {

void SceneManager::SetScenes(std::vector<std::string> names, Builder builder) {
    _names = std::move(names);
    _builder = std::move(builder);
}

int SceneManager::IndexOf(const std::string& name) const {
    for (int i = 0; i < SceneCount(); ++i)
        if (_names[i] == name) return i;
    return -1;
}

std::string SceneManager::ActiveSceneName() const { return Valid(_active) ? _names[_active] : std::string(); }

bool SceneManager::Valid(int index) const { return index >= 0 && index < SceneCount(); }

void SceneManager::LoadScene(int index) {
    // Set after the request, because LoadSceneAsync clears _sync; a rejected index leaves an
    // earlier pending load as it was.
    if (LoadSceneAsync(index)) _sync = true;
}

void SceneManager::LoadScene(const std::string& name) { LoadScene(IndexOf(name)); }

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the list of scenes");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index) {
    if (!Valid(index)) {
        Log::Error("Scene index " + std::to_string(index) + " is not in the list of scenes");
        return nullptr;
    }
    // A newer request replaces one that has not taken effect yet.
    _pending = std::make_shared<SceneLoad>();
    _pending->index = index;
    _prepared.clear();
    _preparedReady = false;
    _sync = false;
    return _pending;
}

void SceneManager::LoadImmediately(int index) {
    if (!Valid(index)) throw std::out_of_range("no scene with index " + std::to_string(index));
    Activate(index, _builder(index));
}

void SceneManager::Process() {
    if (!_pending) return;
    auto load = _pending;
    if (!_preparedReady) {
        _prepared = _builder(load->index);
        _preparedReady = true;
        load->progress = 0.9f;
        if (!_sync) return;  // an asynchronous load activates at the end of a later frame at the earliest
    }
    // A held load returns here on each call with its roots kept, so the builder does not run
    // again.
    if (!load->allowActivation) return;
    auto roots = std::move(_prepared);
    // The pending state is cleared before activation, so a load requested while the new roots are
    // adopted is not wiped out afterwards.
    _pending.reset();
    _preparedReady = false;
    _sync = false;
    Activate(load->index, std::move(roots));
    load->progress = 1.0f;
    load->isDone = true;
}

void SceneManager::Activate(int index, std::vector<std::unique_ptr<Node>> roots) {
    _engine.DestroyScene();
    // Set before adoption, so code run by it already reads the new scene as active.
    _active = index;
    for (auto& root : roots) _engine.AdoptRoot(std::move(root), index);
}

}  // namespace platform
