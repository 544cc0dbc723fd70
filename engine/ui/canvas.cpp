/*
 * Gives the screen rectangle of a canvas and works out the order in which UI graphics are drawn.
 * graphicsInDrawOrder collects the graphics that qualify, lets numberTree give each its object's
 * place in the hierarchy, then sorts.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <unordered_map>

namespace dusk {

void Canvas::reflect(Reflector<Canvas>& r) {
    r.field("sortingOrder", &Canvas::sortingOrder);
    r.field("scaleWithScreen", &Canvas::scaleWithScreen);
}

void Canvas::awake() { engine().system<EventSystem>(); }

Rect Canvas::pixelRect() const {
    const Screen& s = engine().system<Screen>();
    return {0.0f, 0.0f, static_cast<float>(s.width()), static_cast<float>(s.height())};
}

namespace {
struct Entry {
    Graphic* g;
    int sorting, order;
};

// Numbers the objects in hierarchy order, but only those that carry a graphic get theirs:
// a map of every object in the scene, made each frame, cost more than the sort it serves.
void numberTree(const GameObject& o, int& next, std::unordered_map<const GameObject*, std::vector<size_t>>& wanted,
                std::vector<Entry>& entries) {
    // A parent takes its number before its children, so children are drawn over it.
    const int mine = next++;
    if (auto it = wanted.find(&o); it != wanted.end())
        for (size_t e : it->second) entries[e].order = mine;
    for (const GameObject* c : o.children()) numberTree(*c, next, wanted, entries);
}
}  // namespace

std::vector<Graphic*> graphicsInDrawOrder(const Engine& engine) {
    std::vector<Entry> entries;
    std::unordered_map<const GameObject*, std::vector<size_t>> wanted;
    for (Graphic* g : engine.findObjectsOfType<Graphic>()) {
        if (!g->enabled()) continue;
        Canvas* c = g->canvas();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Remembers positions, not pointers, because entries may move its contents as it grows.
        wanted[&g->gameObject()].push_back(entries.size());
        entries.push_back({g, c->sortingOrder, 0});
    }
    int next = 0;
    for (const GameObject* r : engine.roots()) numberTree(*r, next, wanted, entries);
    // Sorting 0 with order 9 comes before sorting 1 with order 2. Graphics on one object tie on
    // both, and the stable sort keeps them in the order they were found.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sorting != b.sorting ? a.sorting < b.sorting : a.order < b.order;
    });
    std::vector<Graphic*> out;
    for (auto& e : entries) out.push_back(e.g);
    return out;
}

}  // namespace dusk
