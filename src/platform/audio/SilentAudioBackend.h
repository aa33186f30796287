#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// The back-end of the headless engine: makes no sound, but keeps the sources that are in the
// world and every clip started, so that a test can tell what would have been heard.
class SilentAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;                     // the clip's name
        double at = 0.0;                      // unscaled time of the start
        const AudioSource* source = nullptr;  // for comparison only: it may be gone
    };

    void Added(AudioSource& source) override;
    void Played(AudioSource& source) override;
    void Removed(AudioSource& source) override;

    // Sources in the world and not yet destroyed, in order of arrival.
    const std::vector<AudioSource*>& Sources() const { return _sources; }
    std::vector<AudioSource*> Playing() const;
    std::vector<AudioSource*> SourcesOf(std::string_view clip) const;
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    int PlayCount(std::string_view clip) const;

    // The process's silent back-end; a Statics reset empties its records.
    static SilentAudioBackend& Default();
    void Clear();

private:
    std::vector<AudioSource*> _sources;
    std::vector<PlayRecord> _plays;
};

}  // namespace platform
