#pragma once
// Where sounds go. The audio system decides what plays and for how long (so the game
// behaves the same with and without a sound card); a backend only makes it audible.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace dusk {

struct AudioClip;

using VoiceId = std::uint64_t;

struct VoiceParams {
    std::shared_ptr<AudioClip> clip;
    float gain = 1.0f;           // the source's volume times any one-shot scale (not the listener's)
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;   // 0: flat, 1: placed in the world
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float startTime = 0.0f;      // seconds into the clip
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    // False for the silent backend: nothing is heard.
    virtual bool audible() const = 0;
    virtual void play(VoiceId id, const VoiceParams& params) = 0;
    virtual void update(VoiceId id, const VoiceParams& params) = 0;
    virtual void stop(VoiceId id) = 0;
    virtual void setPaused(VoiceId id, bool paused) = 0;
    virtual void setListener(const glm::vec3& position, const glm::quat& rotation, float gain) = 0;
};

// Hears nothing; the headless runner and the tests use it.
class SilentBackend : public AudioBackend {
public:
    std::string name() const override { return "silent"; }
    bool audible() const override { return false; }
    void play(VoiceId, const VoiceParams&) override {}
    void update(VoiceId, const VoiceParams&) override {}
    void stop(VoiceId) override {}
    void setPaused(VoiceId, bool) override {}
    void setListener(const glm::vec3&, const glm::quat&, float) override {}
};

// OpenAL Soft on the default device; null when no device can be opened (no sound card),
// so callers fall back to silence.
std::unique_ptr<AudioBackend> makeOpenAlBackend();
// OpenAL when it opens, else the silent backend. Never fails.
std::unique_ptr<AudioBackend> makeDefaultAudioBackend();

}  // namespace dusk
