/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. ParseWav walks the chunks in file
 * order: the format chunk gives channels, rate and bit depth, and the data chunk, which must come
 * after it, is decoded with them and ends the walk. Other chunks are stepped over by their stated
 * size. Refusals go through Fail, which writes the reason and returns nothing.
 */
#include "engine/audio/WavFile.h"

#include <bit>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 2;

// Reads four bytes, low byte first, whatever the machine's own order; the caller makes sure they
// are inside the view. Going through unsigned char keeps bytes above 127 from sign-extending.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::optional<PcmSound> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

} // namespace

double PcmSound::Seconds() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0;
    // The samples of all channels are counted together, so 88200 of them in stereo at 44100 Hz
    // last 1 second.
    return static_cast<double>(samples.size()) / channels / sampleRate;
}

std::optional<PcmSound> ParseWav(std::string_view b, std::string* error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return Fail(error, "not a WAV file (no RIFF/WAVE header)");
    bool haveFormat = false;
    int bits = 0;
    PcmSound sound;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction can't wrap, and past
        // this check the chunk's bytes can be read without further bounds tests.
        if (size > b.size() - body) return Fail(error, "the \"" + std::string(id) + "\" chunk runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return Fail(error, "the format chunk is too short");
            std::uint16_t format = U16(b, body);
            // The tag sits in bytes 24 and 25 of the chunk, hence the minimum of 26.
            if (format == kFormatExtensible && size >= 26) format = U16(b, body + 24);  // the sub-format's tag
            if (format != kFormatPcm) return Fail(error, "not uncompressed PCM (format " + std::to_string(format) + ")");
            sound.channels = U16(b, body + 2);
            sound.sampleRate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            if (sound.channels < 1 || sound.channels > kMaxChannels)
                return Fail(error, std::to_string(sound.channels) + " channels (1 or 2 are played)");
            if (bits != 8 && bits != 16) return Fail(error, std::to_string(bits) + "-bit samples (8 or 16 are played)");
            if (sound.sampleRate <= 0) return Fail(error, "a sample rate of 0");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return Fail(error, "the data chunk comes before the format chunk");
            const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * sound.channels;
            // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo give 10 / 4
            // = 2 frames, so 4 samples. The format checks leave frameBytes at 1 to 4, never 0.
            const std::size_t count = size / frameBytes * sound.channels;
            sound.samples.resize(count);
            if (bits == 16 && std::endian::native == std::endian::little) {
                // The file's own byte order: the music's samples are taken over as they lie.
                std::memcpy(sound.samples.data(), b.data() + body, count * sizeof(std::int16_t));
            } else if (bits == 16) {
                for (std::size_t i = 0; i < count; ++i)
                    sound.samples[i] = static_cast<std::int16_t>(U16(b, body + 2 * i));
            } else {
                // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128
                // becomes 0 and 255 becomes 32512.
                for (std::size_t i = 0; i < count; ++i)
                    sound.samples[i] = static_cast<std::int16_t>((static_cast<unsigned char>(b[body + i]) - 128) * 256);
            }
            return sound;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

} // namespace engine
