#pragma once
// A sound in memory: interleaved float samples at a frequency. Read from WAV or OGG files
// (libsndfile) or made in code.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

struct AudioClip {
    static constexpr const char* kAssetKind = "AudioClip";
    std::string name;
    int frequency = 44100;  // frames per second
    int channels = 1;
    std::vector<float> samples;  // frames * channels, interleaved, -1..1

    int frameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Seconds.
    float length() const { return frequency > 0 ? static_cast<float>(frameCount()) / frequency : 0.0f; }

    // Silence of the given length.
    static std::shared_ptr<AudioClip> create(std::string name, int frames, int channels, int frequency);
    // A sine tone (generated sounds of the content folder use these).
    static std::shared_ptr<AudioClip> tone(std::string name, float seconds, float hertz, float amplitude = 0.5f,
                                           int frequency = 44100);
    // Throws std::runtime_error with libsndfile's reason.
    static std::shared_ptr<AudioClip> load(const std::string& name, const std::filesystem::path& file);
};

}  // namespace dusk
