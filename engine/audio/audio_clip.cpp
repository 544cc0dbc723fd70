/*
 * Builds AudioClip objects as silence, as a sine tone or from a sound file; tone() and load() both
 * get their sample storage from create() and then fill it.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <cmath>
#include <stdexcept>

namespace dusk {

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int frames, int channels, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = channels > 0 ? channels : 1;
    c->frequency = frequency > 0 ? frequency : 44100;
    // Negative frame counts become 0, and the channel count already corrected above is used, so
    // the size is a whole number of frames.
    c->samples.assign(static_cast<size_t>(frames > 0 ? frames : 0) * c->channels, 0.0f);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float seconds, float hertz, float amplitude, int frequency) {
    int frames = static_cast<int>(std::lround(seconds * frequency));
    auto c = create(std::move(name), frames, 1, frequency);
    // Radians per sample: 441 Hz at 44100 gives about 0.0628, so one wave takes 100 samples.
    const float step = 2.0f * 3.14159265f * hertz / static_cast<float>(c->frequency);
    for (int i = 0; i < frames; ++i) c->samples[i] = amplitude * std::sin(step * static_cast<float>(i));
    return c;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name, const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!f) throw std::runtime_error(std::string("cannot read the sound: ") + sf_strerror(nullptr));
    auto c = create(name, static_cast<int>(info.frames), info.channels, info.samplerate);
    sf_count_t got = sf_readf_float(f, c->samples.data(), info.frames);
    sf_close(f);
    if (got < 0) throw std::runtime_error("damaged sound file");
    // Trims to the frames really read, so length() does not count an unread tail.
    c->samples.resize(static_cast<size_t>(got) * c->channels);
    return c;
}

}  // namespace dusk
