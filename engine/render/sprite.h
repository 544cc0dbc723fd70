#pragma once
// A rectangle of a texture shown by UI images: key caps, battery levels, mouse buttons.
// The game looks sprites up by name (Assets::get<Sprite>("Mouse0")).
#include "engine/render/rect.h"
#include "engine/render/texture.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace dusk {

struct Sprite {
    static constexpr const char* kAssetKind = "Sprite";
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // in texture pixels
    glm::vec4 border{0.0f};     // nine-patch borders in pixels: left, bottom, right, top
    glm::vec2 pivot{0.5f, 0.5f};

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> fromTexture(std::string name, std::shared_ptr<Texture> texture);
    // A PNG file (the whole picture), or a JSON file naming one with a part of it and
    // nine-patch borders: {"texture": "keycap.png", "rect": [x, y, w, h], "border": [l, b, r, t]}
    // (the picture's path is relative to the JSON file; rect defaults to the whole picture).
    static std::shared_ptr<Sprite> load(const std::string& name, const std::filesystem::path& file);
};

}  // namespace dusk
