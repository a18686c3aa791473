#pragma once
// 16-bit PCM sound and its WAV file form: what data/Sounds holds and what an audio device plays.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PcmSound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved by channel

    double Seconds() const;
};

// Reads uncompressed PCM WAV (8 or 16 bits, mono or stereo); 8-bit samples are widened to 16.
// On failure gives nothing and says why in `error`.
std::optional<PcmSound> ParseWav(std::string_view bytes, std::string* error = nullptr);

} // namespace engine
