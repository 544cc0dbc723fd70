/*
 * Keeps pictures as packed RGBA bytes and fills them from one colour, a PNG file or a formula.
 * Pixel (x, y) starts at byte (y * width + x) * 4, so in a picture 10 wide, pixel (3, 2) starts at
 * byte 92. Colours are floats from 0 to 1 outside and bytes inside.
 */
#include "engine/render/texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dusk {

namespace {
// Clamping keeps the cast in range, and the added 0.5 rounds to nearest: 0.5 becomes 127.5, then
// 128.
std::uint8_t toByte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, const Color& c) {
    // A write outside the picture is ignored and leaves revision alone, so it causes no new
    // upload.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    ++revision;
}

std::shared_ptr<Texture> Texture::solid(std::string name, int width, int height, const Color& c) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    // Sizes of zero or less become 1, so there is at least one pixel.
    t->width = std::max(width, 1);
    t->height = std::max(height, 1);
    t->pixels.resize(static_cast<size_t>(t->width) * t->height * 4);
    for (size_t i = 0; i < t->pixels.size(); i += 4) {
        t->pixels[i] = toByte(c.r);
        t->pixels[i + 1] = toByte(c.g);
        t->pixels[i + 2] = toByte(c.b);
        t->pixels[i + 3] = toByte(c.a);
    }
    return t;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& name, const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str()))
        throw std::runtime_error(std::string("not a readable PNG file: ") + image.message);
    // Asking for RGBA makes libpng convert grey, palette and RGB files, so the buffer has four
    // bytes a pixel whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = static_cast<int>(image.width);
    t->height = static_cast<int>(image.height);
    t->pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, t->pixels.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("damaged PNG file: " + why);
    }
    return t;
}

std::shared_ptr<Texture> Texture::flashlightCookie(int size) {
    auto t = std::make_shared<Texture>();
    t->name = "FlashlightCookie";
    t->width = t->height = size;
    // Filling with 255 sets alpha, the one channel the loop below does not write.
    t->pixels.assign(static_cast<size_t>(size * size * 4), 255);
    auto smudge = [](float x, float y) {
        float v = std::sin(x * 17.0f + std::sin(y * 9.0f)) * std::sin(y * 13.0f + 1.7f * std::sin(x * 7.0f));
        return 0.9f + 0.1f * v;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres on a scale from -1 to 1: at size 128, x = 0 gives about -0.992
            // and x = 127 about 0.992.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float r = std::sqrt(u * u + v * v);
            float hot = std::exp(-r * r * 9.0f);
            // A base of 0.55, plus a bright band around r = 0.72, minus a dim one around r = 0.45.
            float ring = 0.55f + 0.25f * std::exp(-std::pow((r - 0.72f) / 0.06f, 2.0f)) -
                         0.12f * std::exp(-std::pow((r - 0.45f) / 0.1f, 2.0f));
            // Full strength up to r = 0.88, half at 0.94, zero from 1 outwards, so the corners are
            // black.
            float edge = std::clamp((1.0f - r) / 0.12f, 0.0f, 1.0f);
            float value = std::clamp((hot * 0.6f + ring) * smudge(u, v) * edge, 0.0f, 1.0f);
            auto* px = &t->pixels[static_cast<size_t>(y * size + x) * 4];
            px[0] = px[1] = static_cast<std::uint8_t>(std::lround(value * 255.0f));
            // Blue tops out at 240 instead of 255, which tints the light slightly warm.
            px[2] = static_cast<std::uint8_t>(std::lround(value * 240.0f));
        }
    return t;
}

}  // namespace dusk
