/*
 * Checks that the built-in placeholder sounds have a sensible length and can be heard, and that a
 * sound file which is absent or malformed yields nothing plus a reason. The second test writes its
 * malformed file to disk, inside a temporary folder that is removed when the test's scope ends.
 */
#include "app/window/sound_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace dusk::sound;

namespace {

// A folder of this test's own: other worktrees run the same tests at the same time, and a
// shared /tmp/junk.wav or /tmp/dusk_al is written by all of them.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        // mkdtemp overwrites the six X's in place, so the string must be writable and holds the
        // real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "dusk-sound-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        // With an error_code a failed removal is ignored; a throw from a destructor would end the
        // whole run.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Loudest sample as a fraction of 32767, or 0 for an empty sound; the 0.05 asked for below needs a
// sample of at least 1639.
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
    ScratchFolder scratch;
    auto junk = scratch.path / "junk.wav";
    std::ofstream(junk) << "not a sound";
    EXPECT_FALSE(readSoundFile(junk, &why));
}

}  // namespace
