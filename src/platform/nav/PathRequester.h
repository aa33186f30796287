#pragma once
#include <functional>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"

namespace platform {

// The path finding of one character: one request at a time, answered through the world's
// navigation mesh on the main thread in a later frame. A new request replaces the one still
// waiting; a cancelled request, or one whose requester is destroyed (from the Destroy call on),
// never calls back.
class PathRequester : public Component {
public:
    // Placed data: nothing to do per frame.
    PathRequester() { SkipFrameCalls(); }

public:
    void RequestPath(glm::vec3 from, glm::vec3 to, std::function<void(const PathResult&)> onComplete);
    // Harmless when nothing is waiting.
    void Cancel();
    // A request waits for its answer.
    bool IsPending() const { return _current != 0; }

    void OnDestroy() override;

private:
    bool IsGoing() const;

    NavMesh::RequestId _current = 0;
};

}  // namespace platform
