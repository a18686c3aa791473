#pragma once
// The host's audio: the clips and the output they play on.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class Audio {
public:
    explicit Audio(const Log* log = nullptr) : clips(log), output_(std::make_unique<SilentAudioOutput>()) {}

    // The front end's device; null goes back to silence.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& Output() { return *output_; }
    // The silent output's record of plays; null once a real device is in place.
    const SilentAudioOutput* Silent() const { return dynamic_cast<const SilentAudioOutput*>(output_.get()); }

    // Plays nothing for an unset or missing clip.
    void PlayOneShot(const AudioClip& clip, float volume, double time);

    AudioClips clips;

private:
    std::unique_ptr<AudioOutput> output_;
};

} // namespace engine
