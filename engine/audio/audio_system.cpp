/*
 * Keeps the list of voices and decides when each ends; the backend is only told about it. play()
 * adds a voice, beginFrame() advances the voices and removes finished ones, and endFrame() sends
 * the current settings and the listener to the backend. Voices with a source are refreshed from it
 * in both steps, so changed fields take effect without a new play(). Wherever a voice is removed,
 * the backend is told to stop it first.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace dusk {

namespace {
// Seconds of tolerance for rounding in the summed frame times: at 1.9999995 s a 2 s clip counts as
// finished and does not last another frame.
constexpr double kEndSlack = 1e-6;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<SilentBackend>()) {}

AudioSystem::~AudioSystem() {
    for (auto& v : voices_) backend_->stop(v.id);
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& v : voices_) {
        backend_->stop(v.id);
        v.started = false;
    }
    // A null argument gives the silent backend, so `backend_` can be used without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

// NaN would pass through the clamp unchanged, so values that are not finite become 1 first.
void AudioSystem::setVolume(float v) { volume_ = std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f); }

void AudioSystem::setGroupVolume(SoundGroup g, float v) {
    groupVolumes_[static_cast<std::size_t>(g)] = std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f);
}

float AudioSystem::audibleGain(const Voice& v) const { return v.baseGain * groupVolume(v.group) * volume_; }

float AudioSystem::reachingGain(const Voice& v, const glm::vec3& ear) const {
    const float blend = std::clamp(v.params.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return v.baseGain;
    const float d = glm::length(v.params.position - ear);
    // Past the maximum distance the flat share of the blend is cut off too.
    if (d > std::max(v.params.maxDistance, v.params.minDistance)) return 0.0f;
    const float reference = std::max(v.params.minDistance, 0.01f);
    const float fallOff = reference / std::max(d, reference);
    // With minDistance 1 at 4 units the fall-off is 0.25: a blend of 1 gives 0.25 of the base
    // gain, and a blend of 0.5 gives 0.5 + 0.125 = 0.625.
    return v.baseGain * ((1.0f - blend) + blend * fallOff);
}

AudioListener* AudioSystem::listener() const {
    AudioListener* l = listener_.get();
    return l && l->isActiveAndEnabled() ? l : nullptr;
}

// Copies the source's present settings into the voice. One-shots follow its group, pitch and
// placement, but keep the gain, caption and loop flag they started with. Without a source the
// voice keeps its last values.
void AudioSystem::refresh(Voice& v) const {
    AudioSource* s = v.source.get();
    if (!s) return;
    if (!v.oneShot) {
        v.baseGain = s->mute ? 0.0f : s->volume;
        v.params.loop = s->loop;
        v.caption = s->caption;
    }
    v.group = s->group;
    v.params.pitch = s->pitch;
    v.params.spatialBlend = s->spatialBlend;
    v.params.minDistance = s->minDistance;
    v.params.maxDistance = s->maxDistance;
    v.params.position = s->gameObject().transform().position();
}

void AudioSystem::updateGain(Voice& v) const { v.params.gain = v.baseGain * groupVolume(v.group); }

VoiceId AudioSystem::play(Ref<AudioSource> source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                          const glm::vec3& position, float startTime, const SoundLabel* label) {
    // 0 is no voice's id, as `nextId_` starts at 1.
    if (!clip) return 0;
    AudioSource* s = source.get();
    if (s && !oneShot) {
        // A source has one main clip: playing again restarts it.
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (!it->oneShot && it->source.get() == s) {
                backend_->stop(it->id);
                // Erasing invalidates the iterator, so the loop must end here; there is at most
                // one main voice per source to find.
                voices_.erase(it);
                break;
            }
    }
    Voice v;
    v.id = nextId_++;
    v.source = source;
    v.oneShot = oneShot;
    v.attached = s != nullptr;
    v.params.clip = std::move(clip);
    v.params.position = position;
    v.params.spatialBlend = s ? s->spatialBlend : 1.0f;
    if (label) {
        v.group = label->group;
        v.caption = label->caption;
        v.heardFrom = label->heardFrom;
    }
    // Comes after the label, so a living source's group wins over the label's, and before the
    // one-shot gain below, which needs the final say.
    refresh(v);
    if (oneShot) {
        // A source volume of 0.8 and a scale of 0.5 give 0.4, fixed for the voice's life; muting
        // the source later does not silence it.
        v.baseGain = (s ? (s->mute ? 0.0f : s->volume) : 1.0f) * volumeScale;
        // A one-shot of a source speaks for the source unless it was given words of its own.
        if (s && v.caption.empty()) v.caption = s->caption;
    }
    // Needs the final base gain and group, and must run before the backend receives the
    // parameters.
    updateGain(v);
    v.params.startTime = startTime;
    v.position = startTime;
    backend_->play(v.id, v.params);
    v.started = true;
    voices_.push_back(std::move(v));
    if (startListener_) startListener_(voices_.back());
    return voices_.back().id;
}

void AudioSystem::stopSource(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source.get() != &source) return false;
        backend_->stop(v.id);
        return true;
    });
}

void AudioSystem::pauseSource(const AudioSource& source, bool paused) {
    for (auto& v : voices_)
        if (v.source.get() == &source && v.paused != paused) {
            v.paused = paused;
            backend_->setPaused(v.id, paused);
        }
}

bool AudioSystem::sourcePlaying(const AudioSource& source) const {
    for (auto& v : voices_)
        if (v.source.get() == &source && !v.paused) return true;
    return false;
}

const Voice* AudioSystem::mainVoice(const AudioSource& source) const {
    for (auto& v : voices_)
        if (!v.oneShot && v.source.get() == &source) return &v;
    return nullptr;
}

Voice* AudioSystem::mainVoice(const AudioSource& source) {
    for (auto& v : voices_)
        if (!v.oneShot && v.source.get() == &source) return &v;
    return nullptr;
}

void AudioSystem::beginFrame() {
    if (paused_) return;
    const double dt = engine_.time().unscaledDeltaTime();
    std::erase_if(voices_, [&](Voice& v) {
        refresh(v);
        if (v.attached && !v.source.get()) {  // its object is gone, and its sounds with it
            backend_->stop(v.id);
            return true;
        }
        if (v.paused) return false;
        const double length = v.params.clip->length();
        // Pitch scales the clip time used up: a 0.5 s frame at pitch 2 moves 1 s. The sign is
        // dropped, so a negative pitch also moves forward.
        v.position += dt * std::abs(v.params.pitch);
        if (v.position + kEndSlack < length) return false;
        if (v.params.loop && !v.oneShot && length > 0.0) {
            // Keeps the overshoot, so a 2 s loop at 2.3 s goes on from 0.3 s. The length check
            // above keeps fmod from dividing by zero; an empty clip ends even when looped.
            v.position = std::fmod(v.position, length);
            return false;
        }
        backend_->stop(v.id);
        return true;
    });
}

void AudioSystem::endFrame() {
    for (auto& v : voices_) {
        // Refreshed again because objects may have moved and settings changed since beginFrame().
        refresh(v);
        updateGain(v);
        backend_->update(v.id, v.params);
    }
    AudioListener* l = listener_.get();
    if (l && l->isActiveAndEnabled()) {
        const Transform& t = l->gameObject().transform();
        // The master volume goes in as the listener's gain; updateGain() leaves it out of each
        // voice, so it is not applied twice.
        backend_->setListener(t.position(), t.rotation(), volume_);
    } else {
        backend_->setListener(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), volume_);
    }
}

void AudioSystem::sceneUnloading() {
    // One-shots at a point belong to no object and would outlive the scene they were heard in.
    std::erase_if(voices_, [&](const Voice& v) {
        // Voices of living sources stay here; beginFrame() drops them once their source is gone.
        if (v.source.get()) return false;
        backend_->stop(v.id);
        return true;
    });
}

}  // namespace dusk
