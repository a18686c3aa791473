#pragma once
// Where sounds go. The desktop front end puts a real device here; headless runs and tests keep the
// silent one, which plays nothing and remembers what it was asked to play.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/audio/WavFile.h"

namespace engine {

struct ClipData {
    std::string name;
    PcmSound sound;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a one-shot; it overlaps whatever is sounding already. `time` is the host's real time.
    virtual void Play(const ClipData& clip, float volume, double time) = 0;
    // The one looping clip under the one-shots, at `volume`; null stops it. The clip it already loops
    // only changes its volume and goes on where it was.
    virtual void SetMusic(std::shared_ptr<const ClipData> clip, float volume) = 0;
};

class SilentAudioOutput : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume = 1.f;
        double time = 0.0;     // real seconds since the scene started
        double seconds = 0.0;  // the clip's length
    };

    void Play(const ClipData& clip, float volume, double time) override;
    void SetMusic(std::shared_ptr<const ClipData> clip, float volume) override;
    // The looping clip's name, empty when none loops, and its volume.
    const std::string& Music() const { return music_; }
    float MusicVolume() const { return musicVolume_; }

    // The most recent plays, oldest first; a long headless run keeps only the last kKeep.
    const std::deque<Played>& Plays() const { return plays_; }
    std::size_t TotalPlays() const { return total_; }
    // Plays still sounding at `time`.
    std::size_t SoundingAt(double time) const;

    static constexpr std::size_t kKeep = 1024;

private:
    std::deque<Played> plays_;
    std::size_t total_ = 0;
    std::string music_;
    float musicVolume_ = 0.f;
};

} // namespace engine
