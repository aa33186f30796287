#include "platform/nav/PathRequester.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<PathRequester>("PathRequester");

void PathRequester::RequestPath(glm::vec3 from, glm::vec3 to, std::function<void(const PathResult&)> onComplete) {
    Cancel();
    // The navigation mesh drops the answer once this component is gone, so `this` is alive
    // whenever the callback runs.
    _current = NavMesh::Of(engine()).Request(
        from, to,
        [this, onComplete = std::move(onComplete)](const PathResult& result) {
            _current = 0;
            if (onComplete && !IsGoing()) onComplete(result);
        },
        Token());
}

void PathRequester::Cancel() {
    if (_current == 0) return;
    if (auto* nav = engine().Module<NavMesh>()) nav->Cancel(_current);
    _current = 0;
}

void PathRequester::OnDestroy() { Cancel(); }

// Destruction takes effect at the end of the frame; for its answers the requester is gone from
// the request on.
bool PathRequester::IsGoing() const {
    for (const Node* o = &node(); o; o = o->Parent())
        if (o->IsDestroyRequested()) return true;
    // Enabled on an active object and still not active: only a pending destruction does that.
    return enabled() && node().IsShownInTree() && !IsShownAndEnabled();
}

}  // namespace platform
