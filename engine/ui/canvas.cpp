#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/ui/event_system.h"

namespace dusk {

void Canvas::reflect(Reflector<Canvas>& r) { r.field("sortingOrder", &Canvas::sortingOrder); }

void Canvas::awake() { engine().system<EventSystem>(); }

Rect Canvas::pixelRect() const {
    const Screen& s = engine().system<Screen>();
    return {0.0f, 0.0f, static_cast<float>(s.width()), static_cast<float>(s.height())};
}

}  // namespace dusk
