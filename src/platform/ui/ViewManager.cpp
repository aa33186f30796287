/*
 * Keeps a list of an engine's views and passes show and hide requests on to them. Views enter and
 * leave the list themselves, from their OnCreate and OnDestroy.
 */
#include "platform/ui/ViewManager.h"

#include <algorithm>
#include <memory>

namespace platform {

// Creates the manager on first request, so no setup is needed before a view registers.
ViewManager& ViewManager::Of(Engine& engine) {
    if (auto* manager = engine.Module<ViewManager>()) return *manager;
    return engine.AddModule(std::make_unique<ViewManager>());
}

ViewManager& ViewManager::Current() { return Of(Engine::Current()); }

std::vector<View*> ViewManager::GetViews(ViewCategory category, int id) const {
    std::vector<View*> out;
    for (View* view : _views)
        if (view->category == category && view->id == id) out.push_back(view);
    return out;
}

// The look-ups work on copies: a show or hide callback may create or destroy views.
void ViewManager::Show(ViewCategory category, int id, bool animated) {
    for (View* view : GetViews(category, id)) view->Show(animated);
}

void ViewManager::Hide(ViewCategory category, int id, bool animated) {
    for (View* view : GetViews(category, id)) view->Hide(animated);
}

// Hidden or hiding views ignore the call. Views registered by a callback during the loop are not
// in the copy and stay as they are.
void ViewManager::HideAll(bool animated) {
    std::vector<View*> views = _views;
    for (View* view : views) view->Hide(animated);
}

// Adding a view twice keeps its first place in the order.
void ViewManager::Add(View* view) {
    if (std::find(_views.begin(), _views.end(), view) == _views.end()) _views.push_back(view);
}

void ViewManager::Remove(View* view) { std::erase(_views, view); }

}  // namespace platform
