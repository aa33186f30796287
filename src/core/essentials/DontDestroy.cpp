/*
 * Registers the component and marks its node at creation to survive scene loads.
 */
#include "core/essentials/DontDestroy.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<DontDestroy>("DontDestroy");

void DontDestroy::OnCreate() { node().SurviveSceneLoads(); }
