/*
 * Binds JSON field names to members of the test types and registers those types with the content
 * registry. Each Describe lists the fields of one type, and the registrations at the end give the
 * types the names that fixtures and error messages use.
 */
#include "ContentTypes.h"

#include "platform/content/ContentRegistry.h"

namespace content_test {

using platform::ContentRegistry;
using platform::Fields;

// Empty until a test assigns it, in which case OnCreate skips the call.
std::function<void(Probe&)> Probe::onCreate;

void Level::Describe(Fields<Level>& f) {
    f.Field("cost", &Level::cost);
    f.Field("label", &Level::label);
}

void Settings::Describe(Fields<Settings>& f) {
    f.Field("rate", &Settings::rate);
    f.Field("levels", &Settings::levels);
    f.Field("curve", &Settings::curve);
    f.Field("flavour", &Settings::flavour);
    f.Field("partner", &Settings::partner);
    f.Field("spawn", &Settings::spawn);
}

void Other::Describe(Fields<Other>& f) { f.Field("x", &Other::x); }

// A member needs a line here to be set from content; a key that is not listed is reported as an
// unknown field.
void Probe::Describe(Fields<Probe>& f) {
    f.Field("flag", &Probe::flag);
    f.Field("count", &Probe::count);
    f.Field("big", &Probe::big);
    f.Field("speed", &Probe::speed);
    f.Field("precise", &Probe::precise);
    f.Field("label", &Probe::label);
    f.Field("flavour", &Probe::flavour);
    f.Field("size", &Probe::size);
    f.Field("offset", &Probe::offset);
    f.Field("tint", &Probe::tint);
    f.Field("curve", &Probe::curve);
    f.Field("level", &Probe::level);
    f.Field("levels", &Probe::levels);
    f.Field("numbers", &Probe::numbers);
    f.Field("switches", &Probe::switches);
    f.Field("flavours", &Probe::flavours);
    f.Field("target", &Probe::target);
    f.Field("anchor", &Probe::anchor);
    f.Field("peer", &Probe::peer);
    f.Field("targets", &Probe::targets);
    f.Field("settings", &Probe::settings);
    f.Field("allSettings", &Probe::allSettings);
    f.Field("spawn", &Probe::spawn);
}

// Runs while static objects are initialised, before the test bodies. The && chain stops at the
// first registration that returns false, leaving the later ones undone.
static const bool kRegistered = ContentRegistry::RegisterComponent<Probe>("TestProbe") &&
                                ContentRegistry::RegisterComponent<Marker>("TestMarker") &&
                                ContentRegistry::RegisterAsset<Settings>("TestSettings") &&
                                ContentRegistry::RegisterAsset<Other>("TestOther") &&
                                ContentRegistry::RegisterEnum<Flavour>({{"Plain", 0}, {"Spicy", 1}, {"Sour", 2}});

}  // namespace content_test
