/*
 * Tells whether a control may respond right now, combining its own flag, its enabled state and its
 * canvas groups, and gives its rectangle on screen.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace dusk {

void Selectable::reflect(Reflector<Selectable>& r) {
    r.field("interactable", &Selectable::interactable);
    r.field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::isInteractable() const { return interactable && isActiveAndEnabled() && groupsInteractable(gameObject()); }

Rect Selectable::screenRect() const { return screenRectOf(gameObject()); }

}  // namespace dusk
