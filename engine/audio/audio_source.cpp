/*
 * Turns calls on a source into calls on the AudioSystem, which owns the playing voices; a source
 * stores only settings and finds its voices by its own address. Enabling may start the main clip
 * and disabling removes every voice of the source, one-shots included. The queries go through
 * findSystem() and answer silent or zero when there is no audio system.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

#include <algorithm>

namespace dusk {

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop);
    r.field("mute", &AudioSource::mute);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("spatialBlend", &AudioSource::spatialBlend);
    r.field("minDistance", &AudioSource::minDistance);
    r.field("maxDistance", &AudioSource::maxDistance);
    r.field("group", &AudioSource::group);
    r.field("caption", &AudioSource::caption);
    r.method("AudibleGain", &AudioSource::audibleGain);
    r.method("Play", &AudioSource::play);
    r.method("PlayOneShot", &AudioSource::PlayOneShotNamed);
    r.method("Stop", &AudioSource::stop);
    r.method("Pause", &AudioSource::pause);
    r.method("UnPause", &AudioSource::unPause);
}

AudioSystem& AudioSource::system() const { return engine().system<AudioSystem>(); }

void AudioSource::awake() { system(); }

void AudioSource::onEnable() {
    // Runs at each enabling, and onDisable() has dropped the old voice by then, so a source
    // switched off and on again starts its clip from the beginning.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
    if (!clip || !gameObject().activeInHierarchy()) return;
    system().play(Ref<AudioSource>(this), clip.asset, false, 1.0f, transform().position());
}

void AudioSource::stop() {
    if (AudioSystem* s = engine().findSystem<AudioSystem>()) s->stopSource(*this);
}

void AudioSource::pause() { system().pauseSource(*this, true); }

void AudioSource::unPause() { system().pauseSource(*this, false); }

void AudioSource::playOneShot(const AssetRef<AudioClip>& c, float volumeScale) { playOneShot(c.asset, volumeScale); }

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !gameObject().activeInHierarchy()) return;
    system().play(Ref<AudioSource>(this), std::move(c), true, volumeScale, transform().position());
}

// Paused voices do not count, so this is false after pause() although the voices are kept and
// time() still answers.
bool AudioSource::isPlaying() const {
    AudioSystem* s = engine().findSystem<AudioSystem>();
    return s && s->sourcePlaying(*this);
}

float AudioSource::time() const {
    AudioSystem* s = engine().findSystem<AudioSystem>();
    const Voice* v = s ? s->mainVoice(*this) : nullptr;
    return v ? static_cast<float>(v->position) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (Voice* v = system().mainVoice(*this)) {
        float len = v->params.clip->length();
        // Clamped to the clip: for a 2 s clip, -1 becomes 0 and 5 becomes 2.
        v->position = seconds < 0.0f ? 0.0 : seconds > len ? len : seconds;
    }
}

// Changes the field only. A voice already playing holds its own pointer to the old clip, and the
// new one is heard from the next play().
void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
    std::string n = c ? c->name : std::string();
    clip = AssetRef<AudioClip>(std::move(n), std::move(c));
}

float AudioSource::audibleGain() const {
    AudioSystem* s = engine().findSystem<AudioSystem>();
    float loudest = 0.0f;
    if (s)
        for (const Voice& v : s->voices())
            if (v.source.get() == this && !v.paused) loudest = std::max(loudest, s->audibleGain(v));
    // The maximum and not the sum: voices at 0.5 and 0.3 give 0.5. Distance is not taken in.
    return loudest;
}

void playClipAtPoint(const AssetRef<AudioClip>& clip, const glm::vec3& position, float volume,
                     const SoundLabel& label) {
    playClipAtPoint(clip.asset, position, volume, label);
}

void playClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position, float volume,
                     const SoundLabel& label) {
    Engine* e = Engine::current();
    if (!e || !clip) return;
    // The empty source makes play() treat the voice as unattached: fully placed in the world, with
    // `volume` as its whole base gain.
    e->system<AudioSystem>().play(Ref<AudioSource>(), std::move(clip), true, volume, position, 0.0f, &label);
}

}  // namespace dusk
