#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

// Leads a new player through the first minutes of play.
class TutorialManager : public platform::Component {
public:
    // The tutorial is finished; false when the program starts.
    static bool isDone;
    // Raised with the step number whenever a step is stored.
    static platform::Event<int> OnStepChanged;

    static void Describe(platform::Fields<TutorialManager>& f);
    static void ResetStatics();
};
