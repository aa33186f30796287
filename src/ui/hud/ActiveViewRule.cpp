/*
 * Subscribes two listeners per Track call, one appending the view and one removing an entry, so
 * tracking a view twice records each show twice.
 */
#include "ui/hud/ActiveViewRule.h"

#include "gameplay/flow/GameManager.h"
#include "platform/ui/View.h"

void ActiveViewRule::Track(platform::View& view, Leave leave) {
    platform::View* v = &view;
    view.onShowStarted.Add([v] { GameManager::ActiveViews.emplace_back(v); }, v);
    auto remove = [v] { GameManager::RemoveActiveView(v); };
    if (leave == Leave::AtHideStart) {
        view.onHideStarted.Add(remove, v);
    } else {
        view.onHidden.Add(remove, v);
    }
}
