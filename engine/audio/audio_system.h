#pragma once
// The audio system: keeps every playing sound (sources, their one-shots and one-shots at a
// point), advances them by real time at the start of each frame, drops the finished ones,
// and keeps the backend in step at the end of the frame.
#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_group.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/audio/audio_listener.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dusk {

class AudioSource;

struct Voice {
    VoiceId id = 0;
    Ref<AudioSource> source;  // null for a one-shot at a point
    bool oneShot = false;     // ends at the clip's end whatever `loop` says
    bool attached = false;    // belongs to a source; ends when the source goes
    bool paused = false;
    VoiceParams params;       // gain is baseGain times the group's volume, not the master's
    float baseGain = 1.0f;    // the source's volume (0 when muted) times any one-shot scale
    SoundGroup group = SoundGroup::Effects;
    std::string caption;      // empty: nothing to caption
    std::optional<glm::vec3> heardFrom;  // where a caption places it, when not where it plays
    double position = 0.0;    // seconds into the clip
    bool started = false;     // handed to the backend
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    float volume() const { return volume_; }
    void setVolume(float v);
    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }
    // Each group's own volume (0..1, 1 at first); the master volume scales over it.
    float groupVolume(SoundGroup g) const { return groupVolumes_[static_cast<std::size_t>(g)]; }
    void setGroupVolume(SoundGroup g, float v);

    // ---- for AudioSource and playClipAtPoint
    VoiceId play(Ref<AudioSource> source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                 const glm::vec3& position, float startTime = 0.0f, const SoundLabel* label = nullptr);
    void stopSource(const AudioSource& source);
    void pauseSource(const AudioSource& source, bool paused);
    bool sourcePlaying(const AudioSource& source) const;
    const Voice* mainVoice(const AudioSource& source) const;
    Voice* mainVoice(const AudioSource& source);

    void listenerAwoke(AudioListener& l) { listener_ = Ref<AudioListener>(&l); }
    // The listener sounds are heard by; null when there is none (or it is switched off).
    AudioListener* listener() const;

    // Sounds playing now.
    const std::vector<Voice>& voices() const { return voices_; }
    // Told of every sound as it starts (the runner's --log-sounds); empty to stop.
    void setStartListener(std::function<void(const Voice&)> listener) { startListener_ = std::move(listener); }
    // What a voice is heard at: its gain times its group's volume times the master volume
    // (0 when muted).
    float audibleGain(const Voice& v) const;
    // How loud a voice reaches a listener at `ear`, from its own gain and the distance alone
    // (the player's volume settings aside): the device's inverse-distance fall-off, and
    // nothing beyond its maxDistance. Captions use it to tell what is within hearing.
    float reachingGain(const Voice& v, const glm::vec3& ear) const;

    void beginFrame() override;
    void endFrame() override;
    void sceneUnloading() override;

private:
    void refresh(Voice& v) const;
    void updateGain(Voice& v) const;
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float volume_ = 1.0f;
    std::array<float, kSoundGroupCount> groupVolumes_{1.0f, 1.0f, 1.0f, 1.0f};
    bool paused_ = false;
    Ref<AudioListener> listener_;
    std::function<void(const Voice&)> startListener_;
};

}  // namespace dusk
