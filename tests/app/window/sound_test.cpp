#include "app/window/al_device.h"
#include "app/window/sound_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace dusk::sound;

namespace {

double peak(const Pcm& p) {
    int m = 0;
    for (auto s : p.samples) m = std::max(m, std::abs(static_cast<int>(s)));
    return m / 32767.0;
}

TEST(PlaceholderSounds, AreAudibleAndOfSensibleLength) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {{"step", 0.1, 0.5}, {"door_open", 0.5, 2.0}, {"door_close", 0.2, 1.0},
                          {"heartbeat", 0.5, 1.5}, {"ambience", 4.0, 20.0}};
    for (auto& c : cases) {
        auto p = placeholder(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_GE(p->seconds(), c.minSeconds) << c.name;
        EXPECT_LE(p->seconds(), c.maxSeconds) << c.name;
        EXPECT_GT(peak(*p), 0.05) << c.name;
    }
    EXPECT_FALSE(placeholder("scream"));
    EXPECT_NE(footstep(0).samples, footstep(1).samples);
}

TEST(SoundFiles, MissingOrBrokenFilesGiveAReasonNotACrash) {
    std::string why;
    EXPECT_FALSE(readSoundFile("/nonexistent/step.wav", &why));
    EXPECT_NE(why.find("step.wav"), std::string::npos);
    auto junk = std::filesystem::path(testing::TempDir()) / "junk.wav";
    std::ofstream(junk) << "not a sound";
    EXPECT_FALSE(readSoundFile(junk, &why));
}

TEST(AlDevice, WithNoDeviceEverythingIsSilentlyIgnored) {
    AlDevice device("no such device");
    EXPECT_FALSE(device.isOpen());
    auto b = device.upload(heartbeat());
    EXPECT_EQ(b, 0u);
    EXPECT_EQ(device.play(b, {}), 0u);
    EXPECT_FALSE(device.playing(0));
    device.setListener({}, {0, 0, 1}, {0, 1, 0}, 0.5f);
    device.collect();
}

// OpenAL Soft's wave writer stands in for a sound card: what is played ends up in a file.
TEST(AlDevice, PlayedSoundReachesTheDevice) {
    auto dir = std::filesystem::path(testing::TempDir()) / "dusk_al";
    std::filesystem::create_directories(dir);
    auto wav = dir / "out.wav", conf = dir / "alsoft.conf";
    std::filesystem::remove(wav);
    std::ofstream(conf) << "[wave]\nfile = " << wav.string() << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    {
        AlDevice device;
        if (!device.isOpen()) GTEST_SKIP() << "OpenAL Soft's wave writer is not available";
        auto b = device.upload(heartbeat());
        ASSERT_NE(b, 0u);
        VoiceSettings s;
        s.volume = 1.0f;
        auto v = device.play(b, s);
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(device.playing(v));
        // The writer mixes in real time; give it the heartbeat's length.
        for (int i = 0; i < 40 && device.playing(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        device.release(b);
    }
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSOFT_CONF");
    auto out = readSoundFile(wav);
    ASSERT_TRUE(out);
    EXPECT_GT(peak(*out), 0.05);
}

}  // namespace
