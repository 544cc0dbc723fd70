/*
 * Walks from an object up through its ancestors and folds the enabled groups it meets into one
 * opacity or one yes/no answer. The three queries share the walk and differ in their callback.
 * With no group on the way they give 1, true and true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace dusk {

void CanvasGroup::reflect(Reflector<CanvasGroup>& r) {
    r.field("alpha", &CanvasGroup::alpha);
    r.field("interactable", &CanvasGroup::interactable);
    r.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the enabled groups from the object upwards; stops when `f` returns false or a
// group ignores its parents.
template <class F>
void eachGroup(const GameObject& o, F&& f) {
    for (const GameObject* g = &o; g; g = g->parent()) {
        bool stop = false;
        for (CanvasGroup* c : g->getComponents<CanvasGroup>()) {
            if (!c->enabled()) continue;
            if (!f(*c)) return;
            // Noted rather than acted on, so the other groups on this same object still count.
            stop = stop || c->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float groupAlpha(const GameObject& o) {
    float a = 1.0f;
    eachGroup(o, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool groupsBlockRaycasts(const GameObject& o) {
    bool blocks = true;
    // The assignment is also the callback's result, so the first false ends the walk.
    eachGroup(o, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

bool groupsInteractable(const GameObject& o) {
    bool on = true;
    eachGroup(o, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

}  // namespace dusk
