#pragma once
// Text for the HUD and the UI: one font found through fontconfig that covers Chinese and
// Latin, its glyphs rasterised by FreeType on first use into one 8-bit coverage atlas that
// the renderer uploads when it changed.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dusk::gfx {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file of the best installed font for HUD text: WenQuanYi Micro Hei when present, else
// whatever fontconfig offers for Chinese. Empty when there is none.
std::filesystem::path findHudFont();

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view text);

class FontAtlas {
public:
    struct Glyph {
        glm::vec4 uv{0.0f};        // u0, v0, u1, v1 in the atlas (v0 at the top of the glyph)
        glm::vec2 size{0.0f};      // bitmap size, pixels
        glm::vec2 bearing{0.0f};   // from the pen to the bitmap's top left; y up
        float advance = 0.0f;
    };

    // Throws FontError when the file cannot be opened as a font.
    explicit FontAtlas(const std::filesystem::path& file, int atlasSize = 1024);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Sizes are rounded to the nearest bucket so a HUD of many sizes shares glyphs.
    static int bucket(float pixelSize);
    const Glyph& glyph(char32_t codePoint, int pixelSize);
    float ascender(int pixelSize);
    float lineHeight(int pixelSize);
    float measure(std::string_view utf8, int pixelSize);

    int atlasSize() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Changes whenever pixels changed; the renderer re-uploads then.
    std::uint32_t version() const { return version_; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct Face;
    void selectSize(int pixelSize);
    bool place(int w, int h, int& x, int& y);
    void reset();

    std::unique_ptr<Face> face_;
    std::filesystem::path file_;
    int size_;
    std::vector<std::uint8_t> pixels_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int currentSize_ = 0;
    std::uint32_t version_ = 1;
};

}  // namespace dusk::gfx
