/*
 * Records plays and music instead of sounding them.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

namespace engine {

void SilentAudioOutput::Play(const ClipData& clip, float volume, double time) {
    plays_.push_back({clip.name, volume, time, clip.sound.Seconds()});
    // Only the record is trimmed; total_ goes on counting.
    if (plays_.size() > kKeep) plays_.pop_front();
    ++total_;
}

void SilentAudioOutput::SetMusic(std::shared_ptr<const ClipData> clip, float volume) {
    music_ = clip ? clip->name : std::string();
    musicVolume_ = clip ? volume : 0.f;
}

std::size_t SilentAudioOutput::SoundingAt(double time) const {
    return static_cast<std::size_t>(std::count_if(plays_.begin(), plays_.end(), [time](const Played& p) {
        // The end is exclusive: a 2 s clip played at 10 sounds at 11.9 but not at 12.
        return p.time <= time && time < p.time + p.seconds;
    }));
}

} // namespace engine
