/*
 * Computes images from arithmetic alone, with no random state, so a given size repeats its pixels.
 * The blood picture and its bump both start from smearField, which keeps relief and colour lined
 * up when their sizes match, while discs come from distances to the centre. The image functions
 * fill a buffer made by blank, mostly through byte.
 */
#include "app/window/procedural_images.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dusk::gfx {
namespace {

// Gives a lattice point a repeatable value in 0..1. The mixing is unsigned because it relies on
// wrap-around, and dividing 16 bits by 65535 lets both ends occur.
float hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Tiling value noise with a few octaves.
float noise(float x, float y, int period) {
    float sum = 0.0f, amp = 0.5f;
    for (int o = 0; o < 4; ++o) {
        // Each octave doubles the cells and halves the weight: period 4 gives 4, 8, 16 and 32
        // cells weighing 0.5, 0.25, 0.125 and 0.0625, so the sum stays within 0.9375.
        int p = period << o;
        float fx = x * static_cast<float>(p), fy = y * static_cast<float>(p);
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
        // Flattens the slope at lattice points, where straight blending would leave visible
        // creases; 0.25 becomes 0.15625.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        // Wraps the lattice so opposite edges meet: with p = 4, column 4 reads column 0 and -1
        // reads 3. The offset gives each octave its own values.
        auto at = [&](int a, int b) { return hash(((a % p) + p) % p + o * 1000, ((b % p) + p) % p); };
        float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        sum += amp * (top + (bottom - top) * ty);
        amp *= 0.5f;
    }
    return sum;
}

std::shared_ptr<Image> blank(int size) {
    auto img = std::make_shared<Image>();
    img->width = img->height = size;
    img->rgba.assign(static_cast<size_t>(size * size * 4), 0);
    return img;
}

std::vector<float> smearField(int size) {
    std::vector<float> f(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            f[static_cast<size_t>(y * size + x)] = noise(static_cast<float>(x) / static_cast<float>(size), static_cast<float>(y) / static_cast<float>(size), 4);
    return f;
}

// Clamping comes first because converting an out-of-range float is undefined. The added 0.5 rounds
// to nearest, so 0.5 gives 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::shared_ptr<const Image> solidImage(std::array<std::uint8_t, 4> rgba) {
    auto img = blank(1);
    std::copy(rgba.begin(), rgba.end(), img->rgba.begin());
    return img;
}

std::shared_ptr<const Image> bloodImage(int size) {
    auto img = blank(size);
    auto f = smearField(size);
    for (size_t i = 0; i < f.size(); ++i) {
        // Field values up to 0.35 are clear and those above about 0.683 opaque; 0.5 gives 0.45.
        float a = std::clamp((f[i] - 0.35f) * 3.0f, 0.0f, 1.0f);
        float shade = 0.35f + 0.4f * f[i];
        img->rgba[i * 4 + 0] = byte(shade);
        img->rgba[i * 4 + 1] = byte(shade * 0.05f);
        img->rgba[i * 4 + 2] = byte(shade * 0.04f);
        img->rgba[i * 4 + 3] = byte(a);
    }
    return img;
}

std::shared_ptr<const Image> bloodBumpImage(int size) {
    auto img = blank(size);
    auto f = smearField(size);
    // Adding size before the remainder keeps -1 from indexing below zero, and the wrap lets the
    // slopes tile like the noise.
    auto at = [&](int x, int y) { return f[static_cast<size_t>(((y + size) % size) * size + (x + size) % size)]; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Slopes are stored around 0.5: level ground gives 128, and a difference of 0.05
            // between the two neighbours adds 0.2.
            float dx = (at(x + 1, y) - at(x - 1, y)) * 4.0f, dy = (at(x, y + 1) - at(x, y - 1)) * 4.0f;
            auto i = static_cast<size_t>(y * size + x) * 4;
            img->rgba[i + 0] = byte(0.5f + dx);
            img->rgba[i + 1] = byte(0.5f + dy);
            img->rgba[i + 2] = 255;
            img->rgba[i + 3] = 255;
        }
    return img;
}

std::shared_ptr<const Image> discImage(int size, bool ring) {
    auto img = blank(size);
    const float r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // Fades over the last pixel inside the radius: at size 64, a distance of 31.5 gives
            // 0.5.
            float a = std::clamp(r - d, 0.0f, 1.0f);
            // Clears the middle. At size 100 the radius is 50, so alpha rises from 44 to 45 and
            // stays full until 49.
            if (ring) a *= std::clamp(d - (r - 0.12f * r), 0.0f, 1.0f);
            auto i = static_cast<size_t>(y * size + x) * 4;
            img->rgba[i] = img->rgba[i + 1] = img->rgba[i + 2] = 255;
            img->rgba[i + 3] = byte(a);
        }
    return img;
}

}  // namespace dusk::gfx
