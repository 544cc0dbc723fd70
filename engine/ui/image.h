#pragma once
// A sprite in a rectangle: stretched (Simple) or as a nine-patch whose borders keep their
// layout size while the middle stretches (Sliced); with no sprite, a plain rectangle of its
// colour.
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
    // Sets the rectangle's size in layout pixels, like the sizes a level writes: under a
    // canvas that scales with the screen a key cap set to 34 shrinks with the rest of the
    // HUD on a small window instead of crowding the words beside it.
    void setSize(float width, float height);
    // The size drawn on the screen, in screen pixels.
    glm::vec2 size();
};

}  // namespace dusk
