#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/level_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using namespace dusk;

namespace {

constexpr double kDt = 0.1;

std::shared_ptr<AudioClip> clipOf(float seconds) {
    return AudioClip::create("clip", static_cast<int>(seconds * 1000.0f), 1, 1000);
}

// Remembers what reached it, as a sound device would hear it.
class RecordingBackend : public AudioBackend {
public:
    std::map<VoiceId, VoiceParams>* playing;
    float* listenerGain;
    RecordingBackend(std::map<VoiceId, VoiceParams>* p, float* g) : playing(p), listenerGain(g) {}
    std::string name() const override { return "recording"; }
    bool audible() const override { return true; }
    void play(VoiceId id, const VoiceParams& p) override { (*playing)[id] = p; }
    void update(VoiceId id, const VoiceParams& p) override { (*playing)[id] = p; }
    void stop(VoiceId id) override { playing->erase(id); }
    void setPaused(VoiceId, bool) override {}
    void setListener(const glm::vec3&, const glm::quat&, float gain) override { *listenerGain = gain; }
};

struct LengthCase {
    float length;
    float pitch;
    double playsFor;
};

class SourceLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SourceLength, StopsAfterClipLengthOverPitch) {
    const LengthCase& k = GetParam();
    LogCapture log;
    Engine engine;
    engine.time().setTimeScale(0.0f);  // sounds run on real time: the pause menu does not cut them
    GameObject& o = engine.createObject("Door");
    auto* source = o.addComponent<AudioSource>();
    source->setClip(clipOf(k.length));
    source->pitch = k.pitch;
    source->play();
    const int frames = static_cast<int>(k.playsFor / kDt + 0.5);
    for (int i = 1; i < frames; ++i) {
        engine.step(kDt);
        ASSERT_TRUE(source->isPlaying()) << "frame " << i;
    }
    engine.step(kDt);
    EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceLength,
                         ::testing::Values(LengthCase{1.0f, 1.0f, 1.0}, LengthCase{2.0f, 2.0f, 1.0},
                                           LengthCase{1.0f, 0.5f, 2.0}, LengthCase{0.3f, 1.0f, 0.3}));

