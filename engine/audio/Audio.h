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
    // The music: one clip looping under the one-shots. An unset or missing clip stops it; the clip that
    // loops already only takes the new volume (0..1, clamped).
    void PlayMusic(const AudioClip& clip, float volume);
    void StopMusic();
    const std::string& MusicClip() const { return music_; }  // empty while none loops
    float MusicVolume() const { return musicVolume_; }

    AudioClips clips;

private:
    std::unique_ptr<AudioOutput> output_;
    std::string music_;
    float musicVolume_ = 0.f;
    int musicGeneration_ = 0;  // the clips' generation the music was found in
};

} // namespace engine
