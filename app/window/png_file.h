#pragma once
// PNG pictures for screenshots and the tests that look at them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace dusk::gfx {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// False (with nothing left behind) when the file cannot be written.
bool writePng(const std::filesystem::path& file, const Picture& picture);
std::optional<Picture> readPng(const std::filesystem::path& file);

}  // namespace dusk::gfx