TEST(Audio, LoopsOneShotsAndStop) {
    LogCapture log;
    Engine engine;
    GameObject& o = engine.createObject("Ambience");
    auto* source = o.addComponent<AudioSource>();
    source->setClip(clipOf(0.5f));
    source->loop = true;
    source->play();
    source->playOneShot(clipOf(0.2f), 0.5f);
    EXPECT_EQ(engine.system<AudioSystem>().voices().size(), 2u);
    engine.run(10, kDt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(engine.system<AudioSystem>().voices().size(), 1u);  // the one-shot ended
    EXPECT_NEAR(source->time(), 0.0f, 1e-4);                      // two loops of 0.5 s
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    Assets::instance().add(AudioClip::kAssetKind, "Click", clipOf(0.3f));
    invokeCall(o, "AudioSource", "PlayOneShot", Value("Click"));  // as a level event would
    EXPECT_TRUE(source->isPlaying());
    engine.run(3, kDt);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    o.setActive(false);  // a source switched off falls silent
    EXPECT_FALSE(source->isPlaying());
}

TEST(Audio, ListenerVolumeScalesEverything) {
    std::map<VoiceId, VoiceParams> heard;
    float listenerGain = -1.0f;
    LogCapture log;
    Engine engine;
    engine.system<AudioSystem>().setBackend(std::make_unique<RecordingBackend>(&heard, &listenerGain));
    GameObject& cam = engine.createObject("Camera");
    cam.addComponent<AudioListener>();
    GameObject& o = engine.createObject("Radio");
    auto* source = o.addComponent<AudioSource>();
    source->setClip(clipOf(5.0f));
    source->volume = 0.8f;
    source->play();
    playClipAtPoint(clipOf(5.0f), {1, 2, 3}, 0.6f);

    const float volumes[] = {1.0f, 0.5f, 0.0f, 2.0f};
    const float expected[] = {1.0f, 0.5f, 0.0f, 1.0f};  // clamped to 0..1
    for (int i = 0; i < 4; ++i) {
        AudioListener::setVolume(volumes[i]);
        engine.step(kDt);
        EXPECT_FLOAT_EQ(AudioListener::volume(), expected[i]);
        EXPECT_FLOAT_EQ(listenerGain, expected[i]);
        auto& voices = engine.system<AudioSystem>().voices();
        ASSERT_EQ(voices.size(), 2u);
        EXPECT_FLOAT_EQ(engine.system<AudioSystem>().audibleGain(voices[0]), 0.8f * expected[i]);
        EXPECT_FLOAT_EQ(engine.system<AudioSystem>().audibleGain(voices[1]), 0.6f * expected[i]);
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard.rbegin()->second.position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(heard.rbegin()->second.spatialBlend, 1.0f);
}

// A group's volume scales its own sounds only, on top of the master; the device hears the
// group's share in each voice and the master in the listener.
TEST(Audio, GroupVolumesScaleOnlyTheirSoundsAndTheMasterScalesAll) {
    std::map<VoiceId, VoiceParams> heard;
    float listenerGain = -1.0f;
    LogCapture log;
    Engine engine;
    auto& audio = engine.system<AudioSystem>();
    audio.setBackend(std::make_unique<RecordingBackend>(&heard, &listenerGain));
    engine.createObject("Camera").addComponent<AudioListener>();
    std::map<SoundGroup, AudioSource*> sources;
    for (SoundGroup g : kSoundGroups) {
        auto* s = engine.createObject(soundGroupName(g)).addComponent<AudioSource>();
        s->setClip(clipOf(5.0f));
        s->loop = true;
        s->volume = 0.8f;
        s->group = g;
        s->play();
        sources[g] = s;
    }
    // A world one-shot takes its group from its label; without one it is an effect.
    playClipAtPoint(clipOf(5.0f), {0, 0, 2}, 0.5f, SoundLabel{SoundGroup::Monster, "Heavy footsteps", {}});
    playClipAtPoint(clipOf(5.0f), {0, 0, 2}, 0.5f);
    EXPECT_EQ(audio.voices()[4].group, SoundGroup::Monster);
    EXPECT_EQ(audio.voices()[5].group, SoundGroup::Effects);

    struct Case {
        float master;
        SoundGroup lowered;
        float groupVolume;
    };
    const Case cases[] = {{1.0f, SoundGroup::Monster, 0.25f}, {1.0f, SoundGroup::Ambience, 0.0f},
                          {0.5f, SoundGroup::Interface, 0.5f}, {0.5f, SoundGroup::Effects, 3.0f}};
    for (const Case& k : cases) {
        for (SoundGroup g : kSoundGroups) audio.setGroupVolume(g, 1.0f);
        audio.setVolume(k.master);
        audio.setGroupVolume(k.lowered, k.groupVolume);
        engine.step(kDt);
        const float group = std::min(k.groupVolume, 1.0f);  // clamped to 0..1
        EXPECT_FLOAT_EQ(audio.groupVolume(k.lowered), group);
        EXPECT_FLOAT_EQ(listenerGain, k.master);
        for (SoundGroup g : kSoundGroups) {
            const float own = g == k.lowered ? group : 1.0f;
            EXPECT_FLOAT_EQ(sources[g]->audibleGain(), 0.8f * own * k.master) << soundGroupName(g);
            const Voice* v = audio.mainVoice(*sources[g]);
            ASSERT_NE(v, nullptr);
            EXPECT_FLOAT_EQ(heard.at(v->id).gain, 0.8f * own) << soundGroupName(g);
        }
        const float monster = k.lowered == SoundGroup::Monster ? group : 1.0f;
        const float effects = k.lowered == SoundGroup::Effects ? group : 1.0f;
        EXPECT_FLOAT_EQ(audio.audibleGain(audio.voices()[4]), 0.5f * monster * k.master);
        EXPECT_FLOAT_EQ(audio.audibleGain(audio.voices()[5]), 0.5f * effects * k.master);
    }
    audio.setGroupVolume(SoundGroup::Monster, std::nanf(""));
    EXPECT_FLOAT_EQ(audio.groupVolume(SoundGroup::Monster), 1.0f) << "a broken number is full volume";
    // The reflected form a dump or a level event sees.
    EXPECT_FLOAT_EQ(invokeCall(sources[SoundGroup::Effects]->gameObject(), "AudioSource", "AudibleGain", Value())
                        .asNumber(),
                    0.8f * 0.5f);
    sources[SoundGroup::Effects]->stop();
    EXPECT_FLOAT_EQ(sources[SoundGroup::Effects]->audibleGain(), 0.0f) << "silent when not playing";
}

// How loud a sound reaches the ear, the player's volumes aside: the device's fall-off from
// minDistance, nothing beyond maxDistance, and flat sounds alike everywhere.
TEST(Audio, ReachingGainFallsOffWithDistanceAndEndsAtMaxDistance) {
    LogCapture log;
    Engine engine;
    auto& audio = engine.system<AudioSystem>();
    audio.setVolume(0.1f);
    audio.setGroupVolume(SoundGroup::Effects, 0.1f);
    auto* s = engine.createObject("Breath").addComponent<AudioSource>();
    s->setClip(clipOf(5.0f));
    s->volume = 0.5f;
    s->spatialBlend = 1.0f;
    s->minDistance = 2.0f;
    s->maxDistance = 12.0f;
    s->play();
    const Voice& v = *audio.mainVoice(*s);
    struct Case {
        glm::vec3 ear;
        float reaching;
    };
    for (const Case& k : {Case{{0, 0, 1}, 0.5f}, Case{{0, 0, 2}, 0.5f}, Case{{0, 0, 8}, 0.125f},
                          Case{{0, 0, 12}, 0.5f / 6.0f}, Case{{0, 0, 12.5f}, 0.0f}})
        EXPECT_FLOAT_EQ(audio.reachingGain(v, k.ear), k.reaching) << k.ear.z;
    s->spatialBlend = 0.0f;
    engine.step(kDt);
    EXPECT_FLOAT_EQ(audio.reachingGain(v, {0, 0, 100}), 0.5f) << "a flat sound is heard everywhere";
}

TEST(Audio, ReadsWavFilesAndReportsDamagedOnes) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "dusk_audio_test";
    fs::create_directories(dir);
    // 16-bit mono PCM at 8000 Hz, 800 frames: 0.1 s.
    auto put32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    {
        std::ofstream f(dir / "beep.wav", std::ios::binary);
        f.write("RIFF", 4);
        put32(f, 36 + 1600);
        f.write("WAVEfmt ", 8);
        put32(f, 16);
        put16(f, 1);
        put16(f, 1);
        put32(f, 8000);
        put32(f, 16000);
        put16(f, 2);
        put16(f, 16);
        f.write("data", 4);
        put32(f, 1600);
        for (int i = 0; i < 800; ++i) put16(f, static_cast<std::uint16_t>(i % 2 ? 1000 : -1000));
    }
    std::ofstream(dir / "broken.wav") << "not a sound";
    auto clip = AudioClip::load("beep", dir / "beep.wav");
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6);
    EXPECT_THROW(AudioClip::load("broken", dir / "broken.wav"), std::runtime_error);
    EXPECT_THROW(AudioClip::load("missing", dir / "missing.wav"), std::runtime_error);
    fs::remove_all(dir);
}

