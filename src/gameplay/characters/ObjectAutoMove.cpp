/*
 * Re-steers a figure each frame: OnUpdate compares its distance to the target with the stop
 * distance, then orders or breaks off the walk that BaseCharacter carries out. A hidden or missing
 * target halts the walk and skips the late step.
 */
#include "gameplay/characters/ObjectAutoMove.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ObjectAutoMove>("ObjectAutoMove");

void ObjectAutoMove::Describe(platform::Fields<ObjectAutoMove>& f) {
    DescribeMovement(f);
    f.Field("targetPosition", &ObjectAutoMove::targetPosition);
    f.Field("stopDistance", &ObjectAutoMove::stopDistance);
}

bool ObjectAutoMove::TargetActive() const { return targetPosition && targetPosition->node().IsShownInTree(); }

void ObjectAutoMove::MoveToTarget() { MoveTo(targetPosition.Get()); }

void ObjectAutoMove::CalculatePath() {
    StopMoving();
    MoveToTarget();
}

void ObjectAutoMove::OnUpdate() {
    if (!TargetActive()) {
        if (IsMoving()) StopMoving();
        return;
    }
    platform::Transform& goal = *targetPosition;
    // A target that moved makes the path stale: ask again from here.
    if (goal.HasChanged()) {
        StopMoving();
        MoveToTarget();
        // Left set, the flag would have a new path requested every frame.
        goal.SetHasChanged(false);
    }
    _distanceFromTarget = glm::distance(transform().Position(), goal.Position());
    // With a stop distance of 0.25, being 0.3 away starts a walk and 0.2 away ends one, even one
    // ordered just above. A stop here does not raise OnArrivedCallback.
    if (_distanceFromTarget > stopDistance) {
        if (!IsMoving()) MoveToTarget();
    } else if (IsMoving()) {
        StopMoving();
    }
}

void ObjectAutoMove::UpdateFacing() {
    if (TargetActive()) BaseCharacter::UpdateFacing();
}
