#include "engine/render/sprite.h"

namespace dusk {

std::shared_ptr<Sprite> Sprite::fromTexture(std::string name, std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture) s->rect = Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    s->texture = std::move(texture);
    return s;
}

}  // namespace dusk
