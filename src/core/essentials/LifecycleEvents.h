#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

// Raises an event at each moment of the component's life whose flag is set, so designers can
// hang actions on them. No scene or template places it yet.
class LifecycleEvents : public platform::Component {
public:
    bool whenCreated = false;
    platform::Event<> onCreated;
    bool whenFirstFrame = false;
    platform::Event<> onFirstFrame;
    bool whenEnabled = false;
    platform::Event<> onEnabled;
    bool whenDisabled = false;
    platform::Event<> onDisabled;
    bool whenDestroyed = false;
    platform::Event<> onDestroyed;

    static void Describe(platform::Fields<LifecycleEvents>& f);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
