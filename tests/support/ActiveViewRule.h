#pragma once
#include "gameplay/flow/GameManager.h"
#include "platform/ui/View.h"

// A test screen's view entering and leaving GameManager::ActiveViews as the game's screens do:
// appended when its show starts, and one entry taken out again either when its hide starts or
// once it is hidden.
class ActiveViewRule {
public:
    enum class Leave { AtHideStart, OnceHidden };

    static void Track(platform::View& view, Leave leave) {
        platform::View* v = &view;
        view.onShowStarted.Add([v] { GameManager::ActiveViews.emplace_back(v); }, v);
        auto remove = [v] { GameManager::RemoveActiveView(v); };
        if (leave == Leave::AtHideStart) {
            view.onHideStarted.Add(remove, v);
        } else {
            view.onHidden.Add(remove, v);
        }
    }
};
