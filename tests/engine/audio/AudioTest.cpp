// Sound: one-shots on a source, clips loaded by name from the sounds folder, and clips that cannot play.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <gmock/gmock.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/scene/HostComponents.h"
#include "engine/scene/SceneLoader.h"
#include "support/HostFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;

// Plays one-shots through an AudioSource into the host's silent output, then checks the recorded
// clip, volume and time of each play together with the log. Clips are found by name in the sounds
// folder; one that cannot be loaded leaves a log line and no recorded play. The WavFile tests need
// no host: they hand ParseWav byte strings built by Wav, which lays out its numbers with Le.
class Sound : public test::HostFixture {
protected:
    // Works only while the host plays into the silent output, since the pointer is dereferenced
    // here.
    const engine::SilentAudioOutput& Output() const { return *host->audio.Silent(); }

    AudioSource* Source(float volume) {
        auto* s = Object("Sounds")->AddComponent<AudioSource>();
        s->volume = volume;
        return s;
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    int LogLinesWith(const std::string& text) const {
        int n = 0;
        for (const auto& line : log->lines) n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(Sound, OneShotsOverlapAndAreRecordedWithTheSourceVolume) {
    engine::ComponentRegistry registry;
    engine::RegisterHostComponents(registry);
    // The source comes from scene JSON instead of Source(), so the 0.5 checked below also shows
    // that the loader fills in the volume.
    engine::LoadScene(host->scene, registry, "Scenes/Test.json",
                      R"({"objects": [{"id": 1, "name": "Sounds", "components": [{"type": "AudioSource", "volume": 0.5}]}]})");
    host->Awake();
    auto* source = host->scene.Find("Sounds")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);

    Frames(1);
    source->PlayOneShot(AudioClip{"Reward"});
    const double first = host->time.unscaledTime;
    Frames(6);  // 0.1 s: the reward sound is still sounding
    source->PlayOneShot(AudioClip{"UiClick"});
    source->PlayOneShot(AudioClip{"UiClick"}, 4.f);  // a scaled play never goes past full volume
    const double second = host->time.unscaledTime;

    const auto& plays = Output().Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "Reward");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(plays[0].time, first);
    EXPECT_EQ(plays[1].clip, "UiClick");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
    EXPECT_DOUBLE_EQ(plays[1].time, second);
    // 0.5 times the scale of 4 would be 2; the recorded volume is held at 1.
    EXPECT_FLOAT_EQ(plays[2].volume, 1.f);
    // Reward began six frames, or 0.1 s, before the two clicks, so it counts here only because its
    // clip lasts longer than that.
    EXPECT_EQ(Output().SoundingAt(second), 3u) << "a new one-shot must not cut the ones still sounding";
}

TEST_F(Sound, EveryInterfaceSoundShipsAsAPlayableClip) {
    for (const char* name : {"Reward", "WindowOpen", "Buy", "BoosterShow", "UiClick"}) {
        auto clip = host->audio.clips.Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->sound.Seconds(), 0.02) << name;
        EXPECT_LT(clip->sound.Seconds(), 1.0) << name;
    }
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(Sound, AMissingClipLogsOnceAndPlaysNothing) {
    AudioSource* source = Source(1.f);
    Frames(1);
    for (int i = 0; i < 3; ++i) source->PlayOneShot(AudioClip{"Fanfare"});
    source->PlayOneShot(AudioClip{});  // no clip set: silent, and nothing to report
    // A name that leads out of the sounds folder must play nothing and gets a log line of its own.
    source->PlayOneShot(AudioClip{"../Resources/Newbies"});
    source->PlayOneShot(AudioClip{"Buy"});

    ASSERT_EQ(Output().Plays().size(), 1u);
    EXPECT_EQ(Output().Plays()[0].clip, "Buy");
    EXPECT_EQ(LogLinesWith("\"Fanfare\""), 1);
    EXPECT_EQ(LogLinesWith("Sounds/Fanfare.wav"), 1) << "the line names the file looked for";
    EXPECT_EQ(LogLinesWith("\"../Resources/Newbies\""), 1);
    // Six plays give two lines: one for the three Fanfare calls and one for the path name. The
    // empty clip and Buy add none.
    EXPECT_EQ(log->lines.size(), 2u);
}

TEST_F(Sound, ABrokenFileLogsOnceNamingTheFileAndWhy) {
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ts-sounds-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {  // a copy cut short, as an interrupted download leaves it
        std::ifstream in(TS_DATA_DIR "/Sounds/Reward.wav", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir / "Broken.wav", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    host->audio.clips.SetDirectory(dir.string());
    AudioSource* source = Source(1.f);
    Frames(1);
    source->PlayOneShot(AudioClip{"Broken"});
    // The second play must not report the same broken file again, so the log still holds one line
    // below.
    source->PlayOneShot(AudioClip{"Broken"});
    EXPECT_TRUE(Output().Plays().empty());
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_THAT(log->lines[0], testing::HasSubstr((dir / "Broken.wav").string()));
    EXPECT_THAT(log->lines[0], testing::HasSubstr("runs past the end"));
    fs::remove_all(dir);
}

// Little-endian WAV bytes, built by hand so each case can break one thing.
std::string Le(unsigned v, int bytes) {
    std::string s;
    // The lowest byte goes first: Le(8000, 2) is 0x1F40 and gives the bytes 40 1F.
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
std::string Wav(int format, int channels, int bits, const std::string& data, int rate = 8000) {
    // The byte rate and the frame size are derived from the other fields: 8000 Hz mono at 16 bits
    // gives 16000 bytes a second and 2 bytes a frame.
    const std::string fmt = Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * channels * bits / 8, 4) +
                            Le(channels * bits / 8, 2) + Le(bits, 2);
    const std::string body = "WAVE" + std::string("fmt ") + Le(16, 4) + fmt + "data" + Le(data.size(), 4) + data;
    // The RIFF size leaves out its own 8 bytes. With 2 bytes of data the body is 38 bytes and the
    // whole file 46, of which the first 44 are headers.
    return "RIFF" + Le(body.size(), 4) + body;
}

TEST(WavFile, ReadsPcmAndWidensEightBitSamples) {
    // The length 4 is passed because the data holds a zero byte, which would otherwise end the
    // string after two bytes.
    auto stereo8 = engine::ParseWav(Wav(1, 2, 8, std::string("\x80\xFF\x00\x80", 4)));
    ASSERT_TRUE(stereo8);
    EXPECT_EQ(stereo8->channels, 2);
    // Eight-bit samples are unsigned around 128, so each becomes (byte - 128) * 256: 0x80 gives 0,
    // 0xFF gives 32512 and 0x00 gives -32768.
    EXPECT_THAT(stereo8->samples, testing::ElementsAre(0, 127 * 256, -128 * 256, 0));
    // The length counts frames, not samples: four samples in two channels are two frames.
    EXPECT_DOUBLE_EQ(stereo8->Seconds(), 2.0 / 8000);

    auto mono16 = engine::ParseWav(Wav(1, 1, 16, Le(0x8000, 2) + Le(0x7FFF, 2)));
    ASSERT_TRUE(mono16);
    EXPECT_THAT(mono16->samples, testing::ElementsAre(-32768, 32767));
}

TEST(WavFile, RefusesWhatItCannotPlayWithAReason) {
    // Each case pairs the bytes with words the reason must contain. The cut-short one keeps the 44
    // header bytes, which promise 2 bytes of data, and supplies just one.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"", "not a WAV file"},
        {"RIFF\0\0\0\0AVI ", "not a WAV file"},
        {Wav(3, 1, 32, std::string(8, '\0')), "not uncompressed PCM"},
        {Wav(1, 1, 24, std::string(6, '\0')), "24-bit"},
        {Wav(1, 6, 16, std::string(12, '\0')), "6 channels"},
        {Wav(1, 1, 16, "ab").substr(0, 44) + "a", "runs past the end"},  // the data chunk is cut short
        {"RIFF" + Le(4, 4) + "WAVE", "no format chunk"},
    };
    for (const auto& c : cases) {
        // Declared afresh for each case, so that a reason left by an earlier one cannot satisfy
        // the check.
        std::string error;
        EXPECT_FALSE(engine::ParseWav(c.bytes, &error)) << c.why;
        EXPECT_THAT(error, testing::HasSubstr(c.why));
    }
}

} // namespace
