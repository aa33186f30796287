/*
 * Registers the clip as an asset type and binds its three fields to the names used in the content.
 */
#include "platform/audio/AudioClip.h"

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterAsset<AudioClip>("AudioClip");

void AudioClip::Describe(Fields<AudioClip>& f) {
    f.Field("name", &AudioClip::name);
    f.Field("file", &AudioClip::file);
    f.Field("length", &AudioClip::length);
}

}  // namespace platform
