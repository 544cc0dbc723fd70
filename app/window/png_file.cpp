/*
 * Moves RGBA8 pictures between memory and PNG files through libpng's simplified interface. Failure
 * comes back as false from writing and as an empty optional from reading.
 */
#include "app/window/png_file.h"

#include <png.h>

#include <system_error>

namespace dusk::gfx {

bool writePng(const std::filesystem::path& file, const Picture& p) {
    // libpng gets a bare pointer, so a short buffer would be read past its end: 2 × 3 pixels need
    // at least 24 bytes.
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width * p.height * 4)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_RGBA;
    // Written beside the target and renamed, so a reader never sees half a picture.
    auto partial = file;
    partial += ".part";
    // A stride of 0 means the rows are packed without padding.
    if (!png_image_write_to_file(&image, partial.c_str(), 0, p.rgba.data(), 0, nullptr)) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;
}

std::optional<Picture> readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    // Asks libpng to convert whatever the file holds to RGBA. PNG_IMAGE_SIZE depends on it, so it
    // is set before the buffer is sized.
    image.format = PNG_FORMAT_RGBA;
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return p;
}

}  // namespace dusk::gfx
