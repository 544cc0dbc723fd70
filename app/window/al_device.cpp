/*
 * Plays 16-bit sound through one OpenAL context. A sound is uploaded once to a buffer, and play
 * starts a new source on it and records that source in voices_. The other voice calls look a
 * handle up there first, so one already collected is ignored. A null context_ turns the calls into
 * no-ops.
 */
#include "app/window/al_device.h"

#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace dusk::sound {
namespace {

constexpr size_t kMaxVoices = 64;

// Negating z switches handedness, for positions and directions alike: (1, 2, 3) becomes (1, 2,
// -3).
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

}  // namespace

AlDevice::AlDevice(const std::string& name) {
    auto* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        Log::instance().info("No sound device could be opened; the game plays silently.");
        return;
    }
    auto* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::instance().info("No sound device could be opened; the game plays silently.");
        return;
    }
    // Stored only once the context is current, so a non-null context_ means both handles are
    // usable.
    device_ = device;
    context_ = context;
    // Volume falls in a straight line from minDistance to maxDistance: with 1 and 500, a source
    // 250.5 away plays at half gain.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
}

AlDevice::~AlDevice() {
    if (!context_) return;
    for (Voice v : voices_) {
        alSourceStop(v);
        alDeleteSources(1, &v);
    }
    // A context must not be current when destroyed, and must be gone before its device closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

std::string AlDevice::deviceName() const {
    if (!device_) return {};
    const ALCchar* n = alcGetString(static_cast<ALCdevice*>(device_), ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

AlDevice::Buffer AlDevice::upload(const Pcm& pcm) {
    if (!context_ || pcm.samples.empty() || pcm.channels < 1 || pcm.channels > 2) return 0;
    ALuint b = 0;
    alGenBuffers(1, &b);
    // The size is in bytes, so 2000 samples give 4000. OpenAL copies them, and pcm need not
    // outlive the call.
    alBufferData(b, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    return b;
}

void AlDevice::release(Buffer b) {
    if (!context_ || !b) return;
    // A buffer still attached to a voice cannot be freed; stop those first.
    for (Voice v : voices_) {
        ALint attached = 0;
        alGetSourcei(v, AL_BUFFER, &attached);
        if (static_cast<Buffer>(attached) == b) {
            alSourceStop(v);
            alSourcei(v, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &b);
}

void AlDevice::apply(Voice v, const VoiceSettings& s) {
    // No partial blend: 0.4 plays flat, 0.5 is fully placed. A flat voice sits at the origin
    // relative to the listener, so it follows them.
    bool placed = s.spatialBlend >= 0.5f;
    glm::vec3 p = placed ? toAl(s.position) : glm::vec3(0.0f);
    alSourcei(v, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
    alSource3f(v, AL_POSITION, p.x, p.y, p.z);
    alSourcef(v, AL_GAIN, std::max(s.volume, 0.0f));
    alSourcef(v, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
    alSourcei(v, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v, AL_REFERENCE_DISTANCE, std::max(s.minDistance, 0.01f));
    // Keeps the fade range above zero: min 5 with max 3 gives 5.01.
    alSourcef(v, AL_MAX_DISTANCE, std::max(s.maxDistance, s.minDistance + 0.01f));
}

AlDevice::Voice AlDevice::play(Buffer b, const VoiceSettings& s) {
    if (!context_ || !b) return 0;
    // Finished voices give up their slots before the limit is checked.
    collect();
    if (voices_.size() >= kMaxVoices) return 0;
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(v, AL_BUFFER, static_cast<ALint>(b));
    apply(v, s);
    alSourcePlay(v);
    voices_.push_back(v);
    return v;
}

void AlDevice::update(Voice v, const VoiceSettings& s) {
    if (context_ && v && std::find(voices_.begin(), voices_.end(), v) != voices_.end()) apply(v, s);
}

// The source stays in voices_ until the next collect frees it.
void AlDevice::stop(Voice v) {
    if (context_ && v && std::find(voices_.begin(), voices_.end(), v) != voices_.end()) alSourceStop(v);
}

bool AlDevice::playing(Voice v) const {
    if (!context_ || !v || std::find(voices_.begin(), voices_.end(), v) == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(v, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AlDevice::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up, float gain) {
    if (!context_) return;
    glm::vec3 p = toAl(position), f = toAl(forward), u = toAl(up);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // OpenAL expects the forward vector first, then up.
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

void AlDevice::collect() {
    if (!context_) return;
    std::erase_if(voices_, [](Voice v) {
        ALint state = 0;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        // Paused voices are kept, though playing() reports false for them.
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        alDeleteSources(1, &v);
        return true;
    });
}

}  // namespace dusk::sound
