#pragma once
#include <functional>
#include <vector>

#include "core/config/GeneratorModel.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/rooms/BaseBed.h"
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

class Customer;

// One money generator of a location: books its beds for waiting customers, runs one countdown
// per treated bed and turns level changes of its model into bed unlocks.
class TreatmentRoom : public platform::Component {
public:
    GeneratorModel* generatorModel = nullptr;
    platform::Ref<platform::Node> lockedRoot;
    platform::Ref<ColliderButton> interactButton;
    std::vector<platform::Ref<BaseBed>> beds;
    std::function<void(int)> _onTreatmentStart = [](int) {};
    std::function<void(int)> _onTreatmentEnd = [](int) {};
    platform::Ref<platform::Transform> uiAnchorIcon;
    platform::Ref<platform::Transform> uiAnchorUpgradePopup;

    // The model's treatment time and production; 0 without a model.
    float TreatmentDuration() const;
    // The game does not call it yet.
    double TreatmentGeneration() const;

    void InitRoom();
    void UpdateRoom(bool initialLoad);
    void UpdateRoomEvent();
    void OnButtonClick();
    int GetAvailableAndUnlockedBedIndex() const;
    bool BookBed(Customer* customer);
    bool IsBedOccupied(int bedIndex) const;
    bool IsBedLocked(int bedIndex) const;
    // The length of the started countdown in seconds; 0 when refused.
    float StartTreatment(int bedIndex);
    void SetRefs();

    static void Describe(platform::Fields<TreatmentRoom>& f) { DescribeRoom(f); }
    // The authored fields, shared with the kinds of room that derive from this one.
    template <class T>
    static void DescribeRoom(platform::Fields<T>& f) {
        f.Field("generatorModel", &TreatmentRoom::generatorModel);
        f.Field("lockedRoot", &TreatmentRoom::lockedRoot);
        f.Field("interactButton", &TreatmentRoom::interactButton);
        f.Field("beds", &TreatmentRoom::beds);
        f.Field("uiAnchorIcon", &TreatmentRoom::uiAnchorIcon);
        f.Field("uiAnchorUpgradePopup", &TreatmentRoom::uiAnchorUpgradePopup);
    }

private:
    platform::Routine TreatmentRoutine(int bedIndex, float t);
};
