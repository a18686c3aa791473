#include "engine/audio/Audio.h"

namespace engine {

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

void Audio::PlayOneShot(const AudioClip& clip, float volume, double time) {
    if (!clip.IsSet()) return;
    if (auto data = clips.Get(clip.name)) output_->Play(*data, volume, time);
}

} // namespace engine
