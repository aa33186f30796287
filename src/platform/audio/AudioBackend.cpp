/*
 * Holds the one pointer that decides where sources report, with the silent back-end standing in
 * while it is null. A statics reset drops the pointer and empties the silent records together.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Statics.h"

namespace platform {

namespace {
AudioBackend* gCurrent = nullptr;
}

static const bool kStatics = Statics::Register(&AudioBackend::ResetStatics);

AudioBackend& AudioBackend::Current() { return gCurrent ? *gCurrent : SilentAudioBackend::Default(); }

void AudioBackend::SetCurrent(AudioBackend* backend) { gCurrent = backend; }

void AudioBackend::ResetStatics() {
    gCurrent = nullptr;
    SilentAudioBackend::Default().Clear();
}

}  // namespace platform
