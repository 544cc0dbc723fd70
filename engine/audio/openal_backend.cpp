// The OpenAL Soft backend. OpenAL is right-handed (forward -Z); our world looks down +Z, so
// positions and directions are mirrored in Z on the way in.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <vector>

namespace dusk {

namespace {

// Mirrors Z, so (1, 2, 3) becomes (1, 2, -3).
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// Maps each voice to an OpenAL source and each clip to a buffer that all its voices share. A voice
// that could not be started has no entry in `sources_`, so later calls with its id do nothing and
// the audio system goes on timing it as usual.
class OpenAlBackend : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        // Gain falls as reference distance over distance: with a reference of 1, a source 4 units
        // away plays at 0.25. The clamping stops the fall at the maximum distance, and nearer than
        // the reference it gets no louder. The call acts on the current context, so the context
        // must be made current before construction.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    ~OpenAlBackend() override {
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, both
        // need the current context, and the device can close only once its context is gone.
        for (auto& [id, src] : sources_) alDeleteSources(1, &src);
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override {
        const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        return std::string("openal:") + (n ? n : "?");
    }
    bool audible() const override { return true; }

    void play(VoiceId id, const VoiceParams& p) override {
        ALuint buffer = bufferFor(p.clip);
        if (!buffer) return;
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return;
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        apply(src, p);
        // The offset is counted within the attached buffer, so it is set after AL_BUFFER and
        // before playing starts.
        alSourcef(src, AL_SEC_OFFSET, p.startTime);
        alSourcePlay(src);
        sources_[id] = src;
    }
    void update(VoiceId id, const VoiceParams& p) override {
        auto it = sources_.find(id);
        if (it != sources_.end()) apply(it->second, p);
    }
    void stop(VoiceId id) override {
        auto it = sources_.find(id);
        if (it == sources_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        sources_.erase(it);
        // Runs after the source is deleted, which releases its buffer. AudioSystem still holds the
        // stopped voice's clip during this call, so that clip's buffer is usually collected at a
        // later stop.
        collectBuffers();
    }
    void setPaused(VoiceId id, bool paused) override {
        auto it = sources_.find(id);
        if (it == sources_.end()) return;
        // alSourcePlay resumes a paused source where it was but restarts a playing one.
        // AudioSystem calls this only when a voice's paused state changes, which keeps a playing
        // sound from jumping back.
        if (paused) alSourcePause(it->second);
        else alSourcePlay(it->second);
    }
    void setListener(const glm::vec3& position, const glm::quat& rotation, float gain) override {
        // The vectors are rotated in our world first and mirrored afterwards. With no rotation,
        // forward becomes (0, 0, -1) and up stays (0, 1, 0), which is OpenAL's own default.
        glm::vec3 pos = toAl(position), at = toAl(rotation * glm::vec3(0, 0, 1)), up = toAl(rotation * glm::vec3(0, 1, 0));
        alListener3f(AL_POSITION, pos.x, pos.y, pos.z);
        float orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, gain);
    }

private:
    struct Buffer {
        // Weak, so the cache does not keep a clip in memory; once it expires, the buffer may be
        // collected.
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };

    void apply(ALuint src, const VoiceParams& p) {
        // OpenAL rejects a negative gain and a pitch that is not positive, hence the limits: a
        // pitch of -2 plays as 2, and 0 plays as 0.01.
        alSourcef(src, AL_GAIN, std::max(p.gain, 0.0f));
        alSourcef(src, AL_PITCH, std::clamp(std::abs(p.pitch), 0.01f, 8.0f));
        // AudioSystem leaves the flag false for one-shots, so they end even when their source
        // loops.
        alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // The blend acts as a switch here: 0.4 plays flat and 0.6 is fully placed. A flat sound
        // sits at the listener's own position, so neither distance nor direction changes it.
        if (p.spatialBlend < 0.5f) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
        } else {
            glm::vec3 pos = toAl(p.position);
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(src, AL_POSITION, pos.x, pos.y, pos.z);
            alSourcef(src, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
            alSourcef(src, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
        }
    }

    // Returns the clip's buffer, converting the samples at first use. 0 means it cannot be played:
    // no clip, no samples, or a channel count other than one or two.
    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
        if (!clip || clip->samples.empty() || clip->channels < 1 || clip->channels > 2) return 0;
        auto it = buffers_.find(clip.get());
        // The key is a bare address, which proves nothing once its clip has died; the entry counts
        // only while the weak pointer is alive.
        if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
        std::vector<std::int16_t> pcm(clip->samples.size());
        // Clamping comes before scaling, because 1.5 would give about 49150 and not fit in 16
        // bits; it becomes 32767.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f);
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buf);
            return 0;
        }
        if (it != buffers_.end()) alDeleteBuffers(1, &it->second.buffer);
        buffers_[clip.get()] = Buffer{clip, buf};
        return buf;
    }

    // Buffers of clips nobody holds any more; a buffer still attached to a source fails to
    // delete and is kept for the next round.
    void collectBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                if (alGetError() == AL_NO_ERROR) {
                    // erase() returns the next entry, so the increment below must be skipped.
                    it = buffers_.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::map<VoiceId, ALuint> sources_;
    std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA and OpenAL Soft each print a screenful of errors while they
// look for a device; the game says it in one line instead. ALSA is reached through the
// library OpenAL Soft loads itself, so nothing links to it; a user's ALSOFT_LOGLEVEL wins.
void quietDeviceSearch() {
    static bool done = false;
    if (done) return;
    // Set before the work, so the search is quieted once per process, even if ALSA is not found.
    done = true;
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The handle is left open, which keeps the library loaded along with the handler installed in
    // it.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
    }
}

}  // namespace

std::unique_ptr<AudioBackend> makeOpenAlBackend() {
    // Must come before alcOpenDevice, which starts the search that prints the errors.
    quietDeviceSearch();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the backend owns both handles and releases them in its destructor; the failure
    // paths above have to release them by hand.
    return std::make_unique<OpenAlBackend>(device, context);
}

std::unique_ptr<AudioBackend> makeDefaultAudioBackend() {
    if (auto b = makeOpenAlBackend()) return b;
    Log::instance().info("Audio: no sound device, playing silently");
    return std::make_unique<SilentBackend>();
}

}  // namespace dusk
