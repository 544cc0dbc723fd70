/*
 * Lists the rectangle's position and size as four separate reflected fields.
 */
#include "engine/render/rect.h"

namespace dusk {

void Rect::reflect(Reflector<Rect>& r) {
    r.field("x", &Rect::x);
    r.field("y", &Rect::y);
    r.field("width", &Rect::width);
    r.field("height", &Rect::height);
}

}  // namespace dusk
