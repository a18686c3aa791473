/*
 * Plays a clip once at the source's volume times a per-play scale, limited to 0..1.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Host.h"

namespace engine {

void AudioSource::DescribeFields(Fields<AudioSource>& f) {
    f.Add("volume", &AudioSource::volume).Add("mute", &AudioSource::mute);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (mute || !IsActiveAndEnabled()) return;
    float v = volume * volumeScale;
    // A NaN or infinite product plays at volume 0; clamp alone would let NaN through.
    v = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
    host().audio.PlayOneShot(clip, v, time().unscaledTime);
}

} // namespace engine
