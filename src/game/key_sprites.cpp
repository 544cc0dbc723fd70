/*
 * Draws simple mouse pictures in code and registers them as sprites under the names in
 * kMouseKeySprites. EnsureKeySprites skips names already registered, so calling it again draws
 * nothing new.
 */
#include "src/game/key_sprites.h"

#include "engine/core/assets.h"
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kSize = 32;

// A mouse seen from above, white outline on clear, with one button filled: 0 left,
// 1 right, 2 the wheel.
std::shared_ptr<dusk::Texture> drawMouse(const std::string& name, int button) {
    auto tex = dusk::Texture::solid(name, kSize, kSize, dusk::Color::clear());
    const dusk::Color ink = dusk::Color::white();
    const float cx = (kSize - 1) * 0.5f, cy = (kSize - 1) * 0.5f;
    const float rx = 10.5f, ry = 14.5f;
    const float split = cy - 2.0f;  // buttons above this row (rows count from the top)
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0f) continue;
            bool edge = d > 0.86f;
            // The centre 15.5 lies between two pixels, so the 0.6 band covers columns 15 and 16,
            // and around split 13.5 it covers rows 13 and 14.
            bool divider = (y < split && std::abs(x - cx) < 0.6f) || std::abs(y - split) < 0.6f;
            // This comes to columns 14 to 17 and rows 6 to 11.
            bool wheel = std::abs(x - cx) < 2.0f && y > cy - 10.0f && y < split - 2.0f;
            bool filled = y < split && ((button == 0 && x < cx) || (button == 1 && x > cx));
            // The wheel is inked in all the pictures, so the one for button 2 differs by having
            // neither side filled.
            if (button == 2) filled = wheel;
            if (edge || divider || filled || wheel) tex->setPixel(x, y, ink);
        }
    }
    return tex;
}

}  // namespace

// The match is exact and case-sensitive: "Mouse1" passes, "mouse1" and "Mouse3" do not.
bool IsMouseKey(std::string_view key) {
    return std::find(kMouseKeySprites.begin(), kMouseKeySprites.end(), key) != kMouseKeySprites.end();
}

void EnsureKeySprites() {
    auto& assets = dusk::Assets::instance();
    for (size_t i = 0; i < kMouseKeySprites.size(); ++i) {
        std::string name(kMouseKeySprites[i]);
        if (assets.has(dusk::Sprite::kAssetKind, name)) continue;
        // The array index doubles as the button number for drawMouse, so reordering
        // kMouseKeySprites would put the wrong drawing under a name.
        assets.add(dusk::Sprite::kAssetKind, name, dusk::Sprite::fromTexture(name, drawMouse(name, static_cast<int>(i))));
    }
}
