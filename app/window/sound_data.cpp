#include "app/window/sound_data.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace dusk::sound {
namespace {

constexpr int kRate = 44100;

Pcm fromFloats(const std::vector<float>& v) {
    Pcm p;
    p.sampleRate = kRate;
    p.samples.reserve(v.size());
    for (float s : v) p.samples.push_back(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
    return p;
}

std::vector<float> silence(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// One low thump: a falling sine under a short envelope.
void thump(std::vector<float>& out, double at, float gain, float freq) {
    auto start = static_cast<size_t>(at * kRate);
    for (size_t i = 0; i < static_cast<size_t>(0.18 * kRate) && start + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The ramp reaches 1 after 2.5 ms (t * 400), which avoids a click at the start, while the
        // exponential makes the decay.
        double env = std::exp(-t * 28.0) * std::min(1.0, t * 400.0);
        double f = freq * (1.0 - 0.4 * t / 0.18);
        out[start + i] += gain * static_cast<float>(env * std::sin(2 * std::numbers::pi * f * t));
    }
}

}  // namespace

std::optional<Pcm> readSoundFile(const std::filesystem::path& file, std::string* error) {
    SF_INFO info{};
    // libsndfile wants a zeroed SF_INFO for reading. Without a handle, sf_strerror(nullptr)
    // reports why the open failed.
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        if (error) *error = "cannot read sound '" + file.string() + "': " + sf_strerror(nullptr);
        return std::nullopt;
    }
    Pcm p;
    p.channels = info.channels;
    p.sampleRate = info.samplerate;
    if (info.channels < 1 || info.channels > 2 || info.frames < 0) {
        sf_close(f);
        if (error) *error = "sound '" + file.string() + "' has " + std::to_string(info.channels) + " channels (1 or 2 expected)";
        return std::nullopt;
    }
    p.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // Float files hold -1..1; without scaling they would all read as zero.
    sf_command(f, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    // Counts are in frames, one sample per channel: 1000 stereo frames fill 2000 samples. A short
    // read trims the buffer to what was decoded.
    sf_count_t got = sf_readf_short(f, p.samples.data(), info.frames);
    p.samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(info.channels));
    sf_close(f);
    return p;
}

Pcm footstep(int variant) {
    std::mt19937 rng(static_cast<unsigned>(1234 + variant));
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    auto v = silence(0.22);
    float low = 0.0f;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        low += (noise(rng) - low) * 0.08f;  // a dull scuff: low-passed noise
        v[i] = low * 2.5f * static_cast<float>(std::exp(-t * 22.0));
    }
    // The pitch cycles with the variant: 90, 96, 102, 108 Hz, then 90 again.
    thump(v, 0.0, 0.5f, 90.0f + static_cast<float>(variant % 4) * 6.0f);
    return fromFloats(v);
}

Pcm doorCreak() {
    auto v = silence(1.1);
    double phase = 0.0;
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    for (size_t i = 0; i < v.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A hinge squeal wandering in pitch, made of stick-slip pulses.
        double f = 320.0 + 140.0 * std::sin(t * 5.0) + 60.0 * std::sin(t * 13.0) + 20.0 * jitter(rng);
        // The phase is accumulated in cycles because f changes at each sample; computing it as f *
        // t would make it jump.
        phase += f / kRate;
        double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        // Fades in over 1/8 s and out over the last 1/6 s; the 1.1 must match the buffer's length.
        double env = std::min(1.0, t * 8.0) * std::min(1.0, (1.1 - t) * 6.0);
        v[i] = static_cast<float>(0.35 * saw * env * (0.6 + 0.4 * std::sin(t * 40.0)));
    }
    return fromFloats(v);
}

Pcm doorSlam() {
    auto v = silence(0.5);
    thump(v, 0.0, 0.9f, 70.0f);
    thump(v, 0.03, 0.5f, 140.0f);
    return fromFloats(v);
}

Pcm heartbeat() {
    auto v = silence(0.9);
    thump(v, 0.0, 0.9f, 55.0f);
    // Starts after the first beat's 0.18 s has ended, so the two don't overlap.
    thump(v, 0.28, 0.6f, 50.0f);
    return fromFloats(v);
}

Pcm ambience(double seconds) {
    auto v = silence(seconds);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    float a = 0.0f, b = 0.0f;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        a += (noise(rng) - a) * 0.01f;  // wind in the walls
        // A second low-pass over the first takes off more of the hiss; the factor 3 below restores
        // some level.
        b += (a - b) * 0.05f;
        double drone = 0.05 * std::sin(2 * std::numbers::pi * 43.0 * t) * (0.7 + 0.3 * std::sin(t * 0.7));
        // Fade the ends so the loop joins without a click.
        double edge = std::min({1.0, t * 4.0, (seconds - t) * 4.0});
        v[i] = static_cast<float>((b * 3.0 + drone) * edge);
    }
    return fromFloats(v);
}

// Builds the sound anew at each call, with the generators' default arguments.
std::optional<Pcm> placeholder(const std::string& name) {
    if (name == "step") return footstep();
    if (name == "door_open") return doorCreak();
    if (name == "door_close") return doorSlam();
    if (name == "heartbeat") return heartbeat();
    if (name == "ambience") return ambience();
    return std::nullopt;
}

}  // namespace dusk::sound
