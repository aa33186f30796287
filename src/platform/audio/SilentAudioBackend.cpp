/*
 * Records what sources report instead of making sound. The source list follows Added and Removed,
 * while the log of plays only grows until Clear, so it still counts clips whose source is gone.
 * Playing and SourcesOf ask the live sources at the moment of the call.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace platform {

void SilentAudioBackend::Added(AudioSource& source) {
    // A source that is added twice is kept once, or the queries would return it twice.
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void SilentAudioBackend::Played(AudioSource& source) {
    // The name is copied, so the record stays readable after the source is destroyed or given
    // another clip.
    _plays.push_back({source.clip ? source.clip->name : std::string(), source.engine().Time().unscaledTime, &source});
}

void SilentAudioBackend::Removed(AudioSource& source) { std::erase(_sources, &source); }

std::vector<AudioSource*> SilentAudioBackend::Playing() const {
    std::vector<AudioSource*> out;
    for (AudioSource* s : _sources)
        if (s->IsPlaying()) out.push_back(s);
    return out;
}

std::vector<AudioSource*> SilentAudioBackend::SourcesOf(std::string_view clip) const {
    std::vector<AudioSource*> out;
    for (AudioSource* s : _sources)
        if (s->clip && s->clip->name == clip) out.push_back(s);
    return out;
}

// Counts starts, not sources: a clip restarted three times by one source counts three.
int SilentAudioBackend::PlayCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(_plays.begin(), _plays.end(), [&](const PlayRecord& p) { return p.clip == clip; }));
}

SilentAudioBackend& SilentAudioBackend::Default() {
    static SilentAudioBackend backend;
    return backend;
}

void SilentAudioBackend::Clear() {
    _sources.clear();
    _plays.clear();
}

}  // namespace platform
