/*
 * Works out a graphic's opacity and finds its rectangle and canvas. A fade isn't stepped each
 * frame: crossFadeAlpha records its ends, start time and clock, and alpha() computes the value
 * when asked.
 */
#include "engine/ui/graphic.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace dusk {

void Graphic::reflect(Reflector<Graphic>& r) {
    r.field("color", &Graphic::color);
    r.field("raycastTarget", &Graphic::raycastTarget);
    r.property("alpha", &Graphic::alpha, &Graphic::setAlpha);
}

double Graphic::now(bool unscaled) const {
    const Time& t = engine().time();
    return unscaled ? t.unscaledTime() : t.time();
}

float Graphic::alpha() const {
    if (!fading_) return alpha_;
    // A duration of 0 or less counts as finished, which also avoids the division. One second into
    // a 2 second fade from 1 to 0, f is 0.5 and so is the alpha.
    double f = fadeDuration_ > 0.0 ? (now(fadeUnscaled_) - fadeStart_) / fadeDuration_ : 1.0;
    f = std::clamp(f, 0.0, 1.0);
    return fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<float>(f);
}

void Graphic::setAlpha(float a) {
    fading_ = false;
    alpha_ = a;
}

void Graphic::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    // Read before the fields below change, so a fade begun during another continues from the
    // opacity reached.
    fadeFrom_ = alpha();
    fadeTo_ = target;
    fadeStart_ = now(ignoreTimeScale);
    fadeDuration_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = true;
    alpha_ = target;  // where it ends, for anything that reads it without a clock
}

float Graphic::renderedAlpha() const { return color.a * alpha() * groupAlpha(gameObject()); }

RectTransform& Graphic::rectTransform() {
    if (auto* rt = gameObject().getComponent<RectTransform>()) return *rt;
    return *gameObject().addComponent<RectTransform>();
}

Rect Graphic::screenRect() const { return screenRectOf(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

}  // namespace dusk