TEST(Audio, OpenAlBackendPlaysOnTheNullDeviceAndNeverFails) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    LogCapture log;
    {
        Engine engine;
        engine.system<AudioSystem>().setBackend(makeDefaultAudioBackend());
        GameObject& o = engine.createObject("Speaker");
        auto* source = o.addComponent<AudioSource>();
        source->setClip(AudioClip::tone("beep", 0.2f, 440.0f));
        source->spatialBlend = 1.0f;
        source->play();
        playClipAtPoint(AudioClip::tone("tick", 0.1f, 880.0f), {0, 0, 5}, 0.5f);
        engine.run(5, kDt);
        EXPECT_FALSE(source->isPlaying());
        engine.system<AudioSystem>().setBackend(nullptr);  // back to silence, still fine
        source->play();
        EXPECT_TRUE(source->isPlaying());
    }
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    auto fallback = makeDefaultAudioBackend();
    ASSERT_NE(fallback, nullptr);
    unsetenv("ALSOFT_DRIVERS");
}

// The sound OpenAL Soft's "wave" driver has written to its file: it mixes at a sound card's
// real-time pace, so a test waits as long as its sound lasts and not a fixed while more.
class WaveFile {
public:
    explicit WaveFile(std::filesystem::path path) : path_(std::move(path)) {}
    std::uintmax_t size() const {
        std::error_code ec;
        const auto n = std::filesystem::file_size(path_, ec);
        return ec ? 0 : n;
    }
    // Until `seconds` more sound than there was at `from` bytes is in the file (or a few
    // seconds of a machine too busy to mix have gone by).
    void waitFor(std::uintmax_t from, double seconds) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < giveUp) {
            const std::uint32_t rate = byteRate();
            if (rate > 0 && size() >= from + static_cast<std::uintmax_t>(rate * seconds)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    std::filesystem::path path_;
    // The header's bytes a second (RIFF, WAVE, then the format chunk's rate at byte 28).
    std::uint32_t byteRate() const {
        std::ifstream in(path_, std::ios::binary);
        unsigned char b[4] = {};
        if (!in.seekg(28) || !in.read(reinterpret_cast<char*>(b), 4)) return 0;
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
};

// A folder of this test's own: other work trees run the same tests at the same time.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dusk-audio-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// OpenAL Soft's "wave" driver writes what it mixes to a file: proof that a sound reached
// the device. The driver is chosen once per process, so this only runs in a process of its
// own (as CTest runs each test).
TEST(Audio, OpenAlBackendReallyReachesTheDevice) {
    ScratchFolder scratch;
    const std::filesystem::path wav = scratch.path / "out.wav", conf = scratch.path / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    {
        auto backend = makeOpenAlBackend();
        if (!backend) GTEST_SKIP() << "no OpenAL device";
        VoiceParams p;
        p.clip = AudioClip::tone("beep", 0.1f, 440.0f, 0.8f);
        backend->setListener(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f);
        const WaveFile out(wav);
        const std::uintmax_t before = out.size();
        backend->play(1, p);
        out.waitFor(before, 0.15);  // the beep and a mixing period after it
        backend->stop(1);
    }
    unsetenv("ALSOFT_CONF");
    unsetenv("ALSOFT_DRIVERS");
    if (!std::filesystem::exists(wav)) GTEST_SKIP() << "OpenAL was set up earlier in this process";
    auto heard = AudioClip::load("out", wav);
    float loudest = 0.0f;
    for (float v : heard->samples) loudest = std::max(loudest, std::abs(v));
    EXPECT_GT(loudest, 0.1f);
}

}  // namespace
