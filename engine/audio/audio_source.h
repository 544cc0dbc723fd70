#pragma once
// A sound emitter on an object: one clip played, looped or stopped, plus any number of
// one-shots layered over it. Whether it plays is decided by the engine from the clip's
// length and the pitch, so it holds without a sound card: a clip of 2 s at pitch 2 stops
// playing 1 s after play(). Sounds run on real (unscaled) time, so the pause menu's time
// scale of 0 does not cut them off; AudioListener::setPause stops time for them.
#include "engine/core/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_group.h"

namespace dusk {

class AudioSystem;

class AudioSource : public Component {
    DUSK_COMPONENT(AudioSource)
public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    SoundGroup group = SoundGroup::Effects;
    std::string caption;  // what a caption line says while it is heard; empty for none

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void play();
    void stop();
    void pause();
    void unPause();
    // Plays `clip` once over whatever is playing; stop() ends it too.
    void playOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f);
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // The main clip or any one-shot is playing.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void setTime(float seconds);
    void setClip(std::shared_ptr<AudioClip> c);
    // How loud it is heard now, all volumes taken in (its loudest sound; 0 when silent).
    float audibleGain() const;

    // Reflected form for level events: a one-shot of the named clip at full scale.
    void PlayOneShotNamed(AssetRef<AudioClip> c) { playOneShot(c, 1.0f); }

private:
    AudioSystem& system() const;
};

// A one-shot at a world position with its own volume (world sounds of the game); the label
// gives its group and caption (effects, none, when not given).
void playClipAtPoint(const AssetRef<AudioClip>& clip, const glm::vec3& position, float volume = 1.0f,
                     const SoundLabel& label = {});
void playClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position, float volume = 1.0f,
                     const SoundLabel& label = {});

}  // namespace dusk
