#include "ui/tutorial/TutorialManager.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"

bool TutorialManager::isDone = false;
platform::Event<int> TutorialManager::OnStepChanged;

static const bool kStatics = platform::Statics::Register(&TutorialManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<TutorialManager>("TutorialManager");

void TutorialManager::Describe(platform::Fields<TutorialManager>& /*f*/) {}

void TutorialManager::ResetStatics() {
    isDone = false;
    OnStepChanged.Clear();
}
