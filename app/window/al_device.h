#pragma once
// The sound device through OpenAL Soft. With no sound card nothing opens and every call
// does nothing, so the game carries on silently.
#include "app/window/sound_data.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace dusk::sound {

struct VoiceSettings {
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;  // 0: plays flat in both ears; 1: placed in the world
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

class AlDevice {
public:
    using Buffer = unsigned;
    using Voice = unsigned;

    // Opens the default device (or `deviceName`); logs one line when none opens.
    explicit AlDevice(const std::string& deviceName = {});
    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    bool isOpen() const { return context_ != nullptr; }
    std::string deviceName() const;

    // 0 when closed or the sound is empty.
    Buffer upload(const Pcm& pcm);
    void release(Buffer b);
    // 0 when closed or out of voices.
    Voice play(Buffer b, const VoiceSettings& s);
    void update(Voice v, const VoiceSettings& s);
    void stop(Voice v);
    bool playing(Voice v) const;
    // The engine's world is left-handed (+Z forward); OpenAL's is right-handed.
    void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up, float gain);
    // Frees the voices that finished.
    void collect();

private:
    void apply(Voice v, const VoiceSettings& s);
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<Voice> voices_;
};

}  // namespace dusk::sound
