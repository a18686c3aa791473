#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
    // A new device takes over the music where the old one left it.
    if (!music_.empty()) output_->SetMusic(clips.Get(music_), musicVolume_);
}

void Audio::PlayMusic(const AudioClip& clip, float volume) {
    volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    // The game repeats its music every frame: the same clip, still kept, at the same volume changes nothing.
    if (!music_.empty() && music_ == clip.name && musicVolume_ == volume && musicGeneration_ == clips.Generation())
        return;
    auto data = clip.IsSet() ? clips.Get(clip.name) : nullptr;
    if (!data) {
        StopMusic();
        return;
    }
    if (music_ == clip.name && musicVolume_ == volume) {
        musicGeneration_ = clips.Generation();
        return;
    }
    music_ = clip.name;
    musicVolume_ = volume;
    musicGeneration_ = clips.Generation();
    output_->SetMusic(std::move(data), volume);
}

void Audio::StopMusic() {
    if (music_.empty()) return;
    music_.clear();
    musicVolume_ = 0.f;
    output_->SetMusic(nullptr, 0.f);
}

void Audio::PlayOneShot(const AudioClip& clip, float volume, double time) {
    if (!clip.IsSet()) return;
    if (auto data = clips.Get(clip.name)) output_->Play(*data, volume, time);
}

} // namespace engine
