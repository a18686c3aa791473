#pragma once
// A sound source on an object: one-shot clips at the source's volume. One-shots overlap;
// a new one never cuts the one still sounding.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class AudioSource : public Component {
public:
    float volume = 1.f;  // 0..1; values outside are clamped when played
    bool mute = false;

    static void DescribeFields(Fields<AudioSource>& f);

    // `volumeScale` multiplies the source's volume for this one play. Nothing sounds while the source's
    // object is inactive, the source is disabled or muted, or the clip is unset or missing.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.f);
};

} // namespace engine
