#pragma once
// Something a canvas draws (text, image). Its shown opacity is color.a × alpha (the
// renderer's own opacity, which crossFadeAlpha animates) × the canvas groups' alpha.
// Graphics with raycastTarget are what pointer rays hit.
#include "engine/core/reflect.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace dusk {

class RectTransform;
class Canvas;

class Graphic : public Component {
    DUSK_COMPONENT(Graphic)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    float alpha() const;
    void setAlpha(float a);
    // Fades `alpha` to `target` over `duration` seconds (real seconds when ignoreTimeScale).
    void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    float renderedAlpha() const;
    Color renderedColor() const { return color.withAlpha(renderedAlpha()); }

    // Its rectangle; a RectTransform is added when the object has none.
    RectTransform& rectTransform();
    Rect screenRect() const;
    Canvas* canvas() const;

private:
    double now(bool unscaled) const;
    float alpha_ = 1.0f;
    float fadeFrom_ = 1.0f, fadeTo_ = 1.0f;
    double fadeStart_ = 0.0, fadeDuration_ = 0.0;
    bool fadeUnscaled_ = false, fading_ = false;
};

}  // namespace dusk
