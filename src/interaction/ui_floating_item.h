#pragma once
// Floating HUD icons over the things the player can take or move (every "Grab" object when
// asked, plus a designer's list), so they stand out in a dark room. One per level, on the
// game manager's object: it tracks which of them are near the player and in plain sight,
// and keeps one icon (a copy of a template with a FloatingItemInfo) per such object.
#include "engine/core/core.h"

#include <vector>

class Dravik_GameManager;

class UIFloatingItem : public dusk::Component {
    DUSK_COMPONENT(UIFloatingItem)
public:
    // ---- set in the level
    int Layer = -1;  // layers the line of sight stops at
    bool addAllGrabItems = false;
    std::vector<dusk::Ref<dusk::GameObject>> CustomItemsList;
    dusk::Ref<dusk::GameObject> FloatingIconTemplate;
    dusk::Ref<dusk::GameObject> FloatingIconUI;
    float distanceDraw = 4.0f;

    // ---- run-time state
    dusk::Ref<Dravik_GameManager> gameManager;
    std::vector<dusk::Ref<dusk::GameObject>> AllItemsList;
    std::vector<dusk::Ref<dusk::GameObject>> ItemsInDistance;
    std::vector<dusk::Ref<dusk::GameObject>> ItemsFloatingCache;
    bool isCleared = false;
    bool isVisible = false;

    // ---- operations
    // Takes [object, visible]: named calls carry a single argument.
    void SetItemVisible(const dusk::Value& objectAndVisible);
    void SetItemVisible(dusk::GameObject* object, bool visible);
    bool GetItemVisible(dusk::Ref<dusk::GameObject> object);
    bool ContainsFloatingIcon(dusk::Ref<dusk::GameObject> followObject);
    dusk::Ref<dusk::GameObject> GetFloatingIcon(dusk::Ref<dusk::GameObject> followObject);
    void InstantiateFloatingIcon(dusk::Ref<dusk::GameObject> followObject);
    dusk::Ref<dusk::GameObject> GetAndDestroyFloatingIcon(dusk::Ref<dusk::GameObject> followObject);
    void RemoveFloatingObject(dusk::Ref<dusk::GameObject> obj);
    void RemoveNullElements();

    // ---- engine callbacks
    void start() override;
    void update() override;

private:
    void SetIconVisible(dusk::GameObject* followObject, bool visible);
    void TrackDistance(dusk::GameObject& player);
    void DropAllIcons();
};
