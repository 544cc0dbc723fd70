#include "engine/render/texture.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

namespace dusk {

namespace {
std::uint8_t toByte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, const Color& c) {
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

}  // namespace dusk
