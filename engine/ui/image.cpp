/*
 * Describes an image's fields and lets code swap its sprite or resize it.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"

DUSK_ENUM(dusk::ImageType, {"Simple", dusk::ImageType::Simple}, {"Sliced", dusk::ImageType::Sliced},
          {"Tiled", dusk::ImageType::Tiled}, {"Filled", dusk::ImageType::Filled})

namespace dusk {

void Image::reflect(Reflector<Image>& r) {
    r.base<Graphic>();
    r.field("sprite", &Image::sprite);
    r.field("type", &Image::type);
    r.field("preserveAspect", &Image::preserveAspect);
    r.field("fillAmount", &Image::fillAmount);
}

void Image::setSprite(std::shared_ptr<Sprite> s) {
    // Taken before the pointer is moved below; null gives an empty name.
    std::string n = s ? s->name : std::string();
    sprite = AssetRef<Sprite>(std::move(n), std::move(s));
}

void Image::setSize(float width, float height) {
    // RectTransform::setSize divides by this same scale: 34 at scale 0.5 is passed as 17.
    rectTransform().setSize(glm::vec2(width, height) * uiScaleOf(gameObject()));
}

glm::vec2 Image::size() { return rectTransform().size(); }

}  // namespace dusk
