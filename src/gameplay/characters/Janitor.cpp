/*
 * Drives a cleaner by a timer and the arrival event. The timer calls FindNewTrash, which picks a
 * spot and orders the walk; arrival leads through OnArrived and a short delay to Collect, which
 * drops the choice and searches again at once. `_cleaningTrash` marks the span from choice to
 * collection as busy.
 */
#include "gameplay/characters/Janitor.h"

#include <glm/geometric.hpp>

#include "core/essentials/Utils.h"
#include "gameplay/level/Trash.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Janitor>("Janitor");

void Janitor::OnCreate() { StartSearching(); }

void Janitor::StartSearching() {
    OnArrivedCallback.Add([this] { OnArrived(); }, this);
    // The timer outlives a switch-off of the janitor; it only looks while the janitor is on.
    InvokeEvery(
        [this] {
            if (IsShownAndEnabled()) FindNewTrash();
        },
        1.0f, 1.0f);
}

void Janitor::FindNewTrash() {
    // Without this test each tick would pick another spot and break off the walk under way.
    if (_cleaningTrash) return;

    std::vector<platform::Ref<Trash>> showing;
    for (const platform::Ref<Trash>& trash : trashList)
        if (trash && trash->IsActive()) showing.push_back(trash);
    if (!showing.empty()) {
        _cleaningTrash = Utils::GetRandomItem(showing);
        MoveTo(&_cleaningTrash->transform());
        return;
    }

    platform::Transform* home = transform().Parent();
    // A local position of (0.3, 0, 0.4) is 0.5 from home and starts the walk; the IsMoving test
    // keeps the next tick from ordering it anew.
    if (home && glm::length(transform().LocalPosition()) > 0.1f && !IsMoving()) MoveTo(home);
}

void Janitor::OnArrived() {
    if (_cleaningTrash && _cleaningTrash->IsActive()) {
        const platform::Ref<Janitor> self = this;
        platform::Tweens::CallAfter(0.5f, [self] {
            if (self) self->Collect();
        });
        return;
    }
    // The player got there first, or this was the walk home.
    _cleaningTrash.Reset();
}

void Janitor::Collect() {
    // A spot emptied meanwhile pays nothing; Trash itself sees to that.
    if (_cleaningTrash && _cleaningTrash->node().IsShownInTree()) _cleaningTrash->OnClick();
    // Must come before the search, which returns at once while a spot is chosen.
    _cleaningTrash.Reset();
    FindNewTrash();
}

void Janitor::SetRefs() {
    // Cleared before the grandparent test, so a janitor without one ends up with an empty list.
    trashList.clear();
    platform::Node* parent = node().Parent();
    platform::Node* grandparent = parent ? parent->Parent() : nullptr;
    if (!grandparent) return;
    for (Trash* trash : grandparent->FindAllInTree<Trash>(true)) trashList.emplace_back(trash);
}

void Janitor::Describe(platform::Fields<Janitor>& f) {
    DescribeMovement(f);
    f.Field("trashList", &Janitor::trashList);
}
