/*
 * Registers the component type for the content; the behaviour is TreatmentRoom's.
 */
#include "gameplay/rooms/XRay.h"

#include "platform/content/ContentRegistry.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<XRay>("XRay");
