#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the top). Read from PNG files or
// made in code; the window uploads it when it is first drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace dusk {

struct Texture {
    static constexpr const char* kAssetKind = "Texture";
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
    // Bumped whenever the pixels change, so a backend knows to upload again.
    std::uint32_t revision = 0;

    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);

    // A texture of one colour.
    static std::shared_ptr<Texture> solid(std::string name, int width, int height, const Color& c);
    // What a cheap torch throws: a hot centre, a darker ring and a brighter rim from the
    // reflector, a few smudges, fading to nothing at the edge of the cone.
    static std::shared_ptr<Texture> flashlightCookie(int size = 128);
    // Reads a PNG file; throws std::runtime_error with the reason.
    static std::shared_ptr<Texture> loadPng(const std::string& name, const std::filesystem::path& file);
};

}  // namespace dusk
