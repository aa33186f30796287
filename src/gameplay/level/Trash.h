#pragma once
#include <vector>

#include "gameplay/input/ColliderButton.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

// One litter spot of a location. The level's trash timer shows litter here now and then; a
// tap, or the janitor, collects it for a few seconds' worth of the location's earnings.
class Trash : public platform::Component {
public:
    platform::Ref<ColliderButton> colliderButton;
    std::vector<platform::Ref<platform::Node>> trashObjects;

    bool IsActive() const { return _isActive; }

    void Show();
    void OnClick();
    void SetRefs();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::Fields<Trash>& f);

private:
    // The first litter a player ever sees gets the guide hand; the flag is shared by every spot
    // and every location.
    static bool IsGuideShown();
    static void SetIsGuideShown(bool value);
    void SetIsActive(bool value) { _isActive = value; }

    bool _isActive = false;
    int _clickListener = 0;
};
