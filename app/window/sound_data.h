#pragma once
// Sound as 16-bit samples: read from WAV / OGG files through libsndfile, or made in code
// for the placeholder sounds (steps, doors, heartbeat, ambience) until real ones exist.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dusk::sound {

struct Pcm {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // interleaved
    double seconds() const {
        return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
    }
};

// Fails with a readable reason (missing file, not a sound, more than two channels).
std::optional<Pcm> readSoundFile(const std::filesystem::path& file, std::string* error = nullptr);

// The placeholders, mono 44.1 kHz; `variant` changes the noise so repeated steps differ.
Pcm footstep(int variant = 0);
Pcm doorCreak();
Pcm doorSlam();
Pcm heartbeat();
Pcm ambience(double seconds = 8.0);
// By name: "step", "door_open", "door_close", "heartbeat", "ambience"; nullopt otherwise.
std::optional<Pcm> placeholder(const std::string& name);

}  // namespace dusk::sound
