#pragma once
// A sprite in a rectangle: stretched (Simple) or as a nine-patch whose borders keep their
// size (Sliced); with no sprite, a plain rectangle of its colour.
#include "engine/core/assets.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace dusk {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Graphic {
    DUSK_COMPONENT(Image)
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    float fillAmount = 1.0f;

    void setSprite(std::shared_ptr<Sprite> s);
    // The rectangle's size in pixels (its RectTransform's).
    void setSize(float width, float height);
    glm::vec2 size();
};

}  // namespace dusk
