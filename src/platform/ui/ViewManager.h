#pragma once
#include <type_traits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/View.h"

namespace platform {

// The views of one engine, in the order they were created, addressed by category and id.
// It belongs to its engine (a fresh engine has a fresh manager); the game reaches the running
// one through ViewManager::Current(). Ids may be given as the game's own enums.
class ViewManager final : public EngineModule {
public:
    static ViewManager& Of(Engine& engine);
    // The manager of Engine::Current().
    static ViewManager& Current();

    // Every view of the id, in creation order; raw pointers for the length of the call.
    std::vector<View*> GetViews(ViewCategory category, int id) const;
    const std::vector<View*>& Views() const { return _views; }

    void Show(ViewCategory category, int id, bool animated = true);
    void Hide(ViewCategory category, int id, bool animated = true);
    // Every view of every category that is visible.
    void HideAll(bool animated = true);

    template <class Id>
        requires std::is_enum_v<Id> std::vector<View*> GetViews(ViewCategory category, Id id)
    const { return GetViews(category, static_cast<int>(id)); }
    template <class Id>
        requires std::is_enum_v<Id>
    void Show(ViewCategory category, Id id, bool animated = true) { Show(category, static_cast<int>(id), animated); }
    template <class Id>
        requires std::is_enum_v<Id>
    void Hide(ViewCategory category, Id id, bool animated = true) { Hide(category, static_cast<int>(id), animated); }

    void Add(View* view);
    void Remove(View* view);

private:
    std::vector<View*> _views;
};

}  // namespace platform
